/*
 * Builds a window's scroll box with sliding pages inside and an overlay scroll bar that mirrors
 * the box's hidden one, and keeps the focused control above an on-screen keyboard. buildContents
 * hooks the input method's keyboard rectangle and the application's focus changes; these lead to
 * FormVirtualKeyboardShown, FormVirtualKeyboardHidden and FormFocusChanged. Those methods pass
 * rectangles in window coordinates to the KeyboardAvoidance member, which answers with a scroll
 * offset. The content's minimum height is raised so that the offset can be reached, and reset when
 * the keyboard goes.
 */
#include "scrollableform.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/slidingpages.h"

namespace kalvor {

ScrollableForm::ScrollableForm(const QString &objectName, const QString &caption,
                               const QString &tabControlName, QWidget *parent)
    : PhoneForm(objectName, caption, parent), m_tabControlName(tabControlName)
{
}

void ScrollableForm::buildContents()
{
    m_scrollBox = new QScrollArea(this);
    // This plain widget holds the pages and is the scroll area's content.
    m_mainLayout = new QWidget;
    m_pages = new SlidingPages(m_mainLayout);
    m_scrollBox->setObjectName(QStringLiteral("VertScrollBox"));
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resizable content follows the viewport's width, with the horizontal bar switched off.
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
        // A hidden window ignores keyboard changes, since every window listens to the same input
        // method.
        if (!isVisible())
            return;
        const QRect bounds = inputMethod->keyboardRectangle().toRect();
        // An empty rectangle means the keyboard went away.
        if (bounds.isEmpty())
            FormVirtualKeyboardHidden();
        else
            FormVirtualKeyboardShown(bounds);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Only focus moving onto a control inside this window triggers placement; focus leaving
        // the window, or going to null, does nothing.
        if (now && isAncestorOf(now))
            FormFocusChanged();
    });
}

// A page longer than the window scrolls, but its scroll bar must not take width from the rows:
// their texts and controls are laid out for the window's full width. So the scroll bar floats
// over the right margin, which holds no control, and follows the area's own hidden one.
void ScrollableForm::addOverlayScrollBar()
{
    // The area's own bar is never shown but still tracks the range and value, which the overlay
    // copies.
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
                // The overlay shows only when there is something to scroll; a range of 0 to 0
                // hides it.
                overlay->setVisible(maximum > minimum);
                // Raising keeps the overlay above the viewport, which is another child of the same
                // scroll area.
                overlay->raise();
            });
    // The two value connections do not loop forever, because setValue emits valueChanged only when
    // the value actually changes.
    connect(hidden, &QScrollBar::valueChanged, overlay, &QScrollBar::setValue);
    connect(overlay, &QScrollBar::valueChanged, hidden, &QScrollBar::setValue);
    m_overlayScrollBar = overlay;
    // The filter moves the overlay onto the right edge whenever the box is resized.
    m_scrollBox->installEventFilter(this);
}

bool ScrollableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollBox && event->type() == QEvent::Resize && m_overlayScrollBar) {
        // For a box 400 wide and 600 high, the bar sits at x 392 and is 8 wide and 600 high.
        constexpr int kWidth = 8;
        m_overlayScrollBar->setGeometry(m_scrollBox->width() - kWidth, 0, kWidth,
                                        m_scrollBox->height());
    }
    return PhoneForm::eventFilter(watched, event);
}

QWidget *ScrollableForm::addPage(const QString &objectName)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Zero margins and spacing leave all gaps to the rows added to the page.
    layout->setSpacing(0);
    m_pages->addWidget(page);
    return page;
}

void ScrollableForm::FormVirtualKeyboardShown(const QRect &screenBounds)
{
    // These methods are public, so they can be called before buildContents has made the scroll
    // box.
    if (!isBuilt())
        return;
    const QPoint topLeft = mapFromGlobal(screenBounds.topLeft());
    // QRect's bottomRight is inclusive, so adding 1 gives the exclusive edge: a keyboard at y 500
    // with height 300 ends at 800 rather than 799.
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
}

void ScrollableForm::FormFocusChanged()
{
    if (isBuilt())
        ScrollFocusedAboveKeyboard();
}

void ScrollableForm::ScrollFocusedAboveKeyboard()
{
    std::optional<KeyboardRect> focused;
    // A focus widget outside this window counts as no focused control.
    if (QWidget *control = focusWidget(); control && isAncestorOf(control)) {
        // The control's rectangle in this window's coordinates, with right and bottom made
        // exclusive as for the keyboard.
        const QRect r(control->mapTo(this, QPoint(0, 0)), control->size());
        focused = KeyboardRect{float(r.left()), float(r.top()), float(r.right() + 1),
                               float(r.bottom() + 1)};
    }
    QScrollBar *vertical = m_scrollBox->verticalScrollBar();
    const std::optional<float> offset = m_keyboard.placeFocused(
        focused, float(m_scrollBox->horizontalScrollBar()->value()), float(vertical->value()));
    // Without an offset, the content goes back to its top and its natural height.
    if (!offset) {
        ResetViewportOffset();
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
    // Both steps undo what ScrollFocusedAboveKeyboard set: the scroll position back at the top,
    // and the content back at its natural height.
    m_scrollBox->verticalScrollBar()->setValue(0);
    m_mainLayout->setMinimumHeight(0);
}

} // namespace kalvor
