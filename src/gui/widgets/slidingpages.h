#pragma once

#include <QStackedWidget>

class QLabel;
class QParallelAnimationGroup;
class QPropertyAnimation;

// Pages that are switched only by code, with the new page sliding in from the side as on a
// phone. The switch itself happens at once: currentIndex() and the visible page change before
// the picture moves, so callers and tests never wait for a transition. The leaving page is
// hidden at once too; a picture of it slides out in its place.
class SlidingPages : public QStackedWidget
{
    Q_OBJECT

public:
    enum class Direction { Forward, Back };

    explicit SlidingPages(QWidget *parent = nullptr);

    // Forward brings the page in from the right (going deeper), Back from the left.
    void slideTo(int index, Direction direction);
    void setCurrentIndexWithoutTransition(int index);

    // Whether slideTo() moves pages on screen. On by default except on the headless "offscreen"
    // platform; a slide is also skipped while the widget is hidden.
    void setAnimated(bool animated);

    static constexpr int SlideDuration = 250;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void finishSlide();

    bool m_animated;
    QLabel *m_leavingPicture;
    QParallelAnimationGroup *m_slide;
    QPropertyAnimation *m_enteringMove;
    QPropertyAnimation *m_leavingMove;
};
