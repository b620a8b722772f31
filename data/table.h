#pragma once

#include <span>
#include <vector>

#include <QObject>
#include <QVariant>

#include "data/schema.h"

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

    const QString &name() const { return m_name; }
    // Reads all rows; false (and lastError) when the table cannot be read.
    bool open();
    void close();
    State state() const { return m_state; }
    QString lastError() const { return m_lastError; }

    // Orders the rows ascending by a column, ties in file order; an empty name: file order.
    bool setOrderBy(const QString &column);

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
    bool remove();
    bool post();
    void cancel();
    bool isModified() const { return m_modified; }
    // Puts the given rows (a value for each column; the auto-increment one is the file's to
    // give) in place of all rows, in one transaction: the file holds either the old rows or all
    // of the new ones. A row being edited is given up first.
    bool replaceRows(const std::vector<QVariantList> &rows);

    int fieldIndex(const QString &column) const; // -1 if the table has no such column
    QVariant value(const QString &column) const;
    void setValue(const QString &column, const QVariant &value);
    double asFloat(const QString &column) const; // NULL and text that is no number read as 0
    bool asBoolean(const QString &column) const;
    qint64 asInteger(const QString &column) const;
    QString asString(const QString &column) const;

    // The values of the rows in the current order (for the grid).
    QVariant rowValue(int row, int column) const;
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const ColumnInfo &column(int index) const { return m_columns[static_cast<size_t>(index)]; }

signals:
    // The current row, its values or the rows themselves changed: bound controls show them again.
    void changed();
    // A read or write failed; the operation was not carried out.
    void failed(const QString &message);
    // A change reached the file.
    void written();

private:
    struct Row
    {
        qint64 rowId = 0;
        QVariantList values;
    };

    void completePendingEdit();
    void sortRows();
    QVariant typed(int column, const QVariant &value) const;
    bool fail(const QString &message);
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
    QString m_lastError;
};

} // namespace kalvor
