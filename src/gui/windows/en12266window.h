#pragma once

#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/models/en12266model.h"

class QLabel;
class QPushButton;

namespace kalvor {

class NumberField;

// The EN 12266 calculator's window: leakage rate, nominal size and test medium, bound to an
// En12266Model, and the limit it gives, shown in m³/h and in a unit of the user's choice.
class En12266Window : public CalculatorWindow
{
    Q_OBJECT

public:
    En12266Window(SettingsStore *data, LiveSettingsSource settings, const QString &decimalSeparator,
                  QWidget *parent = nullptr);
    ~En12266Window() override;

    En12266Model *model() const { return static_cast<En12266Model *>(CalculatorWindow::model()); }

protected:
    void buildContents() override;
    void showEvent(QShowEvent *event) override;
    std::optional<LimitsTable> limitsTable() override;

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
    // The inputs as the model holds them.
    void showInputs();

    bool m_mediaFilled = false;
};

} // namespace kalvor
