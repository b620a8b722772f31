/*
 * Builds and checks the SQLite file that holds the program's settings. writeFactoryDatabase
 * creates the three tables from the schema's column lists and fills them with factory values in
 * one transaction, rolling back at the first failure. createFactoryFile runs it on a file beside
 * the target and renames that file into place. checkSchema checks a file that already exists: it
 * refuses views, triggers and non-table objects under the table names, then requires each listed
 * column and caps each table's row count. settingsFolder and isWritableFolder choose and test
 * where the file lives.
 */
#include "settingsfile.h"

#include <span>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSet>

#include "data/numbertext.h"
#include "data/schema.h"
#include "data/sqlite.h"

namespace kalvor {

namespace {

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text columns carry their size as VARCHAR(n); the empty result is reached only for a value
// outside the five listed types.
QString declaration(const ColumnInfo &column)
{
    switch (column.type) {
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(column.size);
    case ColumnType::Boolean:
        return QStringLiteral("BOOLEAN");
    case ColumnType::Float:
        return QStringLiteral("DOUBLE");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::AutoIncrement:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return {};
}

QString createTable(std::string_view table, std::span<const ColumnInfo> columns)
{
    QStringList parts;
    for (const ColumnInfo &column : columns)
        parts << quotedIdentifier(toQString(column.name)) + u' ' + declaration(column);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quotedIdentifier(toQString(table)), parts.join(QStringLiteral(", ")));
}

// Defaults are stored as text. Number columns get them parsed, with 0 where parseNumber yields
// nothing, and Boolean and Integer columns store the number as qint64.
QVariant factoryValue(const ColumnInfo &column)
{
    const std::string text(column.defaults);
    switch (column.type) {
    case ColumnType::Float:
        return parseNumber(text, ".").value_or(0);
    case ColumnType::Boolean:
    case ColumnType::Integer:
        return static_cast<qint64>(parseNumber(text, ".").value_or(0));
    default:
        return toQString(column.defaults);
    }
}

// Names every given column and binds the values to their ? marks by position, so the first value
// goes to the first column; a single statement inserts one row or none.
bool insertRow(SqliteConnection &connection, std::string_view table,
               std::span<const ColumnInfo> columns, const QVariantList &values, QString &error)
{
    QStringList names;
    QStringList marks;
    for (const ColumnInfo &column : columns) {
        names << quotedIdentifier(toQString(column.name));
        marks << QStringLiteral("?");
    }
    const auto statement = connection.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedIdentifier(toQString(table)), names.join(u','), marks.join(u',')),
        error);
    if (!statement)
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        statement->bind(static_cast<int>(i + 1), values[i]);
    if (!statement->run()) {
        error = connection.lastError();
        return false;
    }
    return true;
}

// ROLLBACK's own error goes to a throwaway string, so the message of the failed step is kept; the
// connection's last error is used only when that step left none. Returning false lets callers
// write return fail(...).
bool fail(SqliteConnection &connection, QString &error)
{
    QString ignored;
    connection.exec("ROLLBACK", ignored);
    if (error.isEmpty())
        error = connection.lastError();
    return false;
}

} // namespace

bool writeFactoryDatabase(SqliteConnection &connection, QString &error)
{
    if (!connection.exec("BEGIN", error))
        return false;
    for (const QString &sql :
         {createTable(kSettingsTable, kSettingsColumns), createTable(kSeatTable, kSeatColumns),
          createTable(kUserValuesTable, kUserValuesColumns)}) {
        if (!connection.exec(sql.toUtf8().constData(), error))
            return fail(connection, error);
    }

    QVariantList settings;
    for (const ColumnInfo &column : kSettingsColumns)
        settings << factoryValue(column);
    if (!insertRow(connection, kSettingsTable, kSettingsColumns, settings, error))
        return fail(connection, error);
    for (const SeatRow &row : kFactorySeatRows) {
        // The seat insert leaves out the first seat column and binds seatDia and factor to the
        // columns after it, in that order.
        if (!insertRow(connection, kSeatTable, std::span(kSeatColumns).subspan(1),
                       {row.seatDia, row.factor}, error))
            return fail(connection, error);
    }
    QVariantList userValues;
    for (const ColumnInfo &column : kUserValuesColumns)
        userValues << factoryValue(column);
    if (!insertRow(connection, kUserValuesTable, kUserValuesColumns, userValues, error))
        return fail(connection, error);
    // A failed COMMIT is rolled back too, through fail.
    return connection.exec("COMMIT", error) || fail(connection, error);
}

bool createFactoryFile(const QString &path, QString &error)
{
    // A leftover ".new" file is removed first; opening an existing file would keep its tables, and
    // the CREATE TABLE statements would then fail.
    const QString partial = path + QStringLiteral(".new");
    QFile::remove(partial);
    {
        // The connection is destroyed at the end of this block, before the file is renamed.
        const auto connection =
            SqliteConnection::open(partial, SqliteConnection::Mode::ReadWriteCreate, error);
        if (!connection)
            return false;
        if (!writeFactoryDatabase(*connection, error)) {
            QFile::remove(partial);
            return false;
        }
    }
    // rename() does not replace: a file that appeared meanwhile is somebody's data and stays.
    if (!QFile::rename(partial, path)) {
        // The message depends only on whether path exists after the failed rename.
        error = QFile::exists(path) ? QStringLiteral("the file appeared while it was being made")
                                    : QStringLiteral("it cannot be written in this folder");
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool isWritableFolder(const QString &folder)
{
    // The XXXXXX is replaced by a unique part. Opening the probe creates the file, and
    // QTemporaryFile removes it when probe goes out of scope, so a true result leaves nothing
    // behind.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("KalvorCalc-XXXXXX.probe")));
    return probe.open();
}

QString settingsFolder(const QString &executableFolder, const QString &userDataFolder)
{
    // A marker file beside the executable switches to the user data folder, which is created if
    // needed; without the marker, the settings stay beside the executable.
    const bool packaged = QFileInfo::exists(
        QDir(executableFolder).filePath(QString::fromLatin1(kPackagedMarkerName)));
    if (!packaged)
        return executableFolder;
    QDir().mkpath(userDataFolder);
    return userDataFolder;
}

bool checkSchema(SqliteConnection &connection, QString &error)
{
    // Views and triggers run SQL of the file's own on every read or write: none is ours.
    {
        // Name matching ignores case, so an index or view named SEAT is refused along with any
        // view or trigger.
        const auto objects = connection.prepare(
            QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger') "
                           "OR name COLLATE NOCASE IN ('Settings', 'seat', 'uservalues')"),
            error);
        if (!objects)
            return false;
        while (objects->next()) {
            const QString type = objects->column(0).toString();
            if (type != QLatin1String("table")) {
                error = QStringLiteral("it holds a %1 \"%2\", which the program never writes")
                            .arg(type, objects->column(1).toString());
                return false;
            }
        }
        // next() returns false both at the end and on an error; failed() tells the two apart.
        if (objects->failed()) {
            error = connection.lastError();
            return false;
        }
    }
    const auto check = [&](std::string_view table, std::span<const ColumnInfo> columns,
                           int maxRows) {
        const auto statement = connection.prepare(
            QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(toQString(table))), error);
        if (!statement)
            return false;
        QSet<QString> present;
        // table_info gives one row per column, with the name in column 1. Names are compared in
        // lower case, and extra columns are allowed.
        while (statement->next())
            present.insert(statement->column(1).toString().toLower());
        if (statement->failed()) {
            error = connection.lastError();
            return false;
        }
        // A missing table gives no rows rather than an error, so an empty set means the table is
        // absent.
        if (present.isEmpty()) {
            error = QStringLiteral("it has no table \"%1\"").arg(toQString(table));
            return false;
        }
        for (const ColumnInfo &column : columns) {
            if (!present.contains(toQString(column.name).toLower())) {
                error = QStringLiteral("its table \"%1\" has no column \"%2\"")
                            .arg(toQString(table), toQString(column.name));
                return false;
            }
        }
        // Counting stops one past the cap, so that a huge table costs no more than that.
        const auto count =
            connection.prepare(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)")
                                   .arg(quotedIdentifier(toQString(table)))
                                   .arg(maxRows + 1),
                               error);
        if (!count || !count->next()) {
            error = connection.lastError();
            return false;
        }
        // With a cap of 1 the count is at most 2, and 2 > 1 fails the check.
        if (count->column(0).toLongLong() > maxRows) {
            error = QStringLiteral("its table \"%1\" has more than %2 rows")
                        .arg(toQString(table))
                        .arg(maxRows);
            return false;
        }
        return true;
    };
    // The checks run in this order and stop at the first failure, whose message is left in error.
    return check(kSettingsTable, kSettingsColumns, kMaxSingleRowTableRows) &&
           check(kSeatTable, kSeatColumns, kMaxSeatRows) &&
           check(kUserValuesTable, kUserValuesColumns, kMaxSingleRowTableRows);
}

} // namespace kalvor
