#pragma once

#include "gui/widgets/scrollableform.h"
#include "core/settings/schema.h"

class QComboBox;
class QLabel;
class QTimer;
class QLineEdit;
class QPushButton;
class QTableView;
class Switch;

namespace kalvor {

class ListRow;
class SettingsBinding;
class SettingsField;
class SettingsModel;
class SeatGridModel;

// The settings editor: the unit switches, the test liquid and gas, the equation constants, the
// count volumes, the language and the seat table, bound to the settings model, which is being
// edited while the window is open. Save, Cancel and the defaults are the model's.
class SettingsWindow : public ScrollableForm
{
    Q_OBJECT

public:
    explicit SettingsWindow(SettingsModel *model, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    // The seat table, an expert's page that no row on screen opens: asks first, then slides to
    // it.
    void openSeatTable();

signals:
    // A language was chosen in the box, or the stored one is back after Cancel or the defaults.
    void languageChosen(const QString &code);

protected:
    void buildContents() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BSaveClick();
    void BCancelClick();
    void BBackClick();
    void ListLiquidClick();
    void ListGasClick();
    void ListOtherClick();
    void ListDefaultValuesClick();
    void CBLanguageChange();
    void FormResize();

    void buildMainPage();
    void buildEditorPages();
    void buildSeatPage();
    QWidget *addBackPage(const QString &page, const QString &toolBar, const char *back);
    // A typed setting that is no number, said in the current language.
    void tellRejected(const QString &text);

    Switch *SwitchPSI = nullptr;
    Switch *SwitchInch = nullptr;
    Switch *SwitchCv = nullptr;
    QComboBox *CBLanguage = nullptr;
    QLineEdit *ELiquidName = nullptr;
    QLineEdit *ELiquidPc = nullptr;
    QLineEdit *ELiquidPv = nullptr;
    QLineEdit *ELiquidP0 = nullptr;
    QLineEdit *ELiquidP1 = nullptr;
    QLineEdit *EGasName = nullptr;
    QLineEdit *EGasT1 = nullptr;
    QLineEdit *EGasM = nullptr;
    QLineEdit *EGasZ1 = nullptr;
    QLineEdit *EOtherPamb = nullptr;
    QLineEdit *EOtherN1 = nullptr;
    QLineEdit *EOtherN9 = nullptr;
    QLineEdit *EOtherFP = nullptr;
    QLineEdit *EBubbleMl = nullptr;
    QLineEdit *EDropMl = nullptr;
    QLineEdit *ESeatDia = nullptr;
    QLineEdit *ESeatFactor = nullptr;
    QTableView *SeatGrid = nullptr;
    ListRow *ListSeat = nullptr;
    ListRow *ListID = nullptr;

    SettingsModel *m_model;
    SettingsBinding *m_binding = nullptr;
    SeatGridModel *m_seatModel = nullptr;
    int m_rejectionsTold = 0;
    // Said while the values shown are older than the settings file, which another copy of the
    // program changed; looked at while the window is up.
    QLabel *m_olderThanFile = nullptr;
    QTimer *m_fileWatch = nullptr;
    void showWhetherOlderThanFile();
};

} // namespace kalvor
