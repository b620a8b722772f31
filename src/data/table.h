#pragma once

#include <memory>
#include <span>
#include <vector>

#include <QObject>
#include <QVariant>

#include "data/dataresult.h"
#include "core/settings/schema.h"

namespace kalvor {

class SqliteConnection;

// One table of the settings store as the windows use it: all rows in memory in the chosen
// order, a cursor, and an edit buffer that reaches the file only when it is posted. Moving to
// the first or last row completes a pending edit (a changed row is posted, an unchanged one
// cancelled). Every post writes one statement, so the file holds either the old or the new row.
class Table : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };

    Table(SqliteConnection *connection, QString name, std::span<const ColumnInfo> columns,
          QObject *parent = nullptr);

    // The table whose columns that enum names.
    template <TableColumn Column> static std::unique_ptr<Table> of(SqliteConnection *connection)
    {
        const std::string_view name = TableSchema<Column>::name;
        return std::make_unique<Table>(
            connection, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
            TableSchema<Column>::columns);
    }

    const QString &name() const { return m_name; }
    // Reads all rows.
    DataResult open();
    void close();
    State state() const { return m_state; }

    // Orders the rows ascending by a column, ties in file order.
    template <TableColumn Column> void setOrderBy(Column column)
    {
        orderByColumn(columnIndex(column));
    }

    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool eof() const;
    int recordCount() const;
    int recordIndex() const { return m_index; }

    // Starts editing the current row; on a table without rows it inserts one instead.
    void edit();
    void insert();
    DataResult remove();
    DataResult post();
    void cancel();
    bool isModified() const { return m_modified; }
    // Puts the given rows (a value for each column; the auto-increment one is the file's to
    // give) in place of all rows, in one transaction: the file holds either the old rows or all
    // of the new ones. A row being edited is given up first.
    DataResult replaceRows(const std::vector<QVariantList> &rows);

    // The fields of the current row (of the edit buffer while editing), by column enum.
    template <TableColumn Column> QVariant value(Column column) const
    {
        return valueAt(columnIndex(column));
    }
    template <TableColumn Column> void setValue(Column column, const QVariant &value)
    {
        setValueAt(columnIndex(column), value);
    }
    // NULL and text that is no number read as 0.
    template <TableColumn Column> double asFloat(Column column) const
    {
        return floatAt(columnIndex(column));
    }
    template <TableColumn Column> bool asBoolean(Column column) const
    {
        return booleanAt(columnIndex(column));
    }
    template <TableColumn Column> qint64 asInteger(Column column) const
    {
        return integerAt(columnIndex(column));
    }
    template <TableColumn Column> QString asString(Column column) const
    {
        return valueAt(columnIndex(column)).toString();
    }

    // The index of a column of this table; -1 for another table's column.
    template <TableColumn Column> int columnIndex(Column column) const
    {
        return TableSchema<Column>::columns.data() == m_columns.data() ? static_cast<int>(column)
                                                                       : -1;
    }

    // The same by index, for code that walks all columns.
    QVariant valueAt(int column) const;
    void setValueAt(int column, const QVariant &value);
    double floatAt(int column) const;
    bool booleanAt(int column) const;
    qint64 integerAt(int column) const;

    // The values of the rows in the current order (for the grid).
    QVariant rowValue(int row, int column) const;
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const ColumnInfo &column(int index) const { return m_columns[static_cast<size_t>(index)]; }

signals:
    // The current row, its values or the rows themselves changed: bound controls show them again.
    void changed();
    // A read or write failed; the operation was not carried out. Also sent for the writes that
    // a move makes on its own (completing an edit), which return nothing to their caller.
    void failed(const kalvor::DataResult &failure);
    // A change reached the file.
    void written();

private:
    struct Row
    {
        qint64 rowId = 0;
        QVariantList values;
    };

    void completePendingEdit();
    void orderByColumn(int column);
    void sortRows();
    QVariant typed(int column, const QVariant &value) const;
    DataResult fail(const DataResult &failure);
    // For the calls that return nothing to their caller: told through failed() alone.
    void report(const DataResult &failure);
    const QVariantList *currentValues() const;

    SqliteConnection *m_connection;
    QString m_name;
    std::span<const ColumnInfo> m_columns;
    std::vector<Row> m_rows;
    int m_index = 0;
    State m_state = State::Inactive;
    int m_orderColumn = -1;
    QVariantList m_buffer;
    std::vector<bool> m_changedColumns;
    bool m_modified = false;
};

} // namespace kalvor
