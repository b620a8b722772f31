/*
 * Keeps widgets and a SettingsModel in step in both directions. Each add method connects the
 * widget's user signal to a model setter and stores a refresher that copies the model's value back
 * into the widget. It runs that refresher once at the end, so the widget starts out current. When
 * the model emits changed or seatChanged, refresh runs every refresher in the order added, with
 * m_refreshing set so that signals the widgets still emit do not write back into the model.
 * cleanWhenLeft stands apart: it rewrites an editor's number text when editing finishes.
 */
#include "binding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "data/settingsstore.h"

namespace kalvor {

// The store is captured by pointer, so it must outlive the editor.
void cleanWhenLeft(QLineEdit *editor, const SettingsStore *data)
{
    // The editor is the context: nothing runs once it is gone.
    QObject::connect(editor, &QLineEdit::editingFinished, editor,
                     [editor, data] { editor->setText(data->cleanNumberText(editor->text())); });
}

SettingsBinding::SettingsBinding(SettingsModel *model, QObject *parent)
    : QObject(parent), m_model(model)
{
    connect(m_model, &SettingsModel::changed, this, &SettingsBinding::refresh);
    connect(m_model, &SettingsModel::seatChanged, this, &SettingsBinding::refresh);
}

void SettingsBinding::addSwitch(QAbstractButton *control, SettingsField field)
{
    connect(control, &QAbstractButton::toggled, this, [this, field](bool on) {
        if (!m_refreshing)
            m_model->setOn(field, on);
    });
    m_refreshers.push_back([this, control, field] {
        // Blocking signals keeps setChecked from emitting toggled.
        const QSignalBlocker blocker(control);
        control->setChecked(m_model->isOn(field));
    });
    m_refreshers.back()();
}

void SettingsBinding::addEditor(QLineEdit *control, SettingsField field)
{
    // A length of zero or less leaves the editor's own maximum length unchanged.
    if (const int length = m_model->maxLength(field); length > 0)
        control->setMaxLength(length);
    m_editors.append({control, field});
    connect(control, &QLineEdit::editingFinished, this, [this, control, field] {
        if (!m_refreshing)
            m_model->setText(field, control->text());
    });
    m_refreshers.push_back([this, control, field] {
        // An editor the user is typing into keeps its text until the edit ends.
        if (control->hasFocus() && control->isModified())
            return;
        const QString text = m_model->text(field);
        // Setting the text only on a change leaves an unchanged editor's cursor alone.
        if (control->text() != text) {
            const QSignalBlocker blocker(control);
            control->setText(text);
        }
        // Clearing the modified flag marks the shown text as the model's, so the focus check above
        // lets the next refresh through.
        control->setModified(false);
    });
    m_refreshers.back()();
}

QLineEdit *SettingsBinding::firstRefusedEditor() const
{
    const QList<SettingsField> refused = m_model->refusedFields();
    for (const auto &[editor, field] : m_editors) {
        // Seat fields are skipped; the first refused editor in the order added is returned, or
        // null when there is none.
        if (field.part() != SettingsField::Part::Seat && refused.contains(field))
            return editor;
    }
    return nullptr;
}

void SettingsBinding::addCombo(QComboBox *control, SettingsField field)
{
    connect(control, &QComboBox::currentTextChanged, this, [this, field](const QString &text) {
        if (!m_refreshing)
            m_model->setText(field, text);
    });
    m_refreshers.push_back([this, control, field] {
        const QSignalBlocker blocker(control);
        // A model text that is not among the items gives index -1, which leaves the combo with no
        // selection.
        control->setCurrentIndex(control->findText(m_model->text(field)));
    });
    m_refreshers.back()();
}

void SettingsBinding::addView(SettingsField field, std::function<void(QString)> show)
{
    // A view has no widget signal; it only receives the model's text on each refresh.
    m_refreshers.push_back([this, field, show = std::move(show)] { show(m_model->text(field)); });
    m_refreshers.back()();
}

void SettingsBinding::refresh()
{
    m_refreshing = true;
    for (const auto &refresher : m_refreshers)
        refresher();
    m_refreshing = false;
}

} // namespace kalvor
