#include "gui/widgets/slidingpages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

SlidingPages::SlidingPages(QWidget *parent)
    : QStackedWidget(parent),
      m_animated(QGuiApplication::platformName() != QLatin1String("offscreen")),
      m_leavingPicture(new QLabel(this)), m_slide(new QParallelAnimationGroup(this)),
      m_enteringMove(new QPropertyAnimation(m_slide)),
      m_leavingMove(new QPropertyAnimation(m_slide))
{
    // The leaving page is hidden as soon as the new one is current, so its own show and hide
    // handlers run once per switch; what slides out is a picture of it.
    m_leavingPicture->setObjectName(QStringLiteral("SlidingPagesLeavingPicture"));
    m_leavingPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_leavingPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_leavingPicture->hide();

    for (QPropertyAnimation *move : {m_enteringMove, m_leavingMove}) {
        move->setPropertyName("pos");
        move->setDuration(SlideDuration);
        move->setEasingCurve(QEasingCurve::OutCubic);
        m_slide->addAnimation(move);
    }
    m_leavingMove->setTargetObject(m_leavingPicture);

    connect(m_slide, &QAbstractAnimation::finished, this, &SlidingPages::finishSlide);
    // Someone switching pages directly mid-slide gets the page at rest, not half-way.
    connect(this, &QStackedWidget::currentChanged, this, &SlidingPages::finishSlide);
}

void SlidingPages::setAnimated(bool animated)
{
    m_animated = animated;
    if (!animated)
        finishSlide();
}

void SlidingPages::slideTo(int index, Direction direction)
{
    finishSlide();
    if (index < 0 || index >= count() || index == currentIndex())
        return;

    QWidget *leaving = currentWidget();
    const QRect area = contentsRect();
    const bool animate = m_animated && isVisible() && leaving != nullptr && !area.isEmpty();

    // Taken from the window rather than the page, so the picture has the page background that
    // the style sheet gives the window.
    QPixmap picture;
    if (animate) {
        QWidget *top = window();
        picture = top->grab(QRect(mapTo(top, area.topLeft()), area.size()));
    }

    setCurrentIndex(index);
    if (!animate)
        return;

    QWidget *entering = currentWidget();
    const QPoint rest = area.topLeft();
    const QPoint side(direction == Direction::Forward ? area.width() : -area.width(), 0);

    m_leavingPicture->setPixmap(picture);
    m_leavingPicture->setGeometry(area);
    m_leavingPicture->show();
    entering->setGeometry(QRect(rest + side, area.size()));

    m_enteringMove->setTargetObject(entering);
    m_enteringMove->setStartValue(rest + side);
    m_enteringMove->setEndValue(rest);
    m_leavingMove->setStartValue(rest);
    m_leavingMove->setEndValue(rest - side);
    m_slide->start();
}

void SlidingPages::setCurrentIndexWithoutTransition(int index)
{
    finishSlide();
    setCurrentIndex(index);
}

void SlidingPages::resizeEvent(QResizeEvent *event)
{
    // The layout has just put the current page at rest; the half-way positions are stale.
    finishSlide();
    QStackedWidget::resizeEvent(event);
}

void SlidingPages::finishSlide()
{
    if (m_slide->state() != QAbstractAnimation::Stopped)
        m_slide->stop();
    if (m_leavingPicture->isHidden())
        return;
    m_leavingPicture->hide();
    m_leavingPicture->setPixmap(QPixmap());
    if (QWidget *page = currentWidget())
        page->setGeometry(contentsRect());
}
