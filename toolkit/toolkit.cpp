#include "toolkit/toolkit.h"

#include <QApplication>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>
#include <utility>

#include "resources/indexed_picture.h"
#include "toolkit/file_attributes.h"
#include "toolkit/program_identity.h"

namespace velistra {

namespace {

constexpr char kSansSerifFace[] = "MS Sans Serif";

}  // namespace

QString ProgramTitle() {
    return QStringLiteral(VELISTRA_TITLE_TEXT);
}

ProgramVersion TheProgramVersion() {
    return ProgramVersion{VELISTRA_VERSION_MAJOR, VELISTRA_VERSION_MINOR,
                          VELISTRA_VERSION_REVISION};
}

QString VersionNumbers(ProgramVersion version) {
    return QStringLiteral("%1.%2.%3").arg(version.Major).arg(version.Minor).arg(version.Revision);
}

QString VersionText(ProgramVersion version) {
    return QStringLiteral("Versione ") + VersionNumbers(version);
}

namespace detail {

namespace {

// Whether the window manager gives a window a button in the task bar: tool,
// splash and popup windows have none.
bool HasTaskBarEntry(const QWidget *window) {
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A Wayland client can neither raise its own window nor undo a minimise, and
// the compositor does not even tell it that a window was minimised; a window
// mapped afresh comes up restored, on top and active.
bool WindowsComeBackOnlyMappedAfresh() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Set while BringBack maps a window afresh: that hiding closes nothing.
bool g_mappingAfresh = false;

// Run once the handler that closed or minimised a window has returned: when
// every window still open is minimised (or may be, where the program cannot
// see it) and none has a task-bar button, the user could reach none of them,
// so they come back.
void KeepAWindowWithinReach() {
    const bool unseen = WindowsComeBackOnlyMappedAfresh();
    QWidgetList hidden;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible() || IsUnloaded(window)) {
            continue;
        }
        if ((!window->isMinimized() && !unseen) || HasTaskBarEntry(window)) {
            return;
        }
        hidden.append(window);
    }
    for (QWidget *window : hidden) {
        BringBack(window);
    }
}

class WindowWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // A closed window hides; a minimised one changes state, where the
        // program is told of it.
        const bool closed = event->type() == QEvent::Hide && !event->spontaneous();
        const bool minimised =
            event->type() == QEvent::WindowStateChange && !WindowsComeBackOnlyMappedAfresh();
        if (!g_mappingAfresh && (closed || minimised)) {
            QMetaObject::invokeMethod(qApp, &KeepAWindowWithinReach, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void AdoptWindow(QWidget *window) {
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    // Qt leaves splash-screen and tool windows out of the last-window count;
    // every window of this program counts.
    window->setAttribute(Qt::WA_QuitOnClose, true);
    static WindowWatcher *const watcher = new WindowWatcher(qApp);
    window->installEventFilter(watcher);
}

void BringBack(QWidget *window) {
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    if (window->isVisible() && WindowsComeBackOnlyMappedAfresh()) {
        // Minimised or buried, it may be out of reach: it comes back as a
        // new surface, with its own state and contents.
        const QScopedValueRollback<bool> afresh(g_mappingAfresh, true);
        window->hide();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool IsUnloaded(const QWidget *window) {
    // A closed window lingers until its deferred deletion runs and must not be
    // shown again meanwhile. A window that has been shown and is hidden again
    // was closed: nothing in the program hides a window any other way.
    return window->testAttribute(Qt::WA_WState_ExplicitShowHide) && window->isHidden();
}

}  // namespace detail

void UnloadWindow(QWidget *window) {
    window->close();
}

int RunProgram() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool open = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return window->isVisible() && window->testAttribute(Qt::WA_QuitOnClose);
    });
    if (!open) {
        // Queued, so that whatever the closing left pending runs first.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return QApplication::exec();
}

void EndProgram() {
    // hide() sends no close event, so no closing handler runs.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        window->hide();
    }
    QCoreApplication::exit(0);
}

void InstallProgramFonts() {
    static const bool installed = [] {
        // Liberation Sans has Arial's metrics, close to MS Sans Serif at 8 pt;
        // Nimbus Sans (URW) is the next best.
        QFont::insertSubstitutions(QString::fromLatin1(kSansSerifFace),
                                   {QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Arial")});
        return true;
    }();
    Q_UNUSED(installed);
}

QFont DefaultControlFont() {
    InstallProgramFonts();
    // 7.5 pt: the widest stored texts, the About description above all, then
    // break into as many lines as their boxes hold.
    QFont font(QString::fromLatin1(kSansSerifFace));
    font.setPointSizeF(7.5);
    // Windows has MS Sans Serif as a bitmap font only, in sizes from 8 pt: a
    // request for 7.5 pt would get its 8 pt cells (13 pixels), in which the
    // About description and the instructions overrun their boxes, and blocky
    // ones at 200 %. An outline face is taken instead, Arial's metrics as on
    // Linux (InstallProgramFonts).
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

namespace {

// One of the style's own icons, made by the style the first time it is drawn
// or measured. Until then nothing is read.
class StyleIconOnDemand final : public QIconEngine {
public:
    StyleIconOnDemand(const QStyle *style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Made().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return Made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Made().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new StyleIconOnDemand(*this); }
    QString key() const override { return QStringLiteral("StyleIconOnDemand"); }

private:
    const QIcon &Made() {
        if (!m_icon) {
            // The style may have gone with the program's style replaced; the
            // icon then stays empty.
            m_icon = m_style ? m_style->standardIcon(m_which) : QIcon();
        }
        return *m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

class ProgramStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton) {
            return QIcon(new StyleIconOnDemand(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// 32 bits with premultiplied alpha: the format Qt paints and scales fastest,
// with no palette to look up.
QImage InThirtyTwoBits(const QImage &image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

void InstallProgramStyle() {
    static const bool installed = [] {
        // The proxy takes the style Qt would use (the platform's, or the one
        // that -style names) as its base.
        QApplication::setStyle(new ProgramStyle);
        return true;
    }();
    Q_UNUSED(installed);
}

QImage CompiledImage(const IndexedPicture &picture) {
    QImage image(picture.Pixels, picture.Width, picture.Height, picture.BytesPerLine,
                 QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(picture.Palette, picture.Palette + 256));
    return image;
}

QIcon WindowIcon(const IndexedPicture &picture, const IndexedPicture &dense) {
    const auto pixmap = [](const IndexedPicture &source) {
        return QPixmap::fromImage(InThirtyTwoBits(CompiledImage(source)));
    };
    QIcon icon;
    icon.addPixmap(pixmap(picture));
    icon.addPixmap(pixmap(dense));
    return icon;
}

namespace {

QPixmap PlainForScreen(const QImage &picture) {
    QImage plain = InThirtyTwoBits(picture);
    plain.setDevicePixelRatio(1.0);
    return QPixmap::fromImage(std::move(plain));
}

// The dense twin of a picture of `size` logical pixels.
QPixmap DenseForScreen(const QImage &dense, QSize size, qreal pixelRatio) {
    QImage shown = InThirtyTwoBits(dense);
    if (pixelRatio != 2.0) {
        const QSize pixels(qRound(size.width() * pixelRatio), qRound(size.height() * pixelRatio));
        shown = shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    shown.setDevicePixelRatio(pixelRatio);
    return QPixmap::fromImage(std::move(shown));
}

}  // namespace

QPixmap PictureForScreen(const QImage &picture, const QImage &dense, qreal pixelRatio) {
    return TakesDensePictures(pixelRatio) ? DenseForScreen(dense, picture.size(), pixelRatio)
                                          : PlainForScreen(picture);
}

QPixmap PictureForScreen(const IndexedPicture &picture, const IndexedPicture &dense,
                         qreal pixelRatio) {
    return PictureForScreen(CompiledImage(picture),
                            TakesDensePictures(pixelRatio) ? CompiledImage(dense) : QImage(),
                            pixelRatio);
}

void ShowMessage(const QString &text, QWidget *parent) {
    // On the heap and watched: should the parent window be released while the
    // box is open, it takes the box with it, and nothing here may free it twice.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, ProgramTitle(), text, QMessageBox::Ok, parent);
    box->exec();
    delete box.data();
}

bool FileExists(const QString &path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && !info.isHidden() && !IsSystemFile(path);
}

}  // namespace velistra
