#include "toolkit/command_button.h"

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

namespace {

bool IsEnter(const QKeyEvent *event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

void CommandButton::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (IsEnter(event) && modifiers == Qt::NoModifier) {
        // One press per key stroke: holding Enter does not repeat the command.
        // The button keeps its own count rather than trusting the repeat flag,
        // which a platform that missed the last release (Wine, after Enter
        // closed a message box) sets on a fresh stroke too.
        if (!m_enterHeld) {
            m_enterHeld = true;
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::keyReleaseEvent(QKeyEvent *event) {
    if (IsEnter(event) && !event->isAutoRepeat()) {
        m_enterHeld = false;
    }
    QPushButton::keyReleaseEvent(event);
}

void CommandButton::focusOutEvent(QFocusEvent *event) {
    m_enterHeld = false;
    QPushButton::focusOutEvent(event);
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
