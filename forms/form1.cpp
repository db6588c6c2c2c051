/*
 * Builds the main window from one compile-time table and turns a checked question into an answer
 * written in a slot. Option and slot rows carry a question index, by which the constructor files
 * the widgets in m_options and m_slots; the handlers reach them through these two arrays.
 * OnVaiClicked passes the choice and m_random to DrawAnswer and hands the result to SetAnswerText,
 * which OnRicominciaClicked also uses to clear the slots. SetAnswerText keeps the visible text,
 * the accessible name and the announcement in step, so text set directly on a label would leave a
 * stale accessible name.
 */
#include "forms/form1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <optional>

#include "about/about.h"
#include "engine/draw.h"
#include "resources/indexed_picture.h"
#include "toolkit/command_button.h"
#include "toolkit/control_table.h"

namespace velistra {

namespace {

// The colour names fit these values when the hex digits are read as blue, green, red. 0x00C0FFFF
// is then blue C0 with full green and red, a light yellow; read as red, green, blue it would be a
// light cyan.
constexpr ColourSpec kWindowYellow = Colour(0x00C0FFFF);
constexpr ColourSpec kTitlePink = Colour(0x00FFC0FF);
constexpr ColourSpec kInstructionsBlue = Colour(0x00FFC0C0);
constexpr ColourSpec kQuestionGreen = Colour(0x00C0FFC0);
constexpr ColourSpec kQuestionOrange = Colour(0x0080C0FF);
constexpr ColourSpec kQuestionOlive = Colour(0x0000C0C0);
constexpr ColourSpec kSlotCyan = Colour(0x00FFFFC0);
constexpr ColourSpec kSlotPeach = Colour(0x00C0E0FF);

constexpr FontSpec kTitleFont{"Palatino Linotype", 15.75, 700};
constexpr FontSpec kButtonFont{"MS Sans Serif", 8.25, 700};

// The text holds an accented letter in UTF-8, so it has to be decoded with fromUtf8 before a label
// shows it.
constexpr char kInstructions[] =
    "Per chiedere la risposta devi cliccare sull'opzione che ti interessa una sola volta e "
    "poi su vai. Il tuo Velistra sceglierà per te la risposta più attinente. Se ripeterai "
    "l'operazione  le risposte saranno diverse ma non credibili. ";

using K = Form1ControlKind;
// Sizes in twips. Neighbouring boxes share an edge of 15 twips, one pixel at 96 dpi: an option at
// left 120 ends at 120 + 2535 = 2655 while its slot starts at 2640, and rows 495 high follow each
// other every 480. A change to a size here needs the matching change to the positions in the
// table.
constexpr int kOptionWidth = 2535;
constexpr int kSlotWidth = 3135;
constexpr int kRowHeight = 495;

// Makes the row of one option button. It has no name or caption of its own: the constructor
// derives the object name from the question with OptionName and takes the caption from
// QuestionCaption.
constexpr Form1Control Option(int question, int left, int top, ColourSpec colour, int tab) {
    return {nullptr, K::OptionButton,     nullptr, {left, top, kOptionWidth, kRowHeight},
            colour,  kDefaultControlFont, tab,     question};
}

// Makes the row of one answer slot. The question must match that of the option beside it, since
// the slot is found by this index and not by its name or place; Label3, for example, belongs to
// question 12.
constexpr Form1Control Slot(const char *name, int question, int left, int top, ColourSpec colour,
                            int tab) {
    return {name,   K::AnswerSlot,       nullptr, {left, top, kSlotWidth, kRowHeight},
            colour, kDefaultControlFont, tab,     question};
}

// clang-format off
constexpr Form1Control kControls[] = {
    {"Label1", K::Label, "VELISTRA", {1080, 120, 5535, 495}, kTitlePink, kTitleFont, 0, -1},
    {"Label4", K::Label, kInstructions, {8040, 120, 3375, 1335}, kInstructionsBlue, kDefaultControlFont, 24, -1},
    {"Command2", K::PushButton, "Esci", {240, 6720, 2175, 855}, kDefaultColour, kButtonFont, 23, -1},
    {"Command1", K::PushButton, "VAI", {2880, 6720, 2535, 855}, kDefaultColour, kButtonFont, 21, -1},
    {"Command3", K::PushButton, "Ricomincia", {5880, 6720, 2535, 855}, kDefaultColour, kButtonFont, 36, -1},
    Option(0, 120, 1080, kQuestionGreen, 22),    Slot("Label5", 0, 2640, 1080, kSlotCyan, 25),
    Option(1, 120, 1560, kQuestionOrange, 1),    Slot("Label6", 1, 2640, 1560, kSlotPeach, 26),
    Option(2, 120, 2040, kQuestionGreen, 2),     Slot("Label7", 2, 2640, 2040, kSlotCyan, 27),
    Option(3, 120, 2520, kQuestionOrange, 3),    Slot("Label8", 3, 2640, 2520, kSlotPeach, 28),
    Option(4, 120, 3000, kQuestionGreen, 4),     Slot("Label9", 4, 2640, 3000, kSlotCyan, 29),
    Option(5, 120, 3480, kQuestionOrange, 5),    Slot("Label10", 5, 2640, 3480, kSlotPeach, 30),
    Option(6, 120, 3960, kQuestionGreen, 6),     Slot("Label11", 6, 2640, 3960, kSlotCyan, 31),
    Option(7, 120, 4440, kQuestionOrange, 7),    Slot("Label12", 7, 2640, 4440, kSlotPeach, 32),
    Option(8, 120, 4920, kQuestionGreen, 8),     Slot("Label13", 8, 2640, 4920, kSlotCyan, 33),
    Option(9, 120, 5400, kQuestionOrange, 9),    Slot("Label14", 9, 2640, 5400, kSlotPeach, 34),
    Option(10, 120, 5880, kQuestionOlive, 10),   Slot("Label15", 10, 2640, 5880, kSlotCyan, 35),
    Option(11, 5760, 1560, kQuestionGreen, 11),  Slot("Label16", 11, 8280, 1560, kSlotPeach, 38),
    Option(12, 5760, 2040, kQuestionOrange, 12), Slot("Label3", 12, 8280, 2040, kSlotCyan, 46),
    Option(13, 5760, 2520, kQuestionGreen, 13),  Slot("Label2", 13, 8280, 2520, kSlotPeach, 37),
    Option(14, 5760, 3000, kQuestionOrange, 14), Slot("Label17", 14, 8280, 3000, kSlotCyan, 39),
    Option(15, 5760, 3480, kQuestionGreen, 15),  Slot("Label18", 15, 8280, 3480, kSlotPeach, 40),
    Option(16, 5760, 3960, kQuestionOrange, 16), Slot("Label19", 16, 8280, 3960, kSlotCyan, 41),
    Option(17, 5760, 4440, kQuestionGreen, 17),  Slot("Label20", 17, 8280, 4440, kSlotPeach, 42),
    Option(18, 5760, 4920, kQuestionOrange, 18), Slot("Label21", 18, 8280, 4920, kSlotCyan, 43),
    Option(19, 5760, 5400, kQuestionGreen, 19),  Slot("Label22", 19, 8280, 5400, kSlotPeach, 44),
    Option(20, 5760, 5880, kQuestionOrange, 20), Slot("Label23", 20, 8280, 5880, kSlotCyan, 45),
};
// clang-format on

constexpr auto kVai = EntryNamed<QPushButton>(kControls, "Command1");
// Each entry ties a row's name to its widget type, so the constructor can connect controls[kEsci]
// as a QPushButton without a cast. Renaming the row in the table means changing the string here
// too.
constexpr auto kEsci = EntryNamed<QPushButton>(kControls, "Command2");
constexpr auto kRicomincia = EntryNamed<QPushButton>(kControls, "Command3");

QString OptionName(int question) {
    return QStringLiteral("Option1_%1").arg(question);
}

// An option button whose caption wraps at word boundaries within its box, as
// the stored captions need, and that takes a click anywhere in its box.
class OptionButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // QRadioButton itself accepts only the style's click area, so a click in the empty part of the
    // box would do nothing.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    // Splits the painting in two: the style draws the bare indicator, then the caption and the
    // focus frame are drawn here, because the style would put the caption on one line.
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        const bool focused = option.state & QStyle::State_HasFocus;
        // Caption and focus state were copied above; they are removed from the option so that the
        // style does not draw them a second time.
        option.text.clear();
        option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_RadioButton, option);

        const QRect textArea =
            style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
        // The same flags serve drawing and measuring, so the focus frame encloses the lines
        // exactly as they were wrapped.
        constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        painter.drawItemText(textArea, flags, palette(), isEnabled(), caption,
                             QPalette::WindowText);
        if (focused) {
            // Around the caption, in the caption's own colour: it reads on the
            // button's pastel as the text does.
            const QRect around = fontMetrics()
                                     .boundingRect(textArea, flags, caption)
                                     .adjusted(-2, -1, 2, 1)
                                     .intersected(rect());
            // The frame stands 2 pixels off the caption at the sides and 1 above and below, cut to
            // the widget so that a caption filling the box still shows its frame.
            DrawFocusFrame(painter, around, palette().color(QPalette::WindowText));
        }
    }
};

// An answer slot: a label whose text a screen reader can read and follow.
class AnswerSlot final : public QLabel {
public:
    using QLabel::QLabel;
};

// The slot as a screen reader sees it: static text named after its question,
// with the answer as its text, so that a change of answer is announced as a
// change of text and not only of name.
class AnswerSlotAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AnswerSlotAccessible(AnswerSlot *slot)
        : QAccessibleWidget(slot, QAccessible::StaticText) {}

    using QAccessibleWidget::text;

    // The cast matters: with two base classes the text interface lies at another address than the
    // object, and a void pointer made from plain this would point to the wrong part.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // Read-only text without a caret or selection.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive while mid takes a length, so start 1 and end 3 give mid(1, 2), two
    // characters. A reversed range is held at length 0, because mid reads -1 as the rest of the
    // string.
    QString text(int start, int end) const override {
        return Answer().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(Answer().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports the whole answer as a single run without formatting.
    QString attributes(int, int *start, int *end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // Reads the label on every call, so a reader gets the current answer and nothing cached can go
    // stale. The cast holds because the constructor accepts only an AnswerSlot.
    QString Answer() const { return static_cast<const QLabel *>(widget())->text(); }
};

// Qt calls this when it needs an accessible interface for an object, and owns the one returned.
// AnswerSlot has no Q_OBJECT, so its class name still reads QLabel and only dynamic_cast can tell
// it from a plain label.
QAccessibleInterface *AnswerSlotInterface(const QString &, QObject *object) {
    if (auto *slot = dynamic_cast<AnswerSlot *>(object)) {
        return new AnswerSlotAccessible(slot);
    }
    // For other objects nullptr lets Qt go on to its remaining factories and its own interfaces.
    return nullptr;
}

QString SlotAccessibleName(int question, const QString &text) {
    const QString caption = FromUtf8(QuestionCaption(question)).trimmed();
    // Both values go into one arg call, which replaces the markers in a single pass; with chained
    // calls a %2 inside the caption would be taken for the answer's place.
    return text.isEmpty() ? QStringLiteral("Risposta a «%1»: nessuna risposta").arg(caption)
                          : QStringLiteral("Risposta a «%1»: %2").arg(caption, text);
}

}  // namespace

std::span<const Form1Control> Form1Controls() {
    return kControls;
}

// The random source is kept by reference and must outlive the window.
Form1::Form1(RandomSource &random) : m_random(random) {
    // The static makes this run once per process, on the first Form1. It comes before any slot is
    // built, so no slot can be given Qt's plain label interface first.
    static const bool slotsAccessible = [] {
        QAccessible::installFactory(&AnswerSlotInterface);
        return true;
    }();
    Q_UNUSED(slotsAccessible);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ProgramTitle());
    setWindowIcon(WindowIcon(kForm1Icon, kForm1Icon2x));

    auto *informazioni = menuBar()->addAction(QStringLiteral("Informazioni"));
    informazioni->setObjectName(QStringLiteral("Informazioni"));
    connect(informazioni, &QAction::triggered, this, &Form1::OnInformazioniClicked);

    // The boxes in the table count from this widget's top left corner, which QMainWindow keeps
    // below the menu bar.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setFont(DefaultControlFont());
    FixColours(client, kWindowYellow);
    setCentralWidget(client);

    // Called for each row to create its widget. Only the kind, caption and question are used here;
    // the row's box, colour, font and tab number are not read in this function.
    const BuiltControls controls = BuildControls(kControls, [&](const Form1Control &control) {
        QWidget *widget = nullptr;
        switch (control.Kind) {
            case K::Label:
            case K::AnswerSlot: {
                QLabel *label =
                    control.Kind == K::AnswerSlot ? new AnswerSlot(client) : new QLabel(client);
                // Without this QLabel guesses the format, and text that looks like markup would be
                // rendered as such.
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                label->setWordWrap(true);
                if (control.Kind == K::AnswerSlot) {
                    // The arrays only refer to the widgets; the client widget owns them as their
                    // parent.
                    m_slots[control.Question] = label;
                    label->setAccessibleName(SlotAccessibleName(control.Question, {}));
                } else {
                    label->setText(QString::fromUtf8(control.Caption));
                }
                widget = label;
                break;
            }
            case K::OptionButton: {
                // Radio buttons with the same parent exclude each other, so creating them all on
                // the client makes the two columns one group. Putting a column in its own
                // container would allow two checked questions.
                auto *option =
                    new OptionButton(FromUtf8(QuestionCaption(control.Question)), client);
                option->setObjectName(OptionName(control.Question));
                m_options[control.Question] = option;
                widget = option;
                break;
            }
            case K::PushButton: {
                auto *button = new CommandButton(QString::fromUtf8(control.Caption), client);
                button->setAutoDefault(false);
                button->setDefault(false);
                widget = button;
                break;
            }
        }
        return widget;
    });

    // The window is not shown yet; Qt remembers this widget and gives it the keyboard once the
    // window becomes active.
    if (QWidget *first = controls.FirstTabStop()) {
        first->setFocus(Qt::OtherFocusReason);
    }

    connect(controls[kVai], &QPushButton::clicked, this, &Form1::OnVaiClicked);
    connect(controls[kEsci], &QPushButton::clicked, this, &Form1::OnEsciClicked);
    connect(controls[kRicomincia], &QPushButton::clicked, this, &Form1::OnRicominciaClicked);

    // Keys a user expects of a desktop program, on the window rather than on
    // the menu entry, which keeps no shortcut of its own.
    const auto addShortcut = [this](const QKeySequence &keys, void (Form1::*handler)()) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &Form1::OnEsciClicked);
    addShortcut(QKeySequence(Qt::Key_F1), &Form1::OnInformazioniClicked);
    addShortcut(QKeySequence(Qt::Key_F10), &Form1::OnMenuKey);

    // The restored size: the stored client area below the menu bar.
    resize(TwipsToPixels(kForm1ClientWidth),
           TwipsToPixels(kForm1ClientHeight) + menuBar()->sizeHint().height());
}

void Form1::setVisible(bool visible) {
    // Opens maximised. The state is set at the first show, not in the
    // constructor: setting it makes the platform's window at once, and a
    // Form1 built ahead of time has none until it is shown.
    if (visible && !m_opened) {
        // Later shows skip this branch, so a window the user has restored is not maximised again
        // after being hidden.
        m_opened = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::setVisible(visible);
}

bool Form1::focusNextPrevChild(bool next) {
    // With no focus widget, or one in another window, there is no starting point for the walk, and
    // Qt's own handling takes over.
    QWidget *current = QApplication::focusWidget();
    if (!current || current->window() != this) {
        return QMainWindow::focusNextPrevChild(next);
    }
    QWidget *candidate = current;
    // The focus chain is a ring, so the walk ends where it began. The starting widget is tested
    // last, and false is returned only when even that one does not qualify.
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        // Qt strips TabFocus from the unfocused buttons of an option group,
        // so any control that takes focus at all is a tab stop here.
        if (candidate->focusPolicy() != Qt::NoFocus && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && isAncestorOf(candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != current);
    return false;
}

// An index outside the array makes at() throw std::out_of_range instead of reading past the end;
// the slot functions below behave the same way.
bool Form1::IsQuestionSelected(int question) const {
    return m_options.at(question)->isChecked();
}

void Form1::SetAnswerText(int question, const QString &text) {
    QLabel *slot = m_slots.at(question);
    // The old text has to be read before setText replaces it, as the update event reports both.
    const QString before = slot->text();
    slot->setText(text);
    slot->setAccessibleName(SlotAccessibleName(question, text));
    // Drawing the same answer again, or clearing a slot that is already empty, sends no text
    // update.
    if (text != before) {
        // Screen readers announce the new answer as the slot's new text.
        QAccessibleTextUpdateEvent changed(slot, 0, before, text);
        QAccessible::updateAccessibility(&changed);
    }
}

QString Form1::AnswerSlotText(int question) const {
    return m_slots.at(question)->text();
}

void Form1::OnVaiClicked() {
    // Stays empty when no option is checked, and DrawAnswer is called even so. The options exclude
    // each other, so the loop finds at most one.
    std::optional<int> selection;
    for (int question = kFirstQuestion; question <= kLastQuestion; ++question) {
        if (IsQuestionSelected(question)) {
            selection = question;
        }
    }
    // The posting names its own slot, which is used instead of the selected question. Without a
    // posting nothing changes, and the other slots keep their earlier answers either way.
    if (const auto posting = DrawAnswer(selection, m_random)) {
        SetAnswerText(posting->SlotIndex, FromUtf8(posting->Text));
    }
}

// Clears the answers only; the checked option stays checked, so the next draw uses the same
// question unless the user picks another.
void Form1::OnRicominciaClicked() {
    for (int question = kFirstQuestion; question <= kLastQuestion; ++question) {
        SetAnswerText(question, QString());
    }
}

void Form1::OnEsciClicked() {
    EndProgram();
}

void Form1::OnInformazioniClicked() {
    ShowAboutWindow();
}

void Form1::OnMenuKey() {
    // F10 does what Alt alone does. Qt's menu bar takes the keyboard when it
    // sees a lone Alt go down and up again on its window: hand it just that.
    QKeyEvent down(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so both events can live on the stack and the
    // release reaches the window after the press has been handled.
    QCoreApplication::sendEvent(this, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &up);
}

}  // namespace velistra
