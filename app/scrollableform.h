#pragma once

#include "app/keyboardavoidance.h"
#include "app/phoneform.h"

class QScrollArea;
class QScrollBar;
class SlidingPages;

namespace kalvor {

// A window whose pages slide inside a scroll box, and which keeps the focused editor above an
// on-screen keyboard.
class ScrollableForm : public PhoneForm
{
    Q_OBJECT

public:
    ScrollableForm(const QString &objectName, const QString &caption, const QString &tabControlName,
                   QWidget *parent = nullptr);

    SlidingPages *tabControl() const { return m_pages; }

    // The keyboard's rectangle in screen coordinates; an empty one means it went away.
    void FormVirtualKeyboardShown(const QRect &screenBounds);
    void FormVirtualKeyboardHidden();
    void FormFocusChanged();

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

    QString m_tabControlName;
    QScrollArea *m_scrollBox = nullptr;
    QScrollBar *m_overlayScrollBar = nullptr;
    QWidget *m_mainLayout = nullptr;
    SlidingPages *m_pages = nullptr;
    KeyboardAvoidance m_keyboard;
};

} // namespace kalvor
