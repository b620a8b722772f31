/*
 * Keeps each calculator's last picks in one row of a small table keyed by the calculator's name.
 * Reading prepares a select and gives nothing whenever that fails or finds no row, so a file
 * without the table reads as having nothing kept. Writing makes the table on first use. It then
 * deletes and inserts the row inside one immediate transaction, and rolls back on any failure.
 */
#include "keptchoices.h"

#include <iterator>

#include <QStringList>

#include "data/sqlite.h"

namespace kalvor {

namespace {

// The first column is the key that every query selects by; the other four hold the picks in
// KeptChoices' field order.
constexpr const char *kColumns[] = {"Calculator", "Standard", "Choice", "Size", "Medium"};

QString table()
{
    return quotedIdentifier(QString::fromLatin1(kKeptChoicesTable));
}

QString columnList()
{
    QStringList columns;
    for (const char *column : kColumns)
        columns << quotedIdentifier(QString::fromLatin1(column));
    return columns.join(u',');
}

// A text column as written; anything else (a number or blob put in by hand) as its text.
std::string text(const QVariant &value)
{
    return value.toString().toStdString();
}

} // namespace

std::optional<KeptChoices> readKeptChoices(SqliteConnection &connection, const QString &calculator)
{
    // A file without the table, or with one of another kind, keeps nothing.
    auto query = connection.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 LIMIT 1")
            .arg(columnList(), table(), quotedIdentifier(QString::fromLatin1(kColumns[0]))));
    if (!query.ok())
        return std::nullopt;
    SqliteStatement &row = *query.value();
    row.bind(1, calculator);
    if (!row.next())
        return std::nullopt; // none kept, or a value too large to read
    // Column 0 is the calculator's own name, which the caller already has, so the picks start at
    // column 1.
    return KeptChoices{text(row.column(1)), text(row.column(2)), text(row.column(3)),
                       text(row.column(4))};
}

DataResult writeKeptChoices(SqliteConnection &connection, const QString &calculator,
                            const KeptChoices &choices)
{
    QStringList declared;
    for (const char *column : kColumns)
        declared << quotedIdentifier(QString::fromLatin1(column)) +
                        (column == kColumns[0] ? QStringLiteral(" TEXT PRIMARY KEY")
                                               : QStringLiteral(" TEXT"));
    // The statement is handed to exec as UTF-8 bytes, so the quoted names are converted before it
    // runs.
    if (DataResult made = connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                                              .arg(table(), declared.join(QStringLiteral(", ")))
                                              .toUtf8()
                                              .constData());
        !made.ok())
        return made;
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a file that another writer holds fails
    // here, before the old row is deleted.
    if (DataResult begun = connection.exec("BEGIN IMMEDIATE"); !begun.ok())
        return begun;
    // Deleted, then inserted: a table made by hand without the key still ends with one row.
    DataResult written = DataResult::success();
    const QString key = quotedIdentifier(QString::fromLatin1(kColumns[0]));
    if (auto remove =
            connection.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(table(), key));
        remove.ok()) {
        remove.value()->bind(1, calculator);
        written = remove.value()->run();
    } else {
        written = remove.result();
    }
    // Each step runs only while every step before it succeeded; written carries the first failure
    // through to the rollback.
    if (written.ok()) {
        auto insert = connection.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?1, ?2, "
                                                        "?3, ?4, ?5)")
                                             .arg(table(), columnList()));
        if (insert.ok()) {
            const QString values[] = {calculator, QString::fromStdString(choices.standard),
                                      QString::fromStdString(choices.choice),
                                      QString::fromStdString(choices.size),
                                      QString::fromStdString(choices.medium)};
            for (int i = 0; i < int(std::size(values)); ++i)
                insert.value()->bind(i + 1, values[i]);
            written = insert.value()->run();
        } else {
            written = insert.result();
        }
    }
    if (written.ok())
        written = connection.exec("COMMIT");
    // The rollback's own result is dropped, so the caller sees the failure that caused it.
    if (!written.ok())
        (void)connection.exec("ROLLBACK"); // never half written
    return written;
}

} // namespace kalvor
