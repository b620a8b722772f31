#pragma once

#include <QFrame>
#include <QLabel>

namespace kalvor {

// A picture that reacts to a click or to Return and Space when it has the focus.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A ring round the picture while it has the focus: the keyboard's place must be seen.
    void paintEvent(QPaintEvent *event) override;
};

// A panel that reacts to a click anywhere on it.
class ClickableFrame : public QFrame
{
    Q_OBJECT

public:
    explicit ClickableFrame(QWidget *parent = nullptr) : QFrame(parent) {}

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace kalvor
