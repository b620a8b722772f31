#include "listrow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace kalvor {

ListRow::ListRow(const QString &objectName, const QString &text, QWidget *control, QWidget *parent)
    : QFrame(parent), m_text(new QLabel(text, this)),
      m_chevron(new QLabel(QStringLiteral("›"), this)), m_control(control)
{
    setObjectName(objectName);
    setProperty("role", "row");
    setFixedHeight(44);
    m_text->setProperty("role", "rowText");
    // A long text in a narrow row is cut rather than widening the window.
    m_text->setMinimumWidth(1);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_chevron->setProperty("role", "chevron");
    m_chevron->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 10, 0);
    layout->setSpacing(6);
    layout->addWidget(m_text, 1);
    if (m_control) {
        m_control->setParent(this);
        // The row's text labels its control, which is how a screen reader on Linux ties them.
        m_text->setBuddy(m_control);
        layout->addWidget(m_control, 0, Qt::AlignVCenter | Qt::AlignRight);
    }
    layout->addWidget(m_chevron);
    nameControl();
}

void ListRow::setUnit(QLabel *unit, int width)
{
    unit->setParent(this);
    unit->setProperty("role", "unit");
    unit->setFixedWidth(width);
    auto *rowLayout = static_cast<QHBoxLayout *>(layout());
    rowLayout->insertWidget(rowLayout->indexOf(m_chevron), unit);
}

void ListRow::reserveUnitColumn(int width)
{
    auto *rowLayout = static_cast<QHBoxLayout *>(layout());
    rowLayout->insertSpacing(rowLayout->indexOf(m_chevron), width + rowLayout->spacing());
}

void ListRow::setTextWraps()
{
    m_text->setWordWrap(true);
    m_text->setProperty("wraps", true);
    // A text of three lines needs more than a row's height: the row grows with it, and keeps a
    // little air above and below so that it never touches the lines between rows.
    setMinimumHeight(44);
    setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->setContentsMargins(12, 4, 10, 4);
}

QString ListRow::text() const
{
    return m_text->text();
}

void ListRow::setText(const QString &text)
{
    m_text->setText(text);
    nameControl();
    emit textChanged(text);
}

void ListRow::setTextAlignment(Qt::Alignment alignment)
{
    m_text->setAlignment(alignment);
}

void ListRow::fillWithControl(const QMargins &margins)
{
    m_text->hide();
    layout()->setAlignment(m_control, {});
    static_cast<QHBoxLayout *>(layout())->setStretchFactor(m_control, 1);
    layout()->setContentsMargins(margins);
}

void ListRow::setChevron(bool shown)
{
    m_chevron->setVisible(shown);
    setClickable(shown);
}

void ListRow::setClickable(bool clickable)
{
    setProperty("clickable", clickable);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(text());
}

void ListRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (property("clickable").toBool() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void ListRow::keyPressEvent(QKeyEvent *event)
{
    if (property("clickable").toBool() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ListRow::nameControl()
{
    if (property("clickable").toBool())
        setAccessibleName(text());
    if (!m_control)
        return;
    // A label shows a value of its own (the test medium's name): that is what it reads out.
    if (qobject_cast<QLabel *>(m_control))
        return;
    m_control->setAccessibleName(text());
    // An editable combo box is found by name on itself and on its text field.
    if (auto *combo = qobject_cast<QComboBox *>(m_control); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(text());
}

} // namespace kalvor
