#pragma once

#include <optional>
#include <vector>

#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>

#include "gui/widgets/scrollableform.h"
#include "core/standards/workingstep.h"
#include "gui/export/limitstableexport.h"
#include "data/recordstore.h"
#include "core/records/testrecord.h"
#include "gui/models/livesettings.h"
#include "core/verdict/measurement.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvor {

class ListRow;
class NumberField;
class PopupComboBox;
class SettingsStore;

// What both calculators share: the data module, the live settings and the decimal mark; inputs
// stored whenever the window hides and when it goes at the end; typed numbers cleaned when the
// user leaves them; the results block (Calculate, the limit, its conversion into the unit
// chosen); and below it the measured leak with the verdict, the page that shows how the limit
// was worked out and the page that saves a test record.
class CalculatorWindow : public ScrollableForm
{
    Q_OBJECT

public:
    CalculatorWindow(const QString &objectName, const QString &caption,
                     const QString &tabControlName, SettingsStore *data,
                     LiveSettingsSource settings, const QString &decimalSeparator,
                     QWidget *parent = nullptr);

    // The last limit in the chosen unit, into the converted field; nothing without a unit.
    void ConvertResults();
    // The store kept the record that recordRequested handed on: said under the row, until the
    // calculation or the measurement changes.
    void recordSaved();
    virtual void SaveValues() = 0;
    // The inputs (SaveValues) and with them the record form and the measurement as typed.
    void storeValues();
    // The settings changed (an edit ended, Save, Cancel, the defaults): the verdict is checked
    // against them at once, not only when the window comes to the front.
    void settingsChanged() { updateVerdict(); }

signals:
    // "Save" on the record page: the program stores it.
    void recordRequested(const kalvor::TestRecord &record);
    // "Limits Table": the current choice over its whole size range.
    void limitsTableRequested(const kalvor::LimitsTable &table);

protected:
    // The object names of a calculator's results block, which its texts are found by.
    struct ResultNames
    {
        QString calculateRow;
        QString calculate;
        QString leakRow;
        QString leak;
        QString unitsRow;
        QString units;
        QString convertedRow;
        QString converted;
        QMargins calculateMargins;
    };
    struct ResultControls
    {
        QPushButton *calculate;
        NumberField *leak;
        PopupComboBox *units;
        NumberField *converted;
    };
    // The results block and, below it, the measurement, the verdict and the rows that open the
    // working and the record pages.
    ResultControls addResultRows(QFrame *list, const ResultNames &names);
    // The working and the record pages, after the calculator's own; back from them goes to
    // the page that holds the results.
    void addResultPages(int resultsPage);

    // The limit of the last calculation, in m³/h.
    virtual double leak() const = 0;
    // The texts a calculation reads (inputs, choices, the settings it uses): a verdict needs
    // the limit of the inputs as they stand.
    virtual QStringList inputState() const = 0;
    // The standard, the choice and the inputs as the record keeps them.
    virtual TestRecord recordOfInputs() const = 0;
    // The current choice over its size range; nothing (and the reason told) when it has none.
    virtual std::optional<LimitsTable> limitsTable() = 0;
    // A calculator's input: a change makes the limit one of other inputs.
    void watchInput(QWidget *input);
    // After each run: the new limit and how it was worked out, or nothing for a run that failed.
    void setCalculated(std::optional<std::vector<WorkingStep>> steps,
                       bool noVisibleLeakage = false);

    // An editor whose text is cleaned when the user leaves it, and before a calculation.
    void cleanWhenLeft(QLineEdit *editor);
    // Pressing Calculate takes the focus from the editor being typed into: it is cleaned first,
    // as when the user leaves it.
    void cleanFocusedEditor();
    // After a run that gave no limit: tells why (the current text of the message field the code
    // names, or the program's own text), and converts the last limit when the run only failed a
    // check; an input that leaves a formula without a value ends the run there.
    void showProblem(const CalcStatus &status);
    // For the destructors: hiding stores the inputs of a window that was opened (an editor that
    // has the focus hands its cleaned text over while the window is whole).
    void storeAtTheEnd();
    // Before a run and when the window comes up: the settings another copy of the program saved
    // in the file meanwhile count, unless the settings window is editing its own.
    void takeSettingsFromFile();
    // The volumes the limits table's bubbles and drops columns are counted in, for its title:
    // "1 bubble = 0.15 ml, 1 drop = 0.0625 ml".
    QString countVolumesText() const;
    // A number written with the window's decimal mark.
    QString shown(double value) const;

    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    SettingsStore *m_data;
    LiveSettingsSource m_settings;
    QString m_separator;

    // The verdict of the measurement against the limit, if the limit is of the inputs as they
    // stand.
    void updateVerdict();

private:
    // The measured leak as the fields hold it, with the words the record keeps for it; nothing
    // while the field is empty, and a text that is no number refused in its status.
    struct TypedMeasurement
    {
        MeasuredLeak leak;
        std::string given;                // as the record keeps it
        std::optional<RecordLine> volume; // of a bubble or drop counted
    };
    std::optional<TypedMeasurement> typedMeasurement() const;
    void storeRecordForm();
    void loadRecordForm();
    void updateMeasurementRows();
    // The limit, its conversion and the rate-A note drawn as of the previous inputs, or not.
    void showStale(bool stale);
    // The "Test record saved." note goes once anything the record holds has changed.
    void forgetSavedRecord();
    void showWorking();
    void saveRecord();
    bool limitIsCurrent() const;

    PopupComboBox *m_units = nullptr;
    NumberField *m_leak = nullptr;
    NumberField *m_converted = nullptr;
    QLabel *m_noVisibleLeakage = nullptr;
    QLabel *m_recordSaved = nullptr;
    PopupComboBox *m_measuredIn = nullptr;
    NumberField *m_measured = nullptr;
    ListRow *m_secondsRow = nullptr;
    NumberField *m_seconds = nullptr;
    NumberField *m_verdict = nullptr;
    QFrame *m_workingList = nullptr;
    QLineEdit *m_valveTag = nullptr;
    QLineEdit *m_serialNumber = nullptr;
    QLineEdit *m_operator = nullptr;
    int m_resultsPage = 0;
    int m_workingPage = -1;
    int m_recordPage = -1;
    QList<QLineEdit *> m_cleanedEditors;
    // The record form as last kept or as made: a form left so is not written again.
    RecordForm m_keptForm;

    // The last limit that a run gave, with the inputs it was worked out from.
    bool m_calculated = false;
    bool m_limitMeansNoVisibleLeakage = false;
    QStringList m_calculatedInputs;
    std::vector<WorkingStep> m_steps;
};

} // namespace kalvor
