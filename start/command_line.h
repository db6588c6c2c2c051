// The program's command line, read before any application object exists, so
// that it needs no display: --help and --version are answered here, Qt's own
// options (-platform, -style, -display, ...) go through to QApplication, and
// every other option or argument is refused. Velistra takes no arguments.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velistra {

// Exit statuses: a refused command line, and a graphical start that failed.
inline constexpr int kStatusBadCommandLine = 2;
inline constexpr int kStatusNoDisplay = 1;

// What the command line asks for when it is anything but starting the windows.
struct CommandLineAnswer {
    int Status;    // the program's exit status
    QString Text;  // what the user is told, ending in a line break
    bool IsError;  // standard error (a refusal) or standard output
};

// Reads the arguments, the first being the program's own name. Nothing means
// that the windows are to start.
std::optional<CommandLineAnswer> ReadCommandLine(const QStringList &arguments);

// Whether the arguments choose Qt's platform plug-in, read as Qt itself reads
// them: "-platform NAME" or "--platform NAME", anywhere, the values of Qt's
// other options that take one skipped.
bool ChoosesPlatform(const QStringList &arguments);

// `text` with every control character (a line break, a tab, an escape) made
// '?': what the user typed, or a display's name, kept to one line.
QString OneLine(QString text);

// The program's name for its messages, from the way it was started ("velistra"
// for /usr/games/velistra); the title in lower case when there is none.
QString ProgramName(const char *argument0);

// The program's own answer to main()'s arguments: tells the user and gives the
// exit status, or gives nothing when the windows are to start.
std::optional<int> HandleCommandLine(int argc, char *argv[]);

}  // namespace velistra
