#include "binding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "data/settingsstore.h"
#include "core/numbers/numbertext.h"
#include "data/table.h"

namespace kalvor {

void cleanWhenLeft(QLineEdit *editor, const SettingsStore *data)
{
    // The editor is the context: nothing runs once it is gone.
    QObject::connect(editor, &QLineEdit::editingFinished, editor,
                     [editor, data] { editor->setText(data->ClearChars(editor->text())); });
}

TableBinding::TableBinding(Table *table, QString decimalSeparator, QObject *parent)
    : QObject(parent), m_table(table), m_separator(std::move(decimalSeparator))
{
    connect(m_table, &Table::changed, this, &TableBinding::refresh);
}

void TableBinding::addSwitchAt(QAbstractButton *control, int column)
{
    connect(control, &QAbstractButton::toggled, this, [this, column](bool on) {
        if (!m_refreshing && beginWrite())
            m_table->setValueAt(column, on);
    });
    m_refreshers.push_back([this, control, column] {
        const QSignalBlocker blocker(control);
        control->setChecked(m_table->booleanAt(column));
    });
    m_refreshers.back()();
}

void TableBinding::addEditorAt(QLineEdit *control, int column)
{
    const ColumnInfo info = m_table->column(column);
    if (info.type == ColumnType::Text && info.size > 0)
        control->setMaxLength(info.size);
    m_editors << control;
    connect(control, &QLineEdit::editingFinished, this, [this, control, column, info] {
        if (m_refreshing)
            return;
        const QString text = control->text();
        const bool number = info.type != ColumnType::Text;
        std::optional<double> value;
        if (number && !text.trimmed().isEmpty()) {
            value = parseNumber(text.toStdString(), m_separator.toStdString());
            if (!value) {
                // Never stored, never silently replaced: the user is told and corrects it.
                const bool told = m_rejected.value(control) == text;
                m_rejected.insert(control, text);
                if (!told)
                    emit rejected(control, text);
                return;
            }
        }
        m_rejected.remove(control);
        if (text == shownText(column) || !beginWrite())
            return;
        if (!number)
            m_table->setValueAt(column, text);
        else if (!value)
            m_table->setValueAt(column, QVariant()); // an emptied editor empties the field
        else
            m_table->setValueAt(column, *value);
    });
    m_refreshers.push_back([this, control, column] {
        // An editor the user is typing into keeps its text until the edit ends, and one whose
        // text was refused keeps it until it is corrected.
        if ((control->hasFocus() && control->isModified()) || m_rejected.contains(control))
            return;
        const QString text = shownText(column);
        if (control->text() != text) {
            const QSignalBlocker blocker(control);
            control->setText(text);
        }
        control->setModified(false);
    });
    m_refreshers.back()();
}

QList<QLineEdit *> TableBinding::rejectedEditors() const
{
    QList<QLineEdit *> editors;
    for (QLineEdit *editor : m_editors) {
        if (m_rejected.contains(editor))
            editors << editor;
    }
    return editors;
}

void TableBinding::discardRejected()
{
    m_rejected.clear();
    refresh();
}

void TableBinding::addComboAt(QComboBox *control, int column)
{
    connect(control, &QComboBox::currentTextChanged, this, [this, column](const QString &text) {
        if (!m_refreshing && beginWrite())
            m_table->setValueAt(column, text);
    });
    m_refreshers.push_back([this, control, column] {
        const QSignalBlocker blocker(control);
        control->setCurrentIndex(control->findText(m_table->valueAt(column).toString()));
    });
    m_refreshers.back()();
}

void TableBinding::addViewAt(int column, std::function<void(QString)> show)
{
    m_refreshers.push_back([this, column, show = std::move(show)] { show(shownText(column)); });
    m_refreshers.back()();
}

void TableBinding::refresh()
{
    m_refreshing = true;
    for (const auto &refresher : m_refreshers)
        refresher();
    m_refreshing = false;
}

bool TableBinding::beginWrite()
{
    if (m_table->state() == Table::State::Browse)
        m_table->edit();
    return m_table->state() == Table::State::Edit || m_table->state() == Table::State::Insert;
}

QString TableBinding::shownText(int column) const
{
    const QVariant value = m_table->valueAt(column);
    if (value.isNull())
        return {};
    switch (m_table->column(column).type) {
    case ColumnType::Float:
        return QString::fromStdString(formatStored(value.toDouble(), m_separator.toStdString()));
    default:
        return value.toString();
    }
}

} // namespace kalvor
