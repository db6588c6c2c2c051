/*
 * Checks the program's arguments before start-up goes on, and either produces a text with an exit
 * status or lets the program start. HandleCommandLine decodes argv and hands it to
 * ReadCommandLine, which runs Qt's parser and then two further checks on the options meant for Qt
 * itself. Those checks, and the wording of parser errors, rescan the raw arguments through
 * TypedOptions so that positions and the user's own spelling are at hand. An empty optional means
 * "no objection, carry on" throughout, from the single checks up to HandleCommandLine.
 */
#include "start/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <optional>

#include "start/command_line_output.h"
#include "toolkit/program_identity.h"
#include "toolkit/toolkit.h"

namespace velistra {

namespace {

// Because ReadCommandLine has single-dash words parsed as long options, "-help" works as well as
// "--help".
QCommandLineOption HelpOption() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Mostra questo aiuto ed esce."));
}

QCommandLineOption VersionOption() {
    return QCommandLineOption(
        {QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Mostra il nome e la versione del programma ed esce."));
}

// The options that QGuiApplication, QApplication and the X11 platform take
// out of the arguments themselves. They pass unchecked and unseen in the help.
QList<QCommandLineOption> QtOptions() {
    // A non-empty value name is what marks an option as taking a value: the checks below test
    // valueName().isEmpty(), so this text must not become empty.
    const QString value = QStringLiteral("valore");
    QList<QCommandLineOption> options;
    const auto add = [&](QStringList names, bool takes_value) {
        QCommandLineOption option(names, QString(), takes_value ? value : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options.append(option);
    };
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "session",
                             "style", "stylesheet", "display", "name", "visual", "qmljsdebugger"}) {
        add({QString::fromLatin1(name)}, true);
    }
    // Both spellings belong to one option, so Find returns the same entry for either, and
    // UnfitQtFile recognises "-icon" by looking for "qwindowicon" among the names.
    add({QStringLiteral("qwindowgeometry"), QStringLiteral("geometry")}, true);
    add({QStringLiteral("qwindowicon"), QStringLiteral("icon")}, true);
    add({QStringLiteral("qwindowtitle"), QStringLiteral("title")}, true);
    for (const char *name :
         {"reverse", "testability", "widgetcount", "nograb", "dograb", "qdebug", "qdevel"}) {
        add({QString::fromLatin1(name)}, false);
    }
    return options;
}

// Drops the directory and the last suffix: "/opt/a.b.exe" gives "a.b". With no arguments, or when
// nothing is left of the name, as for "/opt/", the lowercased program title stands in.
QString ProgramName(const QStringList &arguments) {
    const QString name =
        arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).completeBaseName();
    return name.isEmpty() ? ProgramTitle().toLower() : name;
}

// Each text goes through OneLine first, so user input quoted in a message cannot break the line or
// send control characters to a terminal.
QString Quoted(const QStringList &texts) {
    QStringList quoted;
    for (const QString &text : texts) {
        quoted.append(QStringLiteral("«%1»").arg(OneLine(text)));
    }
    return quoted.join(QStringLiteral(", "));
}

// Option arguments up to "--", as "-name" or "--name" without any "=value".
struct TypedOption {
    // Position in the full argument list, program name included, so a value given as a separate
    // argument sits at Index + 1.
    qsizetype Index;
    // Spelling with its dashes, for messages; Name is the same without them, for lookup.
    QString Typed;
    QString Name;
    // True as soon as there is an "=", even with nothing after it, as in "-style=".
    bool HasValue;
};

// "--style=fusion" yields Typed "--style", Name "style" and HasValue true. A lone "-" is not an
// option. The scan knows nothing of which options take values, so in "-title -x" it lists "-x"
// too; callers must skip such entries with their value_taken index.
QList<TypedOption> TypedOptions(const QStringList &arguments) {
    QList<TypedOption> typed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            break;
        }
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString typed_name = equals < 0 ? argument : argument.left(equals);
        const qsizetype dashes = typed_name.startsWith(QLatin1String("--")) ? 2 : 1;
        typed.append({i, typed_name, typed_name.mid(dashes), equals >= 0});
    }
    return typed;
}

// The pointer refers into the caller's list, which must outlive it and stay unchanged meanwhile.
// Null means that the name is not in this list.
const QCommandLineOption *Find(const QList<QCommandLineOption> &options, const QString &name) {
    for (const QCommandLineOption &option : options) {
        if (option.names().contains(name)) {
            return &option;
        }
    }
    return nullptr;
}

// Qt reads "-name=value" only for -style and -stylesheet; any other of its
// options written so would be accepted here and then quietly ignored.
std::optional<QString> QtOptionWithGluedValue(const QStringList &arguments,
                                              const QList<QCommandLineOption> &qt_options) {
    // Index of the argument already used up as the previous option's value. Scanned indexes start
    // at 1, so -1 matches none. In "-title -platform=xcb" the title sets it to 2, and the second
    // argument is passed over as the title's text.
    qsizetype value_taken = -1;
    for (const TypedOption &option : TypedOptions(arguments)) {
        const QCommandLineOption *known = Find(qt_options, option.Name);
        if (option.Index == value_taken || known == nullptr) {
            continue;
        }
        const bool takes_value = !known->valueName().isEmpty();
        if (takes_value && !option.HasValue) {
            value_taken = option.Index + 1;
        } else if (option.HasValue && option.Name != QLatin1String("style") &&
                   option.Name != QLatin1String("stylesheet")) {
            return QStringLiteral("l'opzione %1 vuole il valore dopo uno spazio, non dopo «=»")
                .arg(Quoted({option.Typed}));
        }
    }
    return std::nullopt;
}

// Qt reads the file that -stylesheet, -qwindowicon or -icon names whole, with
// no limit, and would wait forever on a pipe: only a readable ordinary file
// of reasonable size may reach it.
constexpr qint64 kQtFileLimit = 1024 * 1024;

std::optional<QString> UnfitQtFile(const QStringList &arguments,
                                   const QList<QCommandLineOption> &qt_options) {
    qsizetype value_taken = -1;
    for (const TypedOption &option : TypedOptions(arguments)) {
        const QCommandLineOption *known = Find(qt_options, option.Name);
        if (option.Index == value_taken || known == nullptr || known->valueName().isEmpty()) {
            continue;
        }
        // Must be set for every option that takes a value, before the filter on file options;
        // otherwise "-title -icon" would have "-icon" checked as an option of its own.
        value_taken = option.HasValue ? -1 : option.Index + 1;
        const QStringList names = known->names();
        if (!names.contains(QLatin1String("stylesheet")) &&
            !names.contains(QLatin1String("qwindowicon"))) {
            continue;
        }
        const QString &argument = arguments.at(option.Index);
        // Only the first "=" separates, so "-stylesheet=a=b.qss" names "a=b.qss". value() gives an
        // empty string past the end of the list, which then counts as a missing file.
        const QString file = option.HasValue ? argument.mid(argument.indexOf(QLatin1Char('=')) + 1)
                                             : arguments.value(option.Index + 1);
        const QFileInfo info(file);
        QString fault;
        // The order matters for the message: existence comes first, then the kind of file, which
        // rules out directories and pipes, and only then access and size.
        if (file.isEmpty() || !info.exists()) {
            fault = QStringLiteral("non esiste");
        } else if (!info.isFile()) {
            fault = QStringLiteral("non è un file ordinario");
        } else if (!info.isReadable()) {
            fault = QStringLiteral("non si può leggere");
        } else if (info.size() > kQtFileLimit) {
            fault = QStringLiteral("supera 1 MiB");
        } else {
            continue;
        }
        // Passing all three texts to one arg() call replaces them together, so a "%1" inside a
        // file name is not taken for a placeholder.
        return QStringLiteral("l'opzione %1 vuole un file leggibile di al più 1 MiB, e %2 %3")
            .arg(Quoted({option.Typed}), Quoted({file}), fault);
    }
    return std::nullopt;
}

// What is wrong with a command line the parser refused, in the user's words.
QString Fault(const QCommandLineParser &parser, const QStringList &arguments,
              const QList<QCommandLineOption> &options) {
    // Unknown options are reported first and all together; failing that, the first option with a
    // missing or unwanted value is named.
    const QList<TypedOption> typed = TypedOptions(arguments);
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList as_typed;
        for (const QString &name : unknown) {
            // The parser reports names without dashes. The typed spelling is looked up so that
            // "-foo" is shown as "-foo"; the two dashes remain only if no scanned option matches.
            QString shown = QStringLiteral("--") + name;
            for (const TypedOption &option : typed) {
                if (option.Name == name) {
                    shown = option.Typed;
                    break;
                }
            }
            as_typed.append(shown);
        }
        return (as_typed.size() == 1 ? QStringLiteral("opzione sconosciuta %1")
                                     : QStringLiteral("opzioni sconosciute %1"))
            .arg(Quoted(as_typed));
    }
    // The parser takes the next argument, whatever it is, as an option's value.
    qsizetype value_taken = -1;
    for (const TypedOption &option : typed) {
        const QCommandLineOption *known = Find(options, option.Name);
        if (option.Index == value_taken || known == nullptr) {
            continue;
        }
        const bool takes_value = !known->valueName().isEmpty();
        if (takes_value && !option.HasValue) {
            // For the arguments "prog -title" Index is 1 and the size is 2, so nothing is left to
            // serve as the value.
            if (option.Index + 1 == arguments.size()) {
                return QStringLiteral("l'opzione %1 vuole un valore").arg(Quoted({option.Typed}));
            }
            value_taken = option.Index + 1;
        } else if (!takes_value && option.HasValue) {
            return QStringLiteral("l'opzione %1 non prende valori").arg(Quoted({option.Typed}));
        }
    }
    return QStringLiteral("riga di comando non valida");
}

// Two passes: the first joins the names and finds the widest, the second pads the others to it.
// "-h, --help" has 10 characters and "-v, --version" 13, so the first gets three extra spaces and
// the descriptions line up. Only the options passed in are listed.
QString HelpText(const QString &program, const QList<QCommandLineOption> &shown) {
    QStringList names;
    qsizetype width = 0;
    for (const QCommandLineOption &option : shown) {
        QStringList dashed;
        for (const QString &name : option.names()) {
            dashed.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        }
        names.append(dashed.join(QStringLiteral(", ")));
        width = std::max(width, names.last().size());
    }
    QString text = QStringLiteral("Uso: %1 [opzioni]\n%2.\n\nOpzioni:\n")
                       .arg(program, QStringLiteral(VELISTRA_DESCRIPTION_TEXT));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        text += QStringLiteral("  %1  %2\n")
                    .arg(names.at(i).leftJustified(width), shown.at(i).description());
    }
    text += QStringLiteral(
                "\n%1 non prende altri argomenti. Accetta anche le opzioni comuni dei\n"
                "programmi Qt, come -platform, -style, -display e -qwindowgeometry.\n")
                .arg(ProgramTitle());
    return text;
}

}  // namespace

// Replaces control characters, line feeds, tabs and escapes among them, one for one: "a\nb"
// becomes "a?b". The text is taken by value, so the caller's string is untouched.
QString OneLine(QString text) {
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char('?');
        }
    }
    return text;
}

// Errors win over requests: "--help extra" is refused, not answered with the help. If both help
// and version are asked for, help is shown.
std::optional<CommandLineAnswer> ReadCommandLine(const QStringList &arguments) {
    const QCommandLineOption help = HelpOption();
    const QCommandLineOption version = VersionOption();
    QList<QCommandLineOption> options{help, version};
    options.append(QtOptions());

    QCommandLineParser parser;
    // Qt's options are words after one dash: -platform is not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);

    const QString program = OneLine(ProgramName(arguments));
    const auto refuse = [&](const QString &fault) {
        return CommandLineAnswer{
            kStatusBadCommandLine,
            QStringLiteral("%1: %2; «%1 --help» elenca le opzioni.\n").arg(program, fault), true};
    };
    // parse() only reports failure, whereas process() would print and exit by itself. The two
    // checks after it rely on its success: the options are then known, and flags carry no value.
    if (!parser.parse(arguments)) {
        return refuse(Fault(parser, arguments, options));
    }
    if (const std::optional<QString> glued = QtOptionWithGluedValue(arguments, QtOptions())) {
        return refuse(*glued);
    }
    if (const std::optional<QString> unfit = UnfitQtFile(arguments, QtOptions())) {
        return refuse(*unfit);
    }
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        return refuse((positional.size() == 1 ? QStringLiteral("argomento inatteso %1")
                                              : QStringLiteral("argomenti inattesi %1"))
                          .arg(Quoted(positional)) +
                      QStringLiteral(": il programma non prende argomenti"));
    }
    if (parser.isSet(help)) {
        return CommandLineAnswer{0, HelpText(program, {help, version}), false};
    }
    if (parser.isSet(version)) {
        return CommandLineAnswer{
            0, ProgramTitle() + QLatin1Char(' ') + VersionNumbers(TheProgramVersion()) + '\n',
            false};
    }
    return std::nullopt;
}

bool ChoosesPlatform(const QStringList &arguments) {
    // QGuiApplication's own scan: one dash or two, no "--" stop, and a
    // "-platform" at the very end chooses nothing. It takes -geometry, -title
    // and -icon values where xcb is the platform asked for, as it is here
    // whenever the user chose none.
    static const QStringList kValued{
        QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-qwindowgeometry"),    QStringLiteral("-geometry"),
        QStringLiteral("-qwindowtitle"),       QStringLiteral("-title"),
        QStringLiteral("-qwindowicon"),        QStringLiteral("-icon")};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        if (argument.startsWith(QLatin1String("--"))) {
            argument.remove(0, 1);
        }
        // The comparison is with the whole argument, so "-platform=xcb" does not count as a
        // choice.
        if (argument == QLatin1String("-platform")) {
            return i + 1 < arguments.size();
        }
        if (kValued.contains(argument)) {
            // Skips the value, so in "-title -platform" the second word is the title and the
            // answer is false.
            ++i;
        }
    }
    return false;
}

// Wraps the one argument in a list to reach the overload above, so an empty argument0 also ends up
// as the lowercased title.
QString ProgramName(const char *argument0) {
    return ProgramName(QStringList{QString::fromLocal8Bit(argument0)});
}

// A returned value is the exit status of an answer already shown; an empty optional means that
// nothing was shown. An argc of 0 is treated like 1, without reading argv.
std::optional<int> HandleCommandLine(int argc, char *argv[]) {
    // Started from a menu there is nothing to read, and start-up pays nothing for it.
    if (argc > 1) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments.append(QString::fromLocal8Bit(argv[i]));
        }
        if (const std::optional<CommandLineAnswer> answer = ReadCommandLine(arguments)) {
            ShowCommandLineText(answer->Text.toStdString(), answer->IsError,
                                ProgramTitle().toStdString());
            return answer->Status;
        }
    }
    return std::nullopt;
}

}  // namespace velistra
