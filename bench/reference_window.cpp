// The yardstick for Velistra's start-up figures: the cheapest Qt Widgets
// window that shows text. One frameless window of the splash's size (its
// 492 x 283 client area inside a 2-pixel border) holds one QLabel with the
// splash's product name in its font, and is shown as the first and only
// window; a key that types a character closes it, and the program ends with
// its last window, as a key on the splash ends Velistra.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace {

class ReferenceWindow final : public QWidget {
public:
    ReferenceWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        // Qt leaves splash windows out of the last-window count by default.
        setAttribute(Qt::WA_QuitOnClose);
        setFixedSize(496, 287);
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
    auto *label = new QLabel(QStringLiteral("Velistra"), window);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(32.25);
    font.setBold(true);
    label->setFont(font);
    label->move(170, 78);
    window->show();
    return QApplication::exec();
}
