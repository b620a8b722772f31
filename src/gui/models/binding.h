#pragma once

#include <functional>
#include <vector>

#include <QHash>
#include <QObject>
#include <QString>

#include "data/table.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kalvor {

class SettingsStore;

// A typed number is cleaned when the user leaves its editor (digits and one separator stay).
void cleanWhenLeft(QLineEdit *editor, const SettingsStore *data);

// Links controls to the fields of one table's current row. Switches and combo boxes write their
// field as soon as they change; editors when their edit ends. Whenever the row changes (a move,
// a cancel, a value set by code) the controls show it again. A control that writes into a table
// that is not being edited starts the edit.
class TableBinding : public QObject
{
    Q_OBJECT

public:
    TableBinding(Table *table, QString decimalSeparator, QObject *parent);

    template <TableColumn Column> void addSwitch(QAbstractButton *control, Column column)
    {
        addSwitchAt(control, m_table->columnIndex(column));
    }
    template <TableColumn Column> void addEditor(QLineEdit *control, Column column)
    {
        addEditorAt(control, m_table->columnIndex(column));
    }
    template <TableColumn Column> void addCombo(QComboBox *control, Column column)
    {
        addComboAt(control, m_table->columnIndex(column));
    }
    // A read-only view of a field through a setter (a row's text, for instance).
    template <TableColumn Column> void addView(Column column, std::function<void(QString)> show)
    {
        addViewAt(m_table->columnIndex(column), std::move(show));
    }

    void refresh();

    // The editors whose text their number field refused, in the order they were bound.
    QList<QLineEdit *> rejectedEditors() const;
    // Gives the refused texts up: those editors show their fields again.
    void discardRejected();

signals:
    // An editor's text is no number: the field keeps its value, and the editor keeps the text
    // until the user corrects it or the edit is given up. Told once for each text.
    void rejected(QLineEdit *editor, const QString &text);

private:
    void addSwitchAt(QAbstractButton *control, int column);
    void addEditorAt(QLineEdit *control, int column);
    void addComboAt(QComboBox *control, int column);
    void addViewAt(int column, std::function<void(QString)> show);
    bool beginWrite();
    QString shownText(int column) const;

    Table *m_table;
    QString m_separator;
    std::vector<std::function<void()>> m_refreshers;
    QList<QLineEdit *> m_editors;
    QHash<QLineEdit *, QString> m_rejected;
    bool m_refreshing = false;
};

} // namespace kalvor
