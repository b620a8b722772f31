#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// An on/off switch in the look of a phone settings screen: a rounded track with a round knob.
// It is a checkable button, so clicks, the space key, toggled() and accessibility come from
// QAbstractButton; this class only draws it. Colours can be set from the style sheet
// (qproperty-onColor, qproperty-offColor).
class Switch : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor onColor READ onColor WRITE setOnColor)
    Q_PROPERTY(QColor offColor READ offColor WRITE setOffColor)

public:
    explicit Switch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QColor onColor() const { return m_onColor; }
    void setOnColor(const QColor &color);
    QColor offColor() const { return m_offColor; }
    void setOffColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A state set by code (a binding, with signals blocked) moves the knob too.
    void checkStateSet() override;

private:
    void moveKnob(bool checked);

    QColor m_onColor{0x34, 0xc7, 0x59};
    QColor m_offColor{0xe5, 0xe5, 0xea};
    // 0 = knob on the left (off), 1 = on the right (on). Follows the checked state, with a short
    // glide on screen.
    qreal m_knobPosition = 0.0;
    QVariantAnimation *m_knobAnimation;
};
