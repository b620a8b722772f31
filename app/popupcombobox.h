#pragma once

#include <QComboBox>
#include <QTimer>

namespace kalvor {

// A combo box that tells when its drop-down list has closed, whether or not the entry changed.
// The list closes before the chosen entry becomes current, so the signal waits for that.
class PopupComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void hidePopup() override
    {
        QComboBox::hidePopup();
        QTimer::singleShot(0, this, &PopupComboBox::popupClosed);
    }

signals:
    void popupClosed();
};

} // namespace kalvor
