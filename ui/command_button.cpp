#include "ui/command_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace velistra {

namespace {

// Inside the style's bevel, clear of its outline and of the caption.
constexpr int kFrameInset = 3;

}  // namespace

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent) {}

void CommandButton::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        // One press per key stroke: holding Enter does not repeat the command.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::paintEvent(QPaintEvent *event) {
    QPushButton::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        DrawFocusFrame(painter,
                       rect().adjusted(kFrameInset, kFrameInset, -kFrameInset, -kFrameInset),
                       palette().color(QPalette::ButtonText));
    }
}

void DrawFocusFrame(QPainter &painter, const QRect &area, const QColor &colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One pixel at 100 %, scaled with the window on high-density screens.
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace velistra
