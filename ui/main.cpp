// Velistra's entry point: the application object, then the splash as the
// first and only window; the program ends when its last window has closed.
#include <QApplication>
#include <QTimer>

#include "ui/command_line.h"
#include "ui/splash.h"
#include "ui/toolkit.h"

int main(int argc, char *argv[]) {
    // --help, --version and a refused option are answered before Qt needs a display.
    if (const std::optional<int> status = velistra::HandleCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(velistra::ProgramTitle());
    QApplication::setApplicationVersion(velistra::VersionNumbers(velistra::TheProgramVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELISTRA_APP_ID));
    velistra::InstallProgramFonts();

    // The splash opens from inside the event loop: a key pressed the moment it
    // appears would otherwise close the last window before the loop runs, and
    // Qt only ends the program on the last window closing while it runs.
    QTimer::singleShot(0, &app, [] { velistra::ShowWindow<velistra::frmSplash>(); });
    return QApplication::exec();
}
