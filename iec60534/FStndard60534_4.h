#pragma once

#include "app/popupcombobox.h"
#include "app/scrollableform.h"
#include "iec60534/iec60534.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvor {

class ListRow;
class TDMData;
class TFormSettings;

// The IEC 60534-4 calculator: a page to choose one of the thirteen leak cases and a page with
// the rows that the case needs, the calculation and its conversion into another unit. The
// inputs are kept in the shared row of user values.
class TFormStandard60534_4 : public ScrollableForm
{
    Q_OBJECT

public:
    TFormStandard60534_4(TDMData *data, TFormSettings *settings, const QString &decimalSeparator,
                         QWidget *parent = nullptr);
    ~TFormStandard60534_4() override;

    // Opened from the main menu, the window always starts on its first page.
    void showFirstPage();
    // xT 0.7 and FL 0.9, written with the locale's separator.
    void setDefaultFactors();

    void BActivateLeakClassClick();
    void BClass1CalculateClick();
    void BBack1Click();
    void BCancelClick() { hide(); }
    void CalculateResults();
    void ConvertResults();
    void LoadValues();
    void SaveValues();

    // The form's working values; Leak is the limit that the conversion shows.
    iec60534::Fields fields;

    PopupComboBox *CBLeakClass;
    QPushButton *BActivateLeakClass;
    QPushButton *BCancelMain;
    QLabel *LClass1TestMedium;
    PopupComboBox *EClass1PIN;
    QLineEdit *EClass1POUT;
    PopupComboBox *EClass1KVS;
    QLineEdit *EClass1Seat;
    PopupComboBox *CBClass1XT;
    PopupComboBox *CBClass1FL;
    QPushButton *BClass1Calculate;
    QLineEdit *EClass1Leak;
    PopupComboBox *CBClass1ConversionFactor;
    QLineEdit *EClass1ConvertedResult;
    QLabel *LClass1GasPINUnit;
    QLabel *LClass1GasPOUTUnit;
    QLabel *LClass1KVSUnit;
    QLabel *LClass1SeatUnit;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void buildMainPage();
    void buildCasePage();
    void buildClassFivePage();
    QLineEdit *inputEditor(QWidget *control) const;
    void cleanOnFocusLoss(QLineEdit *editor);
    void cleanFocusedEditor();

    TDMData *m_data;
    TFormSettings *m_settings;
    QString m_separator;
    QList<QLineEdit *> m_cleanedEditors;
    ListRow *m_titleRow;
    ListRow *m_pinRow;
    ListRow *m_poutRow;
    ListRow *m_kvsRow;
    ListRow *m_seatRow;
    ListRow *m_xtRow;
    ListRow *m_flRow;
};

} // namespace kalvor
