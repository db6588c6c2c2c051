// The yardstick for Velistra's start-up figures: the least a Qt Widgets
// program does to look like Velistra's start. One empty window of the
// splash's size (492 x 283 pixels) is shown as the first and only window; a
// key press closes it, and the program ends with its last window, as a key on
// the splash ends Velistra.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class ReferenceWindow final : public QWidget {
public:
    ReferenceWindow() {
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(492, 283);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (!event->text().isEmpty()) {
            close();
        }
    }
};

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    auto *window = new ReferenceWindow;
    window->show();
    return QApplication::exec();
}
