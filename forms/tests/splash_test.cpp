// The splash: its layout against the one table, the texts set at load, the
// auto-sized labels, its colours under a light and a dark theme, what it tells
// a screen reader, and both ways out: a character key ends the program, a
// click on the frame's own surface opens the main window once.
#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "forms/form1.h"
#include "forms/splash.h"
#include "tests/support/colour_support.h"
#include "tests/support/window_test_support.h"

using namespace velistra;

namespace {

// Drives frmSplash through Qt Test and checks it from outside, finding its parts by object name
// with Control(). Layout, text and accessibility checks build a splash on the stack and never show
// it. Checks of keys, clicks and painting open one with ShowWindow and then ask OpenWindow and
// CountWindows what is left open. Slots ending in _data supply the rows for the slot of the same
// name, and cleanup() runs after each row, so no row builds on the windows of the one before. The
// last two slots run a real event loop, because there it matters whether closing the splash ends
// the program.
QWidget *Control(QWidget *splash, const char *name) {
    // The search covers the whole subtree, so a control nested inside Frame1 is found from the
    // window. The result is null when no widget has the name.
    return splash->findChild<QWidget *>(QString::fromLatin1(name));
}

const SplashControl &Stored(const char *name) {
    for (const SplashControl &control : SplashControls()) {
        if (qstrcmp(control.Name, name) == 0) {
            return control;
        }
    }
    qFatal("no control %s", name);
}

}  // namespace

// Qt Test runs the private slots as tests, apart from cleanup and the _data slots, which it calls
// by their names. A new slot x_data therefore feeds x without any registration.
class SplashTest : public QObject {
    Q_OBJECT

private slots:
    // Called after each row, even a failed one. The later checks count windows by name, so a
    // window left over here would spoil the next row's count.
    void cleanup() { test::DeleteAllWindows(); }

    // One row for each entry of the table, named after its control, so a failure says which
    // control is wrong.
    void layoutFollowsTheTable_data() {
        // The column carries the row's index, an int, which spares SplashControl from having to be
        // a type that QFETCH can store.
        QTest::addColumn<int>("row");
        const auto controls = SplashControls();
        for (int row = 0; row < static_cast<int>(controls.size()); ++row) {
            QTest::newRow(controls[row].Name) << row;
        }
    }
    // Checks one control for each row on a fresh splash that is never shown. Geometry, fonts and
    // size hints must therefore be final as soon as the constructor returns.
    void layoutFollowsTheTable() {
        QFETCH(int, row);
        const SplashControl &control = SplashControls()[row];
        frmSplash splash;
        QWidget *widget = Control(&splash, control.Name);
        QVERIFY(widget);
        QWidget *frame = Control(&splash, "Frame1");
        if (control.Kind == SplashControlKind::Frame) {
            // The frame's parent is the client area, not the window itself. At 15 twips to a
            // pixel, 7380 x 4245 twips make 492 x 283 pixels.
            QCOMPARE(widget->parentWidget()->size(), TwipsSize(7380, 4245));
        } else {
            // Stored boxes are relative to the frame, so the direct parent must be Frame1, or the
            // geometry checks below would compare different origins.
            QCOMPARE(widget->parentWidget(), frame);
        }
        // With no control able to take the focus, typed keys go to the window, which decides
        // whether to close.
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);

        const QRect stored = control.Box.Pixels();
        auto *label = qobject_cast<QLabel *>(widget);
        // Frame and picture have nothing more to check than their box; the label checks below
        // would not apply to them.
        if (control.Kind != SplashControlKind::Label) {
            QCOMPARE(widget->geometry(), stored);
            return;
        }
        QVERIFY(label);
        QCOMPARE(label->alignment(), control.Alignment);
        // The label covers what lies under it, the picture's edge included:
        // in the painted splash its box shows the label alone, on its own
        // background.
        QImage shot(splash.size(), QImage::Format_ARGB32);
        // Paints the window with everything in it. The matching cut-out is then compared with the
        // label painted by itself, so a label that lets the picture shine through fails.
        splash.render(&shot);
        QImage alone(label->size(), QImage::Format_ARGB32);
        label->render(&alone);
        // mapTo turns the label's own origin into window coordinates, since the label sits several
        // parents down while the shot covers the window.
        QCOMPARE(shot.copy(QRect(label->mapTo(&splash, QPoint()), label->size())), alone);
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(label->font().pointSizeF(), control.Font.Points);
        QCOMPARE(static_cast<int>(label->font().weight()), control.Font.Weight);
        QVERIFY(!label->font().italic());
        QVERIFY(!label->font().underline());
        QVERIFY(!label->font().strikeOut());
        if (control.Sizing == LabelSizing::Fixed) {
            QCOMPARE(label->geometry(), stored);
            QVERIFY(label->wordWrap());
        } else {
            // Fits its text on one line, keeping the edge of its alignment.
            QVERIFY(!label->wordWrap());
            // Equal to the size hint in both directions means the label was sized from its text,
            // not left at its stored box.
            QCOMPARE(label->size(), label->sizeHint());
            QCOMPARE(label->y(), stored.y());
            if (control.Alignment & Qt::AlignRight) {
                // A right-aligned label grows to the left, so its right edge stays put and x() may
                // differ from the table. QRect::right() is x + width - 1 on both sides, so the two
                // values compare directly.
                QCOMPARE(label->geometry().right(), stored.right());
            } else {
                QCOMPARE(label->x(), stored.x());
            }
        }
    }

    // Spot checks against the stored values themselves, not the table.
    void storedLayout() {
        frmSplash splash;
        QWidget *client = Control(&splash, "Frame1")->parentWidget();
        QCOMPARE(client->size(), QSize(492, 283));
        // In pixels the frame is 472 x 270 at (10, 4), which leaves a margin of the client area on
        // every side.
        QCOMPARE(Control(&splash, "Frame1")->geometry(), TwipsRect(150, 60, 7080, 4050));
        QCOMPARE(Control(&splash, "Image1")->geometry(), TwipsRect(360, 1080, 2310, 2265));
        QCOMPARE(Control(&splash, "lblCopyright")->geometry(), TwipsRect(4560, 3060, 2415, 255));
        QCOMPARE(Control(&splash, "lblCompany")->geometry(), TwipsRect(4560, 3270, 2415, 255));
        QCOMPARE(qobject_cast<QLabel *>(Control(&splash, "lblCompany"))->text(), QString());
        QCOMPARE(qobject_cast<QLabel *>(Control(&splash, "lblPlatform"))->text(),
                 QStringLiteral("Piattaforma"));
        // Both right-aligned labels end at 6855 twips inside the frame.
        for (const char *name : {"lblPlatform", "lblVersion"}) {
            const QRect box = Control(&splash, name)->geometry();
            // Uses x + width, not right(), which is one less: 6855 twips are 457 pixels, the first
            // column past the label.
            QCOMPARE(box.x() + box.width(), TwipsToPixels(6855));
        }
        // The frame's whole client area sits inside the window's border.
        QVERIFY(splash.rect().contains(client->geometry()));
    }

    void pictureIsTheFirstFrameAsAStill() {
        frmSplash splash;
        auto *image = qobject_cast<QLabel *>(Control(&splash, "Image1"));
        QVERIFY(image);
        // The size is divided by the pixmap's device pixel ratio, so the 308 x 302 twin at ratio 2
        // also measures 154 x 151.
        QCOMPARE(image->pixmap().deviceIndependentSize(), QSizeF(154, 151));
        // No fill of its own together with an alpha channel lets the frame show through the
        // transparent parts of the picture.
        QVERIFY(!image->autoFillBackground());
        QVERIFY(image->pixmap().hasAlphaChannel());
    }

    void loadSetsVersionAndProductName_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("this program") << 1 << 0 << 0 << "Versione 1.0.0";
        // A two-digit part guards against a text that shortens or pads the numbers.
        QTest::newRow("numbers in full") << 2 << 10 << 3 << "Versione 2.10.3";
    }
    void loadSetsVersionAndProductName() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        // The columns hold ints, and braces refuse a narrowing conversion, hence the casts.
        frmSplash splash(ProgramVersion{static_cast<std::uint16_t>(major),
                                        static_cast<std::uint16_t>(minor),
                                        static_cast<std::uint16_t>(revision)});
        auto *version = qobject_cast<QLabel *>(Control(&splash, "lblVersion"));
        // The text is already there without showing the window: it is set during construction.
        QCOMPARE(version->text(), text);
        // Wider than the stored "Versione 1": grows to the left.
        QVERIFY(version->width() > TwipsToPixels(1215));
        QCOMPARE(version->width(), version->sizeHint().width());
        QCOMPARE(version->x() + version->width(), TwipsToPixels(6855));
        QCOMPARE(qobject_cast<QLabel *>(Control(&splash, "lblProductName"))->text(),
                 QStringLiteral("Velistra"));
    }

    // Uses the constructor without a version, which must fall back to the program's own.
    void theProgramsOwnVersion() {
        frmSplash splash;
        QCOMPARE(qobject_cast<QLabel *>(Control(&splash, "lblVersion"))->text(),
                 VersionText(TheProgramVersion()));
    }

    void showsCentredWithoutTitleBarOrTaskBarButton() {
        frmSplash *splash = ShowWindow<frmSplash>();
        // Position and frame are settled only once the platform has the window on screen, so the
        // geometry checks wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        QCOMPARE(splash->objectName(), QStringLiteral("frmSplash"));
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        // The two rectangles differ by whatever the window system draws around a window, so
        // equality means that no title bar or border was added.
        QCOMPARE(splash->frameGeometry(), splash->geometry());
        // The available geometry leaves out space reserved by the desktop, such as a task bar, so
        // that is the area to centre in.
        QCOMPARE(splash->geometry().center(), splash->screen()->availableGeometry().center());
        // Still a window of the program: its closing can end it.
        QVERIFY(splash->testAttribute(Qt::WA_QuitOnClose));
    }

    // The rule behind the rows: a key that yields a character closes the splash, a key that yields
    // none does not.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << true;
        QTest::newRow("capital letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << true;
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << true;
        QTest::newRow("punctuation") << int(Qt::Key_Period) << 0 << true;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
        // Enter, Esc, Backspace and Tab count as characters too, since they stand for control
        // characters.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << true;
        // Ctrl with a letter yields a control character and closes; Alt with a letter, further
        // down, does not.
        QTest::newRow("Ctrl+letter") << int(Qt::Key_C) << int(Qt::ControlModifier) << true;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << false;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << 0 << false;
        QTest::newRow("function key") << int(Qt::Key_F1) << 0 << false;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << false;
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0 << false;
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << 0 << false;
        QTest::newRow("Alt+letter") << int(Qt::Key_F) << int(Qt::AltModifier) << false;
        // Qt normally uses Tab to move the focus, so this row makes sure that the splash still
        // gets it as a character.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        frmSplash *splash = ShowWindow<frmSplash>();
        QTest::keyClick(splash, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // keyClick delivers the key synchronously, so the result can be read at once without
        // running the event loop.
        QCOMPARE(OpenWindow<frmSplash>() == nullptr, closes);
        // Reads the splash after it may have closed, so closing must hide the window and leave the
        // object itself in existence for now.
        QCOMPARE(splash->isVisible(), !closes);
        // No key may open the main window, whether or not it closes the splash.
        QCOMPARE(test::CountWindows(QStringLiteral("Form1")), 0);
    }

    void keysReachTheWindowBeforeItsControls() {
        frmSplash *splash = ShowWindow<frmSplash>();
        // Sends the key straight to a label, as if that had received it. The window must still see
        // it and close.
        QTest::keyClick(Control(splash, "lblVersion"), Qt::Key_Q);
        QCOMPARE(OpenWindow<frmSplash>(), nullptr);
    }

    void clicks_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("point");  // in the target; null means its centre
        QTest::addColumn<bool>("opensMain");
        // In the frame's own coordinates. The frame is 472 x 270 pixels, so this point is near its
        // right edge, above the labels.
        QTest::newRow("frame surface, top right") << "Frame1" << QPoint(440, 20) << true;
        QTest::newRow("frame surface, bottom left") << "Frame1" << QPoint(30, 250) << true;
        QTest::newRow("frame border") << "Frame1" << QPoint(0, 135) << true;
        // Row 269 is the last of the frame's 270 rows, so this hits the bottom line itself.
        QTest::newRow("frame border, bottom") << "Frame1" << QPoint(236, 269) << true;
        QTest::newRow("picture") << "Image1" << QPoint() << false;
        QTest::newRow("maker's name") << "lblCompanyProduct" << QPoint() << false;
        QTest::newRow("product name") << "lblProductName" << QPoint() << false;
        QTest::newRow("Piattaforma") << "lblPlatform" << QPoint() << false;
        QTest::newRow("version") << "lblVersion" << QPoint() << false;
        QTest::newRow("credit line") << "lblCopyright" << QPoint() << false;
        QTest::newRow("empty lblCompany") << "lblCompany" << QPoint() << false;
        // The frame begins 10 pixels into the client area, so x = 4 lies beside it.
        QTest::newRow("left margin") << "frmSplashClient" << QPoint(4, 140) << false;
        // The frame ends at y = 274 of 283, which puts y = 280 below it.
        QTest::newRow("bottom margin") << "frmSplashClient" << QPoint(246, 280) << false;
        QTest::newRow("window border") << "frmSplash" << QPoint(1, 1) << false;
    }
    void clicks() {
        QFETCH(QString, target);
        QFETCH(QPoint, point);
        QFETCH(bool, opensMain);
        frmSplash *splash = ShowWindow<frmSplash>();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        auto *widget =
            splash->objectName() == target ? splash : splash->findChild<QWidget *>(target);
        QVERIFY(widget);
        // QPoint::isNull() is true only for (0, 0), so the border row at (0, 135) keeps its point.
        const QPoint at = point.isNull() ? widget->rect().center() : point;
        // Deliver to whatever the window shows at that spot, as a real click.
        const QPoint inWindow = widget->mapTo(splash, at);
        QWidget *receiver = splash->childAt(inWindow) ? splash->childAt(inWindow) : splash;
        // Fails when another control covers the chosen spot. Otherwise a row could pass although a
        // user's click there would land elsewhere.
        QCOMPARE(receiver, widget);
        QTest::mouseClick(receiver, Qt::LeftButton, {}, at);

        QCOMPARE(OpenWindow<frmSplash>() == nullptr, opensMain);
        QCOMPARE(OpenWindow<Form1>() != nullptr, opensMain);
        QCOMPARE(test::CountWindows(QStringLiteral("Form1")), opensMain ? 1 : 0);
        if (opensMain) {
            QVERIFY(OpenWindow<Form1>()->isVisible());
        }
    }

    void onlyTheLeftButtonClicks() {
        frmSplash *splash = ShowWindow<frmSplash>();
        // The same spot opens the main window with the left button, so only the button can make
        // the difference.
        QTest::mouseClick(Control(splash, "Frame1"), Qt::RightButton, {}, QPoint(440, 20));
        QVERIFY(OpenWindow<frmSplash>());
        QCOMPARE(OpenWindow<Form1>(), nullptr);
    }

    void pressOnALabelReleasedOnTheFrameIsNoClick() {
        frmSplash *splash = ShowWindow<frmSplash>();
        QTest::mousePress(Control(splash, "lblVersion"), Qt::LeftButton);
        // The frame gets a release without having had the press. A click needs both on the frame.
        QTest::mouseRelease(Control(splash, "Frame1"), Qt::LeftButton, {}, QPoint(440, 20));
        QVERIFY(OpenWindow<frmSplash>());
        QCOMPARE(OpenWindow<Form1>(), nullptr);
    }

    void doubleClickOnTheFrameOpensOneMainWindow() {
        frmSplash *splash = ShowWindow<frmSplash>();
        QWidget *frame = Control(splash, "Frame1");
        // What a double click delivers: press, release, double click, release.
        const QPoint at(440, 20);
        QTest::mousePress(frame, Qt::LeftButton, {}, at);
        // The first release already completes a click and swaps the windows. The two events after
        // it reach a frame whose splash is closed, and must not open a second main window.
        QTest::mouseRelease(frame, Qt::LeftButton, {}, at);
        QTest::mouseDClick(frame, Qt::LeftButton, {}, at);
        QTest::mouseRelease(frame, Qt::LeftButton, {}, at);
        QCOMPARE(test::CountWindows(QStringLiteral("Form1")), 1);
        QCOMPARE(OpenWindow<frmSplash>(), nullptr);
        QVERIFY(OpenWindow<Form1>()->isVisible());
    }

    // Built ahead, the main window stays out of sight until the click shows
    // that very window, maximised; a key or a click elsewhere never shows it.
    void mainWindowBuiltAhead_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("opensMain");
        QTest::addColumn<bool>("screenReader");
        QTest::newRow("frame click") << QStringLiteral("Frame1") << true << false;
        QTest::newRow("label click") << QStringLiteral("lblVersion") << false << false;
        QTest::newRow("key") << QString() << false << false;
        // ui.splash_screen_reader runs this row with Qt's accessibility bridge live.
        QTest::newRow("screen reader") << QStringLiteral("Frame1") << true << true;
    }
    void mainWindowBuiltAhead() {
        QFETCH(QString, action);
        QFETCH(bool, opensMain);
        QFETCH(bool, screenReader);
        frmSplash *splash = ShowWindow<frmSplash>();
        if (screenReader) {
            // With the variable set, the run promises a live bridge, so a missing one fails after
            // 60 seconds. Without it, a missing bridge only skips the row.
            if (qEnvironmentVariableIsSet("VELISTRA_EXPECT_SCREEN_READER_BUS")) {
                QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
            } else if (!QAccessible::isActive()) {
                QSKIP(
                    "no live accessibility bridge here; ui.splash_screen_reader runs this on X11");
            }
        }
        // Called before the splash is exposed. The building itself comes later, from the event
        // loop, which is why the result is awaited below.
        splash->BuildMainWindowAhead();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        if (screenReader) {
            // A screen reader is told of every control as it is made: nothing
            // is built ahead, and the click builds the main window then.
            QTest::qWait(200);
            QCOMPARE(splash->BuiltMainWindow(), nullptr);
            QCOMPARE(test::CountWindows(QStringLiteral("Form1")), 0);
            QTest::mouseClick(Control(splash, qPrintable(action)), Qt::LeftButton, {},
                              QPoint(440, 20));
            QVERIFY(OpenWindow<Form1>() != nullptr);
            QVERIFY(OpenWindow<Form1>()->isVisible());
            QCOMPARE(OpenWindow<frmSplash>(), nullptr);
            QCOMPARE(test::CountWindows(QStringLiteral("Form1")), 1);
            return;
        }
        QTRY_VERIFY(splash->BuiltMainWindow() != nullptr);
        // A QPointer turns null when its object is deleted, which is how the key row below can
        // tell that the unused window was released.
        const QPointer<Form1> built = splash->BuiltMainWindow();
        // No platform window: nothing on the screen, in the task bar or in
        // the accessibility tree, which lists the platform's windows.
        QVERIFY(!built->isVisible());
        QVERIFY(!built->testAttribute(Qt::WA_WState_Created));
        QCOMPARE(built->windowHandle(), nullptr);
        QCOMPARE(QGuiApplication::topLevelWindows(), QWindowList{splash->windowHandle()});
        // The prepared window exists but does not count as open until the click shows it.
        QCOMPARE(OpenWindow<Form1>(), nullptr);

        if (action.isEmpty()) {
            QTest::keyClick(splash, Qt::Key_Return);
        } else {
            QTest::mouseClick(Control(splash, qPrintable(action)), Qt::LeftButton, {},
                              QPoint(440, 20));
        }
        // The second condition matters after a key: the open window and the deleted one are then
        // both null, and the comparison alone would be true.
        QCOMPARE(OpenWindow<Form1>() == built.data() && built, opensMain);
        QCOMPARE(OpenWindow<frmSplash>() == nullptr, action.isEmpty() || opensMain);
        if (opensMain) {
            QVERIFY(built->isVisible());
            QVERIFY(built->windowState() & Qt::WindowMaximized);
            QCOMPARE(test::CountWindows(QStringLiteral("Form1")), 1);
        } else if (action.isEmpty()) {
            QVERIFY(!built);  // released with the splash's unloading
        } else {
            // A click on a label changes nothing: the prepared window is kept, hidden and without
            // a platform window, for a later click.
            QVERIFY(built && !built->isVisible() && built->windowHandle() == nullptr);
        }
    }

    // The splash takes every colour from the theme: each text reads on the
    // label's background, which is the theme's, under a light and a dark one.
    void everyTextReadsUnderTheTheme_data() { test::AddThemeRows(); }
    void everyTextReadsUnderTheTheme() {
        QFETCH(QString, theme);
        // Set before the splash is created, so that the window takes its colours from this palette
        // from the start.
        test::PaletteScope scope(test::NamedPalette(theme));
        frmSplash *splash = ShowWindow<frmSplash>();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        for (const SplashControl &control : SplashControls()) {
            auto *label = qobject_cast<QLabel *>(Control(splash, control.Name));
            // The picture is a QLabel too, so the kind is tested, not the cast. That test comes
            // first and keeps the frame's null pointer from being used. An empty label has no ink
            // to measure.
            if (control.Kind != SplashControlKind::Label || label->text().isEmpty()) {
                continue;
            }
            const test::PaintedText text =
                test::ReadPaintedText(label->grab().toImage(), label->rect());
            const QString where = label->objectName() + ": " + text.Describe();
            // A label that painted next to nothing would make the contrast figure meaningless, so
            // some marked pixels are required first.
            QVERIFY2(text.MarkedPixels >= 10, qPrintable(where));
            QVERIFY2(text.InkContrast >= 4.5, qPrintable(where));
            QVERIFY2(text.Background == QApplication::palette().color(QPalette::Window),
                     qPrintable(where));
        }
    }

    // A screen reader names the window and tells what its two ways out do.
    void tellsAScreenReaderWhatItDoes() {
        frmSplash splash;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&splash);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Velistra"));
        const QString description = window->text(QAccessible::Description);
        QVERIFY(
            description.contains(QStringLiteral("clic sulla cornice apre la finestra principale")));
        QVERIFY(description.contains(QStringLiteral("chiude il programma")));
    }

    // Both ways out, with the event loop running as in the program.
    void aKeyEndsTheProgramWithoutTheMainWindow() {
        frmSplash *splash = ShowWindow<frmSplash>();
        // Runs the loop with the key press as its action. The call returns only when the loop
        // ends, so a splash that did not end the program would hang here.
        const int status =
            test::RunProgramLoop(splash, [splash] { QTest::keyClick(splash, Qt::Key_Return); });
        QCOMPARE(status, 0);
        QCOMPARE(test::CountWindows(QStringLiteral("Form1")), 0);
        QCOMPARE(test::CountVisibleWindows(), 0);
    }

    void aFrameClickGoesOnWithTheMainWindow() {
        frmSplash *splash = ShowWindow<frmSplash>();
        bool mainOpenAfterHandler = false;
        const int status = test::RunProgramLoop(splash, [splash, &mainOpenAfterHandler] {
            // Closes the splash while the loop runs. If that counted as the last window closing,
            // the program would end before the main window could be used.
            QTest::mouseClick(Control(splash, "Frame1"), Qt::LeftButton, {}, QPoint(440, 20));
            // Queued behind whatever the splash's closing posted.
            QMetaObject::invokeMethod(
                qApp,
                [&mainOpenAfterHandler] {
                    Form1 *form = OpenWindow<Form1>();
                    mainOpenAfterHandler = form && form->isVisible();
                    if (form) {
                        // The main window would keep the loop running for good; unloading it lets
                        // RunProgramLoop return.
                        UnloadWindow(form);
                    }
                },
                Qt::QueuedConnection);
        });
        QCOMPARE(status, 0);
        // Still false if the loop ended before the queued check ran, so an early quit is caught
        // even though the status is 0.
        QVERIFY(mainOpenAfterHandler);
    }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
