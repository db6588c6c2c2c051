// The push button of every window: Enter and the keypad's Enter press the
// focused button, as Space does, and the keyboard focus shows as a frame in
// the button's own text colour, so it stands out whatever the theme.
#pragma once

#include <QPushButton>

class QFocusEvent;
class QKeyEvent;
class QPaintEvent;
class QPainter;

namespace velistra {

class CommandButton final : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Enter went down on this button and has not come up: its repeats press nothing.
    bool m_enterHeld = false;
};

// The focus frame that a focused control draws around `area`: a solid line in
// `colour`, the control's own text colour, which the windows keep readable on
// whatever background the control shows.
void DrawFocusFrame(QPainter &painter, const QRect &area, const QColor &colour);

}  // namespace velistra
