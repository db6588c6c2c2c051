// The command line as the program reads it, with no application object and
// no display: what starts the windows, what is answered, what is refused.
#include <QtTest>

#include "start/command_line.h"
#include "start/start_failure.h"

namespace velistra {
namespace {

// What a row expects from ReadCommandLine: Start means no answer at all, Answer means status 0 on
// standard output, Refuse means kStatusBadCommandLine on standard error.
enum class Outcome { Start, Answer, Refuse };

// Files for Qt's file options, made once: a small style sheet, one of exactly
// 1 MiB and one a byte over.
struct QtFiles {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // three paths below ask it for its folder. It also removes the folder and the files when it is
    // destroyed.
    QTemporaryDir Folder;
    QString Small = Folder.filePath(QStringLiteral("aspetto.qss"));
    QString Limit = Folder.filePath(QStringLiteral("limite.qss"));
    QString Large = Folder.filePath(QStringLiteral("grande.qss"));

    QtFiles() {
        // The content is blanks because only the size matters to the rows. The QFile closes when
        // the lambda returns, so a file has its full size on disk before the next one is written.
        const auto write = [](const QString &path, qsizetype size) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, ' ')) == size;
        };
        write(Small, 20);
        // The two sides of the limit: 1024 * 1024 = 1048576 bytes must still be accepted, 1048577
        // must be refused.
        write(Limit, 1024 * 1024);
        write(Large, 1024 * 1024 + 1);
    }
};

// Made on the first call and kept until the process ends. The rows store only paths, and the test
// reads them after the _data function has returned, so a local QtFiles would have deleted the
// files too early.
const QtFiles &Files() {
    static const QtFiles files;
    return files;
}

}  // namespace
}  // namespace velistra

// Lets QtTest store an Outcome in a table column and fetch it back. The macro specialises a
// template of Qt's global namespace, so it stands outside velistra, and before the first
// addColumn<Outcome>.
Q_DECLARE_METATYPE(velistra::Outcome)

namespace velistra {

// QtTest runs the private slots in the order of their declaration. A slot whose name ends in _data
// is not a test: it fills the table for the slot of the same name without the suffix, which then
// runs once for each row.
class CommandLineTest final : public QObject {
    Q_OBJECT

private slots:
    void readsTheCommandLine_data();
    void readsTheCommandLine();
    void versionIsTheProjectsOwn_data();
    void versionIsTheProjectsOwn();
    void helpIsItalianAndShowsOnlyTheProgramsOptions();
    void choosesPlatformAsQtReadsIt_data();
    void choosesPlatformAsQtReadsIt();
    void missingDisplayNamesTheGap_data();
    void missingDisplayNamesTheGap();
    void startThatTriedNoDisplayBlamesNone();
};

void CommandLineTest::readsTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("outcome");
    // Texts the answer must hold, such as the refused option as it was typed.
    QTest::addColumn<QStringList>("mentions");

    // Puts the program's name in front, since ReadCommandLine takes the first argument for it; a
    // row lists only what the user types after it. With {"-x"} the call gets {"velistra", "-x"}.
    const auto row = [](const char *name, QStringList arguments, Outcome outcome,
                        QStringList mentions = {}) {
        arguments.prepend(QStringLiteral("velistra"));
        QTest::newRow(name) << arguments << outcome << mentions;
    };
    row("no arguments", {}, Outcome::Start);
    row("--help", {"--help"}, Outcome::Answer, {"Uso: velistra [opzioni]"});
    row("-h", {"-h"}, Outcome::Answer, {"Uso: velistra [opzioni]"});
    row("help wins over version", {"--version", "--help"}, Outcome::Answer, {"Uso: "});
    // Built without the helper, because here the program's name itself is what varies: the folder
    // must not show up in the usage line.
    QTest::newRow("named by the file, not its folder")
        << QStringList{"/usr/games/velistra", "--help"} << Outcome::Answer
        << QStringList{"Uso: velistra [opzioni]"};

    // Qt takes these out of the arguments itself.
    row("-platform", {"-platform", "offscreen"}, Outcome::Start);
    row("--platform", {"--platform", "offscreen"}, Outcome::Start);
    row("-style", {"-style", "fusion"}, Outcome::Start);
    row("-style=", {"-style=fusion"}, Outcome::Start);
    const QtFiles &files = Files();
    row("-stylesheet=", {"-stylesheet=" + files.Small}, Outcome::Start);
    row("-stylesheet", {"-stylesheet", files.Small}, Outcome::Start);
    row("-stylesheet of 1 MiB", {"-stylesheet", files.Limit}, Outcome::Start);
    // The file holds blanks, not a picture, and is still accepted: the command line is judged by
    // what kind of file the path names, not by whether an icon can be read from it.
    row("-qwindowicon", {"-qwindowicon", files.Small}, Outcome::Start);
    row("-icon", {"-icon", files.Small}, Outcome::Start);
    row("-display", {"-display", ":1"}, Outcome::Start);
    row("-qwindowgeometry", {"-qwindowgeometry", "640x480+10+10"}, Outcome::Start);
    row("-geometry", {"-geometry", "640x480"}, Outcome::Start);
    row("-qwindowtitle", {"-qwindowtitle", "Prova"}, Outcome::Start);
    row("-title", {"-title", "Prova"}, Outcome::Start);
    row("-name", {"-name", "velistra"}, Outcome::Start);
    row("-session", {"-session", "10d2c3"}, Outcome::Start);
    row("-reverse", {"-reverse"}, Outcome::Start);
    // Options with a value and options without one are mixed, so a reader that skipped one
    // argument too many or too few would come upon "xcb" or "Fusion" as a positional argument and
    // refuse.
    row("several Qt options",
        {"-platform", "xcb", "-display", ":1", "-style", "Fusion", "-reverse", "-nograb"},
        Outcome::Start);
    // The argument after -qwindowtitle belongs to it whatever it looks like, so --help is the
    // title here and no help is given.
    row("a value that looks like an option", {"-qwindowtitle", "--help"}, Outcome::Start);

    row("unknown long option", {"--colore"}, Outcome::Refuse, {"«--colore»"});
    row("unknown short option", {"-x"}, Outcome::Refuse, {"«-x»"});
    row("short options do not combine", {"-hv"}, Outcome::Refuse, {"«-hv»"});
    // The message quotes the option's name alone, without "=rosso".
    row("unknown option with a value", {"--colore=rosso"}, Outcome::Refuse, {"«--colore»"});
    row("two unknown options", {"--colore", "-y"}, Outcome::Refuse, {"«--colore»", "«-y»"});
    // A refusal outranks the help: one unknown option is enough, even after a valid --help.
    row("an unknown option beside --help", {"--help", "--colore"}, Outcome::Refuse, {"«--colore»"});
    row("Qt's help is not the program's", {"--help-all"}, Outcome::Refuse, {"«--help-all»"});
    row("a positional argument", {"domanda"}, Outcome::Refuse, {"«domanda»"});
    row("two positional arguments", {"mi", "ama"}, Outcome::Refuse, {"«mi»", "«ama»"});
    // The "--" ends the options, so the --help after it is a positional argument, and the program
    // takes none.
    row("options after -- are arguments", {"--", "--help"}, Outcome::Refuse, {"«--help»"});
    row("an empty argument", {""}, Outcome::Refuse, {"«»"});
    // The line break must come back as '?'; left as typed, it would split the refusal and break
    // the one-line check in the test.
    row("a line break in an argument", {"riga\nnuova"}, Outcome::Refuse, {"«riga?nuova»"});
    row("a Qt option without its value", {"-platform"}, Outcome::Refuse, {"«-platform»"});
    row("a value for --help", {"--help=sì"}, Outcome::Refuse, {"«--help»"});
    // Qt would ignore these: only -style and -stylesheet take "=value".
    row("-platform=", {"-platform=offscreen"}, Outcome::Refuse, {"«-platform»"});
    row("-display=", {"-display=:1"}, Outcome::Refuse, {"«-display»"});
    row("-qwindowgeometry=", {"-qwindowgeometry=640x480"}, Outcome::Refuse, {"«-qwindowgeometry»"});
    row("-reverse=", {"-reverse=sì"}, Outcome::Refuse, {"«-reverse»"});
    // The counterpart of the "-platform=" row: the same kind of text is harmless where it is
    // another option's value, so values have to be skipped before the "=" forms are judged.
    row("a glued value as another option's value", {"-qwindowtitle", "-platform=x"},
        Outcome::Start);
    // Qt would read these whole, or wait on them, before any window shows.
    row("-stylesheet a device", {"-stylesheet", "/dev/zero"}, Outcome::Refuse,
        {"«-stylesheet»", "«/dev/zero»"});
    row("-stylesheet= a device", {"-stylesheet=/dev/zero"}, Outcome::Refuse, {"«-stylesheet»"});
    row("-stylesheet over 1 MiB", {"-stylesheet", files.Large}, Outcome::Refuse, {"supera 1 MiB"});
    // An empty path after "=" counts as a value that was given and is wrong, hence the empty
    // quotes in the message.
    row("-stylesheet empty", {"-stylesheet="}, Outcome::Refuse, {"«-stylesheet»", "«»"});
    row("-qwindowicon a folder", {"-qwindowicon", files.Folder.path()}, Outcome::Refuse,
        {"«-qwindowicon»", "non è un file ordinario"});
    row("-icon a missing file", {"-icon", files.Folder.filePath("nessuno.png")}, Outcome::Refuse,
        {"«-icon»", "non esiste"});
    // The first sheet is acceptable, the second is not: checking only the first of a repeated
    // option would let the device through.
    row("the last of two style sheets", {"-stylesheet", files.Small, "-stylesheet", "/dev/zero"},
        Outcome::Refuse, {"«/dev/zero»"});
}

// Checks one row in stages: whether there is an answer, then what both kinds of answer share, then
// the status and stream of its kind. The refusals also have to fit a fixed shape, so a new refusal
// text must keep the program's name in front and the pointer to the help.
void CommandLineTest::readsTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, mentions);

    const std::optional<CommandLineAnswer> answer = ReadCommandLine(arguments);
    QCOMPARE(answer.has_value(), outcome != Outcome::Start);
    // The Start rows end here; below this point the optional holds a value and may be
    // dereferenced.
    if (!answer) {
        return;
    }
    QVERIFY2(answer->Text.endsWith('\n'), qPrintable(answer->Text));
    for (const QString &mention : mentions) {
        QVERIFY2(answer->Text.contains(mention), qPrintable(answer->Text));
    }
    if (outcome == Outcome::Answer) {
        QCOMPARE(answer->Status, 0);
        QCOMPARE(answer->IsError, false);
        return;
    }
    QCOMPARE(answer->Status, kStatusBadCommandLine);
    QCOMPARE(answer->IsError, true);
    // One line, naming the program and pointing to the help.
    QCOMPARE(answer->Text.count('\n'), 1);
    QVERIFY2(answer->Text.startsWith(QStringLiteral("velistra: ")), qPrintable(answer->Text));
    QVERIFY2(answer->Text.contains(QStringLiteral("«velistra --help»")), qPrintable(answer->Text));
}

void CommandLineTest::versionIsTheProjectsOwn_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--version") << QStringLiteral("--version");
    QTest::newRow("-v") << QStringLiteral("-v");
}

// Compares the whole text rather than a part of it, so an extra line or a missing final line break
// fails too. The expected line is a macro set by the build and joins with the "\n" literal beside
// it.
void CommandLineTest::versionIsTheProjectsOwn() {
    QFETCH(QString, option);
    const std::optional<CommandLineAnswer> answer =
        ReadCommandLine({QStringLiteral("velistra"), option});
    QVERIFY(answer.has_value());
    // The project's title and version, as CMake defines them.
    QCOMPARE(answer->Text, QStringLiteral(VELISTRA_EXPECTED_VERSION_LINE "\n"));
    QCOMPARE(answer->Status, 0);
    QCOMPARE(answer->IsError, false);
}

void CommandLineTest::helpIsItalianAndShowsOnlyTheProgramsOptions() {
    const std::optional<CommandLineAnswer> answer =
        ReadCommandLine({QStringLiteral("velistra"), QStringLiteral("--help")});
    QVERIFY(answer.has_value());
    const QStringList lines = answer->Text.split('\n');
    // The list holds whole lines, so the match is exact, down to the indent and the spaces that
    // align the two descriptions.
    QVERIFY2(lines.contains(QStringLiteral("  -h, --help     Mostra questo aiuto ed esce.")),
             qPrintable(answer->Text));
    QVERIFY2(lines.contains(QStringLiteral(
                 "  -v, --version  Mostra il nome e la versione del programma ed esce.")),
             qPrintable(answer->Text));
    // Qt's options are accepted but are not the program's to explain.
    for (const QString &line : lines) {
        // A line that starts with two spaces and a dash describes an option, and the program's own
        // descriptions contain "Mostra". A Qt option that slipped into the help would have such a
        // line without that word.
        QVERIFY2(!line.startsWith(QStringLiteral("  -")) || line.contains(QStringLiteral("Mostra")),
                 qPrintable(line));
        QVERIFY2(line.size() <= 80, qPrintable(line));
    }
    // These are the English headings of Qt's own command line parser; finding one would mean that
    // untranslated text got into the Italian help.
    QVERIFY(!answer->Text.contains(QStringLiteral("Usage")));
    QVERIFY(!answer->Text.contains(QStringLiteral("Options")));
}

// Whether the user's arguments choose Qt's platform, so that the program's
// own choice stays out of the way.
void CommandLineTest::choosesPlatformAsQtReadsIt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("chooses");
    const auto row = [](const char *name, QStringList arguments, bool chooses) {
        arguments.prepend(QStringLiteral("velistra"));
        QTest::newRow(name) << arguments << chooses;
    };
    row("nothing", {}, false);
    row("-platform", {"-platform", "wayland"}, true);
    row("--platform", {"--platform", "xcb"}, true);
    row("after other options", {"-style", "fusion", "-reverse", "-platform", "wayland"}, true);
    // Unlike in ReadCommandLine, "--" does not end the search here: the question is what Qt would
    // pick up, not what the program accepts.
    row("after --", {"--", "-platform", "wayland"}, true);
    row("a list", {"-platform", "wayland;xcb"}, true);
    row("-platform with no value", {"-style", "-platform"}, false);
    row("the value of Qt's -qwindowtitle", {"-qwindowtitle", "-platform"}, false);
    // -platformtheme takes "-platform" as its value, which leaves -reverse on its own. A search
    // that did not skip values would see -platform followed by a name and answer true.
    row("the value of Qt's -platformtheme", {"-platformtheme", "-platform", "-reverse"}, false);
    row("the value of --platformpluginpath", {"--platformpluginpath", "-platform"}, false);
    row("-platformtheme alone", {"-platformtheme", "qt6ct"}, false);
    // One or two leading dashes are read as the option, three are not.
    row("---platform", {"---platform", "wayland"}, false);
}

void CommandLineTest::choosesPlatformAsQtReadsIt() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, chooses);
    QCOMPARE(ChoosesPlatform(arguments), chooses);
}

// A start that reached no display says which display it lacks, and how to
// get one where it can tell.
void CommandLineTest::missingDisplayNamesTheGap_data() {
    using Wayland = DisplayAttempts::Wayland;
    // Three states matter: no value (X11 not tried), an empty name (DISPLAY not set) and the name
    // of a display that did not answer.
    QTest::addColumn<std::optional<QString>>("x");
    // The enum travels as an int, so it needs no meta type of its own; the test casts it back.
    QTest::addColumn<int>("wayland");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QStringList>("mentions");
    const auto row = [](const char *name, std::optional<QString> x, Wayland wayland,
                        const char *waylandDisplay, QStringList mentions) {
        QTest::newRow(name) << x << int(wayland) << QString::fromUtf8(waylandDisplay) << mentions;
    };
    // Passed to the helper, this becomes an optional that holds an empty name, which
    // MissingDisplay treats differently from std::nullopt.
    const QString unset;
    row("neither display", unset, Wayland::Unreached, "",
        {"WAYLAND_DISPLAY", "DISPLAY non è impostata"});
    row("neither display, no Wayland plug-in", unset, Wayland::NoPlugin, "",
        {"WAYLAND_DISPLAY", "DISPLAY non è impostata"});
    row("neither display, X only", unset, Wayland::NotTried, "",
        {"WAYLAND_DISPLAY", "DISPLAY non è impostata"});
    // A Wayland display is named but was not tried, so MissingDisplay picks the wording that
    // blames DISPLAY alone.
    row("X only, DISPLAY unset", unset, Wayland::NotTried, "wayland-0",
        {"DISPLAY non è impostata"});
    row("Wayland display, no plug-in", unset, Wayland::NoPlugin, "wayland-0",
        {"«wayland-0»", "qt6-wayland", "display X"});
    // The missing plug-in is settled before X is looked at, so the advice to install qt6-wayland
    // comes out as in the row above, although ":7" failed as well.
    row("Wayland display, no plug-in, X unreached", QStringLiteral(":7"), Wayland::NoPlugin,
        "wayland-0", {"«wayland-0»", "qt6-wayland"});
    row("X unreached", QStringLiteral(":7"), Wayland::Unreached, "", {"«:7» non è raggiungibile"});
    row("X unreached, X only", QStringLiteral(":7"), Wayland::NotTried, "wayland-0",
        {"«:7» non è raggiungibile"});
    // With a named Wayland display out of reach, the state of X chooses among three sentences:
    // DISPLAY unset here, ":7" unreached in the next row, X not tried in the one after.
    row("Wayland unreached", unset, Wayland::Unreached, "wayland-9",
        {"«wayland-9» non è raggiungibile", "DISPLAY non è impostata"});
    row("both unreached", QStringLiteral(":7"), Wayland::Unreached, "wayland-9",
        {"«wayland-9»", "«:7»", "raggiungibili"});
    row("Wayland only, unreached", std::nullopt, Wayland::Unreached, "wayland-9",
        {"«wayland-9» non è raggiungibile"});
    row("Wayland only, no plug-in", std::nullopt, Wayland::NoPlugin, "", {"qt6-wayland"});
    row("a name with a line break", QStringLiteral(":7\nfinto"), Wayland::NotTried, "",
        {"«:7?finto»"});
}

void CommandLineTest::missingDisplayNamesTheGap() {
    QFETCH(std::optional<QString>, x);
    QFETCH(int, wayland);
    QFETCH(QString, waylandDisplay);
    QFETCH(QStringList, mentions);
    // The braces fill DisplayAttempts in the order of its fields: XDisplay, WaylandOutcome,
    // WaylandDisplay. Reordering the struct means changing this call and the one in the last test.
    const std::optional<QString> missing =
        MissingDisplay({x, static_cast<DisplayAttempts::Wayland>(wayland), waylandDisplay});
    QVERIFY(missing.has_value());
    // The caller puts the text into "%1: %2.\n", so a line break inside it would make the message
    // more than one line.
    QVERIFY2(!missing->contains('\n'), qPrintable(*missing));
    for (const QString &mention : mentions) {
        QVERIFY2(missing->contains(mention), qPrintable(*missing));
    }
}

// A start that tried neither platform did not fail for want of a display,
// whatever WAYLAND_DISPLAY says.
void CommandLineTest::startThatTriedNoDisplayBlamesNone() {
    // With NotTried and no X display, neither Wayland branch of MissingDisplay applies and its
    // switch returns nothing. EndStart relies on that to release Qt's held messages instead of
    // blaming a display.
    for (const QString &waylandDisplay : {QString(), QStringLiteral("wayland-0")}) {
        QVERIFY(
            !MissingDisplay({std::nullopt, DisplayAttempts::Wayland::NotTried, waylandDisplay}));
    }
}

}  // namespace velistra

// Makes a main() that builds no application object, so the tests run without a display, as the
// program itself reads its command line before QApplication exists. The include below brings in
// moc's output, needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(velistra::CommandLineTest)
#include "command_line_test.moc"
