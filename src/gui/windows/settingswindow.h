#pragma once

#include "gui/widgets/scrollableform.h"
#include "core/settings/schema.h"
#include "gui/models/livesettings.h"

class QComboBox;
class QLabel;
class QTimer;
class QLineEdit;
class QPushButton;
class QTableView;
class Switch;

namespace kalvor {

class ListRow;
class SettingsStore;
class TableBinding;
class SeatGridModel;

// The settings editor: the unit switches, the test liquid and gas, the equation constants and
// the language, bound to the single settings row, which stays in edit mode while the window is
// open. Save posts it, Cancel cancels it. The calculators read its switches and editors as they
// stand through liveSettings().
class SettingsWindow : public ScrollableForm
{
    Q_OBJECT

public:
    SettingsWindow(SettingsStore *data, const QString &decimalSeparator, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    void BSaveClick();
    void BCancelClick();
    void BBackClick();
    void ListLiquidClick();
    void ListGasClick();
    void ListOtherClick();
    void ListSeatClick();
    void ListDefaultValuesClick();
    void CBLanguageChange();
    void FormResize();

    // The current texts of the editors, by the settings column each one shows.
    SettingsTexts editorTexts() const;
    // The switches and the editors' texts as they stand; makes the controls first if need be.
    LiveSettings liveSettings();

signals:
    // A language was chosen in the box, or the stored one is back after Cancel or the defaults.
    void languageChosen(const QString &code);
    // "Load Default Values" was answered Yes: the calculators' factor presets go back too.
    void defaultsLoaded();

protected:
    void buildContents() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainPage();
    void buildEditorPages();
    void buildSeatPage();
    QWidget *addBackPage(const QString &page, const QString &toolBar, const QString &back);
    // A typed setting that is no number, said in the current language.
    void tellRejected(QLineEdit *editor, const QString &text);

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

    SettingsStore *m_data;
    QString m_separator;
    TableBinding *m_settingsBinding = nullptr;
    TableBinding *m_seatBinding = nullptr;
    TableBinding *m_volumesBinding = nullptr;
    SeatGridModel *m_seatModel = nullptr;
    int m_rejectionsTold = 0;
    // Said while the values shown are older than the settings file, which another copy of the
    // program changed; looked at while the window is up.
    QLabel *m_olderThanFile = nullptr;
    QTimer *m_fileWatch = nullptr;
    void showWhetherOlderThanFile();
};

} // namespace kalvor
