#pragma once

#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/popupcombobox.h"
#include "core/standards/iec60534.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvor {

class ListRow;
class NumberField;

// The IEC 60534-4 calculator: a page to choose one of the thirteen leak cases and a page with
// the rows that the case needs, the calculation and its conversion into another unit. The
// inputs are kept in the shared row of user values.
class Iec60534Window : public CalculatorWindow
{
    Q_OBJECT

public:
    Iec60534Window(SettingsStore *data, LiveSettingsSource settings,
                   const QString &decimalSeparator, QWidget *parent = nullptr);
    ~Iec60534Window() override;

    // Opened from the main menu, the window always starts on its first page.
    void showFirstPage();
    // xT 0.7 and FL 0.9, written with the locale's separator.
    void setDefaultFactors();

    void BActivateLeakClassClick();
    void BClass1CalculateClick();
    void BBack1Click();
    void BCancelClick() { hide(); }
    void CalculateResults();
    void LoadValues();
    void SaveValues() override;

    // The working values of the last run that gave a limit; Leak is the limit that the
    // conversion shows.
    iec60534::Fields fields;

protected:
    void buildContents() override;
    double leak() const override { return fields[iec60534::Field::Leak]; }
    QStringList inputState() const override;
    std::optional<LimitsTable> limitsTable() override;
    TestRecord recordOfInputs() const override;

private:
    PopupComboBox *CBLeakClass = nullptr;
    QPushButton *BActivateLeakClass = nullptr;
    QPushButton *BCancelMain = nullptr;
    QLabel *LClass1TestMedium = nullptr;
    PopupComboBox *EClass1PIN = nullptr;
    NumberField *EClass1POUT = nullptr;
    PopupComboBox *EClass1KVS = nullptr;
    NumberField *EClass1Seat = nullptr;
    PopupComboBox *CBClass1XT = nullptr;
    PopupComboBox *CBClass1FL = nullptr;
    QPushButton *BClass1Calculate = nullptr;
    NumberField *EClass1Leak = nullptr;
    PopupComboBox *CBClass1ConversionFactor = nullptr;
    NumberField *EClass1ConvertedResult = nullptr;
    QLabel *LClass1GasPINUnit = nullptr;
    QLabel *LClass1GasPOUTUnit = nullptr;
    QLabel *LClass1KVSUnit = nullptr;
    QLabel *LClass1SeatUnit = nullptr;

    // What a run reads of the settings; the seat table only where it is needed.
    iec60534::Configuration configurationFor(bool seatTable) const;
    // The case's inputs as the editors hold them.
    iec60534::Inputs inputsFor(int leakCase) const;
    void buildMainPage();
    void buildCasePage();
    void buildClassFivePage();
    QLineEdit *inputEditor(QWidget *control) const;

    ListRow *m_titleRow = nullptr;
    // The settings the last run read, with their values, as a record keeps them.
    std::vector<RecordLine> m_runSettings;
    ListRow *m_pinRow = nullptr;
    ListRow *m_poutRow = nullptr;
    ListRow *m_kvsRow = nullptr;
    ListRow *m_seatRow = nullptr;
    ListRow *m_xtRow = nullptr;
    ListRow *m_flRow = nullptr;
};

} // namespace kalvor
