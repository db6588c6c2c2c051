#include "ui/toolkit.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "ui/file_attributes.h"
#include "ui/program_identity.h"
#include "ui/program_random.h"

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

// Run once the handler that closed or minimised a window has returned: when
// every window still open is minimised and none has a task-bar button, the
// user could reach none of them, so they come back.
void KeepAWindowWithinReach() {
    QWidgetList minimised;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible() || IsUnloaded(window)) {
            continue;
        }
        if (!window->isMinimized() || HasTaskBarEntry(window)) {
            return;
        }
        minimised.append(window);
    }
    for (QWidget *window : minimised) {
        BringBack(window);
    }
}

class WindowWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // A closed window hides; a minimised one changes state.
        if ((event->type() == QEvent::Hide && !event->spontaneous()) ||
            event->type() == QEvent::WindowStateChange) {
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

QString DenseTwin(const QString &picture) {
    QString twin = picture;
    twin.insert(twin.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    return twin;
}

}  // namespace

QIcon WindowIcon(const QString &picture) {
    const QString twin = DenseTwin(picture);
    // Qt reads a NAME@2x file as made for a ratio of 2; in an icon it is simply
    // the 64-pixel size, and the icon picks the size each screen needs.
    QImage dense(twin);
    dense.setDevicePixelRatio(1.0);
    QIcon icon;
    icon.addPixmap(QPixmap(picture));
    icon.addPixmap(QPixmap::fromImage(dense));
    return icon;
}

QPixmap ScreenPicture(const QString &picture, qreal pixelRatio) {
    if (!TakesDensePictures(pixelRatio)) {
        return QPixmap(picture);
    }
    QImage dense(DenseTwin(picture));
    dense.setDevicePixelRatio(2.0);
    return QPixmap::fromImage(std::move(dense));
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

RandomSource &ProgramRandomSource() {
    return TheProgramRandom();
}

}  // namespace velistra
