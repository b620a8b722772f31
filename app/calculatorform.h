#pragma once

#include <QList>
#include <QString>

#include "app/scrollableform.h"
#include "settings/livesettings.h"

class QLineEdit;

namespace kalvor {

class PopupComboBox;
class TDMData;

// What both calculators share: the data module, the live settings and the decimal mark; inputs
// stored whenever the window hides and when it goes at the end; typed numbers cleaned when the
// user leaves them; and the limit converted into the unit chosen, as Calculate and the unit
// list ask for it.
class CalculatorForm : public ScrollableForm
{
    Q_OBJECT

public:
    CalculatorForm(const QString &objectName, const QString &caption, const QString &tabControlName,
                   TDMData *data, LiveSettingsSource settings, const QString &decimalSeparator,
                   QWidget *parent = nullptr);

    // The last limit in the chosen unit, into the converted field; nothing without a unit.
    void ConvertResults();
    virtual void SaveValues() = 0;

protected:
    // The limit of the last calculation, in m³/h.
    virtual double leak() const = 0;
    // The unit list and the field that shows the limit in its unit; the list's change and its
    // closing convert.
    void setConversion(PopupComboBox *units, QLineEdit *converted);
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

    void hideEvent(QHideEvent *event) override;

    TDMData *m_data;
    LiveSettingsSource m_settings;
    QString m_separator;

private:
    PopupComboBox *m_units = nullptr;
    QLineEdit *m_converted = nullptr;
    QList<QLineEdit *> m_cleanedEditors;
};

} // namespace kalvor
