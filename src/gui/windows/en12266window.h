#pragma once

#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/popupcombobox.h"
#include "core/standards/en12266.h"

class QLabel;
class QPushButton;

namespace kalvor {

class NumberField;

// The EN 12266 calculator: leakage rate, nominal size and test medium give the limit, shown in
// m³/h and in a unit of the user's choice. The inputs are kept in the shared row of user values.
class En12266Window : public CalculatorWindow
{
    Q_OBJECT

public:
    En12266Window(SettingsStore *data, LiveSettingsSource settings, const QString &decimalSeparator,
                  QWidget *parent = nullptr);
    ~En12266Window() override;

    void BBackClick() { hide(); }
    void BCalculateClick();
    void CalculateResults();
    void LoadValues();
    void SaveValues() override;

protected:
    void buildContents() override;
    void showEvent(QShowEvent *event) override;
    double leak() const override { return m_limit; }
    QStringList inputState() const override;
    std::optional<LimitsTable> limitsTable() override;
    TestRecord recordOfInputs() const override;

private:
    QPushButton *BBack = nullptr;
    PopupComboBox *CBLeakClass = nullptr;
    PopupComboBox *EDN = nullptr;
    QLabel *LDNUnit = nullptr;
    PopupComboBox *CBTestMedium = nullptr;
    QPushButton *BCalculate = nullptr;
    NumberField *ELeak = nullptr;
    PopupComboBox *CBConversionFactor = nullptr;
    NumberField *EConvertedResult = nullptr;

    void FormShow();

    // The stored medium, selected once the medium list has been filled for the first time.
    int m_storedMedium = -1;
    bool m_mediaFilled = false;
    // The DN unit as the window last showed it, and the limit of the last calculation.
    bool m_useMm = true;
    double m_limit = 0;
};

} // namespace kalvor
