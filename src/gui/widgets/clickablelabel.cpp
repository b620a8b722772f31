/*
 * Gives a label and a frame a clicked signal: a left-button press and release inside the widget
 * emit it. The label also emits on Return, Enter or Space, and draws a focus ring.
 */
#include "clickablelabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/widgets/style.h"

namespace kalvor {

namespace {

// A release outside the widget's rectangle, after dragging away from it, is not a click.
bool isClick(const QWidget *widget, const QMouseEvent *event)
{
    return event->button() == Qt::LeftButton &&
           widget->rect().contains(event->position().toPoint());
}

} // namespace

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
    // Strong focus lets Tab and clicks give the label the keyboard focus that its key handling and
    // its ring depend on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

// Taking the press keeps the release here, so that the panel below does not take the click too.
void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (isClick(this, event)) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour::accent, 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so that the two-pixel pen stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void ClickableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (isClick(this, event))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

} // namespace kalvor
