/*
 * Keeps one SQLite table in memory as rows with a cursor over them. open() reads every row with
 * its rowid and sorts the copy. edit() or insert() put values in a buffer that setValueAt()
 * changes and post() writes back with UPDATE or INSERT; the copy is updated only after that write,
 * and cancel() drops the buffer. Every cursor move first completes a pending edit. Values pass
 * through typed() on the way in, so the copy holds each column's own kind, and failures are both
 * returned and sent out through failed().
 */
#include "table.h"

#include <algorithm>
#include <limits>

#include "core/numbers/numbertext.h"
#include "data/sqlite.h"

namespace kalvor {

namespace {

// A stored number as a whole number; values beyond the range (or no number) do not wrap.
qint64 wholeNumber(double value)
{
    // NaN is the only value unequal to itself, and it becomes 0.
    if (!(value == value))
        return 0;
    // 9.2e18 is just under the qint64 maximum of about 9.223e18, so from there up the value is
    // clamped rather than cast out of range; 1e19 gives the maximum.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(value);
}

} // namespace

Table::Table(SqliteConnection *connection, QString name, std::span<const ColumnInfo> columns,
             QObject *parent)
    : QObject(parent), m_connection(connection), m_name(std::move(name)), m_columns(columns)
{
}

DataResult Table::open()
{
    if (!m_connection)
        return fail(DataResult::failure(TextId::DataTableNoDatabase, m_name));
    QStringList names;
    for (const ColumnInfo &column : m_columns)
        names << quotedIdentifier(
            QString::fromUtf8(column.name.data(), static_cast<qsizetype>(column.name.size())));
    // rowid comes first, so table column i is result column i + 1.
    const QString sql =
        QStringLiteral("SELECT rowid, %1 FROM %2").arg(names.join(u','), quotedIdentifier(m_name));
    auto prepared = m_connection->prepare(sql);
    if (!prepared.ok())
        return fail(prepared.result());
    SqliteStatement &statement = *prepared.value();
    std::vector<Row> rows;
    while (statement.next()) {
        // Each value is converted to its column's kind as it is read, so text found in a number
        // column becomes a number or null.
        Row row{statement.column(0).toLongLong(), {}};
        for (int i = 0; i < columnCount(); ++i)
            row.values << typed(i, statement.column(i + 1));
        rows.push_back(std::move(row));
    }
    if (DataResult read = statement.finished(); !read.ok())
        return fail(read);
    // The rows are swapped in only after a complete read, so a read that fails leaves the earlier
    // rows and state as they were.
    m_rows = std::move(rows);
    m_state = State::Browse;
    sortRows();
    m_index = 0;
    emit changed();
    return DataResult::success();
}

void Table::close()
{
    // Any unsaved edit is thrown away. While Inactive, edit() and insert() do nothing, and
    // remove() and replaceRows() refuse, until open() runs again.
    m_rows.clear();
    m_buffer.clear();
    m_state = State::Inactive;
    m_modified = false;
}

void Table::orderByColumn(int column)
{
    completePendingEdit();
    m_orderColumn = column;
    sortRows();
    m_index = 0;
    emit changed();
}

void Table::first()
{
    completePendingEdit();
    m_index = 0;
    emit changed();
}

void Table::last()
{
    completePendingEdit();
    // On an empty table this gives 0, which is also eof().
    m_index = std::max(recordCount() - 1, 0);
    emit changed();
}

void Table::next()
{
    completePendingEdit();
    // The cursor can go one place past the last row, to eof(), but no further.
    if (m_index < recordCount())
        ++m_index;
    emit changed();
}

void Table::prior()
{
    completePendingEdit();
    if (m_index > 0)
        --m_index;
    emit changed();
}

void Table::moveTo(int row)
{
    completePendingEdit();
    // A row out of range leaves the cursor where it is, though changed() is still emitted.
    if (row >= 0 && row < recordCount())
        m_index = row;
    emit changed();
}

// The cursor may stand one place past the last row; that place is the end of the table.
bool Table::eof() const
{
    return m_index >= recordCount();
}

int Table::recordCount() const
{
    return static_cast<int>(m_rows.size());
}

void Table::edit()
{
    if (m_state == State::Edit || m_state == State::Insert || m_state == State::Inactive)
        return;
    // Editing an empty table starts a new row instead.
    if (m_rows.empty()) {
        insert();
        return;
    }
    // If the cursor is at eof, the last row is edited: with 3 rows and the cursor at 3, row 2 is
    // edited.
    m_index = std::min(m_index, recordCount() - 1);
    m_buffer = m_rows[static_cast<size_t>(m_index)].values;
    // The flags start clear, so post() writes only the columns set after this point.
    m_changedColumns.assign(m_columns.size(), false);
    m_modified = false;
    m_state = State::Edit;
}

void Table::insert()
{
    if (m_state == State::Inactive)
        return;
    // An edit under way is stored, or given up, before the new row begins; every column of the new
    // row starts as null.
    completePendingEdit();
    m_buffer.clear();
    for (int i = 0; i < columnCount(); ++i)
        m_buffer << QVariant();
    m_changedColumns.assign(m_columns.size(), false);
    m_modified = false;
    m_state = State::Insert;
    emit changed();
}

DataResult Table::remove()
{
    if (m_state == State::Inactive)
        return DataResult::failure(TextId::DataTableNotOpen, m_name);
    // A pending edit is dropped, not stored, before the delete, and at eof there is no current row
    // to delete.
    if (m_state == State::Edit || m_state == State::Insert)
        cancel();
    if (m_rows.empty() || eof())
        return DataResult::success(); // nothing there to remove
    auto statement = m_connection->prepare(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedIdentifier(m_name)));
    if (!statement.ok())
        return fail(statement.result());
    statement.value()->bind(1, m_rows[static_cast<size_t>(m_index)].rowId);
    if (DataResult removed = statement.value()->run(); !removed.ok())
        return fail(removed);
    // The copy loses the row only after SQLite has deleted it. The cursor keeps its place or moves
    // to the new last row: deleting row 2 of 3 leaves the cursor at 1.
    m_rows.erase(m_rows.begin() + m_index);
    m_index = std::min(m_index, std::max(recordCount() - 1, 0));
    emit written();
    emit changed();
    return DataResult::success();
}

DataResult Table::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return DataResult::success();
    QStringList names;
    QVariantList values;
    for (int i = 0; i < columnCount(); ++i) {
        // An insert writes every column except AutoIncrement ones, which it leaves to SQLite; an
        // update writes only the columns that setValueAt() changed.
        const bool written = m_state == State::Insert ? m_columns[static_cast<size_t>(i)].type !=
                                                            ColumnType::AutoIncrement
                                                      : m_changedColumns[static_cast<size_t>(i)];
        if (!written)
            continue;
        names << quotedIdentifier(QString::fromUtf8(column(i).name.data(),
                                                    static_cast<qsizetype>(column(i).name.size())));
        values << m_buffer[i];
    }
    // An edit that changed nothing ends without touching the file.
    if (m_state == State::Edit && names.isEmpty()) {
        m_state = State::Browse;
        emit changed();
        return DataResult::success();
    }

    QString sql;
    if (m_state == State::Edit) {
        // Joining the names with " = ?, " and letting the template add the last " = ?" gives, for
        // example, UPDATE "t" SET "a" = ?, "b" = ? WHERE rowid = ?.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(quotedIdentifier(m_name), names.join(QStringLiteral(" = ?, ")));
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedIdentifier(m_name), names.join(u','), marks.join(u','));
    }
    auto prepared = m_connection->prepare(sql);
    if (!prepared.ok())
        return fail(prepared.result());
    SqliteStatement &statement = *prepared.value();
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(static_cast<int>(i + 1), values[i]);
    // The rowid is bound after the values, to the last placeholder.
    if (m_state == State::Edit)
        statement.bind(static_cast<int>(values.size() + 1),
                       m_rows[static_cast<size_t>(m_index)].rowId);
    if (DataResult stored = statement.run(); !stored.ok())
        return fail(stored);

    // A failed write has returned already, so the buffer and the Edit or Insert state are still
    // there to retry or cancel.
    if (m_state == State::Edit) {
        m_rows[static_cast<size_t>(m_index)].values = m_buffer;
    } else {
        // The new row takes the rowid SQLite assigned, and its AutoIncrement columns, which were
        // not written, are given that rowid as their value.
        Row row{m_connection->lastInsertRowId(), m_buffer};
        for (int i = 0; i < columnCount(); ++i) {
            if (column(i).type == ColumnType::AutoIncrement)
                row.values[i] = row.rowId;
        }
        m_rows.push_back(std::move(row));
        const qint64 inserted = m_rows.back().rowId;
        // After sorting, the new row can sit anywhere, so the cursor finds it again by rowid.
        sortRows();
        const auto at = std::find_if(m_rows.begin(), m_rows.end(),
                                     [&](const Row &r) { return r.rowId == inserted; });
        m_index = static_cast<int>(at - m_rows.begin());
    }
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    emit written();
    emit changed();
    return DataResult::success();
}

DataResult Table::replaceRows(const std::vector<QVariantList> &rows)
{
    if (m_state == State::Inactive)
        return DataResult::failure(TextId::DataTableNotOpen, m_name);
    // Any edit under way is dropped.
    cancel();
    QStringList names;
    QStringList marks;
    for (int i = 0; i < columnCount(); ++i) {
        if (column(i).type == ColumnType::AutoIncrement)
            continue;
        names << quotedIdentifier(QString::fromUtf8(column(i).name.data(),
                                                    static_cast<qsizetype>(column(i).name.size())));
        marks << QStringLiteral("?");
    }
    const QString insertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedIdentifier(m_name), names.join(u','), marks.join(u','));
    const QString deleteSql = QStringLiteral("DELETE FROM %1").arg(quotedIdentifier(m_name));

    // BEGIN IMMEDIATE takes the write lock before the delete, so the delete and all the inserts
    // land together or not at all.
    if (DataResult begun = m_connection->exec("BEGIN IMMEDIATE"); !begun.ok())
        return fail(begun);
    const auto write = [&]() -> DataResult {
        auto removal = m_connection->prepare(deleteSql);
        if (!removal.ok())
            return removal.result();
        if (DataResult removed = removal.value()->run(); !removed.ok())
            return removed;
        auto insertion = m_connection->prepare(insertSql);
        if (!insertion.ok())
            return insertion.result();
        for (const QVariantList &row : rows) {
            int bound = 0;
            for (int i = 0; i < columnCount(); ++i) {
                if (column(i).type != ColumnType::AutoIncrement)
                    insertion.value()->bind(++bound, typed(i, row.value(i)));
            }
            if (DataResult inserted = insertion.value()->run(); !inserted.ok())
                return inserted;
        }
        // COMMIT is part of write(), so a commit that fails is rolled back too.
        return m_connection->exec("COMMIT");
    };
    if (DataResult written = write(); !written.ok()) {
        (void)m_connection->exec("ROLLBACK"); // the failure that matters is the first one
        return fail(written);
    }
    emit written();
    // The rows are read again so the copy holds the rowids and order that the file now has; open()
    // reports its own failure.
    return open();
}

void Table::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
    // Leaving an edit also moves the cursor off eof onto the last row, or to 0 on an empty table.
    m_index = std::min(m_index, std::max(recordCount() - 1, 0));
    emit changed();
}

QVariant Table::valueAt(int column) const
{
    const QVariantList *values = currentValues();
    if (column < 0 || column >= columnCount() || !values)
        return {};
    return (*values)[column];
}

void Table::setValueAt(int column, const QVariant &value)
{
    if (column < 0 || column >= columnCount()) {
        report(DataResult::failure(TextId::DataTableNoColumn, {m_name, QString::number(column)}));
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert) {
        report(DataResult::failure(TextId::DataTableNotEdited, m_name));
        return;
    }
    const QVariant stored = typed(column, value);
    // Setting the value that is already buffered does nothing. The isNull check makes a change
    // between null and non-null count even where == would call the two equal.
    if (stored == m_buffer[column] && stored.isNull() == m_buffer[column].isNull())
        return;
    m_buffer[column] = stored;
    m_changedColumns[static_cast<size_t>(column)] = true;
    m_modified = true;
    emit changed();
}

double Table::floatAt(int column) const
{
    const QVariant v = valueAt(column);
    // Text is parsed with '.' as the decimal separator, and text that is not a number reads as 0.
    if (v.typeId() == QMetaType::QString)
        return parseNumber(v.toString().toStdString(), ".").value_or(0);
    return v.isNull() ? 0 : v.toDouble();
}

bool Table::booleanAt(int column) const
{
    const QVariant v = valueAt(column);
    // Text counts as true when it is "true" in any case or a nonzero whole number, such as "TRUE"
    // or "5", but not "yes".
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               v.toString().toLongLong() != 0;
    return v.toLongLong() != 0;
}

qint64 Table::integerAt(int column) const
{
    const QVariant v = valueAt(column);
    // A real is clamped by wholeNumber; anything else goes through toLongLong.
    return v.typeId() == QMetaType::Double ? wholeNumber(v.toDouble()) : v.toLongLong();
}

QVariant Table::rowValue(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[static_cast<size_t>(row)].values[column];
}

void Table::completePendingEdit()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // The move goes on either way: an edit that cannot be stored is given up (post() has told
    // why through failed()) rather than carried over to the row the cursor lands on.
    if (!m_modified || !post().ok())
        cancel();
}

void Table::sortRows()
{
    const int column = m_orderColumn;
    // Every kind except Text sorts by number, and null reads as 0 or as empty text. Ties, and an
    // order column of -1, fall back to rowid, so the order is always the same.
    const bool numeric =
        column >= 0 && m_columns[static_cast<size_t>(column)].type != ColumnType::Text;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
        if (column >= 0) {
            const QVariant &x = a.values[column];
            const QVariant &y = b.values[column];
            if (numeric) {
                const double dx = x.toDouble();
                const double dy = y.toDouble();
                if (dx != dy)
                    return dx < dy;
            } else if (const int order = x.toString().compare(y.toString()); order != 0) {
                return order < 0;
            }
        }
        return a.rowId < b.rowId;
    });
}

QVariant Table::typed(int column, const QVariant &value) const
{
    // Null stays null whatever kind the column is.
    if (value.isNull())
        return {};
    const ColumnInfo &info = m_columns[static_cast<size_t>(column)];
    switch (info.type) {
    case ColumnType::Float:
        if (value.typeId() == QMetaType::QString) {
            // Text in a number column (another program wrote it): a number if it reads as one.
            const std::optional<double> number = parseNumber(value.toString().toStdString(), ".");
            return number ? QVariant(*number) : QVariant();
        }
        return value.toDouble();
    case ColumnType::Boolean:
        if (value.typeId() == QMetaType::QString)
            return QVariant(qint64(value.toString().compare(u"true", Qt::CaseInsensitive) == 0 ||
                                   value.toString().toLongLong() != 0));
        return QVariant(qint64(value.toDouble() != 0));
    case ColumnType::Integer:
    case ColumnType::AutoIncrement:
        return value.typeId() == QMetaType::QString ? QVariant(value.toString().toLongLong())
                                                    : QVariant(wholeNumber(value.toDouble()));
    case ColumnType::Text: {
        QString text = value.toString();
        // Text longer than a positive size is cut to that size, so size 3 turns "abcdef" into
        // "abc"; a size of 0 or less means no limit.
        if (info.size > 0 && text.size() > info.size)
            text.truncate(info.size);
        return text;
    }
    }
    return value;
}

DataResult Table::fail(const DataResult &failure)
{
    report(failure);
    return failure;
}

void Table::report(const DataResult &failure)
{
    emit failed(failure);
}

const QVariantList *Table::currentValues() const
{
    // While editing, reads see the buffer, so valueAt() shows changes that are not saved yet.
    if (m_state == State::Edit || m_state == State::Insert)
        return &m_buffer;
    if (m_rows.empty())
        return nullptr;
    // At eof, the last row counts as the current one.
    return &m_rows[static_cast<size_t>(std::min(m_index, recordCount() - 1))].values;
}

} // namespace kalvor
