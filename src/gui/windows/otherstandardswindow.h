#pragma once

#include "gui/models/sizedstandardmodel.h"
#include "gui/windows/calculatorwindow.h"

class QLabel;
class QPushButton;

namespace kalvor {

class ListRow;
class NumberField;
class PopupComboBox;

// The calculator of the standards held as data: standard, rate or seat type, nominal size and
// test medium, bound to a SizedStandardModel; the limit as the standard prints it and in m³/h,
// converted into a unit of the user's choice. Its results block takes EN 12266's texts.
class OtherStandardsWindow : public CalculatorWindow
{
    Q_OBJECT

public:
    OtherStandardsWindow(SettingsStore *data, LiveSettingsSource settings,
                         const QString &decimalSeparator, QWidget *parent = nullptr);
    ~OtherStandardsWindow() override;

    SizedStandardModel *model() const
    {
        return static_cast<SizedStandardModel *>(CalculatorWindow::model());
    }

protected:
    void buildContents() override;
    void showEvent(QShowEvent *event) override;
    std::optional<LimitsTable> limitsTable() override;

private:
    // The inputs as the model holds them, in the window's language.
    void showInputs();
    // The own texts of the rows, the edition and the printed limit.
    void showTexts();
    void showPrinted();
    void showMedia();

    QLabel *m_title = nullptr;
    ListRow *m_standardRow = nullptr;
    PopupComboBox *m_standard = nullptr;
    QLabel *m_edition = nullptr;
    ListRow *m_choiceRow = nullptr;
    PopupComboBox *m_choice = nullptr;
    ListRow *m_sizeRow = nullptr;
    PopupComboBox *m_size = nullptr;
    QLabel *m_otherSize = nullptr;
    PopupComboBox *m_medium = nullptr;
    ListRow *m_volumeRow = nullptr;
    NumberField *m_volume = nullptr;
    ListRow *m_countRow = nullptr;
    NumberField *m_count = nullptr;
};

} // namespace kalvor
