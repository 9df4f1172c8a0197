/*
 * Turns a left click or a key press on an underlined label into one clicked signal.
 */
#include "widgets/clicklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: a mouse click does not take the focus, so it does not bring up the frame.
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go of the button outside the label cancels the click, as with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

// Keyboard focus shows as a frame around the text.
void ClickLabel::focusInEvent(QFocusEvent *event)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QLabel::focusInEvent(event);
}

void ClickLabel::focusOutEvent(QFocusEvent *event)
{
    setFrameStyle(QFrame::NoFrame);
    QLabel::focusOutEvent(event);
}
