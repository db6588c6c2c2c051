// Velistra's entry point: the application object, then the splash as the
// first and only window; the program ends when its last window has closed.
#include <QApplication>

#include "ui/command_line.h"
#include "ui/font_warmup.h"
#include "ui/splash.h"
#include "ui/toolkit.h"

int main(int argc, char *argv[]) {
    // --help, --version and a refused option are answered before Qt needs a display.
    if (const std::optional<int> status = velistra::HandleCommandLine(argc, argv)) {
        return *status;
    }
    velistra::FontWarmup fonts;  // the font system loads while Qt starts
    QApplication app(argc, argv);
    QApplication::setApplicationName(velistra::ProgramTitle());
    QApplication::setApplicationVersion(velistra::VersionNumbers(velistra::TheProgramVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELISTRA_APP_ID));
    velistra::InstallProgramFonts();
    velistra::InstallProgramStyle();

    fonts.Finish();
    velistra::ShowWindow<velistra::frmSplash>()->BuildMainWindowAhead();
    return velistra::RunProgram();
}
