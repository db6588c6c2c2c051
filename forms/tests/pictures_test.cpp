// The windows' pictures at the screen's density: at 100 % the splash shows
// exactly the first image of splash.gif, as decoded by Qt's own GIF reader,
// and the About window its 32-pixel picture; at 200 % they show their
// twice-as-dense twins pixel for pixel. The main window's icon offers both
// its 32- and its 64-pixel picture.
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "about/about.h"
#include "forms/form1.h"
#include "forms/splash.h"
#include "tests/support/window_test_support.h"

using namespace velistra;

namespace {

// Pixels only: the ratio an image was made for is checked on its own.
QImage Comparable(const QImage &image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

// The first image of a GIF file, as Qt's GIF reader gives it.
QImage FirstImage(const QString &path) {
    QImageReader reader(path);
    return Comparable(reader.read());
}

qreal ScreenRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Run at 100 % and again with QT_SCALE_FACTOR=2.
        QVERIFY2(ScreenRatio() == 1.0 || ScreenRatio() == 2.0, "a screen at 100 % or 200 %");
    }
    void cleanup() { test::DeleteAllWindows(); }

    void splashPictureSuitsTheScreen() {
        frmSplash splash;
        const auto *image = splash.findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(image);
        const QPixmap pixmap = image->pixmap();
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(154, 151));
        if (ScreenRatio() == 1.0) {
            QCOMPARE(pixmap.devicePixelRatio(), 1.0);
            QCOMPARE(pixmap.size(), QSize(154, 151));
            QCOMPARE(Comparable(pixmap.toImage()),
                     FirstImage(QStringLiteral(":/velistra/splash.gif")));
        } else {
            QCOMPARE(pixmap.devicePixelRatio(), 2.0);
            QCOMPARE(pixmap.size(), QSize(308, 302));
            const QImage dense =
                FirstImage(QStringLiteral(VELISTRA_RESOURCES_DIR "/splash@2x.gif"));
            QCOMPARE(dense.size(), QSize(308, 302));
            QCOMPARE(Comparable(pixmap.toImage()), dense);
        }
    }

    // What the splash shows where the picture stands, transparent pixels on
    // the frame's surface included.
    void splashShowsThePictureOnTheFrame() {
        frmSplash *splash = ShowWindow<frmSplash>();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        auto *image = splash->findChild<QLabel *>(QStringLiteral("Image1"));
        const QImage shown = image->grab().toImage();
        QCOMPARE(shown.size(), image->size() * ScreenRatio());
        const QImage picture = Comparable(image->pixmap().toImage());
        const QRgb surface = image->parentWidget()->palette().color(QPalette::Window).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb drawn = picture.pixel(x, y);
                const QRgb expected = qAlpha(drawn) == 0 ? surface : drawn;
                QCOMPARE(shown.pixel(x, y) | 0xFF000000u, expected | 0xFF000000u);
            }
        }
    }

    void aboutPictureSuitsTheScreen() {
        frmAbout about;
        const auto *picture = about.findChild<QLabel *>(QStringLiteral("picIcon"));
        QVERIFY(picture);
        const QPixmap pixmap = picture->pixmap();
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(32, 32));
        QCOMPARE(pixmap.devicePixelRatio(), ScreenRatio());
        const QString file = ScreenRatio() == 1.0 ? QStringLiteral(":/velistra/about.png")
                                                  : QStringLiteral(":/velistra/about@2x.png");
        QCOMPARE(Comparable(pixmap.toImage()), Comparable(QImage(file)));
    }

    void mainWindowIconOffersBothSizes() {
        Form1 form;
        const QIcon icon = form.windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(64, 64)));
        QCOMPARE(Comparable(icon.pixmap(QSize(32, 32), 1.0).toImage()),
                 Comparable(QImage(QStringLiteral(":/velistra/form1.png"))));
        QCOMPARE(Comparable(icon.pixmap(QSize(64, 64), 1.0).toImage()),
                 Comparable(QImage(QStringLiteral(":/velistra/form1@2x.png"))));
        // A 32-pixel icon on this screen takes the picture made for its density.
        const QPixmap onScreen = icon.pixmap(QSize(32, 32), ScreenRatio());
        QCOMPARE(onScreen.size(), QSize(32, 32) * ScreenRatio());
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
