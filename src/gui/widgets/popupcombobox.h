#pragma once

#include <QComboBox>

namespace kalvor {

// A combo box that changes only when the user means it, and tells when its drop-down list has
// closed.
//  - The wheel scrolls the page, never the entry: a notch over a list while scrolling must not
//    replace a number or a rate.
//  - popupClosed() comes only when a list the user opened closes, not when the window hides.
//  - As a number editor (setNumberEditor), it is free text with presets: no completion to a
//    preset while typing, no arrow key that swaps the typed number for one; picking a preset
//    from the drop-down is the only way to take one.
//  - A chosen entry wider than the box is drawn smaller, then on two lines, and only then cut
//    with "…", never clipped.
class PopupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PopupComboBox(QWidget *parent = nullptr);

    // What the closed box draws of its entry: the lines, in this font.
    struct Shown
    {
        QStringList lines;
        QFont font;
    };
    Shown shownEntry() const;

    // Makes the box an editable number field with the given presets and no entry chosen.
    void setNumberEditor(const QStringList &presets);

    void showPopup() override;
    void hidePopup() override;

signals:
    void popupClosed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_popupShown = false;
};

} // namespace kalvor
