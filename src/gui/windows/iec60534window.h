#pragma once

#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/models/iec60534model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvor {

class ListRow;
class NumberField;

// The IEC 60534-4 calculator's window, bound to an Iec60534Model: a page to choose one of the
// thirteen leak cases and a page with the rows that the case needs, the calculation and its
// conversion into another unit.
class Iec60534Window : public CalculatorWindow
{
    Q_OBJECT

public:
    Iec60534Window(SettingsStore *data, LiveSettingsSource settings,
                   const QString &decimalSeparator, QWidget *parent = nullptr);
    ~Iec60534Window() override;

    Iec60534Model *model() const { return static_cast<Iec60534Model *>(CalculatorWindow::model()); }
    // Opened from the main menu, the window always starts on its first page.
    void showFirstPage();
    // xT 0.7 and FL 0.9, written with the locale's separator.
    void setDefaultFactors();

protected:
    void buildContents() override;
    std::optional<LimitsTable> limitsTable() override;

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

    void buildMainPage();
    void buildCasePage();
    void buildClassFivePage();
    QLineEdit *inputEditor(QWidget *control) const;
    // The chosen case's page, its rows and their units as the model opens it.
    void openCase();
    void backToCases();
    // The inputs as the model holds them.
    void showInputs();
    void showMediumName();

    ListRow *m_titleRow = nullptr;
    ListRow *m_pinRow = nullptr;
    ListRow *m_poutRow = nullptr;
    ListRow *m_kvsRow = nullptr;
    ListRow *m_seatRow = nullptr;
    ListRow *m_xtRow = nullptr;
    ListRow *m_flRow = nullptr;
    // Each input's control and row, in the model's order.
    struct InputControl
    {
        Iec60534Model::Input input;
        QWidget *control;
        ListRow *row;
    };
    std::vector<InputControl> m_inputs;
};

} // namespace kalvor
