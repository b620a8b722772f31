#pragma once

#include "gui/widgets/keyboardavoidance.h"
#include "gui/widgets/phoneform.h"

class QScrollArea;
class QScrollBar;
class SlidingPages;

namespace kalvor {

// A window whose pages slide inside a scroll box, and which keeps the focused editor above an
// on-screen keyboard. Without a keyboard the page stays where the user scrolled it: a focus
// change only scrolls as far as it takes to show the focused control's row whole, and a page
// that is returned to is where it was left.
class ScrollableForm : public PhoneForm
{
    Q_OBJECT

public:
    // The caption is the catalogue's, as for PhoneForm.
    ScrollableForm(const QString &objectName, const QString &tabControlName,
                   QWidget *parent = nullptr);
    ScrollableForm(const QString &objectName, const QString &caption, const QString &tabControlName,
                   QWidget *parent = nullptr);

    SlidingPages *tabControl() const { return m_pages; }

    // The keyboard's rectangle in screen coordinates; an empty one means it went away.
    void FormVirtualKeyboardShown(const QRect &screenBounds);
    void FormVirtualKeyboardHidden();
    void FormFocusChanged(Qt::FocusReason reason = Qt::OtherFocusReason);

    // Scrolls just far enough for the control (its row or tool bar, if it stands in one) to be
    // seen whole.
    void bringIntoView(QWidget *control);

protected:
    // The scroll box and the tab control; a window adds its pages after calling this.
    void buildContents() override;
    // A new page with a vertical layout, added to the tab control.
    QWidget *addPage(const QString &objectName);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addOverlayScrollBar();
    void ScrollFocusedAboveKeyboard();
    void ResetViewportOffset();
    void pageChanged(int index);
    void fitContentToPage();
    // The layouts settle before anything is scrolled to, so that positions are final.
    void settleLayout();

    QString m_tabControlName;
    QScrollArea *m_scrollBox = nullptr;
    QScrollBar *m_overlayScrollBar = nullptr;
    QWidget *m_mainLayout = nullptr;
    SlidingPages *m_pages = nullptr;
    KeyboardAvoidance m_keyboard;
    // The pages gone deeper from, with where each was scrolled to, so that Back returns there.
    struct ReturnPoint
    {
        int page;
        int position;
    };
    QList<ReturnPoint> m_returnPoints;
    int m_currentPage = -1;
    // A control focused by a mouse press is shown whole once the click is done: moving it under
    // the pointer mid-click would send the release elsewhere.
    bool m_revealAfterClick = false;
    bool m_mouseDown = false;
};

} // namespace kalvor
