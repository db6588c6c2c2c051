// Every window at the scale the test runs under (QT_SCALE_FACTOR, one run per
// scale from 1 to 3): it shows and paints, and each picture in it is made for
// the screen's exact ratio in 32 bits, so that painting copies it pixel for
// pixel and never scales it.
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "about/about.h"
#include "forms/form1.h"
#include "forms/splash.h"
#include "tests/support/window_test_support.h"

using namespace velistra;

namespace {

qreal ScreenRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// Shows a window and waits until it has been painted on the screen.
QImage Painted(QWidget *window) {
    if (!QTest::qWaitForWindowExposed(window)) {
        return {};
    }
    return window->grab().toImage();
}

// Runs `inspect` on the message box while ShowMessage holds it open, then
// dismisses it.
void WhileMessageShows(const std::function<void(QMessageBox *)> &inspect) {
    QTimer::singleShot(0, [inspect] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        inspect(box);
        if (box) {
            box->accept();
        }
    });
    ShowMessage(QStringLiteral("Informazioni di sistema non disponibili in questo momento"));
}

}  // namespace

class ScalesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(ScreenRatio() >= 1.0 && ScreenRatio() <= 3.0, "a scale from 1 to 3");
        qInfo("screen ratio %g", ScreenRatio());
    }
    void cleanup() { test::DeleteAllWindows(); }

    void picturesAreMadeForTheScreen_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("logicalSize");
        QTest::newRow("splash Image1") << "frmSplash"
                                       << "Image1" << QSize(154, 151);
        QTest::newRow("About picIcon") << "frmAbout"
                                       << "picIcon" << QSize(32, 32);
    }
    void picturesAreMadeForTheScreen() {
        QFETCH(QString, window);
        QFETCH(QString, picture);
        QFETCH(QSize, logicalSize);
        QWidget *shown = window == QLatin1String("frmSplash")
                             ? static_cast<QWidget *>(ShowWindow<frmSplash>())
                             : static_cast<QWidget *>(ShowWindow<frmAbout>());
        const QImage screen = Painted(shown);
        QVERIFY(!screen.isNull());
        auto *label = shown->findChild<QLabel *>(picture);
        QVERIFY(label);
        const QPixmap pixmap = label->pixmap();
        const qreal ratio = ScreenRatio();
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QCOMPARE(pixmap.size(),
                 QSize(qRound(logicalSize.width() * ratio), qRound(logicalSize.height() * ratio)));
        const QImage pixels = pixmap.toImage();
        QVERIFY2(pixels.colorCount() == 0 && pixels.depth() == 32, "a 32-bit picture");
        // Painted as it is: each device pixel of the picture's place on the
        // window is the picture's own pixel over the surface beneath.
        const QImage drawn = label->grab().toImage();
        const QRgb surface = label->palette().color(label->backgroundRole()).rgb();
        const QPoint inside = label->contentsRect().topLeft() * ratio;
        for (int y = 0; y < pixels.height(); y += 3) {
            for (int x = 0; x < pixels.width(); x += 3) {
                const QRgb own = pixels.pixel(x, y);
                if (qAlpha(own) != 255 && qAlpha(own) != 0) {
                    continue;  // blended at the edge of the drawing
                }
                const QRgb expected = qAlpha(own) == 0 ? surface : own;
                QCOMPARE(drawn.pixel(inside + QPoint(x, y)) | 0xFF000000u, expected | 0xFF000000u);
            }
        }
    }

    // The whole road of a run: splash, main window, About window, message box.
    void everyWindowShowsAndPaints() {
        frmSplash *splash = ShowWindow<frmSplash>();
        QVERIFY(!Painted(splash).isNull());
        UnloadWindow(splash);
        Form1 *form = ShowWindow<Form1>();
        QVERIFY(!Painted(form).isNull());
        // The title bar and task bar take the icon at this screen's density,
        // scaled from the 64-pixel picture up to 200 %.
        const QPixmap icon = form->windowIcon().pixmap(QSize(32, 32), ScreenRatio());
        QCOMPARE(icon.size(), QSize(32, 32) * std::min(ScreenRatio(), 2.0));
        frmAbout *about = ShowWindow<frmAbout>();
        QVERIFY(!Painted(about).isNull());
        bool boxPainted = false;
        WhileMessageShows([&](QMessageBox *box) { boxPainted = box && !Painted(box).isNull(); });
        QVERIFY(boxPainted);
        QVERIFY(form->isVisible() && about->isVisible());
    }
};

QTEST_MAIN(ScalesTest)
#include "scales_test.moc"
