// The About window in process, on Qt's offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <string>
#include <vector>

#include "about/about.h"
#include "about/tests/registry_memory.h"
#include "tests/support/colour_support.h"
#include "tests/support/launcher_fakes.h"
#include "tests/support/stand_in_program.h"
#include "tests/support/window_test_support.h"
#include "toolkit/twips.h"

namespace velistra {
namespace {

// Opens the About window in the test process and checks it from the outside: by its geometry and
// palette, by pixels grabbed from it, and by keys and clicks sent to it. OpenAbout gives the
// window a message recorder, so kMessage lands in a list and no modal box holds up the test; the
// tests of repeated showing go through ShowAboutWindow and OpenWindow instead. Controls are looked
// up by object name, so the names are part of what is tested. Open windows are shared by the whole
// process, which is why cleanup() deletes them before the next test starts.
constexpr char kMessage[] = "Le informazioni sul sistema non sono attualmente disponibili.";

// Records the messages that "System Info..." shows instead of opening a box.
struct MessageRecorder {
    std::vector<std::string> Messages;
    // Replaces the message service alone and leaves the others as SysInfoServices sets them up, so
    // a launch still takes its normal way. The callback holds this recorder's address: the
    // recorder must neither move nor go out of scope while "System Info..." can still be pressed.
    SysInfoServices Services() {
        SysInfoServices services;
        services.ShowMessage = [this](const std::string &text) { Messages.push_back(text); };
        return services;
    }
};

frmAbout *OpenAbout(MessageRecorder &recorder, Registry &registry = PlatformRegistry(),
                    ProgramVersion version = TheProgramVersion()) {
    frmAbout *about = ShowWindow<frmAbout>(version, registry, recorder.Services());
    return about;
}

// Gives null when no child has both this name and this type. Most callers use the result
// unchecked, so a renamed control crashes the test rather than failing it with a message.
template <class W>
W *Child(QWidget *window, const char *name) {
    return window->findChild<W *>(QString::fromLatin1(name));
}

// What the window shows: its caption and the text of every label and button.
QStringList Texts(QWidget *window) {
    // The caption goes in bare and the rest as name=text, for example "cmdOK=OK", so two lists
    // compare equal only if every text still belongs to the same control.
    QStringList texts{window->windowTitle()};
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        texts << label->objectName() + '=' + label->text();
    }
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        texts << button->objectName() + '=' + button->text();
    }
    return texts;
}

// Tells whether a closed window is really gone: its object destroyed, and OpenWindow no longer
// finding it. The QPointer must be made while the window is alive, since it turns null by itself
// on destruction.
bool Unloaded(const QPointer<frmAbout> &about) {
    // deleteLater() only posts an event, so the deletions still waiting are delivered here.
    // Without this the window would still exist when the next line looks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return about.isNull() && OpenWindow<frmAbout>() == nullptr;
}

// What a control's picture shows where its text stands.
test::PaintedText PaintedTextOf(QWidget *control) {
    // For a button the outer 5 pixels on each side are left out, so its border is not read as
    // text. The OK button of 84 x 23 pixels is read in an area of 74 x 13.
    const QRect area = qobject_cast<QPushButton *>(control) ? control->rect().adjusted(5, 5, -5, -5)
                                                            : control->rect();
    return test::ReadPaintedText(control->grab().toImage(), area);
}

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, but the caller
// goes on to its next control. The minimum of 10 marked pixels comes first, so that a control with
// no visible text cannot pass on its contrast figure.
void VerifyReadable(QWidget *control) {
    const test::PaintedText text = PaintedTextOf(control);
    const QString where = control->objectName() + ": " + text.Describe();
    QVERIFY2(text.MarkedPixels >= 10, qPrintable(where));
    QVERIFY2(text.InkContrast >= 4.5, qPrintable(where));
}

// The controls that carry text; picIcon holds a picture and is left out. Both theme tests look
// these names up and use the result unchecked, so each must exist in the window.
const char *const kTextControls[] = {"lblTitle",      "lblVersion", "lblDescription",
                                     "lblDisclaimer", "cmdOK",      "cmdSysInfo"};

// Counts by object name over all top-level widgets, hidden ones included. It therefore also finds
// a second window that OpenWindow, which returns a single one, would not reveal.
int AboutWindowCount() {
    int count = 0;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        count += window->objectName() == QLatin1String("frmAbout") ? 1 : 0;
    }
    return count;
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name without it. A new test must be declared here as a private
// slot, or it compiles and never runs.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void controlsStandWhereStored_data();
    void controlsStandWhereStored();
    void separatorIsGreyAboveWhite();
    void pictureIsTheIconInItsBorder();
    void frameIsAFixedToolDialogAtItsPlace();
    void loadSetsTheTexts();
    void versionNumbersWrittenInFull();
    void okHasTheFocusAndTabGoesToSysInfo();
    void showingAgainOpensNoSecondWindow();
    void closes_data();
    void closes();
    void reopensFreshlyLoaded();
    void sysInfoLeavesTheWindowOpen_data();
    void sysInfoLeavesTheWindowOpen();
    void sysInfoLaunchesThePathWhole();
    void everyTextReadsUnderTheTheme_data();
    void everyTextReadsUnderTheTheme();
    void textFollowsAThemeChange();
    void messageBoxReadsUnderTheTheme_data();
    void messageBoxReadsUnderTheTheme();
    void focusIsVisibleOnBothButtons_data();
    void focusIsVisibleOnBothButtons();
    void showingBringsBackAMinimisedWindow();
    void aMinimisedAboutWindowAloneComesBack();
};

// Qt Test calls this after every test function and after every data row, also when a check failed
// and returned early. By then a test's own MessageRecorder is already destroyed, so deleting the
// windows must not lead to a message.
void AboutWindowTest::cleanup() {
    test::DeleteAllWindows();
}

// Positions and sizes are in twips, 15 to a pixel: cmdOK at (4245, 2625) with 1260 x 345 stands at
// pixel (283, 175) and measures 84 x 23. The alignment and black columns are read for text labels
// only, so their values in the picture and button rows have no effect.
void AboutWindowTest::controlsStandWhereStored_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");  // null: set at load
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("black");

    const QString description = QString::fromUtf8(
        "Il programma consente di avere una serie di risposte alle domande sull'amore. Una "
        "funzione di causalità sceglierà la risposta alla vostra domanda. Se credete al caso o "
        "all'ifluenza di una qualche forza trascendentale allora... il giudizio fa per voi. Se "
        "non credete ... non importa! Sarà per voi un gioco di curiosità.");
    const int left = int(Qt::AlignLeft | Qt::AlignTop);
    const int centre = int(Qt::AlignHCenter | Qt::AlignTop);
    QTest::newRow("picIcon") << "picIcon" << QRect(240, 240, 540, 540) << QString() << left
                             << false;
    QTest::newRow("lblTitle") << "lblTitle" << QRect(1050, 240, 3885, 480) << QString() << centre
                              << true;
    QTest::newRow("lblVersion") << "lblVersion" << QRect(1050, 780, 3885, 225) << QString() << left
                                << false;
    QTest::newRow("lblDescription")
        << "lblDescription" << QRect(1050, 1125, 3885, 1170) << description << left << true;
    QTest::newRow("lblDisclaimer") << "lblDisclaimer" << QRect(255, 2625, 3870, 825)
                                   << "Realizzato da Studio Velistra" << left << true;
    QTest::newRow("cmdOK") << "cmdOK" << QRect(4245, 2625, 1260, 345) << "OK" << 0 << false;
    QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(4260, 3075, 1245, 345) << "&System Info..."
                                << 0 << false;
}

void AboutWindowTest::controlsStandWhereStored() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, black);

    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    auto *widget = about->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(widget->font(), DefaultControlFont());

    // picIcon is a QLabel too, but it shows a pixmap inside a frame, so the checks for text labels
    // would not fit it. Its row ends up in neither branch and is checked for geometry, font and
    // its place in the table.
    if (auto *label = qobject_cast<QLabel *>(widget); label && name != "picIcon") {
        if (!text.isNull()) {
            QCOMPARE(label->text(), text);
        }
        QCOMPARE(int(label->alignment()), alignment);
        QVERIFY(label->wordWrap());
        // The default control font leaves every text whole inside its box.
        const QRect wrapped = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                                Qt::TextWordWrap, label->text());
        // The text is wrapped at the label's width in a rectangle 10,000 pixels high, so nothing
        // limits the height it asks for. For lblDescription the wrapped lines must fit 78 pixels
        // (1170 twips) at a width of 259.
        QVERIFY2(wrapped.height() <= label->height(), qPrintable(name + " cuts its text"));
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->frameShape(), QFrame::NoFrame);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Of the text labels, lblVersion alone has no stored black and must show the window's own
        // text colour.
        if (black) {
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        } else {
            QCOMPARE(label->palette().color(QPalette::WindowText),
                     about->palette().color(QPalette::WindowText));
        }
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
    }

    // Every row of the window's table is one of these controls.
    bool inTable = false;
    for (const AboutControl &control : AboutControls()) {
        inTable = inTable || name == QLatin1String(control.Name);
    }
    QVERIFY(inTable);
    // The seven rows have different names and each was found in the table, so a table of exactly
    // seven entries holds nothing else. A control added to the window needs a new row above and a
    // new count here.
    QCOMPARE(AboutControls().size(), std::size_t(7));
}

void AboutWindowTest::separatorIsGreyAboveWhite() {
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    QVERIFY(Child<QWidget>(about, "Line1"));
    QCOMPARE(AboutSeparator().size(), std::size_t(2));

    // In pixels, the grey line runs along row 163 from column 6, and the white one fills rows 164
    // and 165 from column 7. The checks for a different colour look one pixel outside these edges,
    // which pins down where the lines start and how thick they are. pixelColor counts image
    // pixels, which equal window pixels at a device pixel ratio of 1.
    const QImage image = about->grab().toImage();
    const QColor grey(128, 128, 128);
    const QColor white(255, 255, 255);
    // Line1(1): grey, 1 pixel, from (90, 2445) to (5654, 2445) twips.
    QCOMPARE(image.pixelColor(TwipsToPixels(90), TwipsToPixels(2445)), grey);
    QCOMPARE(image.pixelColor(TwipsToPixels(5654), TwipsToPixels(2445)), grey);
    QVERIFY(image.pixelColor(TwipsToPixels(90) - 1, TwipsToPixels(2445)) != grey);
    QVERIFY(image.pixelColor(200, TwipsToPixels(2445) - 1) != grey);
    // Line1(0): white, 2 pixels, from (105, 2460) to (5654, 2460) twips.
    QCOMPARE(image.pixelColor(TwipsToPixels(105), TwipsToPixels(2460)), white);
    QCOMPARE(image.pixelColor(TwipsToPixels(105), TwipsToPixels(2460) + 1), white);
    QCOMPARE(image.pixelColor(TwipsToPixels(5654), TwipsToPixels(2460) + 1), white);
    QVERIFY(image.pixelColor(TwipsToPixels(105), TwipsToPixels(2460) + 2) != white);
    QVERIFY(image.pixelColor(TwipsToPixels(105) - 1, TwipsToPixels(2460)) != white);
}

void AboutWindowTest::pictureIsTheIconInItsBorder() {
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    auto *picture = Child<QLabel>(about, "picIcon");
    QVERIFY(picture);
    const QPixmap pixmap = picture->pixmap();
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), QSize(32, 32));
    // Images in different formats can compare as unequal even with the same picture, so the
    // resource is first converted to the format the pixmap came back in.
    QCOMPARE(
        pixmap.toImage(),
        QImage(QStringLiteral(":/velistra/about.png")).convertToFormat(pixmap.toImage().format()));
    // Sized to its picture inside the default border.
    const int border = picture->frameWidth();
    // 32 pixels of picture and a 2-pixel border on both sides make 36, which is the 540 twips
    // stored for picIcon.
    QCOMPARE(picture->size(), pixmap.size() + QSize(2 * border, 2 * border));
    QCOMPARE(picture->frameWidth(), 2);
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
}

void AboutWindowTest::frameIsAFixedToolDialogAtItsPlace() {
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    QCOMPARE(about->parentWidget(), nullptr);
    QVERIFY(!about->isModal());
    const Qt::WindowFlags flags = about->windowFlags();
    // Qt's window types are overlapping bit patterns and not single flags, so the type is cut out
    // with the mask and compared whole. Testing for one bit could also match another type.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);  // no task-bar entry
    // This hint switches off the title-bar buttons Qt would add by default, so that the hints
    // named one by one decide what the title bar shows.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Qt sets this attribute once a widget is given an icon of its own; unset, it shows that the
    // window was given none.
    QVERIFY(!about->testAttribute(Qt::WA_SetWindowIcon));
    // Counted among the program's windows, although Qt leaves tool windows out.
    QVERIFY(about->testAttribute(Qt::WA_QuitOnClose));

    // Client area: 5730 x 3555 twips, its corner at (2340, 1935) on the screen.
    const QRect client(QPoint(156, 129), QSize(382, 237));
    QCOMPARE(TwipsRect(2340, 1935, 5730, 3555), client);
    // geometry() leaves out the window frame, so this compares the client area. Taking off the
    // screen's own corner makes the place relative to that screen, which need not start at (0, 0).
    QCOMPARE(about->geometry().translated(-about->screen()->geometry().topLeft()), client);
    // With the minimum and the maximum both equal to the client size, the window cannot be
    // resized.
    QCOMPARE(about->minimumSize(), client.size());
    QCOMPARE(about->maximumSize(), client.size());
}

void AboutWindowTest::loadSetsTheTexts() {
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    QCOMPARE(about->windowTitle(), QStringLiteral("Informazioni su Velistra"));
    QCOMPARE(Child<QLabel>(about, "lblTitle")->text(), QStringLiteral("Velistra"));
    QCOMPARE(Child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Versione 1.0.0"));
}

void AboutWindowTest::versionNumbersWrittenInFull() {
    MessageRecorder recorder;
    // The middle number has two digits, so a version that is cut to one digit or padded to a fixed
    // width would show. The registry is named only because the version comes after it in the
    // parameters.
    frmAbout *about = OpenAbout(recorder, PlatformRegistry(), ProgramVersion{2, 10, 3});
    QCOMPARE(Child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Versione 2.10.3"));
}

void AboutWindowTest::okHasTheFocusAndTabGoesToSysInfo() {
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    // QApplication::focusWidget() belongs to the active window, so the focus can be checked only
    // once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(about));
    auto *ok = Child<QPushButton>(about, "cmdOK");
    auto *sysInfo = Child<QPushButton>(about, "cmdSysInfo");
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(ok->isDefault());

    // The labels take no focus, so Tab moves between the two buttons alone: from OK to System
    // Info, then round to OK again. Shift+Tab from OK goes round the other way.
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sysInfo);
    QTest::keyClick(sysInfo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), sysInfo);
}

void AboutWindowTest::showingAgainOpensNoSecondWindow() {
    ShowAboutWindow();
    frmAbout *first = OpenWindow<frmAbout>();
    QVERIFY(first);
    // A text that only a second load would set back.
    Child<QLabel>(first, "lblTitle")->setText(QStringLiteral("changed"));

    ShowAboutWindow();
    QCOMPARE(OpenWindow<frmAbout>(), first);
    QCOMPARE(AboutWindowCount(), 1);
    QCOMPARE(Child<QLabel>(first, "lblTitle")->text(), QStringLiteral("changed"));
}

void AboutWindowTest::closes_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "cmdOK"
                                << "click";
    QTest::newRow("Enter on OK") << "cmdOK"
                                 << "enter";
    QTest::newRow("Return on OK") << "cmdOK"
                                  << "return";
    QTest::newRow("keypad Enter on OK") << "cmdOK"
                                        << "keypad";
    QTest::newRow("Esc on OK") << "cmdOK"
                               << "esc";
    QTest::newRow("Esc on System Info") << "cmdSysInfo"
                                        << "esc";
    QTest::newRow("Esc on the description") << "lblDescription"
                                            << "esc";
    QTest::newRow("title-bar close") << "cmdOK"
                                     << "close";
}

void AboutWindowTest::closes() {
    QFETCH(QString, focus);
    QFETCH(QString, how);

    MessageRecorder recorder;
    // Closing destroys the window, so it is held by a QPointer, which turns null then; a plain
    // pointer would be left dangling.
    QPointer<frmAbout> about = OpenAbout(recorder);
    QVERIFY(QTest::qWaitForWindowActive(about));
    auto *target = about->findChild<QWidget *>(focus);
    QVERIFY(target);
    // lblDescription accepts no focus. Its row sends Esc straight to the label, and the key has to
    // travel up through the parents to reach the window.
    if (target->focusPolicy() != Qt::NoFocus) {
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
    }

    if (how == "click") {
        QTest::mouseClick(qobject_cast<QPushButton *>(target), Qt::LeftButton);
    } else if (how == "enter") {
        QTest::keyClick(target, Qt::Key_Enter);
    } else if (how == "return") {
        QTest::keyClick(target, Qt::Key_Return);
    } else if (how == "keypad") {
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == "esc") {
        QTest::keyClick(target, Qt::Key_Escape);
    } else {
        about->close();
    }
    QVERIFY(Unloaded(about));
    // No way of closing may run the launcher as well. This matters most in the row where Esc is
    // pressed while System Info has the focus.
    QVERIFY(recorder.Messages.empty());
}

void AboutWindowTest::reopensFreshlyLoaded() {
    ShowAboutWindow();
    QPointer<frmAbout> first = OpenWindow<frmAbout>();
    Child<QLabel>(first, "lblTitle")->setText(QStringLiteral("changed"));
    Child<QLabel>(first, "lblVersion")->setText(QStringLiteral("changed"));
    first->setWindowTitle(QStringLiteral("changed"));
    Child<QPushButton>(first, "cmdOK")->click();
    // Delivers the pending deletion before the window is shown again. Otherwise the old window
    // could still be counted beside the new one, or be found in its place.
    QVERIFY(Unloaded(first));

    ShowAboutWindow();
    frmAbout *second = OpenWindow<frmAbout>();
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(AboutWindowCount(), 1);
    QCOMPARE(second->windowTitle(), QStringLiteral("Informazioni su Velistra"));
    QCOMPARE(Child<QLabel>(second, "lblTitle")->text(), QStringLiteral("Velistra"));
    QCOMPARE(Child<QLabel>(second, "lblVersion")->text(), QStringLiteral("Versione 1.0.0"));
}

void AboutWindowTest::sysInfoLeavesTheWindowOpen_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("access key Alt+S") << "alt+s";
    QTest::newRow("Enter on System Info") << "enter";
    QTest::newRow("Return on System Info") << "return";
    QTest::newRow("keypad Enter on System Info") << "keypad";
    QTest::newRow("Space on System Info") << "space";
}

// This system's registry is empty, so the tool is never found: the message.
void AboutWindowTest::sysInfoLeavesTheWindowOpen() {
    QFETCH(QString, how);

    MessageRecorder recorder;
    QPointer<frmAbout> about = OpenAbout(recorder);
    QVERIFY(QTest::qWaitForWindowActive(about));
    auto *sysInfo = Child<QPushButton>(about, "cmdSysInfo");
    const QStringList before = Texts(about);

    if (how == "click") {
        QTest::mouseClick(sysInfo, Qt::LeftButton);
    } else if (how == "alt+s") {
        // Sent to the control that has the focus, which is OK in a freshly opened window, because
        // the access key must work without System Info being focused. The S comes from the "&" in
        // "&System Info...".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    } else {
        sysInfo->setFocus();
        if (how == "enter") {
            QTest::keyClick(sysInfo, Qt::Key_Enter);
        } else if (how == "return") {
            QTest::keyClick(sysInfo, Qt::Key_Return);
        } else if (how == "keypad") {
            QTest::keyClick(sysInfo, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            QTest::keyClick(sysInfo, Qt::Key_Space);
        }
    }

    // The access key presses the button visibly, and clicks once it is up.
    QTRY_COMPARE(recorder.Messages.size(), std::size_t(1));
    QCOMPARE(recorder.Messages, std::vector<std::string>{kMessage});
    // If the press had scheduled the window for deletion, it would vanish here and the next check
    // would fail. Without this step such a deletion would still be waiting and go unnoticed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about);
    QCOMPARE(OpenWindow<frmAbout>(), about.data());
    QVERIFY(about->isVisible());
    QCOMPARE(Texts(about), before);

    // Usable again: a second press runs the launcher afresh.
    sysInfo->click();
    // Needs no waiting: click() runs the connected handler before it returns, unlike the access
    // key above.
    QCOMPARE(recorder.Messages.size(), std::size_t(2));
}

// Through the toolkit's real launch: a path with blanks starts the program it
// names, and not a program planted where the path's first word would point.
void AboutWindowTest::sysInfoLaunchesThePathWhole() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Velistra Tools")));
    const QString toolMarker = dir.filePath(QStringLiteral("tool.ran"));
    const QString plantedMarker = dir.filePath(QStringLiteral("planted.ran"));
    // The launcher starts nothing but a program file, named "....exe" on every
    // system (Windows adds one more ".exe").
    const QString tool = test::PlantStandInProgram(
        dir.filePath(QStringLiteral("Velistra Tools/msinfo32.exe")), toolMarker);
    QVERIFY(!tool.isEmpty());
    // The tool's path ends in "Velistra Tools/msinfo32.exe". Cut at that blank it would end in
    // "Velistra", and that is where this second program stands, ready to leave its own mark if it
    // is started.
    QVERIFY(!test::PlantStandInProgram(dir.filePath(QStringLiteral("Velistra")), plantedMarker)
                 .isEmpty());

    MemoryRegistry registry;
    std::vector<std::uint8_t> data = fakes::StoredText(tool.toStdString());
    // Adds one UTF-16 NUL, two zero bytes, as registry strings usually end with one. The reading
    // drops it, so the path launched ends in ".exe".
    data.insert(data.end(), {0, 0});
    registry.SetValue(kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                      kRegSz, data);

    MessageRecorder recorder;
    QPointer<frmAbout> about = OpenAbout(recorder, registry);
    Child<QPushButton>(about, "cmdSysInfo")->click();

    // Checked right after the click, since a launch that failed would already have recorded its
    // message. Only the program's own mark has to be waited for.
    QVERIFY(recorder.Messages.empty());
    // The launched program runs on its own; wait until it has left its mark.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(toolMarker), 60000);
    QVERIFY(!QFile::exists(plantedMarker));
    QVERIFY(about && about->isVisible());
}

// Every text, read from the painted window: the labels stand on the theme's
// background and read there, in the stored black on a light theme and in the
// theme's own text colour on a dark one; the buttons are the theme's.
void AboutWindowTest::everyTextReadsUnderTheTheme_data() {
    test::AddThemeRows();
}

void AboutWindowTest::everyTextReadsUnderTheTheme() {
    QFETCH(QString, theme);
    // The scope is set before the window opens, so the window loads under this theme, and it lasts
    // until the test returns.
    test::PaletteScope scope(test::NamedPalette(theme));
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // Takes the focus away so that a focus mark is not measured as part of a button's text.
    QApplication::focusWidget()->clearFocus();
    for (const char *name : kTextControls) {
        VerifyReadable(about->findChild<QWidget *>(QString::fromLatin1(name)));
    }
    // The labels' background is the theme's, not one of their own.
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (const char *name : {"lblTitle", "lblDescription", "lblDisclaimer", "lblVersion"}) {
        QCOMPARE(PaintedTextOf(about->findChild<QWidget *>(QString::fromLatin1(name))).Background,
                 window);
    }
    const QColor title =
        Child<QLabel>(about, "lblTitle")->palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(title, theme == "light" ? QColor(Qt::black)
                                     : QApplication::palette().color(QPalette::WindowText));
}

// A theme that changes while the window is open is followed there and back.
void AboutWindowTest::textFollowsAThemeChange() {
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QApplication::focusWidget()->clearFocus();
    {
        // The dark palette holds until the closing brace, where the scope puts the earlier one
        // back. The loop after the block therefore checks the way back, with the same window still
        // open.
        test::PaletteScope dark(test::DarkPalette());
        for (const char *name : kTextControls) {
            QWidget *control = about->findChild<QWidget *>(QString::fromLatin1(name));
            VerifyReadable(control);
            // Backgrounds and button faces follow the theme too.
            if (qobject_cast<QPushButton *>(control)) {
                QCOMPARE(control->palette().color(QPalette::Button),
                         QApplication::palette().color(QPalette::Button));
            } else {
                QCOMPARE(PaintedTextOf(control).Background,
                         QApplication::palette().color(QPalette::Window));
            }
        }
    }
    for (const char *name : kTextControls) {
        VerifyReadable(about->findChild<QWidget *>(QString::fromLatin1(name)));
    }
    QCOMPARE(Child<QLabel>(about, "lblDescription")->palette().color(QPalette::WindowText),
             QColor(Qt::black));
}

// The message box of "System Info...", through the toolkit's real box.
void AboutWindowTest::messageBoxReadsUnderTheTheme_data() {
    test::AddThemeRows();
}

void AboutWindowTest::messageBoxReadsUnderTheTheme() {
    QFETCH(QString, theme);
    test::PaletteScope scope(test::NamedPalette(theme));
    // Opened without a recorder, so pressing System Info brings up the real message box.
    frmAbout *about = ShowWindow<frmAbout>();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QStringList seen;
    // Must be scheduled before the click: the modal box keeps click() from returning until it is
    // closed. The timer fires inside the box's own event loop, reads the box and closes it, and
    // only then does the test go on.
    QTimer::singleShot(0, qApp, [&seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            seen << "no box";
            return;
        }
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QApplication::focusWidget()->clearFocus();
        for (QLabel *label : box->findChildren<QLabel *>()) {
            // A label without text, such as one that holds only an icon, has nothing to read and
            // is passed over, so it does not add to the count checked at the end.
            if (!label->text().isEmpty()) {
                const test::PaintedText text = PaintedTextOf(label);
                seen << "label " + text.Describe();
                QVERIFY2(text.InkContrast >= 4.5, qPrintable(text.Describe()));
            }
        }
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            const test::PaintedText text = PaintedTextOf(button);
            seen << "button " + text.Describe();
            QVERIFY2(text.InkContrast >= 4.5, qPrintable(text.Describe()));
        }
        box->close();
    });
    Child<QPushButton>(about, "cmdSysInfo")->click();
    // One label with text and one button are expected. Labels are read first, so the message must
    // be the first entry.
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.front().startsWith("label"), qPrintable(seen.join('\n')));
}

// Each button shows its focus with a frame that stands out by 3:1 at least.
void AboutWindowTest::focusIsVisibleOnBothButtons_data() {
    test::AddThemeRows();
}

void AboutWindowTest::focusIsVisibleOnBothButtons() {
    QFETCH(QString, theme);
    test::PaletteScope scope(test::NamedPalette(theme));
    MessageRecorder recorder;
    frmAbout *about = OpenAbout(recorder);
    QVERIFY(QTest::qWaitForWindowActive(about));
    auto *ok = Child<QPushButton>(about, "cmdOK");
    auto *sysInfo = Child<QPushButton>(about, "cmdSysInfo");
    for (QPushButton *button : {ok, sysInfo}) {
        QPushButton *other = button == ok ? sysInfo : ok;
        // The other button takes the focus first, so the first picture shows this one without it.
        // The Tab reason is given because some styles draw the focus mark only when the focus was
        // moved by keyboard.
        other->setFocus(Qt::TabFocusReason);
        const QImage unfocused = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        const QImage focused = button->grab().toImage();
        const int marked = test::FocusMarkPixels(unfocused, focused);
        // The mark must cover at least as many pixels as the button is wide, 84 for OK and 83 for
        // System Info, or about one line along a whole side. A few stray pixels are not enough.
        QVERIFY2(marked >= button->width(),
                 qPrintable(QStringLiteral("%1: %2 pixels").arg(button->objectName()).arg(marked)));
    }
}

// A window that the user minimised comes back when shown again: restored,
// active, the same instance, not loaded again.
void AboutWindowTest::showingBringsBackAMinimisedWindow() {
    ShowAboutWindow();
    QPointer<frmAbout> about = OpenWindow<frmAbout>();
    QVERIFY(QTest::qWaitForWindowActive(about));
    Child<QLabel>(about, "lblTitle")->setText(QStringLiteral("loaded once"));
    about->showMinimized();
    QTRY_VERIFY(about->isMinimized());

    ShowAboutWindow();
    QCOMPARE(OpenWindow<frmAbout>(), about.data());
    QCOMPARE(AboutWindowCount(), 1);
    QVERIFY(!about->isMinimized());
    QVERIFY(about->isVisible());
    // Activation may arrive with a later event, so it is waited for, while the restored state must
    // hold as soon as ShowAboutWindow returns.
    QTRY_VERIFY(about->isActiveWindow());
    QCOMPARE(Child<QLabel>(about, "lblTitle")->text(), QStringLiteral("loaded once"));
}

// Nothing here asks for the window again after it is minimised: it has to come back by itself
// while the test waits. As a tool window it has no task-bar entry to restore it from, and no other
// window of the program is open.
void AboutWindowTest::aMinimisedAboutWindowAloneComesBack() {
    ShowAboutWindow();
    QPointer<frmAbout> about = OpenWindow<frmAbout>();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    about->showMinimized();
    // The pointer is tested as well, so a window that was closed instead of restored fails the
    // check and is not dereferenced.
    QTRY_VERIFY(about && !about->isMinimized());
    QVERIFY(about->isVisible());
}

}  // namespace velistra

// Creates the QApplication and runs the slots of the class. The .moc file is included below it
// because the class with Q_OBJECT is declared in this source file and its generated code needs the
// full declaration first.
QTEST_MAIN(velistra::AboutWindowTest)
#include "about_window_test.moc"
