// Velistra's entry point: the application object, then the splash as the
// first and only window; the program ends when its last window has closed.
#include <QApplication>

#include "forms/splash.h"
#include "start/command_line.h"
#include "start/font_warmup.h"
#include "start/out_of_memory.h"
#include "start/platform_choice.h"
#include "start/start_failure.h"
#include "toolkit/toolkit.h"

int main(int argc, char *argv[]) {
    velistra::EndCleanlyWhenMemoryRunsOut(argc > 0 ? argv[0] : nullptr);
    // --help, --version and a refused option are answered before Qt needs a display.
    if (const std::optional<int> status = velistra::HandleCommandLine(argc, argv)) {
        return *status;
    }
    // From here a display that cannot be reached ends the program with one
    // line and kStatusNoDisplay, in place of Qt's abort.
    velistra::CatchFailedPlatformStart(argc > 0 ? argv[0] : nullptr);
    // Asked for before QApplication picks a platform plug-in.
    velistra::PlatformArguments arguments(argc, argv);
    velistra::FontWarmup fonts;  // the font system loads while Qt starts
    QApplication app(arguments.Count(), arguments.Values());
    QApplication::setApplicationName(velistra::ProgramTitle());
    QApplication::setApplicationVersion(velistra::VersionNumbers(velistra::TheProgramVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELISTRA_APP_ID));
    velistra::InstallProgramFonts();
    velistra::InstallProgramStyle();

    fonts.Finish();
    velistra::frmSplash *splash = velistra::ShowWindow<velistra::frmSplash>();
    if (!velistra::ReachedTheScreen(splash)) {
        return velistra::EndWithoutAWindow(argc > 0 ? argv[0] : nullptr);
    }
    splash->BuildMainWindowAhead();
    return velistra::RunProgram();
}
