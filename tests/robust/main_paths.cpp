// The program's main paths, driven in-process on the offscreen platform from
// its own event loop, started as main() starts it: the splash, a click on its
// frame, draws on two questions, "Ricomincia", the About window twice, its
// "System Info..." with the message box it shows here, "OK", and "Esci" with
// the About window open, which ends the event loop as it ends the program.
// With the argument "key", a key on the splash ends the run instead.
// Made to run under valgrind (and under the sanitizers); exits 0 when every
// step did what it should, 1 otherwise.
#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>

#include "forms/form1.h"
#include "forms/splash.h"
#include "toolkit/toolkit.h"

namespace velistra {
namespace {

bool g_failed = false;

void Expect(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "main_paths: %s\n", what);
        g_failed = true;
    }
}

QWidget *Window(const char *name) {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String(name)) {
            return window;
        }
    }
    return nullptr;
}

template <class T = QWidget>
T *Control(QWidget *window, const char *name) {
    return window != nullptr ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

void Click(QWidget *control) {
    Expect(control != nullptr, "a control to click is missing");
    if (control != nullptr) {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
}

void ChooseInformazioni(Form1 *main) {
    QMenuBar *bar = main->menuBar();
    Expect(!bar->actions().isEmpty(), "the main window has no menu entry");
    if (!bar->actions().isEmpty()) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(bar->actions().front()).center());
    }
}

// While `g_awaitingBox` holds, presses the OK button of the modal box as soon
// as it shows, and notes that it did in `g_boxShown`.
bool g_awaitingBox = false;
bool g_boxShown = false;

void DismissMessageBoxWhenShown() {
    QTimer::singleShot(0, qApp, [] {
        if (!g_awaitingBox) {
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr) {
            DismissMessageBoxWhenShown();
            return;
        }
        g_awaitingBox = false;
        g_boxShown = true;
        const QList<QAbstractButton *> buttons = box->buttons();
        Expect(buttons.size() == 1, "the message box has not one button");
        if (!buttons.isEmpty()) {
            Click(buttons.front());
        }
    });
}

void WalkMainPaths() {
    QWidget *splash = Window("frmSplash");
    Expect(splash != nullptr, "the splash is not on screen");
    if (splash == nullptr) {
        EndProgram();
        return;
    }
    // The frame's own surface, just inside its border: no picture or label there.
    auto *frame = Control(splash, "Frame1");
    Expect(frame != nullptr, "the splash has no Frame1");
    if (frame != nullptr) {
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(3, frame->height() - 4));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Expect(Window("frmSplash") == nullptr, "the splash stays after a click on its frame");

    auto *main = qobject_cast<Form1 *>(Window("Form1"));
    Expect(main != nullptr, "no main window after the splash");
    if (main == nullptr) {
        EndProgram();
        return;
    }

    Click(Control(main, "Option1_3"));
    for (int press = 0; press < 5; ++press) {
        Click(Control(main, "Command1"));
    }
    Click(Control(main, "Option1_12"));
    Click(Control(main, "Command1"));
    Expect(!main->AnswerSlotText(3).isEmpty() && !main->AnswerSlotText(12).isEmpty(),
           "\"VAI\" left a slot empty");
    Click(Control(main, "Command3"));
    for (int question = 0; question < kQuestionCount; ++question) {
        Expect(main->AnswerSlotText(question).isEmpty(), "\"Ricomincia\" left a slot full");
    }
    Click(Control(main, "Command1"));

    ChooseInformazioni(main);
    QWidget *about = Window("frmAbout");
    Expect(about != nullptr, "no About window after \"Informazioni\"");
    if (about != nullptr) {
        g_awaitingBox = true;
        DismissMessageBoxWhenShown();
        Click(Control(about, "cmdSysInfo"));
        g_awaitingBox = false;
        Expect(g_boxShown, "\"System Info...\" showed no message box");
        Click(Control(about, "cmdOK"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Expect(Window("frmAbout") == nullptr, "\"OK\" left the About window open");
    }
    ChooseInformazioni(main);
    Expect(Window("frmAbout") != nullptr, "the About window does not open again");

    // "Esci" hides every window and ends the event loop.
    Click(Control(main, "Command2"));
}

void PressKeyOnSplash() {
    QWidget *splash = Window("frmSplash");
    Expect(splash != nullptr, "the splash is not on screen");
    if (splash == nullptr) {
        EndProgram();
        return;
    }
    QTest::keyClick(splash->windowHandle(), Qt::Key_Return);
}

}  // namespace
}  // namespace velistra

int main(int argc, char *argv[]) {
    // As main() does: the application, the program's fonts and style, the
    // splash, which builds the main window ahead.
    QApplication app(argc, argv);
    velistra::InstallProgramFonts();
    velistra::InstallProgramStyle();
    velistra::ShowWindow<velistra::frmSplash>()->BuildMainWindowAhead();

    const bool key = argc > 1 && QByteArray(argv[1]) == "key";
    QTimer::singleShot(0, &app, key ? &velistra::PressKeyOnSplash : &velistra::WalkMainPaths);
    const int status = QApplication::exec();

    velistra::Expect(status == 0, "the event loop did not end with status 0");
    velistra::Expect(velistra::Window("frmSplash") == nullptr &&
                         velistra::Window("Form1") == nullptr &&
                         velistra::Window("frmAbout") == nullptr,
                     "a window is still on screen at the end");
    return velistra::g_failed ? 1 : 0;
}
