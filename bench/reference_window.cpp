// The yardstick for Velistra's start-up figures: the least a Qt Widgets
// program does to look like Velistra's start. One empty window of the
// splash's client size (492 x 283 pixels), of the splash's window type, is
// shown as the first and only window; a key that types a character closes it,
// and the program ends with its last window, as a key on the splash ends
// Velistra.
//
// With the argument "--text" the window also shows one line of text, the
// splash's product name in its font: the difference to the empty window is
// what the font system costs any window that shows text.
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
    if (argc > 1 && QByteArray(argv[1]) == "--text") {
        auto *label = new QLabel(QStringLiteral("Velistra"), window);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(32.25);
        font.setBold(true);
        label->setFont(font);
        label->move(168, 76);
    }
    window->show();
    return QApplication::exec();
}
