// The yardstick for Velistra's start-up figures: the cheapest Qt Widgets
// program of the same kind. One frameless window of the splash's size (its
// 492 x 283 client area inside a 2-pixel border) holds one QLabel with the
// splash's product name in its font, and is shown as the first and only
// window; a key that types a character closes it, and the program ends with
// its last window, as a key on the splash ends Velistra. A click on it closes
// it and opens, built there and then, a maximised window of 21 QRadioButton,
// 21 QLabel and 3 QPushButton at the places and in the fonts of the main
// window's questions, answer slots and buttons; the program ends when that
// one is closed.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

// Twips at 96 dots per inch, as the main window lays out its controls.
QRect Twips(int left, int top, int width, int height) {
    return {left / 15, top / 15, width / 15, height / 15};
}

QFont Font(const char *face, qreal points, bool bold) {
    QFont font(QString::fromLatin1(face));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void OpenMainWindow() {
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Velistra"));
    window->setFont(Font("Liberation Sans", 7.5, false));
    window->setAutoFillBackground(true);
    QPalette yellow = window->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    window->setPalette(yellow);
    for (int row = 0; row < 21; ++row) {
        // Two columns, as the questions stand: 11 on the left, 10 on the right.
        const bool left = row < 11;
        const int top = 1080 + 480 * (left ? row : row - 10);
        const int x = left ? 120 : 5760;
        auto *option =
            new QRadioButton(QStringLiteral("Domanda numero %1 sull'amore?").arg(row + 1), window);
        option->setGeometry(Twips(x, top, 2535, 495));
        option->setAutoFillBackground(true);
        auto *slot = new QLabel(window);
        slot->setWordWrap(true);
        slot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        slot->setGeometry(Twips(x + 2520, top, 3135, 495));
        slot->setAutoFillBackground(true);
    }
    const char *const captions[] = {"Esci", "VAI", "Ricomincia"};
    const int lefts[] = {240, 2880, 5880};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(captions[i]), window);
        button->setFont(Font("Liberation Sans", 8.25, true));
        button->setGeometry(Twips(lefts[i], 6720, i == 0 ? 2175 : 2535, 855));
    }
    window->resize(312, 206);
    window->setWindowState(Qt::WindowMaximized);
    window->show();
}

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
    void mouseReleaseEvent(QMouseEvent *) override {
        if (!m_clicked) {
            m_clicked = true;
            close();
            OpenMainWindow();
        }
    }

private:
    bool m_clicked = false;
};

}  // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    auto *window = new ReferenceWindow;
    auto *label = new QLabel(QStringLiteral("Velistra"), window);
    label->setFont(Font("Arial", 32.25, true));
    label->move(170, 78);
    window->show();
    return QApplication::exec();
}
