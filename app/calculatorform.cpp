/*
 * Shared behaviour of the two calculators. The last limit is converted into the chosen unit
 * whenever the unit list changes or closes. Editors are cleaned when the user leaves them and
 * again before a calculation. A failed run is reported, and the inputs are saved on every hide and
 * once more at destruction. Subclasses supply leak() and SaveValues(). setConversion must run
 * before ConvertResults is reached, because ConvertResults dereferences the unit list and the
 * field without checking them.
 */
#include "calculatorform.h"

#include <QLineEdit>

#include "app/dialogs.h"
#include "app/popupcombobox.h"
#include "data/FData.h"
#include "data/binding.h"
#include "units/leakrate.h"

namespace kalvor {

CalculatorForm::CalculatorForm(const QString &objectName, const QString &caption,
                               const QString &tabControlName, TDMData *data,
                               LiveSettingsSource settings, const QString &decimalSeparator,
                               QWidget *parent)
    : ScrollableForm(objectName, caption, tabControlName, parent), m_data(data),
      m_settings(std::move(settings)), m_separator(decimalSeparator)
{
}

void CalculatorForm::ConvertResults()
{
    // When convertedLeakText returns no text, the converted field keeps whatever it showed before.
    const std::optional<std::string> text =
        convertedLeakText(leak(), m_units->currentIndex(), m_separator.toStdString());
    if (text)
        m_converted->setText(QString::fromStdString(*text));
}

void CalculatorForm::setConversion(PopupComboBox *units, QLineEdit *converted)
{
    m_units = units;
    m_converted = converted;
    // Both signals are needed. Picking the entry that is already current changes no index, but the
    // list still closes, so the conversion runs again then too.
    connect(units, &QComboBox::currentIndexChanged, this, &CalculatorForm::ConvertResults);
    connect(units, &PopupComboBox::popupClosed, this, &CalculatorForm::ConvertResults);
}

void CalculatorForm::cleanWhenLeft(QLineEdit *editor)
{
    // The list lets cleanFocusedEditor reach each such editor later. The namespace-level
    // cleanWhenLeft is qualified so that this member does not call itself.
    m_cleanedEditors << editor;
    kalvor::cleanWhenLeft(editor, m_data);
}

void CalculatorForm::cleanFocusedEditor()
{
    for (QLineEdit *editor : std::as_const(m_cleanedEditors)) {
        // Only the editor that still has the focus is cleaned here, since leaving an editor cleans
        // it on its own.
        if (editor->hasFocus())
            editor->setText(m_data->ClearChars(editor->text()));
    }
}

void CalculatorForm::showProblem(const CalcStatus &status)
{
    const std::string_view field = messageField(status.message);
    // An empty field means the message names no field of its own. The program's text is then
    // quoted with the subject and the detail, and no conversion follows.
    if (field.empty()) {
        showMessage(this,
                    quotingMessage(status.message, language(), status.subject, status.detail));
        return;
    }
    showMessage(this,
                message(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()))));
    // Only a message taken from a field is followed by converting the last limit again.
    ConvertResults();
}

void CalculatorForm::storeAtTheEnd()
{
    // A window that was never built has no controls to read values from.
    if (!isBuilt())
        return; // never opened: the stored inputs stand as they are
    // Hiding runs hideEvent, which saves, so SaveValues is called directly only for a window that
    // is already hidden; this avoids saving twice.
    if (isVisible())
        hide();
    else
        SaveValues();
}

void CalculatorForm::hideEvent(QHideEvent *event)
{
    ScrollableForm::hideEvent(event);
    // Saving on every hide keeps the stored inputs current whenever the window goes away, not only
    // when the program ends.
    SaveValues();
}

} // namespace kalvor
