#include "ui/toolkit.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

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

void AdoptWindow(QWidget *window) {
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    // Qt leaves splash-screen and tool windows out of the last-window count;
    // every window of this program counts.
    window->setAttribute(Qt::WA_QuitOnClose, true);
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
    return font;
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
