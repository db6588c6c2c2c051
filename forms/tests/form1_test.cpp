// The main window: its layout against the one table and against the stored
// values, its colours (read from the painted window under a light and a dark
// theme), fonts, tab order and focus, the answer slots, "VAI", "Ricomincia",
// "Esci", Enter on a button, the keyboard shortcuts, the menu entry, what the
// window tells a screen reader, and the About window it opens: the program
// runs on and ends with the two of them as it should.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "about/about.h"
#include "engine/catalogue.h"
#include "engine/draw.h"
#include "engine/program_random.h"
#include "forms/form1.h"
#include "tests/support/colour_support.h"
#include "tests/support/window_test_support.h"

using namespace velistra;

namespace {

// A source that yields the values a test gives it, and counts them.
class ScriptedRandom final : public RandomSource {
public:
    // The values are taken in order from the front. A test scripts as many as it expects to be
    // drawn, plus spare ones where it wants a surplus draw to show up in the count rather than as
    // an exception.
    explicit ScriptedRandom(std::vector<double> values) : m_values(std::move(values)) {}
    // at() throws std::out_of_range once the script is used up, so a form built on an empty list
    // also proves that nothing was drawn. The index moves on before the lookup, so Taken() counts
    // calls to Next().
    double Next() override { return m_values.at(m_taken++); }
    std::size_t Taken() const { return m_taken; }

private:
    std::vector<double> m_values;
    std::size_t m_taken = 0;
};

// The answer slot of each question, as the window's description lists them.
const char *const kSlotNames[kQuestionCount] = {
    "Label5",  "Label6",  "Label7",  "Label8",  "Label9",  "Label10", "Label11",
    "Label12", "Label13", "Label14", "Label15", "Label16", "Label3",  "Label2",
    "Label17", "Label18", "Label19", "Label20", "Label21", "Label22", "Label23"};

// Question numbers start at 0, so question 13 is "Option1_13". The option buttons have no name of
// their own in the control table; their object names are built here.
QString Option(int question) {
    return QStringLiteral("Option1_%1").arg(question);
}

// Gives the palette's colour for the role the widget paints its background with. It says nothing
// about whether that background is filled, which is why the tests also check autoFillBackground()
// or read painted pixels.
QColor Background(const QWidget *widget) {
    return widget->palette().color(widget->backgroundRole());
}

// Records what the window tells screen readers: every accessibility event.
struct AccessibleEventRecord {
    // Object is kept as a bare pointer for comparison and must not be dereferenced, as the record
    // can outlive the object. Removed and Inserted stay empty for events other than TextUpdated.
    QAccessible::Event Type;
    QObject *Object;
    QString Removed;
    QString Inserted;
};

// The update handler is a plain function pointer and carries no context, so the records live in
// one function-local list that the handler and the tests both reach. Whatever is recorded stays
// until somebody clears it.
std::vector<AccessibleEventRecord> &RecordedAccessibleEvents() {
    static std::vector<AccessibleEventRecord> events;
    return events;
}

void RecordAccessibleEvent(QAccessibleEvent *event) {
    AccessibleEventRecord record{event->type(), event->object(), {}, {}};
    // The type decides the event's class, so it must be checked before the cast: the texts exist
    // in a QAccessibleTextUpdateEvent but not in a plain QAccessibleEvent.
    if (event->type() == QAccessible::TextUpdated) {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        record.Removed = update->textRemoved();
        record.Inserted = update->textInserted();
    }
    // The record is a copy. The event itself belongs to the caller and cannot be relied on after
    // the handler returns.
    RecordedAccessibleEvents().push_back(record);
}

// Installs the recorder for one test and takes it away again. Qt hands events
// on only while its accessibility bridge is live, as when a screen reader runs
// (see screen_reader_session.sh); Qt's offscreen platform has no bridge.
class AccessibleEventScope {
public:
    // Clears the list first, so records left by earlier code cannot count for this test. The
    // handler that was installed before is kept for the destructor; the recorder does not pass
    // events on to it.
    AccessibleEventScope() {
        RecordedAccessibleEvents().clear();
        m_previous = QAccessible::installUpdateHandler(&RecordAccessibleEvent);
    }
    // Restoring in the destructor matters because a failing QVERIFY or QCOMPARE returns from the
    // test function at once, and a QSKIP does too. The list is cleared last, since its object
    // pointers may refer to widgets that are gone by then.
    ~AccessibleEventScope() {
        QAccessible::installUpdateHandler(m_previous);
        RecordedAccessibleEvents().clear();
    }

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

// The part of a control where its text shows: an option button's caption
// right of its mark, a push button's face inside its bevel, a label whole.
QRect TextArea(QWidget *control) {
    if (qobject_cast<QRadioButton *>(control)) {
        // The mark has to stay out of the area, or its dark pixels would be measured as text. The
        // widths come from the control's own style, with 2 pixels more as a margin: a mark of 13
        // and a spacing of 6 would start the area at x = 21.
        const int mark = control->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                         control->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
        return control->rect().adjusted(mark + 2, 0, 0, 0);
    }
    if (qobject_cast<QPushButton *>(control)) {
        // Five pixels go on each side, so a face of 100 by 40 is read as 90 by 30 and the bevel's
        // light and dark edges are not taken for ink.
        return control->rect().adjusted(5, 5, -5, -5);
    }
    return control->rect();
}

}  // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills the rows for
// the test named before it, and init() and cleanup() run around each row. Tests that need known
// draws build a second Form1 on their own source, while m_form stays hidden beside it. Tests that
// run or end the program use ShowWindow and leave the window to cleanup().
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    // The form is built but not shown; tests that need focus, exposure or real painting show it
    // themselves. m_random carries on from one test to the next, so no test may expect particular
    // values from it.
    void init() { m_form = new Form1(m_random); }
    // Runs after a failed check as well, so one broken test does not leave windows for the next to
    // count. m_form is a QPointer: if the form has already been deleted it is null, and deleting
    // null does nothing.
    void cleanup() {
        delete m_form.data();
        test::DeleteAllWindows();
    }

    void layoutFollowsTheTable_data() {
        // The column carries an index instead of the control, since an int needs no registration
        // with Qt's type system. The test looks the control up again in the same table.
        QTest::addColumn<int>("row");
        const auto controls = Form1Controls();
        for (int row = 0; row < static_cast<int>(controls.size()); ++row) {
            const Form1Control &control = controls[row];
            const QString name =
                control.Name ? QString::fromLatin1(control.Name) : Option(control.Question);
            // Rows are labelled with the object name, so a failure report says which control is
            // wrong.
            QTest::newRow(qPrintable(name)) << row;
        }
    }
    void layoutFollowsTheTable() {
        QFETCH(int, row);
        const Form1Control &control = Form1Controls()[row];
        const QString name =
            control.Name ? QString::fromLatin1(control.Name) : Option(control.Question);
        auto *widget = m_form->findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        // The parent is checked before the geometry because a widget's geometry is relative to its
        // parent. The stored box means a place in the central widget, below the menu bar.
        QCOMPARE(widget->parentWidget(), m_form->centralWidget());
        QCOMPARE(widget->geometry(), control.Box.Pixels());

        // The two halves guard both directions: a stored colour must be set and filled, and a
        // control without one must not fill its background, so that it keeps following the theme.
        if (control.Background.IsSet) {
            QVERIFY(widget->autoFillBackground());
            QCOMPARE(Background(widget), QColor(control.Background.Value));
        } else {
            QVERIFY(!widget->autoFillBackground());
        }

        const QFont font = widget->font();
        // A control without a font of its own is compared with the default font as a whole. For
        // the others family() gives the requested face, not the one the system substitutes, so the
        // check holds on machines that lack the face.
        if (control.Font.IsDefault()) {
            QCOMPARE(font, DefaultControlFont());
        } else {
            QCOMPARE(font.family(), QString::fromUtf8(control.Font.Face));
            QCOMPARE(font.pointSizeF(), control.Font.Points);
            QCOMPARE(static_cast<int>(font.weight()), control.Font.Weight);
        }
        QVERIFY(!font.italic());
        QVERIFY(!font.underline());
        QVERIFY(!font.strikeOut());

        switch (control.Kind) {
            case Form1ControlKind::Label:
                QCOMPARE(qobject_cast<QLabel *>(widget)->text(),
                         QString::fromUtf8(control.Caption));
                break;
            case Form1ControlKind::AnswerSlot:
                // An answer slot has no caption to compare: it must start out empty.
                QCOMPARE(qobject_cast<QLabel *>(widget)->text(), QString());
                break;
            case Form1ControlKind::OptionButton: {
                auto *option = qobject_cast<QRadioButton *>(widget);
                QVERIFY(option);
                // The caption comes from the catalogue by question number, not from the table's
                // Caption, so a button wired to the wrong question fails here.
                QCOMPARE(option->text(), FromUtf8(QuestionCaption(control.Question)));
                QVERIFY(!option->isChecked());
                break;
            }
            case Form1ControlKind::PushButton:
                QCOMPARE(qobject_cast<QPushButton *>(widget)->text(),
                         QString::fromUtf8(control.Caption));
                break;
        }
    }

    void tableHoldsEveryControlOnce() {
        QStringList names;
        int options = 0, answerSlots = 0;
        for (const Form1Control &control : Form1Controls()) {
            names << (control.Name ? QString::fromLatin1(control.Name) : Option(control.Question));
            options += control.Kind == Form1ControlKind::OptionButton ? 1 : 0;
            answerSlots += control.Kind == Form1ControlKind::AnswerSlot ? 1 : 0;
        }
        // Counts and names are checked together. With questions 0 to 20 there are 21 options and
        // 21 slots; two labels and three push buttons make up the other 5, so 47 names in all.
        QCOMPARE(options, kQuestionCount);
        QCOMPARE(answerSlots, kQuestionCount);
        QCOMPARE(names.size(), 5 + 2 * kQuestionCount);
        // The size must be the same after duplicates are dropped. The tests fetch controls with
        // findChild by name, which returns a single match, so two controls sharing a name would
        // leave one of them unchecked.
        names.removeDuplicates();
        QCOMPARE(names.size(), 5 + 2 * kQuestionCount);
    }

    // Spot checks against the stored values themselves, not the table.
    void storedPositionsAndSizes_data() {
        QTest::addColumn<QString>("name");
        // The QRect is just a carrier for left, top, width and height in twips. It must go through
        // TwipsRect before it is compared with a widget's geometry, which is in pixels.
        QTest::addColumn<QRect>("twips");
        QTest::newRow("title") << "Label1" << QRect(1080, 120, 5535, 495);
        QTest::newRow("instructions") << "Label4" << QRect(8040, 120, 3375, 1335);
        QTest::newRow("Esci") << "Command2" << QRect(240, 6720, 2175, 855);
        QTest::newRow("VAI") << "Command1" << QRect(2880, 6720, 2535, 855);
        QTest::newRow("Ricomincia") << "Command3" << QRect(5880, 6720, 2535, 855);
        QTest::newRow("first question") << "Option1_0" << QRect(120, 1080, 2535, 495);
        QTest::newRow("last left question") << "Option1_10" << QRect(120, 5880, 2535, 495);
        QTest::newRow("first right question") << "Option1_11" << QRect(5760, 1560, 2535, 495);
        QTest::newRow("last question") << "Option1_20" << QRect(5760, 5880, 2535, 495);
        QTest::newRow("first slot") << "Label5" << QRect(2640, 1080, 3135, 495);
        // The three rows for questions 11 to 13 are here because the slot names break their
        // sequence there: Label16 is followed by Label3 and Label2, and Label17 comes next for
        // question 14.
        QTest::newRow("slot of question 11") << "Label16" << QRect(8280, 1560, 3135, 495);
        QTest::newRow("slot of question 12") << "Label3" << QRect(8280, 2040, 3135, 495);
        QTest::newRow("slot of question 13") << "Label2" << QRect(8280, 2520, 3135, 495);
        QTest::newRow("last slot") << "Label23" << QRect(8280, 5880, 3135, 495);
    }
    void storedPositionsAndSizes() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        auto *widget = m_form->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(),
                 TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void paletteValues_data() {
        QTest::addColumn<uint>("bbggrr");
        QTest::addColumn<QColor>("rgb");
        QTest::newRow("window yellow") << 0x00C0FFFFu << QColor(255, 255, 192);
        QTest::newRow("title pink") << 0x00FFC0FFu << QColor(255, 192, 255);
        QTest::newRow("instructions blue") << 0x00FFC0C0u << QColor(192, 192, 255);
        QTest::newRow("question green") << 0x00C0FFC0u << QColor(192, 255, 192);
        // The stored number holds blue, green and red from high byte to low. 0x0080C0FF reads as
        // blue 0x80, green 0xC0 and red 0xFF, that is QColor(255, 192, 128). Values whose red and
        // blue are equal, such as the question green, would not reveal swapped bytes; this one
        // does.
        QTest::newRow("question orange") << 0x0080C0FFu << QColor(255, 192, 128);
        QTest::newRow("question olive") << 0x0000C0C0u << QColor(192, 192, 0);
        QTest::newRow("slot cyan") << 0x00FFFFC0u << QColor(192, 255, 255);
        QTest::newRow("slot peach") << 0x00C0E0FFu << QColor(255, 224, 192);
    }
    void paletteValues() {
        QFETCH(uint, bbggrr);
        QFETCH(QColor, rgb);
        QCOMPARE(QColor(FromBgr(bbggrr)), rgb);
    }

    void windowIsYellowAndTitled() {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Velistra"));
        QCOMPARE(Background(m_form->centralWidget()), QColor(255, 255, 192));
        // The palette entry alone paints nothing for a child widget; without the automatic fill
        // the yellow would be set but not seen.
        QVERIFY(m_form->centralWidget()->autoFillBackground());
        QVERIFY(!m_form->windowIcon().isNull());
    }

    void questionAndSlotColoursFollowTheirPatterns() {
        const QColor green(192, 255, 192), orange(255, 192, 128), olive(192, 192, 0);
        const QColor cyan(192, 255, 255), peach(255, 224, 192);
        for (int question = 0; question < kQuestionCount; ++question) {
            // Down each column: green, orange, green...; question 10 is olive.
            const int place = question <= 10 ? question : question - 11;
            // The pattern starts afresh in the right column: question 11 has place 0 and is green,
            // question 20 has place 9 and is orange. Question 10 would be green by its place, so
            // the olive case has to be tested first.
            const QColor option = question == 10 ? olive : (place % 2 == 0 ? green : orange);
            // Slots by row: cyan on rows from the top 1080, 2040, ..., peach between.
            const int row = question <= 10 ? question : question - 10;
            // Rows count across both columns. The right column begins one row lower, at top 1560,
            // so question 11 lies in row 1 and its slot is peach, while questions 10 and 20 share
            // row 10 and are both cyan.
            const QColor slot = row % 2 == 0 ? cyan : peach;
            QCOMPARE(Background(m_form->findChild<QWidget *>(Option(question))), option);
            QCOMPARE(Background(m_form->findChild<QWidget *>(kSlotNames[question])), slot);
        }
    }

    void fontsAsStored_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("weight");
        QTest::newRow("title") << "Label1"
                               << "Palatino Linotype" << 15.75 << 700;
        QTest::newRow("Esci") << "Command2"
                              << "MS Sans Serif" << 8.25 << 700;
        QTest::newRow("VAI") << "Command1"
                             << "MS Sans Serif" << 8.25 << 700;
        QTest::newRow("Ricomincia") << "Command3"
                                    << "MS Sans Serif" << 8.25 << 700;
    }
    void fontsAsStored() {
        QFETCH(QString, name);
        QFETCH(QString, face);
        QFETCH(double, points);
        QFETCH(int, weight);
        const QFont font = m_form->findChild<QWidget *>(name)->font();
        QCOMPARE(font.family(), face);
        // pointSizeF() is needed here: pointSize() rounds to a whole number and would lose the
        // fractions in 15.75 and 8.25.
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(static_cast<int>(font.weight()), weight);
    }

    void captionsFitTheirStoredBoxes() {
        // The substituted faces must leave every caption inside its box.
        for (const char *name : {"Command1", "Command2", "Command3"}) {
            auto *button = m_form->findChild<QPushButton *>(QString::fromLatin1(name));
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        }
        auto *title = m_form->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->width());
        QVERIFY(title->fontMetrics().height() <= title->height());
        QVERIFY(QFontInfo(title->font()).family() != QFontInfo(QFont()).family());
        auto *instructions = m_form->findChild<QLabel *>(QStringLiteral("Label4"));
        // The trial rectangle has the label's width but a height of 10000, so only the width
        // limits the text. The height that comes back is what the wrapped text needs, and that
        // must fit the label.
        QVERIFY(instructions->fontMetrics()
                    .boundingRect(QRect(0, 0, instructions->width(), 10000), Qt::TextWordWrap,
                                  instructions->text())
                    .height() <= instructions->height());
        for (int question = 0; question < kQuestionCount; ++question) {
            auto *option = m_form->findChild<QRadioButton *>(Option(question));
            // Twenty pixels are taken off the width for the round mark and its gap, so the caption
            // wraps as it does beside the mark. The height of 1000 leaves the wrapped text room to
            // show what it needs.
            const QRect wrapped = option->fontMetrics().boundingRect(
                QRect(0, 0, option->width() - 20, 1000), Qt::TextWordWrap, option->text());
            QVERIFY2(wrapped.height() <= option->height(), qPrintable(option->text()));
        }
    }

    void tabOrderAndInitialFocus() {
        QStringList expected;
        // Question 0 is left out of the loop because its place is not at the front: it comes
        // between "VAI" and "Esci". The whole list has 20 + 4 = 24 stops.
        for (int question = 1; question <= 20; ++question) {
            expected << Option(question);
        }
        expected << "Command1" << Option(0) << "Command2"
                 << "Command3";

        // The same order from the table: focusable controls by tab position.
        std::vector<const Form1Control *> byTab;
        for (const Form1Control &control : Form1Controls()) {
            if (control.Kind == Form1ControlKind::OptionButton ||
                control.Kind == Form1ControlKind::PushButton) {
                byTab.push_back(&control);
            }
        }
        // The sort is not stable, so the result is definite only while the tab positions differ
        // from one another. Controls that take no focus were filtered out above and their Tab
        // values play no part.
        std::sort(byTab.begin(), byTab.end(),
                  [](const auto *a, const auto *b) { return a->Tab < b->Tab; });
        QStringList fromTable;
        for (const Form1Control *control : byTab) {
            fromTable << (control->Name ? QString::fromLatin1(control->Name)
                                        : Option(control->Question));
        }
        QCOMPARE(fromTable, expected);

        m_form->show();
        // Keyboard focus exists only in an active window. Before that focusWidget() may be null,
        // and the next line uses it.
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(QApplication::focusWidget()->objectName(), expected.front());
        QVERIFY(!m_form->findChild<QRadioButton *>(expected.front())->isChecked());

        // The first stop is recorded before any key is sent, hence the loop from 1: 23 strokes
        // visit the remaining stops. Each stroke goes to whichever control has the focus at that
        // moment, as a real one would.
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
        // One more Tab from the last stop must wrap round to the first. That also sets the
        // starting point for the walk backwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected.front());

        QStringList backwards;
        // The first Shift+Tab goes from the first stop to the last. Putting each name in front of
        // the earlier ones turns the backward walk into forward order, so after 24 steps it can be
        // compared with the same list.
        for (int step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backwards.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(backwards, expected);
        // Moving the focus selects nothing.
        for (int question = 0; question < kQuestionCount; ++question) {
            QVERIFY(!m_form->IsQuestionSelected(question));
        }
    }

    void labelsTakeNoFocus() {
        for (QLabel *label : m_form->findChildren<QLabel *>()) {
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    void opensMaximisedWithTheStoredRestoredClientArea() {
        ShowWindow<Form1>(m_random);
        // The window is fetched through OpenWindow instead of the pointer ShowWindow returns, so
        // the lookup that other tests depend on is exercised too.
        Form1 *form = OpenWindow<Form1>();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->isMaximized());
        // The window system may apply the maximised size some time after the state is set, so the
        // width is polled. It must exceed the restored width, otherwise the next checks would say
        // nothing about the maximised window.
        QTRY_VERIFY(form->centralWidget()->width() > TwipsToPixels(4680));
        const QRect client = form->centralWidget()->rect();
        for (QWidget *control : form->centralWidget()->findChildren<QWidget *>()) {
            // Comparing geometry with the central widget's own rectangle is right only for its
            // direct children, which layoutFollowsTheTable checks for the controls in the table.
            QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        }

        const QRect vai = form->findChild<QWidget *>(QStringLiteral("Command1"))->geometry();
        form->showNormal();
        QTRY_VERIFY(!form->isMaximized());
        QTRY_COMPARE(form->centralWidget()->size(), TwipsSize(4680, 3090));
        // Nothing moves; "VAI" now lies below the restored client area.
        QCOMPARE(form->findChild<QWidget *>(QStringLiteral("Command1"))->geometry(), vai);
        // The button's stored top is 6720 twips and the restored client area is 3090 high, so the
        // button has to lie below the visible part. Any layout that moved controls to fit would
        // fail here.
        QVERIFY(vai.top() >= form->centralWidget()->height());
    }

    void menuBarHasOneEntryThatActsOnClick() {
        const QList<QAction *> entries = m_form->menuBar()->actions();
        QCOMPARE(entries.size(), 1);
        QAction *informazioni = entries.front();
        QCOMPARE(informazioni->objectName(), QStringLiteral("Informazioni"));
        QCOMPARE(informazioni->text(), QStringLiteral("Informazioni"));
        // The entry must have no submenu: with one, a click would open the submenu instead of
        // triggering the action.
        QVERIFY(!informazioni->menu());
        QVERIFY(informazioni->shortcut().isEmpty());

        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QSignalSpy triggered(informazioni, &QAction::triggered);
        // A menu bar entry is an action, not a widget, so it cannot be clicked directly. The click
        // goes to the menu bar at the centre of the area it gives to that action.
        QTest::mouseClick(m_form->menuBar(), Qt::LeftButton, {},
                          m_form->menuBar()->actionGeometry(informazioni).center());
        QCOMPARE(triggered.size(), 1);
    }

    void informazioniShowsOneAboutWindow() {
        Form1 *form = ShowWindow<Form1>(m_random);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        ChooseInformazioni(form);
        QCOMPARE(test::CountWindows(QStringLiteral("frmAbout")), 1);
        // The QPointer becomes null when the window is deleted. That lets the test tell a reused
        // window from a new one, and below it shows that closing really destroys it.
        QPointer<QWidget> about = VisibleWindow(QStringLiteral("frmAbout"));
        QVERIFY(about);
        QVERIFY(!about->isModal());
        QVERIFY(form->isVisible());

        ChooseInformazioni(form);
        QCOMPARE(test::CountWindows(QStringLiteral("frmAbout")), 1);
        QCOMPARE(VisibleWindow(QStringLiteral("frmAbout")), about.data());

        // Closed, it is loaded afresh by the next choice.
        about->close();
        // The closed window is deleted through a deferred-delete event, which is normally handled
        // on return to the event loop. The test has not returned there, so it delivers those
        // events by hand before it looks at the pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());
        ChooseInformazioni(form);
        QVERIFY(VisibleWindow(QStringLiteral("frmAbout")));
        QCOMPARE(test::CountWindows(QStringLiteral("frmAbout")), 1);
    }

    void pushButtonsAreNeitherDefaultNorCancel() {
        for (QPushButton *button : m_form->findChildren<QPushButton *>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
            // An ampersand in the text would give the button a mnemonic, and with it a keyboard
            // shortcut.
            QVERIFY(!button->text().contains(QLatin1Char('&')));
        }
    }

    void slotsAreFixedCentredFromTheTopWrappedAndPlain() {
        for (int question = 0; question < kQuestionCount; ++question) {
            auto *slot = m_form->findChild<QLabel *>(kSlotNames[question]);
            QCOMPARE(slot->alignment(), Qt::AlignHCenter | Qt::AlignTop);
            QVERIFY(slot->wordWrap());
            // Answers such as "<<t'amo>>" are text, never markup.
            QCOMPARE(slot->textFormat(), Qt::PlainText);
            QCOMPARE(slot->text(), QString());
        }
    }

    void longSlotTextIsCutAtTheBottomEdge() {
        // "Label8" is fourth in kSlotNames and so belongs to question 3, the index passed to
        // SetAnswerText below.
        auto *slot = m_form->findChild<QLabel *>(QStringLiteral("Label8"));
        const QRect stored = slot->geometry();
        const QString text = FromUtf8(AnswerText(17, 15)).repeated(3);
        m_form->SetAnswerText(3, text);
        QCOMPARE(slot->geometry(), stored);

        // The same text in a slot tall enough for all of it: the real slot
        // must show exactly its top part.
        QLabel tall;
        // The comparison label copies whatever affects the drawing of the text: font, palette,
        // fill, alignment, wrapping and format. A difference in any of these would change pixels
        // and fail the test for a reason unrelated to cutting.
        tall.setFont(slot->font());
        tall.setPalette(slot->palette());
        tall.setAutoFillBackground(true);
        tall.setAlignment(slot->alignment());
        tall.setWordWrap(true);
        tall.setTextFormat(Qt::PlainText);
        tall.setText(text);
        tall.resize(stored.width(), stored.height() * 6);
        // Makes sure that the text is too long for the slot. If it fitted, the two images would
        // agree even if nothing had been cut.
        QVERIFY(tall.heightForWidth(stored.width()) > stored.height());
        const QImage cut = slot->grab().toImage();
        // Takes the top left part of the tall label at the slot's size. Equal images mean that the
        // text was neither moved up, nor shrunk, nor shortened with dots.
        const QImage whole = tall.grab().toImage().copy(QRect(QPoint(), stored.size()));
        QCOMPARE(cut, whole);
    }

    void slotsMapToTheirQuestions() {
        for (int question = 0; question < kQuestionCount; ++question) {
            const QString marker = QStringLiteral("risposta %1").arg(question);
            m_form->SetAnswerText(question, marker);
            for (int other = 0; other < kQuestionCount; ++other) {
                const QString shown = m_form->findChild<QLabel *>(kSlotNames[other])->text();
                QCOMPARE(shown, other == question ? marker : QString());
            }
            // The slot is emptied again before the next round, so the inner loop can expect a
            // single filled slot each time.
            m_form->SetAnswerText(question, QString());
        }
    }

    void clickingAnywhereOnAQuestionSelectsItAndOnlyIt() {
        auto *wrapped = m_form->findChild<QRadioButton *>(Option(13));
        // The click lands 3 pixels in from the bottom right corner, far from the round mark and
        // possibly beyond the caption's last word, so the button's whole rectangle has to react.
        QTest::mouseClick(wrapped, Qt::LeftButton, {},
                          QPoint(wrapped->width() - 3, wrapped->height() - 3));
        QVERIFY(m_form->IsQuestionSelected(13));
        QTest::mouseClick(m_form->findChild<QRadioButton *>(Option(2)), Qt::LeftButton);
        for (int question = 0; question < kQuestionCount; ++question) {
            // Selecting question 2 must clear question 13, which was selected just before.
            QCOMPARE(m_form->IsQuestionSelected(question), question == 2);
        }
        for (int question = 0; question < kQuestionCount; ++question) {
            // Selecting a question posts no answer; that takes a press of "VAI".
            QCOMPARE(m_form->AnswerSlotText(question), QString());
        }
    }

    // The n-th press shows the entry that the n-th value of the generator
    // selects, whichever question is selected and whether or not one is.
    void vaiPostsTheEntryOfEachDraw() {
        ProgramRandom generator;
        // Two separately built generators have to give the same sequence. The form uses up one of
        // them, and the test follows along with the other to know what each press should have
        // drawn.
        ProgramRandom reference;
        Form1 form(generator);
        auto *vai = form.findChild<QPushButton *>(QStringLiteral("Command1"));
        QStringList expected(kQuestionCount);

        QTest::mouseClick(vai, Qt::LeftButton);  // nothing selected
        // A press with nothing selected still uses up a value. The reference has to skip one as
        // well, or the expected answers below would lag one draw behind.
        DrawValue(reference);
        for (int question = 0; question < kQuestionCount; ++question) {
            QCOMPARE(form.AnswerSlotText(question), QString());
        }

        // The list repeats questions, 3 three times and 7 twice, to show that a new answer
        // replaces the old one. It also mixes both columns and includes 11 to 13, where the slot
        // names are out of sequence.
        const int presses[] = {3, 7, 3, 3, 13, 12, 11, 0, 20, 7};
        for (const int question : presses) {
            QTest::mouseClick(form.findChild<QRadioButton *>(Option(question)), Qt::LeftButton);
            QTest::mouseClick(vai, Qt::LeftButton);
            // Only this question's entry changes. The loop after it compares all the slots, so
            // answers given earlier must still stand.
            expected[question] = FromUtf8(AnswerText(question, DrawValue(reference)));
            for (int slot = 0; slot < kQuestionCount; ++slot) {
                QCOMPARE(form.AnswerSlotText(slot), expected[slot]);
            }
            QVERIFY(form.IsQuestionSelected(question));
        }
    }

    void vaiDrawsFromTheValue_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("draw");
        QTest::newRow("0 gives 1") << 0.0 << 1;
        // The rows fit 1 + floor(21 * r). 21 * 0.0476 is 0.9996, which floors to 0 and gives 1; 21
        // * 0.5 is 10.5 and gives 11; 21 * 0.999 is 20.979 and gives 21.
        QTest::newRow("just below 1/21 gives 1") << 0.0476 << 1;
        QTest::newRow("0.5 gives 11") << 0.5 << 11;
        QTest::newRow("0.999 gives 21") << 0.999 << 21;
        // The largest double below 1 is the risky end: if its product with 21 were rounded up to
        // 21, the draw would be 22, past the last entry. The product rounds to just below 21, so
        // the draw stays 21.
        QTest::newRow("largest below 1 gives 21") << std::nextafter(1.0, 0.0) << 21;
    }
    void vaiDrawsFromTheValue() {
        QFETCH(double, r);
        QFETCH(int, draw);
        ScriptedRandom source({r});
        Form1 form(source);
        QTest::mouseClick(form.findChild<QRadioButton *>(Option(5)), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        // Exactly one value per press, and none while the form was being built or the question
        // selected.
        QCOMPARE(source.Taken(), std::size_t{1});
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label10"))->text(),
                 FromUtf8(AnswerText(5, draw)));
    }

    void vaiWithoutSelectionUsesUpOneValue() {
        // The first value is lost on the press without a selection, so the second press must show
        // entry 11, from 0.5. Had the first press drawn nothing, the answer would be entry 1.
        ScriptedRandom source({0.0, 0.5});
        Form1 form(source);
        auto *vai = form.findChild<QPushButton *>(QStringLiteral("Command1"));
        QTest::mouseClick(vai, Qt::LeftButton);
        QCOMPARE(source.Taken(), std::size_t{1});
        for (int question = 0; question < kQuestionCount; ++question) {
            QCOMPARE(form.AnswerSlotText(question), QString());
        }
        QTest::mouseClick(form.findChild<QRadioButton *>(Option(0)), Qt::LeftButton);
        QTest::mouseClick(vai, Qt::LeftButton);
        QCOMPARE(form.AnswerSlotText(0), FromUtf8(AnswerText(0, 11)));
    }

    void ricominciaEmptiesEverySlotAndKeepsTheRest() {
        // Three values serve the three presses below. The fourth is there to show that
        // "Ricomincia" neither draws a value nor restarts the sequence.
        ScriptedRandom source({0.1, 0.2, 0.3, 0.9});
        Form1 form(source);
        auto *vai = form.findChild<QPushButton *>(QStringLiteral("Command1"));
        auto *ricomincia = form.findChild<QPushButton *>(QStringLiteral("Command3"));
        for (const int question : {11, 12, 13}) {
            QTest::mouseClick(form.findChild<QRadioButton *>(Option(question)), Qt::LeftButton);
            QTest::mouseClick(vai, Qt::LeftButton);
        }
        // The slots are checked to be filled first, since emptying slots that were empty anyway
        // would prove nothing. Label16, Label3 and Label2 belong to questions 11, 12 and 13.
        QVERIFY(!form.findChild<QLabel *>(QStringLiteral("Label2"))->text().isEmpty());
        QVERIFY(!form.findChild<QLabel *>(QStringLiteral("Label3"))->text().isEmpty());
        QVERIFY(!form.findChild<QLabel *>(QStringLiteral("Label16"))->text().isEmpty());

        const QString title = form.findChild<QLabel *>(QStringLiteral("Label1"))->text();
        const QString instructions = form.findChild<QLabel *>(QStringLiteral("Label4"))->text();
        QTest::mouseClick(ricomincia, Qt::LeftButton);
        for (int question = 0; question < kQuestionCount; ++question) {
            QCOMPARE(form.AnswerSlotText(question), QString());
        }
        // The last question clicked stays selected, so a press of "VAI" afterwards answers it
        // without another click.
        QVERIFY(form.IsQuestionSelected(13));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label1"))->text(), title);
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label4"))->text(), instructions);
        QCOMPARE(source.Taken(), std::size_t{3});

        // Emptying empty slots changes nothing; the sequence goes on.
        QTest::mouseClick(ricomincia, Qt::LeftButton);
        QTest::mouseClick(vai, Qt::LeftButton);
        // The fourth value, 0.9, gives 21 * 0.9 = 18.9, hence entry 19. The answer goes to
        // question 13, still selected from the loop above.
        QCOMPARE(form.AnswerSlotText(13), FromUtf8(AnswerText(13, 19)));
    }

    void titleAndInstructionsAsStored() {
        QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("VELISTRA"));
        // The comparison is exact: the two spaces after "l'operazione" and the space at the very
        // end are part of the text.
        QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("Per chiedere la risposta devi cliccare sull'opzione che ti "
                                "interessa una sola volta e poi su vai. Il tuo Velistra "
                                "sceglierà per te la risposta più attinente. Se ripeterai "
                                "l'operazione  le risposte saranno diverse ma non credibili. "));
    }

    void esciEndsTheProgramAtOnce() {
        Form1 *form = ShowWindow<Form1>(m_random);
        ChooseInformazioni(form);
        QWidget *other = VisibleWindow(QStringLiteral("frmAbout"));
        QVERIFY(other);
        // The counter is installed on both windows before the program loop runs. A count of 0 at
        // the end shows that the windows were hidden without being sent through closing.
        test::CloseCounter counter;
        form->installEventFilter(&counter);
        other->installEventFilter(&counter);

        const int status = test::RunProgramLoop(form, [form] {
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command2")),
                              Qt::LeftButton);
        });
        QCOMPARE(status, 0);
        // Both windows still exist here, hidden, so their pointers can be read after the loop;
        // cleanup() deletes them.
        QVERIFY(!form->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(counter.closes, 0);
    }

    void closingTheMainWindowEndsTheProgram() {
        Form1 *form = ShowWindow<Form1>(m_random);
        const int status = test::RunProgramLoop(form, [form] { form->close(); });
        QCOMPARE(status, 0);
        // Asks for an open main window instead of reading the form pointer, because closing may
        // have deleted the window, as it does the About window.
        QCOMPARE(OpenWindow<Form1>(), nullptr);
    }

    void screenReaderNames() {
        for (int question = 0; question < kQuestionCount; ++question) {
            QAccessibleInterface *option = QAccessible::queryAccessibleInterface(
                m_form->findChild<QWidget *>(Option(question)));
            QCOMPARE(option->text(QAccessible::Name), FromUtf8(QuestionCaption(question)));
        }
        for (const char *name : {"Command1", "Command2", "Command3"}) {
            auto *button = m_form->findChild<QPushButton *>(QString::fromLatin1(name));
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                     button->text());
        }
        QAccessibleInterface *menuBar = QAccessible::queryAccessibleInterface(m_form->menuBar());
        // A single child: no separator or hidden entry is offered to the screen reader beside
        // "Informazioni".
        QCOMPARE(menuBar->childCount(), 1);
        QCOMPARE(menuBar->child(0)->text(QAccessible::Name), QStringLiteral("Informazioni"));
    }

    void screenReaderReadsTheAnswerAfterVai() {
        ScriptedRandom source({0.0});
        Form1 form(source);
        QAccessibleInterface *slot =
            QAccessible::queryAccessibleInterface(form.findChild<QLabel *>("Label2"));
        // The question is written out here, not taken from the catalogue, so the slot's spoken
        // name is tied to the exact wording of question 13.
        const QString question = QStringLiteral("Ci sono ostacoli al mio amore per Lui / Lei ?");
        QVERIFY(slot->text(QAccessible::Name).contains(question));
        QVERIFY(!slot->text(QAccessible::Name).contains(FromUtf8(AnswerText(13, 1))));

        QTest::mouseClick(form.findChild<QRadioButton *>(Option(13)), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        QVERIFY(slot->text(QAccessible::Name).contains(question));
        QVERIFY(slot->text(QAccessible::Name).contains(FromUtf8(AnswerText(13, 1))));

        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command3")),
                          Qt::LeftButton);
        // After "Ricomincia" the answer must be gone from the spoken name as well as from the
        // painted slot.
        QVERIFY(!slot->text(QAccessible::Name).contains(FromUtf8(AnswerText(13, 1))));
    }

    // Every text of the window, read from the painted pixels: under a light
    // and a dark theme, text stands out from its own background by 4.5:1 at
    // least. The pastel controls keep their black text; the push buttons and
    // the menu bar take the theme's colours, face and text alike.
    void everyTextReadsUnderTheTheme_data() { test::AddThemeRows(); }
    void everyTextReadsUnderTheTheme() {
        QFETCH(QString, theme);
        // The palette scope comes before the form, so the form is built under the theme. Locals
        // are destroyed in reverse order, so the form is gone before the scope ends.
        test::PaletteScope scope(test::NamedPalette(theme));
        ScriptedRandom source({});
        Form1 form(source);
        for (int question = 0; question < kQuestionCount; ++question) {
            // Fills each slot, since an empty one would have no text to measure. The entry varies
            // with the question: 1 for question 0 up to 21 for question 20.
            form.SetAnswerText(question, FromUtf8(AnswerText(question, 1 + question % 21)));
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Nothing has the focus, so no focus frame joins the text.
        QApplication::focusWidget()->clearFocus();

        QList<QWidget *> controls;
        for (const Form1Control &control : Form1Controls()) {
            controls << form.findChild<QWidget *>(control.Name ? QString::fromLatin1(control.Name)
                                                               : Option(control.Question));
        }
        for (QWidget *control : controls) {
            // grab() renders the control itself into an image, so a window lying over it has no
            // effect on the pixels. TextArea keeps marks and bevels out of the measurement.
            const test::PaintedText text =
                test::ReadPaintedText(control->grab().toImage(), TextArea(control));
            const QString where = control->objectName() + ": " + text.Describe();
            // A contrast figure means something only if text was found. Fewer than 10 marked
            // pixels points to a blank or wrongly placed area, and the control fails before its
            // contrast is judged.
            QVERIFY2(text.MarkedPixels >= 10, qPrintable(where));
            QVERIFY2(text.InkContrast >= 4.5, qPrintable(where));
            if (control->autoFillBackground()) {
                // A stored background shows as stored, under any theme.
                QCOMPARE(text.Background, Background(control));
            }
        }

        QMenuBar *menuBar = form.menuBar();
        // The menu bar is one widget, so the entry's own rectangle picks out the part to read.
        const QRect entry = menuBar->actionGeometry(menuBar->actions().front());
        const test::PaintedText menu = test::ReadPaintedText(menuBar->grab().toImage(), entry);
        QVERIFY2(menu.MarkedPixels >= 10 && menu.InkContrast >= 4.5,
                 qPrintable("menu bar: " + menu.Describe()));
    }

    // A theme that changes under the open window: the pastel controls keep
    // their colours, the push buttons take the new theme's, and all read.
    void textStaysReadableWhenTheThemeChanges() {
        // Puts text into the slot of question 0, "Label5", which is among the controls read below.
        m_form->SetAnswerText(0, QStringLiteral("Sì"));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QApplication::focusWidget()->clearFocus();
        // Here the scope is created after the window is shown, the reverse of the test above: the
        // open form has to take in the change of palette.
        test::PaletteScope scope(test::DarkPalette());
        for (const char *name : {"Label1", "Label4", "Label5", "Option1_0", "Command1"}) {
            QWidget *control = m_form->findChild<QWidget *>(QString::fromLatin1(name));
            const test::PaintedText text =
                test::ReadPaintedText(control->grab().toImage(), TextArea(control));
            QVERIFY2(text.InkContrast >= 4.5,
                     qPrintable(QString::fromLatin1(name) + ": " + text.Describe()));
        }
        for (QPushButton *button : m_form->findChildren<QPushButton *>()) {
            // The face and its text must both follow the application's palette. If only one of
            // them did, a dark theme could leave dark text on a dark face.
            QCOMPARE(button->palette().color(QPalette::Button),
                     QApplication::palette().color(QPalette::Button));
            QCOMPARE(button->palette().color(QPalette::ButtonText),
                     QApplication::palette().color(QPalette::ButtonText));
        }
        QCOMPARE(Background(m_form->findChild<QWidget *>(QStringLiteral("Label5"))),
                 QColor(192, 255, 255));
    }

    // Each control that takes the focus shows it with a frame that stands out
    // from what it covers by 3:1 at least, on the pastel and on the theme's
    // button faces alike.
    void focusIsVisibleOnEveryControl_data() { test::AddThemeRows(); }
    void focusIsVisibleOnEveryControl() {
        QFETCH(QString, theme);
        test::PaletteScope scope(test::NamedPalette(theme));
        ScriptedRandom source({});
        Form1 form(source);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QList<QWidget *> focusable;
        for (QWidget *control : form.centralWidget()->findChildren<QWidget *>()) {
            if (control->focusPolicy() != Qt::NoFocus) {
                focusable << control;
            }
        }
        // The 21 options and the three push buttons. The count guards the loop below, which would
        // pass without checking anything if the list were empty.
        QCOMPARE(focusable.size(), kQuestionCount + 3);
        for (int i = 0; i < focusable.size(); ++i) {
            QWidget *control = focusable[i];
            // The focus goes to the next control first, so that this one can be painted without
            // it; after the last control the index wraps to 0. The reason given is Tab, because a
            // style may show the frame only for focus that came from the keyboard.
            focusable[(i + 1) % focusable.size()]->setFocus(Qt::TabFocusReason);
            const QImage unfocused = control->grab().toImage();
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            const QImage focused = control->grab().toImage();
            // At least a frame's worth: more than the length of one short side.
            const int marked = test::FocusMarkPixels(unfocused, focused);
            // The floor is two thirds of the control's height in whole numbers: 22 changed pixels
            // for a height of 33.
            QVERIFY2(marked >= 2 * control->height() / 3,
                     qPrintable(QStringLiteral("%1: %2 pixels mark the focus")
                                    .arg(control->objectName())
                                    .arg(marked)));
        }
    }

    // Enter and the keypad's Enter press the focused push button, as Space
    // does; on an option button Enter does nothing.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        // A real keypad Enter arrives with this modifier set, so code that accepts the key only
        // without modifiers would miss it. The keypad rows check that this one is let through, and
        // the Ctrl+Return row that another is not.
        const int keypad = int(Qt::KeypadModifier);
        QTest::newRow("Return on VAI") << "Command1" << int(Qt::Key_Return) << 0 << "answer";
        QTest::newRow("keypad Enter on VAI")
            << "Command1" << int(Qt::Key_Enter) << keypad << "answer";
        QTest::newRow("Space on VAI") << "Command1" << int(Qt::Key_Space) << 0 << "answer";
        QTest::newRow("Return on Ricomincia") << "Command3" << int(Qt::Key_Return) << 0 << "empty";
        QTest::newRow("keypad Enter on Ricomincia")
            << "Command3" << int(Qt::Key_Enter) << keypad << "empty";
        QTest::newRow("Return on Esci") << "Command2" << int(Qt::Key_Return) << 0 << "end";
        QTest::newRow("keypad Enter on Esci")
            << "Command2" << int(Qt::Key_Enter) << keypad << "end";
        QTest::newRow("Return on a question")
            << "Option1_13" << int(Qt::Key_Return) << 0 << "nothing";
        QTest::newRow("Ctrl+Return on VAI")
            << "Command1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "nothing";
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        // The setup click takes 0.5 and shows entry 11; a press by key takes 0.0 and shows entry
        // 1. The two answers differ, so the text tells whether the key pressed the button.
        ScriptedRandom source({0.5, 0.0});
        Form1 *form = ShowWindow<Form1>(source);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::mouseClick(form->findChild<QRadioButton *>(Option(13)), Qt::LeftButton);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        const QString first = FromUtf8(AnswerText(13, 11));
        QCOMPARE(form->AnswerSlotText(13), first);
        QWidget *target = form->findChild<QWidget *>(focus);
        // Question 13 stays selected while the focus moves, so a press on "VAI" from the keyboard
        // has a question to answer.
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);

        const auto press = [&] {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        // Ending the program needs a running event loop to end, so these rows send the key from
        // inside RunProgramLoop and return early. The other rows send it directly.
        if (expected == "end") {
            test::CloseCounter counter;
            form->installEventFilter(&counter);
            QCOMPARE(test::RunProgramLoop(form, press), 0);
            QVERIFY(!form->isVisible());
            QCOMPARE(counter.closes, 0);
            return;
        }
        press();
        QVERIFY(form->isVisible());
        if (expected == "answer") {
            QCOMPARE(source.Taken(), std::size_t{2});
            QCOMPARE(form->AnswerSlotText(13), FromUtf8(AnswerText(13, 1)));
        } else if (expected == "empty") {
            QCOMPARE(form->AnswerSlotText(13), QString());
            // The slot is empty and still only one value has been used: the key reached
            // "Ricomincia" and not "VAI".
            QCOMPARE(source.Taken(), std::size_t{1});
        } else {
            QCOMPARE(form->AnswerSlotText(13), first);
            QCOMPARE(source.Taken(), std::size_t{1});
        }
    }

    // Holding Enter down presses once, not once per repeat of the key. A stroke
    // that the platform flags as a repeat though Enter was not down here (Wine,
    // having missed the release of the Enter that closed a message box) still
    // presses, once.
    void heldEnterPressesOnce_data() {
        QTest::addColumn<QList<bool>>("repeats");
        // Each entry is the auto-repeat flag of one key press, in the order sent. The second row
        // has no unflagged press at all, yet must still count as one stroke.
        QTest::newRow("held") << QList<bool>{false, true, true, true};
        QTest::newRow("first flagged as a repeat") << QList<bool>{true, true, true};
    }
    void heldEnterPressesOnce() {
        QFETCH(QList<bool>, repeats);
        // The later values are spares. A surplus press would use one, raising the count and
        // changing the answer from entry 1 to entry 11, where a script of one value would end in
        // an exception.
        ScriptedRandom source({0.0, 0.5, 0.5, 0.5});
        Form1 *form = ShowWindow<Form1>(source);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::mouseClick(form->findChild<QRadioButton *>(Option(4)), Qt::LeftButton);
        QWidget *vai = form->findChild<QPushButton *>(QStringLiteral("Command1"));
        vai->setFocus(Qt::TabFocusReason);
        for (const bool repeat : repeats) {
            // The events are built by hand because QTest::keyClick sends a release after every
            // press and cannot set the repeat flag, so it cannot imitate a held key.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                            repeat);
            QApplication::sendEvent(vai, &press);
        }
        // The release ends the stroke. Without it the next press would still belong to the key
        // being held.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(vai, &release);
        QCOMPARE(source.Taken(), std::size_t{1});
        QCOMPARE(form->AnswerSlotText(4), FromUtf8(AnswerText(4, 1)));

        // Released, the next stroke presses again.
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(vai, &again);
        QCOMPARE(source.Taken(), std::size_t{2});
    }

    // Ctrl+Q ends the program as "Esci" does: every window at once, no closing
    // handler, status 0; from whichever control has the focus.
    void ctrlQEndsTheProgramAsEsciDoes_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("on a question") << "Option1_1";
        QTest::newRow("on VAI") << "Command1";
    }
    void ctrlQEndsTheProgramAsEsciDoes() {
        QFETCH(QString, focus);
        Form1 *form = ShowWindow<Form1>(m_random);
        ChooseInformazioni(form);
        QWidget *about = VisibleWindow(QStringLiteral("frmAbout"));
        QVERIFY(about);
        // Opening the About window may have taken the activation, so the main window gets it back.
        // Otherwise the shortcut would be tested from the other window.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->findChild<QWidget *>(focus)->setFocus(Qt::TabFocusReason);
        test::CloseCounter counter;
        form->installEventFilter(&counter);
        about->installEventFilter(&counter);

        const int status = test::RunProgramLoop(form, [] {
            // The stroke goes to the focused control, not to the window, so it also shows that
            // neither an option button nor a push button keeps Ctrl+Q for itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        });
        QCOMPARE(status, 0);
        QVERIFY(!form->isVisible());
        QVERIFY(!about->isVisible());
        QCOMPARE(counter.closes, 0);
    }

    // F1 opens the About window as "Informazioni" does, and brings back the
    // open one, minimised or not, without loading it again.
    void f1OpensTheAboutWindow() {
        Form1 *form = ShowWindow<Form1>(m_random);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QPointer<QWidget> about = VisibleWindow(QStringLiteral("frmAbout"));
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        auto *title = about->findChild<QLabel *>(QStringLiteral("lblTitle"));
        // Marks this very instance. A window loaded again would come up with its usual title, so
        // finding the marker at the end proves that the first one was brought back.
        title->setText(QStringLiteral("loaded once"));

        about->showMinimized();
        QTRY_VERIFY(about->isMinimized());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // A minimised window still counts as visible for Qt, so this line shows that it is the
        // same window, and the check after the next that it was restored.
        QCOMPARE(VisibleWindow(QStringLiteral("frmAbout")), about.data());
        QCOMPARE(test::CountWindows(QStringLiteral("frmAbout")), 1);
        QVERIFY(!about->isMinimized());
        QTRY_VERIFY(about->isActiveWindow());
        QCOMPARE(title->text(), QStringLiteral("loaded once"));
    }

    // The menu bar is reachable from the keyboard as on any desktop: Alt
    // alone or F10 puts the keyboard on "Informazioni", Enter chooses it, Esc
    // hands the keyboard back to the control that had it.
    void keyboardReachesTheMenuBar_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("choose");
        QTest::newRow("Alt, then Return") << int(Qt::Key_Alt) << int(Qt::Key_Return);
        QTest::newRow("F10, then Return") << int(Qt::Key_F10) << int(Qt::Key_Return);
        QTest::newRow("F10, then keypad Enter") << int(Qt::Key_F10) << int(Qt::Key_Enter);
        QTest::newRow("Alt, then Esc") << int(Qt::Key_Alt) << int(Qt::Key_Escape);
        QTest::newRow("F10, then Esc") << int(Qt::Key_F10) << int(Qt::Key_Escape);
    }
    void keyboardReachesTheMenuBar() {
        QFETCH(int, key);
        QFETCH(int, choose);
        Form1 *form = ShowWindow<Form1>(m_random);
        QVERIFY(QTest::qWaitForWindowActive(form));
        // Remembers which control had the focus, as Esc must give it back to that one and not
        // merely to some control of the form.
        QWidget *before = QApplication::focusWidget();
        QVERIFY(before);
        QMenuBar *menuBar = form->menuBar();
        QAction *informazioni = menuBar->actions().front();
        QSignalSpy triggered(informazioni, &QAction::triggered);

        QTest::keyClick(before, Qt::Key(key));
        // The menu bar has to take the focus itself before it can receive the next key, hence the
        // wait. With a single entry, that entry is also the active one.
        QTRY_COMPARE(QApplication::focusWidget(), menuBar);
        QCOMPARE(menuBar->activeAction(), informazioni);
        QTest::keyClick(menuBar, Qt::Key(choose));
        if (choose == Qt::Key_Escape) {
            QCOMPARE(triggered.size(), 0);
            QCOMPARE(VisibleWindow(QStringLiteral("frmAbout")), nullptr);
            QCOMPARE(QApplication::focusWidget(), before);
        } else {
            QCOMPARE(triggered.size(), 1);
            QVERIFY(VisibleWindow(QStringLiteral("frmAbout")));
        }
        // Either way the entry must no longer be highlighted, or the menu bar would go on taking
        // keys.
        QVERIFY(!menuBar->activeAction());
    }

    // Each slot is static text named after the question it answers, with the
    // answer as its text.
    void slotOffersItsAnswerAsText() {
        ScriptedRandom source({0.0});
        Form1 form(source);
        auto *slot = form.findChild<QLabel *>(QStringLiteral("Label2"));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(slot);
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        // The spoken name says that there is no answer, but the text interface must report the
        // slot as empty: the notice belongs to the name and not to the text.
        QCOMPARE(text->characterCount(), 0);
        QCOMPARE(accessible->text(QAccessible::Name),
                 QStringLiteral("Risposta a «Ci sono ostacoli al mio amore per Lui / Lei ?»: "
                                "nessuna risposta"));

        QTest::mouseClick(form.findChild<QRadioButton *>(Option(13)), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        const QString answer = FromUtf8(AnswerText(13, 1));
        QCOMPARE(text->characterCount(), answer.size());
        QCOMPARE(text->text(0, text->characterCount()), answer);
        // A range whose end lies before its start must give an empty string, not characters in
        // reverse or a crash.
        QCOMPARE(text->text(3, 1), QString());
        QCOMPARE(accessible->text(QAccessible::Name),
                 QStringLiteral("Risposta a «Ci sono ostacoli al mio amore per Lui / Lei ?»: ") +
                     answer);
        // The label's own text is the answer alone.
        QCOMPARE(slot->text(), answer);
    }

    // After "VAI" the slot tells a screen reader its new text as a change of
    // text, the answer inserted where the old one was, and no other slot
    // speaks up.
    void screenReaderHearsTheNewAnswer() {
        // Declared before the form so that it outlives it: events sent while the form is destroyed
        // still reach the recorder, and the list is cleared afterwards.
        AccessibleEventScope recording;
        ScriptedRandom source({0.0, 0.5});
        Form1 form(source);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The variable marks a run that promises a screen reader session. There a missing bridge
        // is a failure, after a wait of up to 60 seconds; elsewhere the test is skipped, since no
        // event would arrive to be checked.
        if (qEnvironmentVariableIsSet("VELISTRA_EXPECT_SCREEN_READER_BUS")) {
            QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
        } else if (!QAccessible::isActive()) {
            QSKIP("no live accessibility bridge here; ui.form1_screen_reader runs this on X11");
        }
        auto *slot = form.findChild<QLabel *>(QStringLiteral("Label2"));

        QTest::mouseClick(form.findChild<QRadioButton *>(Option(13)), Qt::LeftButton);
        // Drops the events from showing the window and selecting the question, so that what
        // follows comes from "VAI" alone.
        RecordedAccessibleEvents().clear();
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        const QString answer = FromUtf8(AnswerText(13, 1));
        // Picks out the text changes of this slot. It reads the shared list afresh on each call
        // and returns copies, so the list can be cleared between the two presses.
        const auto textUpdates = [slot] {
            std::vector<AccessibleEventRecord> found;
            for (const AccessibleEventRecord &event : RecordedAccessibleEvents()) {
                if (event.Type == QAccessible::TextUpdated && event.Object == slot) {
                    found.push_back(event);
                }
            }
            return found;
        };
        auto updates = textUpdates();
        QCOMPARE(updates.size(), std::size_t{1});
        QCOMPARE(updates.front().Removed, QString());
        QCOMPARE(updates.front().Inserted, answer);

        // A later answer replaces the earlier one, as one change.
        RecordedAccessibleEvents().clear();
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        updates = textUpdates();
        // A single event must carry both the old and the new answer. Emptying the slot first and
        // filling it afterwards would send two and make a screen reader speak twice.
        QCOMPARE(updates.size(), std::size_t{1});
        QCOMPARE(updates.front().Removed, answer);
        QCOMPARE(updates.front().Inserted, FromUtf8(AnswerText(13, 11)));
        // No other slot speaks up.
        for (const AccessibleEventRecord &event : RecordedAccessibleEvents()) {
            // Covers the events of the second press, as the list was cleared before it. Events of
            // other kinds from other objects are allowed.
            QVERIFY(event.Type != QAccessible::TextUpdated || event.Object == slot);
        }
    }

    // The About window opened from here, and the program's end with it.
    void keepsTheProgramRunningAfterTheMainWindow() {
        QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
        // The results are carried out of the loop in variables, because a failing check inside a
        // lambda returns from the lambda and not from the test. The -1 below stays in place if the
        // inner step did not run, and then fails the comparison with 0.
        bool aboutOpenAfterMainClosed = false;
        qsizetype closedSignalsAfterMainClosed = -1;

        Form1 *form1 = ShowWindow<Form1>();
        const int status = test::RunProgramLoop(qApp, [&] {
            form1->findChild<QAction *>(QStringLiteral("Informazioni"))->trigger();
            QVERIFY(OpenWindow<frmAbout>());
            form1->close();
            // Runs on a later turn of the event loop, once the closing of the main window has been
            // dealt with. Looking at once would miss an exit that the close had only scheduled.
            QTimer::singleShot(0, qApp, [&] {
                aboutOpenAfterMainClosed = OpenWindow<frmAbout>() != nullptr;
                closedSignalsAfterMainClosed = lastWindowClosed.count();
                if (frmAbout *about = OpenWindow<frmAbout>()) {
                    about->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
                } else {
                    // Without an About window there is nothing left to click, so the loop is ended
                    // by hand with a status that fails the last check.
                    QCoreApplication::exit(1);
                }
            });
        });

        QVERIFY(aboutOpenAfterMainClosed);
        // Qt must not have announced the last window as closed while the About window was open,
        // since that signal goes with the end of the program.
        QCOMPARE(closedSignalsAfterMainClosed, 0);
        QCOMPARE(lastWindowClosed.count(), 1);  // when the About window closed
        QCOMPARE(status, 0);
    }

    void esciEndsBoth() {
        Form1 *form1 = ShowWindow<Form1>();
        QPointer<frmAbout> about;
        const int status = test::RunProgramLoop(qApp, [&] {
            form1->findChild<QAction *>(QStringLiteral("Informazioni"))->trigger();
            about = OpenWindow<frmAbout>();
            form1->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        });

        QCOMPARE(status, 0);
        // The window object is still there but hidden, and OpenWindow below finds none: it does
        // not count hidden windows as open.
        QVERIFY(!about.isNull());
        QVERIFY(!about->isVisible());
        QVERIFY(!form1->isVisible());
        QCOMPARE(OpenWindow<frmAbout>(), nullptr);
    }

    // The About window has no task-bar button: left minimised when the main
    // window closes, it would be out of the user's reach with the program still
    // running, so it comes back.
    void closingTheMainWindowBringsBackAMinimisedAboutWindow() {
        // Stays false if a check in the lambda returns early, so the test cannot pass without
        // having seen the window come back.
        bool restored = false;
        Form1 *form1 = ShowWindow<Form1>();
        const int status = test::RunProgramLoop(qApp, [&] {
            form1->findChild<QAction *>(QStringLiteral("Informazioni"))->trigger();
            QPointer<frmAbout> about = OpenWindow<frmAbout>();
            about->showMinimized();
            QTRY_VERIFY(about->isMinimized());
            form1->close();
            // The pointer is tested first because the window might be deleted while events are
            // processed during the wait; isMinimized() must not be called on null.
            QTRY_VERIFY(about && !about->isMinimized());
            restored = about->isVisible();
            about->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        QVERIFY(restored);
        QCOMPARE(status, 0);
    }

    // Beside the main window, which has its task-bar button, the About window
    // stays minimised as the user left it.
    void aMinimisedAboutWindowStaysMinimisedBesideTheMainWindow() {
        Form1 *form1 = ShowWindow<Form1>();
        QVERIFY(QTest::qWaitForWindowExposed(form1));
        form1->findChild<QAction *>(QStringLiteral("Informazioni"))->trigger();
        QPointer<frmAbout> about = OpenWindow<frmAbout>();
        about->showMinimized();
        QTRY_VERIFY(about->isMinimized());
        // Long enough for any bringing back to have run.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(about->isMinimized());
        // The same with the main window minimised too: it keeps its task-bar button.
        form1->showMinimized();
        QTRY_VERIFY(form1->isMinimized());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(about->isMinimized());
    }

    // Ctrl+Q in the About window ends the program as "Esci" does.
    void ctrlQEndsTheProgramFromHere() {
        Form1 *form1 = ShowWindow<Form1>();
        form1->findChild<QAction *>(QStringLiteral("Informazioni"))->trigger();
        QPointer<frmAbout> about = OpenWindow<frmAbout>();
        // The About window must be active, so that the focused control the key is sent to belongs
        // to it and not to the main window.
        QVERIFY(QTest::qWaitForWindowActive(about));
        test::CloseCounter counter;
        form1->installEventFilter(&counter);
        about->installEventFilter(&counter);
        const int status = test::RunProgramLoop(qApp, [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        });
        QCOMPARE(status, 0);
        QVERIFY(about);
        QVERIFY(!about->isVisible());
        QVERIFY(!form1->isVisible());
        QCOMPARE(counter.closes, 0);
    }

private:
    // Goes through a real mouse click on the menu bar's first entry, so the tests that use it
    // cover the path from the mouse to the action. The form must be shown for the entry to have a
    // place to click.
    static void ChooseInformazioni(Form1 *form) {
        QMenuBar *menuBar = form->menuBar();
        QTest::mouseClick(menuBar, Qt::LeftButton, {},
                          menuBar->actionGeometry(menuBar->actions().front()).center());
    }

    // Looks through the top-level windows by object name and returns the first visible one, or
    // null. Minimised windows are found, while windows hidden when the program ends are not.
    static QWidget *VisibleWindow(const QString &name) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->objectName() == name) {
                return window;
            }
        }
        return nullptr;
    }

    // Declared before m_form because the form draws from this very generator. It must exist as
    // long as a form built on it does.
    ProgramRandom m_random;
    QPointer<Form1> m_form;
};

// Supplies main(), which creates the QApplication that the widgets need and runs the tests. The
// generated file is included after it because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
