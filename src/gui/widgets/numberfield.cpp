#include "numberfield.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kalvor {

namespace {

QFont atPixelSize(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return font;
}

int pixelSizeOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

NumberField::NumberField(QWidget *parent) : QLineEdit(parent)
{
    // Text set by code, or cleaned when the user left, is shown from its first character.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!m_typing && !hasFocus() && cursorPosition() != 0)
            setCursorPosition(0);
    });
    connect(this, &QLineEdit::textChanged, this, &NumberField::fitText);
    fitText();
}

NumberField *NumberField::result(const QString &objectName, int width)
{
    auto *field = new NumberField;
    field->setObjectName(objectName);
    field->setReadOnly(true);
    field->setFixedSize(width, 34);
    // Smaller than this is no longer read at a glance at the bench.
    field->setShrinkToFit(11);
    return field;
}

void NumberField::setShrinkToFit(int minimumPixelSize)
{
    m_minimumPixelSize = minimumPixelSize;
    fitText();
}

QRect NumberField::textArea() const
{
    // Where QLineEdit draws its text: the style's contents rectangle, less the text margins and
    // the line edit's own two pixels on either side.
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(2, 0, -2, 0);
}

int NumberField::shownPixelSize() const
{
    return hasFocus() ? pixelSizeOf(font()) : m_fittedPixelSize;
}

void NumberField::fitText()
{
    const int full = pixelSizeOf(font());
    const int width = textArea().width();
    const auto fitsAt = [&](int size) {
        return QFontMetrics(atPixelSize(font(), size)).horizontalAdvance(text()) <= width;
    };
    m_fittedPixelSize = full;
    for (int size = full; m_minimumPixelSize > 0 && size >= m_minimumPixelSize; --size) {
        m_fittedPixelSize = size;
        if (fitsAt(size))
            break;
    }
    m_fits = fitsAt(m_fittedPixelSize);
    // The tool tip carries a number that is shown cut short.
    const QString tip = m_fits ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
    update();
}

bool NumberField::event(QEvent *event)
{
    const bool result = QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        fitText();
        break;
    default:
        break;
    }
    return result;
}

void NumberField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A drop-down or menu of the field's own takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        setCursorPosition(0);
    fitText();
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    m_typing = true;
    QLineEdit::keyPressEvent(event);
    m_typing = false;
}

void NumberField::inputMethodEvent(QInputMethodEvent *event)
{
    m_typing = true;
    QLineEdit::inputMethodEvent(event);
    m_typing = false;
}

void NumberField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

void NumberField::paintEvent(QPaintEvent *event)
{
    if (hasFocus() || (m_fits && m_fittedPixelSize == pixelSizeOf(font()))) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Smaller, or cut short with "…": the frame as the style draws it, then the text.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = textArea();
    const QFont shown = atPixelSize(font(), m_fittedPixelSize);
    const QFontMetrics metrics(shown);
    const QString visible = metrics.elidedText(text(), Qt::ElideRight, area.width());
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    painter.setFont(shown);
    painter.setPen(palette().color(group, QPalette::Text));
    painter.setClipRect(area);
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment());
    painter.drawText(area, int(horizontal & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, visible);
}

} // namespace kalvor
