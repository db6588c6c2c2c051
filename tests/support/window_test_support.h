// Helpers shared by the window tests: running the program's event loop the way
// main() does, and clearing every window between test functions.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace velistra::test {

// Runs QApplication::exec() as the program does, with `action` as the first
// thing the event loop handles, and returns the status exec() ended with.
// exec() returns only when the program ends; if it never does, Qt Test's
// watchdog stops the test and it fails.
inline int RunProgramLoop(QObject *context, std::function<void()> action) {
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
    const int status = QApplication::exec();
    // A quit that Qt posted but did not need must not end the next loop.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    return status;
}

// Deletes every top-level window at once, so that the next test starts with
// no window open and no deferred deletion pending.
inline void DeleteAllWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    // A window owned by another goes with its owner.
    for (const QPointer<QWidget> &window : windows) {
        delete window.data();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The top-level windows named `name` that are still alive (shown or not).
inline int CountWindows(const QString &name) {
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        count += window->objectName() == name ? 1 : 0;
    }
    return count;
}

inline int CountVisibleWindows() {
    int count = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        count += window->isVisible() ? 1 : 0;
    }
    return count;
}

// Counts close events that reach a window (its closing handler would run).
class CloseCounter final : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        closes += event->type() == QEvent::Close ? 1 : 0;
        return false;
    }
};

}  // namespace velistra::test
