#include "gui/widgets/switch.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

// Room around the track for the focus ring.
constexpr qreal FocusMargin = 2.0;
// Gap between the track's edge and the knob.
constexpr qreal KnobInset = 2.0;

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent), m_knobAnimation(new QVariantAnimation(this))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_knobAnimation->setDuration(140);
    m_knobAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_knobAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_knobPosition = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, &Switch::moveKnob);
}

QSize Switch::sizeHint() const
{
    return {67, 27};
}

QSize Switch::minimumSizeHint() const
{
    return sizeHint();
}

void Switch::setOnColor(const QColor &color)
{
    m_onColor = color;
    update();
}

void Switch::setOffColor(const QColor &color)
{
    m_offColor = color;
    update();
}

void Switch::moveKnob(bool checked)
{
    const qreal target = checked ? 1.0 : 0.0;
    m_knobAnimation->stop();
    // Without a screen to watch it (hidden, or a headless test run) the knob jumps, so what a
    // grab shows always matches isChecked().
    if (!isVisible() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        m_knobPosition = target;
        update();
        return;
    }
    m_knobAnimation->setStartValue(m_knobPosition);
    m_knobAnimation->setEndValue(target);
    m_knobAnimation->start();
}

void Switch::checkStateSet()
{
    QAbstractButton::checkStateSet();
    moveKnob(isChecked());
}

void Switch::paintEvent(QPaintEvent *)
{
    // At rest, the knob is where the state says, however the state was reached.
    if (m_knobAnimation->state() != QAbstractAnimation::Running)
        m_knobPosition = isChecked() ? 1.0 : 0.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);

    const QRectF track =
        QRectF(rect()).adjusted(FocusMargin, FocusMargin, -FocusMargin, -FocusMargin);
    const qreal radius = track.height() / 2.0;

    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.6);
        painter.setPen(QPen(ring, FocusMargin));
        painter.setBrush(Qt::NoBrush);
        const qreal half = FocusMargin / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius + half,
                                radius + half);
    }

    // The off track carries a thin outline so that it still reads on a white row.
    QColor outline(0, 0, 0, 28);
    outline.setAlphaF(outline.alphaF() * (1.0 - m_knobPosition));
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(mix(m_offColor, m_onColor, m_knobPosition));
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    // A pressed knob stretches a little towards the middle, as a finger pushes it.
    const qreal diameter = track.height() - 2.0 * KnobInset;
    const qreal stretch = isDown() ? diameter * 0.25 : 0.0;
    const qreal travel = track.width() - 2.0 * KnobInset - diameter - stretch;
    const QRectF knob(track.left() + KnobInset + travel * m_knobPosition, track.top() + KnobInset,
                      diameter + stretch, diameter);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 38));
    painter.drawRoundedRect(knob.translated(0.0, 1.0), diameter / 2.0, diameter / 2.0);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 0.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(knob, diameter / 2.0, diameter / 2.0);
}
