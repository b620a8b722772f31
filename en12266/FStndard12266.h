/*
 * Declares the EN 12266 window, which keeps the data module, settings form and separator it is
 * given and exposes its Back button; BBackClick only hides the window.
 */
#pragma once

#include "app/scrollableform.h"

class QPushButton;

namespace kalvor {

class TDMData;
class TFormSettings;

// The EN 12266 calculator window.
class TFormStandard12266 : public ScrollableForm
{
    Q_OBJECT

public:
    TFormStandard12266(TDMData *data, TFormSettings *settings, const QString &decimalSeparator,
                       QWidget *parent = nullptr);

    void BBackClick() { hide(); }

    QPushButton *BBack;

private:
    TDMData *m_data;
    TFormSettings *m_settings;
    QString m_separator;
};

} // namespace kalvor
