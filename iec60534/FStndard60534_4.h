#pragma once

#include "app/scrollableform.h"

class QComboBox;
class QPushButton;

namespace kalvor {

class TDMData;
class TFormSettings;

// The IEC 60534-4 calculator window.
class TFormStandard60534_4 : public ScrollableForm
{
    Q_OBJECT

public:
    TFormStandard60534_4(TDMData *data, TFormSettings *settings, const QString &decimalSeparator,
                         QWidget *parent = nullptr);

    // Opened from the main menu, the window always starts on its first page.
    void showFirstPage();
    // xT 0.7 and FL 0.9, written with the locale's separator.
    void setDefaultFactors();

    void BCancelClick() { hide(); }

    QPushButton *BCancelMain;
    QComboBox *CBClass1XT;
    QComboBox *CBClass1FL;

private:
    TDMData *m_data;
    TFormSettings *m_settings;
    QString m_separator;
};

} // namespace kalvor
