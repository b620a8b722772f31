#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>

#include "gui/widgets/scrollableform.h"
#include "gui/export/limitstableexport.h"
#include "gui/models/calculatormodel.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvor {

class ListRow;
class NumberField;
class PopupComboBox;
class SettingsStore;

// What both calculators draw alike, bound to their model: the results block (Calculate, the
// limit, its conversion into the unit chosen), the measured leak with the verdict, the page that
// shows how the limit was worked out and the page that saves a test record. The model holds the
// inputs, the results and the record; the window hands it what is typed and chosen and shows
// what it holds. Inputs are stored whenever the window hides and when it goes at the end.
class CalculatorWindow : public ScrollableForm
{
    Q_OBJECT

public:
    // The window takes the model as its child.
    CalculatorWindow(const QString &objectName, Screen screen, const QString &tabControlName,
                     SettingsStore *data, CalculatorModel *model, const QString &decimalSeparator,
                     QWidget *parent = nullptr);

    CalculatorModel *model() const { return m_model; }
    // The store kept the record that recordRequested handed on: said under the row, until the
    // calculation or the measurement changes.
    void recordSaved();
    // The inputs and with them the record form and the measurement as typed.
    void storeValues();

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

    // The current choice over its size range; nothing (and the reason told) when it has none.
    virtual std::optional<LimitsTable> limitsTable() = 0;
    // Hands a control's text to the model whenever it changes (an editor or an editable list).
    void bindText(QWidget *input, const std::function<void(const QString &)> &set);
    // Shows a text in an editor or an editable list, unless it shows it already (so that the
    // cursor stays where the user typed).
    static void showText(QWidget *input, const QString &text);
    // Pressing Calculate takes the focus from the editor being typed into: it is cleaned first,
    // as when the user leaves it; then the model runs.
    void calculate();

    // An editor whose text is cleaned when the user leaves it, and before a calculation.
    void cleanWhenLeft(QLineEdit *editor);
    // For the destructors: hiding stores the inputs of a window that was opened (an editor that
    // has the focus hands its cleaned text over while the window is whole).
    void storeAtTheEnd();
    // The volumes the limits table's bubbles and drops columns are counted in, for its title:
    // "1 bubble = 0.15 ml, 1 drop = 0.0625 ml".
    QString countVolumesText(const CountVolumes &volumes) const;

    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    SettingsStore *m_data;
    QString m_separator;

private:
    // Tells why a run or a table gave nothing: the current text of the message field the code
    // names, or the program's own text.
    void showProblem(const CalcStatus &status);
    // What the results block, the measurement and the verdict show, from the model.
    void showResults();
    // The record form and the measurement as the model holds them.
    void showForm();
    void showVerdict();
    // The limit, its conversion and the rate-A note drawn as of the previous inputs, or not.
    void showStale(bool stale);
    void showWorking();
    void saveRecord();

    CalculatorModel *m_model;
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
    QLabel *m_verdictNote = nullptr;
    QFrame *m_workingList = nullptr;
    QLineEdit *m_valveTag = nullptr;
    QLineEdit *m_serialNumber = nullptr;
    QLineEdit *m_operator = nullptr;
    int m_resultsPage = 0;
    int m_workingPage = -1;
    int m_recordPage = -1;
    QList<QLineEdit *> m_cleanedEditors;
};

} // namespace kalvor
