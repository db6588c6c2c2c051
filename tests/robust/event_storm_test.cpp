// A seeded storm of clicks and key presses over every window of the program
// (splash, main window, About window, message box) on the offscreen
// platform. Each run starts as the program does, with the splash, inside
// QApplication::exec(), so "Esci" and the last window's closing end the run
// exactly as they end the program. After every event the program's
// invariants are checked: at most one window of each kind; the splash alone
// and only before the main window; a slot shows nothing or an answer of its
// own question; once a question is selected, one stays selected.
#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "about/about.h"
#include "engine/catalogue.h"
#include "forms/form1.h"
#include "forms/splash.h"
#include "toolkit/toolkit.h"

namespace velistra {
namespace {

// QApplication::exec() returns this when the storm has spent its events with
// the program still running; the program itself only ever ends with 0.
constexpr int kStormStopped = 77;

// A message box left open this many events is dismissed by the storm.
constexpr int kModalPatience = 12;

// With no window left, the program must end within this many events.
constexpr int kEndPatience = 20;

struct StormKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

// Keys that type characters (which end the splash), keys that type nothing,
// navigation, the About window's access key and accelerators.
constexpr std::array kKeys = {
    StormKey{Qt::Key_Space, Qt::NoModifier},     StormKey{Qt::Key_Return, Qt::NoModifier},
    StormKey{Qt::Key_Enter, Qt::KeypadModifier}, StormKey{Qt::Key_Escape, Qt::NoModifier},
    StormKey{Qt::Key_Tab, Qt::NoModifier},       StormKey{Qt::Key_Backtab, Qt::ShiftModifier},
    StormKey{Qt::Key_Up, Qt::NoModifier},        StormKey{Qt::Key_Down, Qt::NoModifier},
    StormKey{Qt::Key_Left, Qt::NoModifier},      StormKey{Qt::Key_Right, Qt::NoModifier},
    StormKey{Qt::Key_Home, Qt::NoModifier},      StormKey{Qt::Key_PageDown, Qt::NoModifier},
    StormKey{Qt::Key_F1, Qt::NoModifier},        StormKey{Qt::Key_F10, Qt::NoModifier},
    StormKey{Qt::Key_Shift, Qt::NoModifier},     StormKey{Qt::Key_Control, Qt::NoModifier},
    StormKey{Qt::Key_Alt, Qt::NoModifier},       StormKey{Qt::Key_A, Qt::NoModifier},
    StormKey{Qt::Key_V, Qt::NoModifier},         StormKey{Qt::Key_7, Qt::NoModifier},
    StormKey{Qt::Key_Backspace, Qt::NoModifier}, StormKey{Qt::Key_Delete, Qt::NoModifier},
    StormKey{Qt::Key_S, Qt::AltModifier},        StormKey{Qt::Key_I, Qt::AltModifier},
    StormKey{Qt::Key_C, Qt::ControlModifier},    StormKey{Qt::Key_Q, Qt::ControlModifier},
};

constexpr std::array kButtons = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                 Qt::MiddleButton};

bool IsKind(const QWidget *window, const char *name) {
    return window->objectName() == QLatin1String(name);
}

// A fixed order of the window kinds, so that the storm picks the same window
// in every run (Qt lists its top-level widgets in no fixed order).
int KindRank(const QWidget *window) {
    if (IsKind(window, "frmSplash")) {
        return 0;
    }
    if (IsKind(window, "Form1")) {
        return 1;
    }
    if (IsKind(window, "frmAbout")) {
        return 2;
    }
    return qobject_cast<const QMessageBox *>(window) != nullptr ? 3 : 4;
}

// The program's windows on screen: top-level, visible, no pop-ups.
std::vector<QWidget *> VisibleWindows() {
    std::vector<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowHandle() != nullptr &&
            widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup) {
            windows.push_back(widget);
        }
    }
    std::stable_sort(windows.begin(), windows.end(),
                     [](const QWidget *a, const QWidget *b) { return KindRank(a) < KindRank(b); });
    return windows;
}

// Every answer text that question `question` may show, as the slots show it.
std::array<QStringList, kQuestionCount> AnswersByQuestion() {
    std::array<QStringList, kQuestionCount> answers;
    for (int question = kFirstQuestion; question <= kLastQuestion; ++question) {
        for (int draw = kFirstDraw; draw <= kLastDraw; ++draw) {
            answers[question].push_back(FromUtf8(AnswerText(question, draw)));
        }
    }
    return answers;
}

struct StormCounts {
    int Runs = 0;
    int Events = 0;
    int MainWindows = 0;
    int AboutWindows = 0;
    int MessageBoxes = 0;
    int ProgramEnds = 0;
};

class EventStorm final : public QObject {
public:
    EventStorm(std::uint32_t seed, int events) : m_random(seed), m_budget(events) {}

    // Runs the program again and again, as if started anew each time, until
    // the storm's events are spent or an invariant fails.
    void Run() {
        while (m_failure.isEmpty() && m_counts.Events < m_budget) {
            StartRun();
            // Showing a splash window before the event loop runs processes
            // events; the storm begins once the loop runs, as a user's
            // events come.
            QTimer::singleShot(0, this, [this] {
                m_running = true;
                Step();
            });
            const int status = QApplication::exec();
            m_running = false;
            EndRun(status);
        }
    }

    const QString &Failure() const { return m_failure; }
    const StormCounts &Counts() const { return m_counts; }

private:
    void StartRun() {
        ++m_counts.Runs;
        m_seenMainWindow = false;
        m_windowlessEvents = 0;
        m_mainWindow = nullptr;
        m_selectionMade = false;
        Note(QStringLiteral("run %1: the splash opens").arg(m_counts.Runs));
        ShowWindow<frmSplash>();
    }

    void EndRun(int status) {
        Note(QStringLiteral("run %1 ends with status %2").arg(m_counts.Runs).arg(status));
        if (status != kStormStopped) {
            ++m_counts.ProgramEnds;
            if (status != 0) {
                Fail(QStringLiteral("the program ended with status %1").arg(status));
            }
            if (!VisibleWindows().empty()) {
                Fail(QStringLiteral("the program ended with a window still on screen"));
            }
        }
        // What the end of the process would release: windows that "Esci" hid,
        // and those the storm stopped on.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (IsKind(window, "frmSplash") || IsKind(window, "Form1") ||
                IsKind(window, "frmAbout")) {
                delete window;
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One event of the storm. Each step first posts the next one, so the
    // storm goes on inside the message box's own event loop too (a QTimer
    // would not fire again while its own handler waits in that loop). Qt
    // Test's helpers process events as well; a step that finds another under
    // way acts only when a modal window has opened since, as a user can only
    // act inside that window's loop.
    void Step() {
        if (!m_running) {
            return;
        }
        QTimer::singleShot(0, this, &EventStorm::Step);
        QWidget *modal = QApplication::activeModalWidget();
        if (m_busy && (modal == nullptr || modal == m_busyModal)) {
            return;
        }
        const bool outerBusy = std::exchange(m_busy, true);
        QWidget *const outerModal = std::exchange(m_busyModal, modal);
        StepUnderway(modal);
        m_busyModal = outerModal;
        m_busy = outerBusy;
    }

    void StepUnderway(QWidget *modal) {
        CheckInvariants();
        const bool finished = !m_failure.isEmpty() || m_counts.Events >= m_budget;
        if (modal != nullptr && (finished || ++m_modalEvents > kModalPatience)) {
            Note(QStringLiteral("the storm dismisses the message box"));
            DismissModal(modal);
            return;
        }
        if (modal == nullptr) {
            m_modalEvents = 0;
        }
        if (finished) {
            QCoreApplication::exit(kStormStopped);
            return;
        }

        const std::vector<QWidget *> windows = VisibleWindows();
        if (windows.empty()) {
            if (++m_windowlessEvents > kEndPatience) {
                Fail(QStringLiteral("no window is left but the program goes on"));
                QCoreApplication::exit(kStormStopped);
            }
            return;
        }
        m_windowlessEvents = 0;
        ++m_counts.Events;

        // Mostly the window the user works in: the modal box when there is
        // one. The others still get events, which modality must block.
        QWidget *target = modal != nullptr && Pick(4) != 0 ? modal : windows[Pick(windows.size())];
        const unsigned choice = Pick(40);
        if (choice < 26) {
            ClickHotspot(target);
        } else if (choice < 30) {
            ClickAnywhere(target);
        } else if (choice < 39) {
            PressKey();
        } else {
            CloseThroughFrame(target);
        }
    }

    void ClickHotspot(QWidget *window) {
        // A visible control, or an entry of a menu bar, picked at random.
        std::vector<std::pair<QRect, QString>> spots;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (!child->isVisibleTo(window) || child->isWindow()) {
                continue;
            }
            const QRect box(child->mapTo(window, QPoint(0, 0)), child->size());
            spots.emplace_back(box, child->objectName());
            if (auto *bar = qobject_cast<QMenuBar *>(child)) {
                for (QAction *action : bar->actions()) {
                    spots.emplace_back(bar->actionGeometry(action).translated(box.topLeft()),
                                       action->text());
                }
            }
        }
        if (spots.empty()) {
            ClickAnywhere(window);
            return;
        }
        const auto &[box, name] = spots[Pick(spots.size())];
        Click(window, box, name);
    }

    void ClickAnywhere(QWidget *window) {
        Click(window, window->rect(), QStringLiteral("anywhere"));
    }

    void Click(QWidget *window, const QRect &box, const QString &what) {
        const QPoint point(box.left() + static_cast<int>(Pick(std::max(1, box.width()))),
                           box.top() + static_cast<int>(Pick(std::max(1, box.height()))));
        const Qt::MouseButton button = kButtons[Pick(kButtons.size())];
        const bool twice = Pick(8) == 0;
        Note(QStringLiteral("%1 %2click on %3 (%4) at %5,%6")
                 .arg(window->objectName(), twice ? QStringLiteral("double ") : QString(), what)
                 .arg(static_cast<int>(button))
                 .arg(point.x())
                 .arg(point.y()));
        QPointer<QWidget> guard(window);
        QWindow *handle = window->windowHandle();
        if (twice) {
            QTest::mouseDClick(handle, button, Qt::NoModifier, point);
        } else {
            QTest::mouseClick(handle, button, Qt::NoModifier, point);
        }
        CountWindows();
    }

    void PressKey() {
        // Keys go where a user's keys go: to the window with the focus.
        QWindow *focus = QGuiApplication::focusWindow();
        const StormKey &key = kKeys[Pick(kKeys.size())];
        Note(QStringLiteral("key %1 (modifiers %2) to %3")
                 .arg(static_cast<int>(key.Key), 0, 16)
                 .arg(static_cast<int>(key.Modifiers), 0, 16)
                 .arg(focus != nullptr ? focus->objectName() : QStringLiteral("no window")));
        if (focus == nullptr) {
            return;
        }
        QTest::keyClick(focus, key.Key, key.Modifiers);
        CountWindows();
    }

    void CloseThroughFrame(QWidget *window) {
        // The title bar's close button. The splash has none; a window that a
        // modal box blocks does not close.
        QWidget *modal = QApplication::activeModalWidget();
        if (IsKind(window, "frmSplash") || (modal != nullptr && modal != window)) {
            return;
        }
        Note(QStringLiteral("%1 closed through its frame").arg(window->objectName()));
        window->close();
        CountWindows();
    }

    void DismissModal(QWidget *modal) {
        const QList<QAbstractButton *> buttons = modal->findChildren<QAbstractButton *>();
        if (buttons.isEmpty()) {
            Fail(QStringLiteral("a modal window without a button"));
            modal->close();
            return;
        }
        QAbstractButton *button = buttons.front();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // Counts each window once, when the storm first meets it.
    void CountWindows() {
        for (QWidget *window : VisibleWindows()) {
            if (m_counted.contains(window)) {
                continue;
            }
            m_counted.append(window);
            if (IsKind(window, "Form1")) {
                ++m_counts.MainWindows;
            } else if (IsKind(window, "frmAbout")) {
                ++m_counts.AboutWindows;
            } else if (qobject_cast<QMessageBox *>(window) != nullptr) {
                ++m_counts.MessageBoxes;
            }
        }
        m_counted.removeAll(nullptr);
    }

    void CheckInvariants() {
        int splashes = 0;
        int mains = 0;
        int abouts = 0;
        Form1 *main = nullptr;
        const std::vector<QWidget *> windows = VisibleWindows();
        for (QWidget *window : windows) {
            if (IsKind(window, "frmSplash")) {
                ++splashes;
            } else if (IsKind(window, "Form1")) {
                ++mains;
                main = qobject_cast<Form1 *>(window);
            } else if (IsKind(window, "frmAbout")) {
                ++abouts;
            }
        }
        if (splashes > 1 || mains > 1 || abouts > 1) {
            Fail(QStringLiteral("%1 splash, %2 main and %3 About windows on screen")
                     .arg(splashes)
                     .arg(mains)
                     .arg(abouts));
        }
        if (splashes > 0 && (m_seenMainWindow || windows.size() > 1)) {
            Fail(QStringLiteral("the splash is not the only window it should be"));
        }
        if (main == nullptr) {
            return;
        }
        m_seenMainWindow = true;
        if (main != m_mainWindow) {
            // A main window loads with nothing selected.
            m_mainWindow = main;
            m_selectionMade = false;
        }
        int selected = 0;
        for (int question = kFirstQuestion; question <= kLastQuestion; ++question) {
            selected += main->IsQuestionSelected(question) ? 1 : 0;
            const QString text = main->AnswerSlotText(question);
            if (!text.isEmpty() && !m_answers[question].contains(text)) {
                Fail(QStringLiteral("slot of question %1 shows \"%2\", no answer of its own")
                         .arg(question)
                         .arg(text));
            }
        }
        if (selected > 1 || (m_selectionMade && selected == 0)) {
            Fail(QStringLiteral("%1 questions selected").arg(selected));
        }
        m_selectionMade = m_selectionMade || selected == 1;
    }

    unsigned Pick(std::size_t count) {
        // Plain modulo keeps the series the same with every standard library.
        return static_cast<unsigned>(m_random() % static_cast<std::uint32_t>(count));
    }

    void Note(const QString &what) {
        if (m_trace) {
            std::fprintf(stderr, "storm %d: %s\n", m_counts.Events, qPrintable(what));
        }
        m_trail.push_back(QStringLiteral("%1: %2").arg(m_counts.Events).arg(what));
        if (m_trail.size() > 16) {
            m_trail.pop_front();
        }
    }

    void Fail(const QString &what) {
        if (!m_failure.isEmpty()) {
            return;
        }
        m_failure =
            QStringLiteral("after event %1: %2\nlast events:").arg(m_counts.Events).arg(what);
        for (const QString &line : m_trail) {
            m_failure += QStringLiteral("\n  ") + line;
        }
    }

    std::mt19937 m_random;
    const int m_budget;
    bool m_running = false;
    const std::array<QStringList, kQuestionCount> m_answers = AnswersByQuestion();

    bool m_busy = false;
    QWidget *m_busyModal = nullptr;
    int m_modalEvents = 0;
    int m_windowlessEvents = 0;

    bool m_seenMainWindow = false;
    QPointer<Form1> m_mainWindow;
    bool m_selectionMade = false;

    QList<QPointer<QWidget>> m_counted;
    std::deque<QString> m_trail;
    // VELISTRA_STORM_TRACE=1 prints every event as it happens.
    const bool m_trace = qEnvironmentVariableIntValue("VELISTRA_STORM_TRACE") != 0;
    QString m_failure;
    StormCounts m_counts;
};

}  // namespace

class EventStormTest final : public QObject {
    Q_OBJECT

private slots:
    void storm_data() {
        QTest::addColumn<std::uint32_t>("seed");
        QTest::addColumn<int>("events");
        // VELISTRA_STORM_EVENTS=N makes every storm N events long, to look
        // longer for a rare fault (tools/soak.sh).
        bool lengthGiven = false;
        const int length = qEnvironmentVariableIntValue("VELISTRA_STORM_EVENTS", &lengthGiven);
        const int events = lengthGiven && length > 0 ? length : 3000;
        // Tagged with the seed in decimal, as the replay line below names it.
        const std::uint32_t seeds[] = {1, 20261222, 0xC0FFEE};
        for (const std::uint32_t seed : seeds) {
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
        }
        // VELISTRA_STORM_SEED=N adds a storm of that seed, to explore more.
        bool given = false;
        const std::uint32_t seed = qEnvironmentVariable("VELISTRA_STORM_SEED").toUInt(&given, 0);
        if (given && std::find(std::begin(seeds), std::end(seeds), seed) == std::end(seeds)) {
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << events;
        }
    }

    void storm() {
        QFETCH(std::uint32_t, seed);
        QFETCH(int, events);
        // Said before the storm starts, so that a storm that crashes can be
        // replayed: the same seed and length give the same events.
        std::fprintf(stderr,
                     "event storm: seed %u, %d events; replay with VELISTRA_STORM_SEED=%u "
                     "VELISTRA_STORM_EVENTS=%d %s \"storm:seed %u\"\n",
                     seed, events, seed, events,
                     qPrintable(QCoreApplication::applicationFilePath()), seed);
        std::fflush(stderr);
        EventStorm storm(seed, events);
        storm.Run();
        const StormCounts &counts = storm.Counts();
        // Not through Qt's messages, which Qt Test stops printing after its
        // maximum of warnings.
        std::fprintf(stderr,
                     "event storm: seed %u: %d runs, %d events, %d main windows, %d About "
                     "windows, %d message boxes, %d program ends\n",
                     seed, counts.Runs, counts.Events, counts.MainWindows, counts.AboutWindows,
                     counts.MessageBoxes, counts.ProgramEnds);
        QVERIFY2(storm.Failure().isEmpty(), qPrintable(storm.Failure()));
        // A storm that never reached a window kind proved nothing about it.
        QVERIFY(counts.MainWindows > 0);
        QVERIFY(counts.AboutWindows > 0);
        QVERIFY(counts.MessageBoxes > 0);
        QVERIFY(counts.ProgramEnds > 0);
    }
};

}  // namespace velistra

QTEST_MAIN(velistra::EventStormTest)
#include "event_storm_test.moc"
