// The toolkit layer: single-instance windows, ending the program, identity,
// message box, launching a program and the file test.
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "tests/support/stand_in_program.h"
#include "tests/support/window_test_support.h"
#include "toolkit/control_table.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"
#include "toolkit/twips.h"

namespace velistra {
namespace {

// A layout table with every column the builder reads: buttons stored against
// their tab order, a label (which takes no focus) and a row that `make` names.
enum class ProbeKind { Button, Label };
struct ProbeControl {
    const char *Name;
    ProbeKind Kind;
    TwipsBox Box;
    FontSpec Font;
    ColourSpec Background;
    int Tab;
};
// clang-format off
constexpr ProbeControl kProbeControls[] = {
    {"Third", ProbeKind::Button, {150, 150, 1500, 450}, kDefaultControlFont, kDefaultColour, 9},
    {"Caption", ProbeKind::Label, {150, 750, 3000, 300}, {"Arial", 12.0, 700}, Colour(0x00C0FFFF), 0},
    {nullptr, ProbeKind::Button, {1800, 150, 1500, 450}, kDefaultControlFont, kDefaultColour, 7},
    {"First", ProbeKind::Button, {3450, 150, 1500, 450}, kDefaultControlFont, kDefaultColour, 2},
};
// clang-format on
constexpr auto kProbeFirst = EntryNamed<QPushButton>(kProbeControls, "First");
constexpr auto kProbeCaption = EntryNamed<QLabel>(kProbeControls, "Caption");

// A table without fonts, colours or tab positions, as the splash keeps.
struct BareControl {
    const char *Name;
    TwipsBox Box;
};
constexpr BareControl kBareControls[] = {{"Only", {300, 300, 600, 600}}};

// A window kind that counts its loads and its closing handler's runs.
class ProbeWindow final : public QWidget {
public:
    ProbeWindow() { ++s_loads; }
    static inline int s_loads = 0;
    static inline int s_closeHandlerRuns = 0;

protected:
    void closeEvent(QCloseEvent *event) override {
        ++s_closeHandlerRuns;
        QWidget::closeEvent(event);
    }
};

// A second kind, so that two windows of different kinds can be open at once.
class OtherProbeWindow final : public QWidget {
protected:
    void closeEvent(QCloseEvent *event) override {
        ++ProbeWindow::s_closeHandlerRuns;
        QWidget::closeEvent(event);
    }
};

// A window kind built on QDialog, as the About window is.
class DialogProbeWindow final : public QDialog {};

class SplashProbeWindow final : public QWidget {
public:
    SplashProbeWindow() : QWidget(nullptr, Qt::SplashScreen) {}
};

}  // namespace
}  // namespace velistra

using namespace velistra;

class ToolkitTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        test::DeleteAllWindows();
        ProbeWindow::s_loads = 0;
        ProbeWindow::s_closeHandlerRuns = 0;
    }

    void twipsBecomePixelsAtFifteenPerPixel_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("main window width") << 4680 << 312;
        QTest::newRow("splash width") << 7380 << 492;
        QTest::newRow("splash height") << 4245 << 283;
        QTest::newRow("rounds down below half") << 22 << 1;
        QTest::newRow("rounds up from half") << 23 << 2;
    }
    void twipsBecomePixelsAtFifteenPerPixel() {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(TwipsToPixels(twips), pixels);
    }

    void twipsRectangle() {
        QCOMPARE(TwipsRect(1080, 120, 5535, 495), QRect(72, 8, 369, 33));
        QCOMPARE(TwipsSize(7380, 4245), QSize(492, 283));
    }

    void titleAndVersionComeFromTheProject() {
        QCOMPARE(ProgramTitle(), QStringLiteral("Velistra"));
        const ProgramVersion version = TheProgramVersion();
        QCOMPARE(version.Major, 1);
        QCOMPARE(version.Minor, 0);
        QCOMPARE(version.Revision, 0);
    }

    void versionText_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("this program") << 1 << 0 << 0 << "Versione 1.0.0";
        QTest::newRow("numbers in full") << 2 << 10 << 3 << "Versione 2.10.3";
        QTest::newRow("no leading zeros") << 0 << 7 << 100 << "Versione 0.7.100";
        QTest::newRow("16-bit limits") << 65535 << 65535 << 65535 << "Versione 65535.65535.65535";
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        const ProgramVersion version{static_cast<std::uint16_t>(major),
                                     static_cast<std::uint16_t>(minor),
                                     static_cast<std::uint16_t>(revision)};
        QCOMPARE(VersionText(version), text);
    }

    void faceSubstitutesHaveFittingMetrics_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QStringList>("acceptable");
        // Metric-compatible faces from fonts-liberation and fonts-urw-base35.
        QTest::newRow("MS Sans Serif")
            << "MS Sans Serif" << QStringList{"Liberation Sans", "Nimbus Sans"};
        QTest::newRow("Arial") << "Arial" << QStringList{"Liberation Sans", "Nimbus Sans"};
        QTest::newRow("Palatino Linotype") << "Palatino Linotype" << QStringList{"P052"};
    }
    void faceSubstitutesHaveFittingMetrics() {
        QFETCH(QString, face);
        QFETCH(QStringList, acceptable);
        InstallProgramFonts();
        // Qt may add the foundry: "P052 [UKWN]".
        const QString resolved = QFontInfo(QFont(face, 9)).family().section(" [", 0, 0);
        QVERIFY2(acceptable.contains(resolved), qPrintable(face + " -> " + resolved));
    }

    void defaultControlFont() {
        const QFont font = DefaultControlFont();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSizeF(), 7.5);
        QCOMPARE(font.weight(), QFont::Normal);
    }

    // Contrast ratios as WCAG 2 gives them for well-known pairs.
    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same colour") << QColor(192, 255, 255) << QColor(192, 255, 255) << 1.0;
        QTest::newRow("grey 128 on white") << QColor(128, 128, 128) << QColor(Qt::white) << 3.95;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(ContrastRatio(a, b))));
    }

    // A stored text colour on the system's background: kept while it reads.
    void readableTextColour_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("light grey dialog") << QColor(239, 239, 239) << QColor(Qt::black);
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("mid grey, still readable") << QColor(120, 120, 120) << QColor(Qt::black);
        QTest::newRow("dark theme") << QColor(45, 45, 48) << QColor(240, 240, 240);
        QTest::newRow("black") << QColor(Qt::black) << QColor(240, 240, 240);
    }
    void readableTextColour() {
        QFETCH(QColor, background);
        QFETCH(QColor, expected);
        QCOMPARE(ReadableTextColour(QColor(Qt::black), background, QColor(240, 240, 240)),
                 expected);
    }

    // Every row becomes its control at the row's place, with the row's name,
    // box, font and background; the controls that take the focus are chained
    // by their stored tab positions, and `loaded` sees each one laid out.
    void buildControlsLaysOutTheTable() {
        QWidget window;
        QStringList loadedNames;
        const BuiltControls built = BuildControls(
            kProbeControls,
            [&window](const ProbeControl &control) -> QWidget * {
                if (control.Kind == ProbeKind::Label) {
                    return new QLabel(&window);
                }
                auto *button = new QPushButton(&window);
                if (!control.Name) {
                    button->setObjectName(QStringLiteral("Second"));
                }
                return button;
            },
            [&loadedNames](const ProbeControl &control, QWidget *widget) {
                QCOMPARE(widget->geometry(), control.Box.Pixels());
                loadedNames << widget->objectName();
            });

        QCOMPARE(built.size(), std::size(kProbeControls));
        const QStringList names{"Third", "Caption", "Second", "First"};
        QCOMPARE(loadedNames, names);
        for (std::size_t row = 0; row < built.size(); ++row) {
            QCOMPARE(built[row]->parentWidget(), &window);
            QCOMPARE(built[row]->objectName(), names[static_cast<qsizetype>(row)]);
            QCOMPARE(built[row]->geometry(), kProbeControls[row].Box.Pixels());
        }

        QLabel *caption = built[kProbeCaption];
        QCOMPARE(caption, built[1]);
        QCOMPARE(caption->font().family(), QStringLiteral("Arial"));
        QCOMPARE(caption->font().weight(), QFont::Bold);
        QCOMPARE(caption->palette().color(QPalette::Window), QColor(255, 255, 192));
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(built[0]->font(), window.font());
        QVERIFY(!built[0]->autoFillBackground());

        QPushButton *first = built[kProbeFirst];
        QCOMPARE(built.FirstTabStop(), first);
        QStringList tabOrder{first->objectName()};
        for (QWidget *next = first->nextInFocusChain(); next != first;
             next = next->nextInFocusChain()) {
            if (next->focusPolicy() != Qt::NoFocus && window.isAncestorOf(next)) {
                tabOrder << next->objectName();
            }
        }
        QCOMPARE(tabOrder, (QStringList{"First", "Second", "Third"}));
    }

    // A table that stores no tab positions starts no tab order.
    void buildControlsTakesOnlyTheColumnsATableHas() {
        QWidget window;
        const BuiltControls built = BuildControls(
            kBareControls, [&window](const BareControl &) { return new QPushButton(&window); });
        QCOMPARE(built.size(), std::size_t{1});
        QCOMPARE(built[0]->objectName(), QStringLiteral("Only"));
        QCOMPARE(built[0]->geometry(), kBareControls[0].Box.Pixels());
        QCOMPARE(built.FirstTabStop(), nullptr);
    }

    void showCreatesAndLoadsOnFirstUseOnly() {
        QCOMPARE(OpenWindow<ProbeWindow>(), nullptr);
        ProbeWindow *first = ShowWindow<ProbeWindow>();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(ProbeWindow::s_loads, 1);
        QCOMPARE(OpenWindow<ProbeWindow>(), first);

        QCOMPARE(ShowWindow<ProbeWindow>(), first);
        QCOMPARE(ProbeWindow::s_loads, 1);
        QCOMPARE(test::CountVisibleWindows(), 1);
    }

    void showAfterUnloadLoadsAFreshWindow() {
        QPointer<ProbeWindow> first = ShowWindow<ProbeWindow>();
        UnloadWindow(first);
        QVERIFY(!first->isVisible());
        QCOMPARE(ProbeWindow::s_closeHandlerRuns, 1);
        // Released once the running handler returns; no longer the open one.
        QCOMPARE(OpenWindow<ProbeWindow>(), nullptr);

        ProbeWindow *second = ShowWindow<ProbeWindow>();
        QVERIFY(second != first.data());
        QVERIFY(second->isVisible());
        QCOMPARE(ProbeWindow::s_loads, 2);

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QCOMPARE(OpenWindow<ProbeWindow>(), second);
    }

    void dialogsShowModelessAndUnload() {
        QPointer<DialogProbeWindow> dialog = ShowWindow<DialogProbeWindow>();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        UnloadWindow(dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(OpenWindow<DialogProbeWindow>(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
    }

    void closingFromTheFrameAlsoUnloads() {
        QPointer<ProbeWindow> first = ShowWindow<ProbeWindow>();
        first->close();
        QCOMPARE(OpenWindow<ProbeWindow>(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
    }

    void splashWindowsCountForTheProgramsEndToo() {
        // Qt leaves splash and tool windows out of the last-window count by
        // default; the toolkit counts every window it shows.
        auto *splash = ShowWindow<SplashProbeWindow>();
        QVERIFY(splash->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(splash->testAttribute(Qt::WA_DeleteOnClose));
        const int status = test::RunProgramLoop(splash, [splash] { UnloadWindow(splash); });
        QCOMPARE(status, 0);
    }

    void programEndsWhenItsLastWindowCloses() {
        ShowWindow<ProbeWindow>();
        auto *other = ShowWindow<OtherProbeWindow>();
        bool otherStillOpen = false;
        const int status = test::RunProgramLoop(other, [&] {
            UnloadWindow(OpenWindow<ProbeWindow>());
            // Queued behind anything the first close posted: the program must
            // still be running while a window is open.
            QMetaObject::invokeMethod(
                other,
                [&] {
                    otherStillOpen = OpenWindow<OtherProbeWindow>() != nullptr;
                    UnloadWindow(OpenWindow<OtherProbeWindow>());
                },
                Qt::QueuedConnection);
        });
        QCOMPARE(status, 0);
        QVERIFY(otherStillOpen);
        QCOMPARE(test::CountVisibleWindows(), 0);
    }

    // Showing a splash window already handles the input waiting at that
    // moment, so a key can unload it before the event loop runs: the program
    // then ends at once instead of running on with no window (a fault here
    // hangs until Qt Test's watchdog fails the test).
    void programEndsAtOnceWhenItsLastWindowClosedBeforeTheLoop() {
        UnloadWindow(ShowWindow<SplashProbeWindow>());
        QCOMPARE(RunProgram(), 0);
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QCOMPARE(test::CountVisibleWindows(), 0);
    }

    void programRunsOnWhileAWindowShownBeforeTheLoopIsOpen() {
        ShowWindow<ProbeWindow>();
        bool secondTurnRan = false;
        // Two turns of the loop: an early end would come between them.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        secondTurnRan = OpenWindow<ProbeWindow>() != nullptr;
                        UnloadWindow(OpenWindow<ProbeWindow>());
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        QCOMPARE(RunProgram(), 0);
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        QVERIFY(secondTurnRan);
    }

    void endProgramHidesEveryWindowWithoutClosingHandlers() {
        auto *probe = ShowWindow<ProbeWindow>();
        auto *other = ShowWindow<OtherProbeWindow>();
        bool returnedToHandler = false;
        const int status = test::RunProgramLoop(probe, [&] {
            EndProgram();
            returnedToHandler = true;
        });
        QCOMPARE(status, 0);
        QVERIFY(returnedToHandler);
        QVERIFY(!probe->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(ProbeWindow::s_closeHandlerRuns, 0);
    }

    void messageBoxHasOkOnlyNoIconAndTheProgramTitle() {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Warning;
        QList<QAbstractButton *> buttons;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons();
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        ShowMessage(QStringLiteral("Impossibile avviare il programma"));
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Velistra"));
        QCOMPARE(text, QStringLiteral("Impossibile avviare il programma"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttons.size(), 1);
    }

    void messageBoxOutlivesItsParentBeingReleased() {
        auto *parent = new QWidget;
        parent->show();
        bool released = false;
        QTimer::singleShot(0, this, [&] {
            QVERIFY(QApplication::activeModalWidget());
            delete parent;  // takes the open box with it
            released = true;
        });
        ShowMessage(QStringLiteral("Le informazioni sul sistema non sono attualmente disponibili."),
                    parent);
        QVERIFY(released);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void fileExists_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("exists");
        QTest::newRow("ordinary file") << "msinfo32.exe" << true;
        QTest::newRow("file with blanks") << "Shared Tools/MSINFO32.EXE" << true;
        QTest::newRow("missing file") << "absent.exe" << false;
        QTest::newRow("directory") << "Shared Tools" << false;
        QTest::newRow("hidden file") << ".hidden.exe" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void fileExists() {
        QFETCH(QString, entry);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Shared Tools")));
        for (const char *name : {"msinfo32.exe", "Shared Tools/MSINFO32.EXE", ".hidden.exe"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString path = entry.isEmpty() ? QString() : dir.filePath(entry);
        QCOMPARE(FileExists(path), exists);
    }

    void launchStartsTheProgramFileItself() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("System Info")));
        const QString marker = dir.filePath(QStringLiteral("started"));
        const QString program =
            test::PlantStandInProgram(dir.filePath(QStringLiteral("System Info/msinfo32")), marker);
        QVERIFY(!program.isEmpty());

        QVERIFY(LaunchProgram(program));
        // The launched program runs on its own; wait for its mark.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 60000);
    }

    void launchNeverSplitsThePathAtBlanks() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // "<dir>/System" exists, "<dir>/System Info" does not: a launcher
        // that split at blanks would start "<dir>/System" with "Info".
        QVERIFY(!test::PlantStandInProgram(dir.filePath(QStringLiteral("System")),
                                           dir.filePath(QStringLiteral("m")))
                     .isEmpty());
        QVERIFY(!LaunchProgram(dir.filePath(QStringLiteral("System Info"))));
        QVERIFY(!LaunchProgram(QString()));
    }

    void launchRefusesWhatNamesNoProgram_data() {
        QTest::addColumn<QString>("tail");
        // A NUL would cut the path short at "<dir>/System", the planted
        // program; no file name holds a quote on Windows.
        QTest::newRow("NUL inside")
            << QStringLiteral("System") + QChar(u'\0') + QStringLiteral(" Info");
        QTest::newRow("quote inside") << QStringLiteral("System\" Info");
        QTest::newRow("quoted path") << QStringLiteral("\"System\"");
    }
    void launchRefusesWhatNamesNoProgram() {
        QFETCH(QString, tail);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(!test::PlantStandInProgram(dir.filePath(QStringLiteral("System")),
                                           dir.filePath(QStringLiteral("m")))
                     .isEmpty());
        QVERIFY(!LaunchProgram(dir.path() + QLatin1Char('/') + tail));
    }

    void launchStartsNoRelativePath_data() {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("name alone") << QString();
        QTest::newRow("from the current folder") << QStringLiteral("./");
        QTest::newRow("from the parent folder") << QStringLiteral("../here/");
    }
    void launchStartsNoRelativePath() {
        QFETCH(QString, prefix);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("here")));
        const QString marker = dir.filePath(QStringLiteral("started"));
        const QString program =
            test::PlantStandInProgram(dir.filePath(QStringLiteral("here/msinfo32")), marker);
        QVERIFY(!program.isEmpty());
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.filePath(QStringLiteral("here"))));
        const bool started = LaunchProgram(prefix + QFileInfo(program).fileName());
        QDir::setCurrent(current);
        QVERIFY(!started);
        // The same program by its full path does start: the refusal was the path's.
        QVERIFY(LaunchProgram(program));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 60000);
    }

    // Windows hands a ".bat" or ".cmd" file to the command shell, which would
    // expand "%PROCESSOR_ARCHITECTURE%" and run the script planted under the
    // expanded name: the launcher starts program files only.
    void launchStartsNoScript_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("batch") << QStringLiteral("pAMD64.bat");
        QTest::newRow("variable in the name") << QStringLiteral("p%PROCESSOR_ARCHITECTURE%.bat");
        QTest::newRow("command script") << QStringLiteral("pAMD64.cmd");
        QTest::newRow("program then batch") << QStringLiteral("pAMD64.exe.bat");
    }
    void launchStartsNoScript() {
        QFETCH(QString, name);
        if (QSysInfo::productType() != QLatin1String("windows")) {
            QSKIP("only Windows runs a script as a program");
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString marker = QDir::toNativeSeparators(dir.filePath(QStringLiteral("started")));
        // Every name holds a script; the shell would run "pAMD64.bat" for the
        // one with the variable.
        for (const QString &script :
             {QStringLiteral("pAMD64.bat"), QStringLiteral("p%PROCESSOR_ARCHITECTURE%.bat"),
              QStringLiteral("pAMD64.cmd"), QStringLiteral("pAMD64.exe.bat")}) {
            QFile file(dir.filePath(script));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("@echo ran> \"%1\"\r\n").arg(marker).toLocal8Bit());
        }

        QVERIFY(!LaunchProgram(QDir::toNativeSeparators(dir.filePath(name))));
        QTest::qWait(1000);
        QVERIFY(!QFile::exists(marker));
    }

    // Last: the program's style stays for the rest of the process.
    void programStyleDrawsTheStylesOwnIcons_data() {
        QTest::addColumn<QStyle::StandardPixmap>("which");
        QTest::newRow("menu bar overflow") << QStyle::SP_ToolBarHorizontalExtensionButton;
        QTest::newRow("tool bar overflow") << QStyle::SP_ToolBarVerticalExtensionButton;
        QTest::newRow("message box") << QStyle::SP_MessageBoxInformation;
    }
    void programStyleDrawsTheStylesOwnIcons() {
        QFETCH(QStyle::StandardPixmap, which);
        // From the base style: after the first row the program's style is in place.
        const auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
        const QStyle *base = proxy != nullptr ? proxy->baseStyle() : QApplication::style();
        const QIcon before = base->standardIcon(which);
        InstallProgramStyle();
        const QIcon after = QApplication::style()->standardIcon(which);
        QVERIFY(!after.isNull());
        QCOMPARE(after.availableSizes(), before.availableSizes());
        QCOMPARE(after.pixmap(16).toImage(), before.pixmap(16).toImage());
        QCOMPARE(after.pixmap(QSize(16, 16), QIcon::Disabled).toImage(),
                 before.pixmap(QSize(16, 16), QIcon::Disabled).toImage());
    }

    // An icon kept past the style that makes it, as by a window that outlives
    // a change of style: it is empty, never drawn by the style that has gone.
    void programStyleIconOutlivesTheStyle() {
        InstallProgramStyle();
        const QIcon icon =
            QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QApplication::setStyle(QStringLiteral("Fusion"));
        QVERIFY(icon.pixmap(16).isNull());
        QVERIFY(icon.availableSizes().isEmpty());
    }
};

QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
