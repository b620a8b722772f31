#include "scrollableform.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/widgets/listrow.h"
#include "gui/widgets/slidingpages.h"

namespace kalvor {

namespace {

// A page of the form. A stack asks each of its pages for its height at a width, whatever their
// size policy, and takes the tallest: a page out of view answers nothing, so that a short page
// (the working beside a long calculator) does not scroll on into emptiness.
class FormPage : public QWidget
{
public:
    int heightForWidth(int width) const override
    {
        const auto *pages = qobject_cast<const QStackedWidget *>(parentWidget());
        if (pages && pages->currentWidget() != this)
            return 0;
        return QWidget::heightForWidth(width);
    }
};

} // namespace

ScrollableForm::ScrollableForm(const QString &objectName, const QString &tabControlName,
                               QWidget *parent)
    : PhoneForm(objectName, parent), m_tabControlName(tabControlName)
{
}

ScrollableForm::ScrollableForm(const QString &objectName, const QString &caption,
                               const QString &tabControlName, QWidget *parent)
    : PhoneForm(objectName, caption, parent), m_tabControlName(tabControlName)
{
}

void ScrollableForm::buildContents()
{
    m_scrollBox = new QScrollArea(this);
    m_mainLayout = new QWidget;
    m_pages = new SlidingPages(m_mainLayout);
    m_scrollBox->setObjectName(QStringLiteral("VertScrollBox"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollBox->setWidgetResizable(true);
    // Tab goes from control to control; the scroll box itself is no stop on the way.
    m_scrollBox->setFocusPolicy(Qt::NoFocus);
    m_mainLayout->setObjectName(QStringLiteral("MainLayout"));
    m_pages->setObjectName(m_tabControlName);
    // The pages fit the window's width: a control too wide for it is cut, never the window.
    m_pages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(m_mainLayout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    m_scrollBox->setWidget(m_mainLayout);
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(m_scrollBox);
    addOverlayScrollBar();

    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, [this, inputMethod] {
        if (!isVisible())
            return;
        const QRect bounds = inputMethod->keyboardRectangle().toRect();
        if (bounds.isEmpty())
            FormVirtualKeyboardHidden();
        else
            FormVirtualKeyboardShown(bounds);
    });
    // Focus changes are seen with their reason: a click is told apart from Tab.
    qApp->installEventFilter(this);
    connect(m_pages, &QStackedWidget::currentChanged, this, &ScrollableForm::pageChanged);
    m_currentPage = m_pages->currentIndex();
}

// A page longer than the window scrolls, but its scroll bar must not take width from the rows:
// their texts and controls are laid out for the window's full width. So the scroll bar floats
// over the right margin, which holds no control, and follows the area's own hidden one.
void ScrollableForm::addOverlayScrollBar()
{
    m_scrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScrollBar *hidden = m_scrollBox->verticalScrollBar();
    auto *overlay = new QScrollBar(Qt::Vertical, m_scrollBox);
    overlay->setObjectName(QStringLiteral("OverlayScrollBar"));
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->hide();
    connect(hidden, &QScrollBar::rangeChanged, overlay,
            [overlay, hidden](int minimum, int maximum) {
                overlay->setRange(minimum, maximum);
                overlay->setPageStep(hidden->pageStep());
                overlay->setVisible(maximum > minimum);
                overlay->raise();
            });
    connect(hidden, &QScrollBar::valueChanged, overlay, &QScrollBar::setValue);
    connect(overlay, &QScrollBar::valueChanged, hidden, &QScrollBar::setValue);
    m_overlayScrollBar = overlay;
    m_scrollBox->installEventFilter(this);
}

bool ScrollableForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_scrollBox && m_overlayScrollBar) {
            constexpr int kWidth = 8;
            m_overlayScrollBar->setGeometry(m_scrollBox->width() - kWidth, 0, kWidth,
                                            m_scrollBox->height());
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this)
            m_mouseDown = true;
        break;
    case QEvent::MouseButtonRelease:
        if (std::exchange(m_mouseDown, false) && std::exchange(m_revealAfterClick, false)) {
            // After the click has done its work (which may have opened another page).
            QTimer::singleShot(0, this, [this] {
                if (QWidget *control = focusWidget())
                    bringIntoView(control);
            });
        }
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this)
            FormFocusChanged(static_cast<QFocusEvent *>(event)->reason());
        break;
    default:
        break;
    }
    return PhoneForm::eventFilter(watched, event);
}

QWidget *ScrollableForm::addPage(const QString &objectName)
{
    auto *page = new FormPage;
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pages->addWidget(page);
    fitContentToPage();
    return page;
}

void ScrollableForm::FormVirtualKeyboardShown(const QRect &screenBounds)
{
    if (!isBuilt())
        return;
    const QPoint topLeft = mapFromGlobal(screenBounds.topLeft());
    const QPoint bottomRight = mapFromGlobal(screenBounds.bottomRight() + QPoint(1, 1));
    m_keyboard.keyboardShown(
        {float(topLeft.x()), float(topLeft.y()), float(bottomRight.x()), float(bottomRight.y())});
    ScrollFocusedAboveKeyboard();
}

void ScrollableForm::FormVirtualKeyboardHidden()
{
    if (!isBuilt())
        return;
    m_keyboard.keyboardHidden();
    ResetViewportOffset();
    if (QWidget *control = focusWidget(); control && isAncestorOf(control))
        bringIntoView(control);
}

void ScrollableForm::FormFocusChanged(Qt::FocusReason reason)
{
    if (!isBuilt())
        return;
    if (m_keyboard.keyboardVisible()) {
        ScrollFocusedAboveKeyboard();
        return;
    }
    if (reason == Qt::MouseFocusReason) {
        // A wheel notch that lands on a list takes the focus too: the page is being scrolled
        // by hand then, and stays as the wheel leaves it.
        m_revealAfterClick = m_mouseDown;
        return;
    }
    if (QWidget *control = focusWidget(); control && isAncestorOf(control))
        bringIntoView(control);
}

void ScrollableForm::settleLayout()
{
    // A row just shown or hidden, or a page just filled, is laid out before it is measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout *layout = m_mainLayout->layout())
        layout->activate();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void ScrollableForm::bringIntoView(QWidget *control)
{
    if (!isBuilt() || !control || !m_mainLayout->isAncestorOf(control) || !control->isVisible())
        return;
    QWidget *shown = control;
    for (QWidget *w = control; w && w != m_mainLayout; w = w->parentWidget()) {
        // A tool bar's button shows its whole bar: Back alone left the bar's top edge cut off.
        if (shown == control &&
            (qobject_cast<ListRow *>(w) || w->property("role").toString() == u"toolbar"))
            shown = w;
        // The focus moves onto a page before the page counts as switched to: where that page
        // is scrolled to is for the switch to say.
        if (w->parentWidget() == m_pages && m_pages->indexOf(w) != m_currentPage)
            return;
    }
    settleLayout();
    // Taller than the view: its top is what counts.
    const QRect area(shown->mapTo(m_mainLayout, QPoint(0, 0)), shown->size());
    QScrollBar *vertical = m_scrollBox->verticalScrollBar();
    const int viewHeight = m_scrollBox->viewport()->height();
    int value = vertical->value();
    if (area.bottom() + 1 > value + viewHeight)
        value = area.bottom() + 1 - viewHeight;
    if (area.top() < value)
        value = area.top();
    vertical->setValue(value);
}

void ScrollableForm::fitContentToPage()
{
    // The scroll box holds the page in view, not the tallest page: a short page does not scroll
    // on into emptiness.
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *page = m_pages->widget(i);
        QSizePolicy policy = page->sizePolicy();
        policy.setVerticalPolicy(i == m_pages->currentIndex() ? QSizePolicy::Preferred
                                                              : QSizePolicy::Ignored);
        page->setSizePolicy(policy);
    }
    m_pages->updateGeometry();
}

void ScrollableForm::pageChanged(int index)
{
    QScrollBar *vertical = m_scrollBox->verticalScrollBar();
    int position = 0;
    const auto back =
        std::find_if(m_returnPoints.begin(), m_returnPoints.end(),
                     [index](const ReturnPoint &point) { return point.page == index; });
    if (back != m_returnPoints.end()) {
        // Back to a page left for a deeper one: where it was.
        position = back->position;
        m_returnPoints.erase(back, m_returnPoints.end());
    } else if (m_currentPage >= 0) {
        // A deeper page opens at its top.
        m_returnPoints.append({m_currentPage, vertical->value()});
    }
    m_currentPage = index;
    fitContentToPage();
    settleLayout();
    vertical->setValue(position);
    if (QWidget *control = focusWidget(); control && isAncestorOf(control))
        bringIntoView(control);
}

void ScrollableForm::ScrollFocusedAboveKeyboard()
{
    std::optional<KeyboardRect> focused;
    if (QWidget *control = focusWidget(); control && isAncestorOf(control)) {
        const QRect r(control->mapTo(this, QPoint(0, 0)), control->size());
        focused = KeyboardRect{float(r.left()), float(r.top()), float(r.right() + 1),
                               float(r.bottom() + 1)};
    }
    QScrollBar *vertical = m_scrollBox->verticalScrollBar();
    const std::optional<float> offset = m_keyboard.placeFocused(
        focused, float(m_scrollBox->horizontalScrollBar()->value()), float(vertical->value()));
    if (!offset) {
        // Not covered: the content is its own height again, the focused control in view.
        ResetViewportOffset();
        if (QWidget *control = focusWidget(); control && isAncestorOf(control))
            bringIntoView(control);
        return;
    }
    // Let the content grow past the keyboard, then scroll the editor onto its top edge.
    m_mainLayout->setMinimumHeight(
        int(m_keyboard.contentBottom(float(m_scrollBox->viewport()->height()), height())));
    m_mainLayout->adjustSize();
    vertical->setValue(int(*offset));
}

void ScrollableForm::ResetViewportOffset()
{
    // The view stays where it is, as far as the content without the keyboard's room allows.
    m_mainLayout->setMinimumHeight(0);
    settleLayout();
}

} // namespace kalvor
