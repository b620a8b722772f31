/*
 * Makes, places and checks the settings file. createFactoryFile writes a new database under a
 * ".new" name through writeFactoryDatabase, which in one transaction creates the three tables from
 * their column lists, inserts a row of factory values parsed from each column's default text plus
 * the factory seat rows, and ends with addMissingTables for the count volumes table. checkSchema
 * is the gate an existing file must pass before it is read, and settingsFolder chooses the folder
 * and tightens its permissions. isWritableFolder answers by actually making a temporary file.
 */
#include "settingsfile.h"

#include <sys/stat.h>

#include <span>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QSet>

#include "core/numbers/numbertext.h"
#include "core/settings/schema.h"
#include "data/sqlite.h"

namespace kalvor {

namespace {

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString declaration(const ColumnInfo &column)
{
    // A Text column's size becomes its length, so a size of 40 gives "VARCHAR(40)".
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
    // Each column becomes its quoted name, a space and its declaration, and the parts are joined
    // with commas inside the parentheses.
    QStringList parts;
    for (const ColumnInfo &column : columns)
        parts << quotedIdentifier(toQString(column.name)) + u' ' + declaration(column);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quotedIdentifier(toQString(table)), parts.join(QStringLiteral(", ")));
}

QVariant factoryValue(const ColumnInfo &column)
{
    // Defaults are parsed with "." whatever the user's separator is; a default that does not parse
    // gives 0. Boolean and Integer defaults are stored as qint64, and text defaults go in
    // unchanged.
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

DataResult insertRow(SqliteConnection &connection, std::string_view table,
                     std::span<const ColumnInfo> columns, const QVariantList &values)
{
    // One "?" per column, so the values must come in the same order and number as the columns.
    QStringList names;
    QStringList marks;
    for (const ColumnInfo &column : columns) {
        names << quotedIdentifier(toQString(column.name));
        marks << QStringLiteral("?");
    }
    auto statement = connection.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedIdentifier(toQString(table)), names.join(u','), marks.join(u',')));
    if (!statement.ok())
        return statement.result();
    // SQLite numbers its parameters from 1, hence i + 1.
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.value()->bind(static_cast<int>(i + 1), values[i]);
    return statement.value()->run();
}

// The whole schema and every factory row, or nothing.
DataResult writeFactoryRows(SqliteConnection &connection)
{
    for (const QString &sql :
         {createTable(kSettingsTable, kSettingsColumns), createTable(kSeatTable, kSeatColumns),
          createTable(kUserValuesTable, kUserValuesColumns)}) {
        if (DataResult created = connection.exec(sql.toUtf8().constData()); !created.ok())
            return created;
    }
    QVariantList settings;
    for (const ColumnInfo &column : kSettingsColumns)
        settings << factoryValue(column);
    if (DataResult inserted = insertRow(connection, kSettingsTable, kSettingsColumns, settings);
        !inserted.ok())
        return inserted;
    // The first seat column is left out of each insert, so each factory row gives only seatDia and
    // factor, in that order.
    for (const SeatRow &row : kFactorySeatRows) {
        if (DataResult inserted =
                insertRow(connection, kSeatTable, std::span(kSeatColumns).subspan(1),
                          {row.seatDia, row.factor});
            !inserted.ok())
            return inserted;
    }
    QVariantList userValues;
    for (const ColumnInfo &column : kUserValuesColumns)
        userValues << factoryValue(column);
    if (DataResult inserted =
            insertRow(connection, kUserValuesTable, kUserValuesColumns, userValues);
        !inserted.ok())
        return inserted;
    // Run inside the same transaction, so a new file gets the count volumes table too, and a
    // failure there undoes all the rows above.
    return addMissingTables(connection);
}

} // namespace

DataResult writeFactoryDatabase(SqliteConnection &connection)
{
    if (DataResult begun = connection.exec("BEGIN"); !begun.ok())
        return begun;
    // COMMIT is tried only after every table and row is written; a failed COMMIT is rolled back
    // like any other failure.
    DataResult written = writeFactoryRows(connection);
    if (written.ok())
        written = connection.exec("COMMIT");
    if (!written.ok())
        (void)connection.exec("ROLLBACK"); // the failure that matters is the first one
    return written;
}

DataResult addMissingTables(SqliteConnection &connection)
{
    // IF NOT EXISTS leaves a count volumes table that is already there as it is.
    if (DataResult made = connection.exec(createTable(kCountVolumesTable, kCountVolumesColumns)
                                              .replace(QStringLiteral("CREATE TABLE"),
                                                       QStringLiteral("CREATE TABLE IF NOT EXISTS"))
                                              .toUtf8()
                                              .constData());
        !made.ok())
        return made;
    auto rows = connection.prepare(QStringLiteral("SELECT count(*) FROM %1")
                                       .arg(quotedIdentifier(toQString(kCountVolumesTable))));
    if (!rows.ok())
        return rows.result();
    // A count query that yields no row ended in a read error, which finished() returns.
    if (!rows.value()->next())
        return rows.value()->finished();
    // A table with any row already holds its values; only an empty one gets the factory row, so a
    // second call adds nothing.
    if (rows.value()->column(0).toLongLong() > 0)
        return DataResult::success();
    QVariantList volumes;
    for (const ColumnInfo &column : kCountVolumesColumns)
        volumes << factoryValue(column);
    return insertRow(connection, kCountVolumesTable, kCountVolumesColumns, volumes);
}

DataResult createFactoryFile(const QString &path)
{
    const QString partial = path + QStringLiteral(".new");
    // A leftover from a failed run is removed first; opening it with ReadWriteCreate would reuse
    // its tables, and CREATE TABLE would then fail.
    QFile::remove(partial);
    {
        // The block closes the connection before the file's mode is changed and it is renamed.
        auto connection = SqliteConnection::open(partial, SqliteConnection::Mode::ReadWriteCreate);
        if (!connection.ok())
            return connection.result();
        if (DataResult written = writeFactoryDatabase(*connection.value()); !written.ok()) {
            // The connection is closed before its file is deleted.
            connection.value().reset();
            QFile::remove(partial);
            return written;
        }
    }
    // A file made in a folder that only its owner may enter is the owner's alone too.
    struct stat folder = {};
    // Mode bits 077 are the group and other bits: a 0700 folder makes the file 0600, while a 0755
    // folder leaves the file as it was created. A folder that cannot be stat'ed skips this step.
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0 &&
        (folder.st_mode & 077) == 0)
        (void)::chmod(QFile::encodeName(partial).constData(), 0600);
    // rename() does not replace: a file that appeared meanwhile is somebody's data and stays.
    if (!QFile::rename(partial, path)) {
        // Tells a file that appeared meanwhile apart from a folder that refused the rename.
        const bool appeared = QFile::exists(path);
        QFile::remove(partial);
        return DataResult::failure(appeared ? TextId::DataFileAppeared
                                            : TextId::DataFolderNotWritable);
    }
    return DataResult::success();
}

bool isWritableFolder(const QString &folder)
{
    // Qt fills in XXXXXX with random characters, and the probe file is deleted when probe goes out
    // of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("KalvorCalc-XXXXXX.probe")));
    return probe.open();
}

QString settingsFolder(const QString &executableFolder, const QString &userDataFolder)
{
    // Only the marker file beside the executable decides; without it the executable's folder is
    // used as it is.
    const bool packaged = QFileInfo::exists(
        QDir(executableFolder).filePath(QString::fromLatin1(kPackagedMarkerName)));
    if (!packaged)
        return executableFolder;
    // A user's settings and records are that user's alone, also on a shared bench PC: every
    // folder made for them is 0700, and a folder or file of an earlier version is tightened.
    const QString folder = QDir::cleanPath(QDir(userDataFolder).absolutePath());
    QString made;
    // Each prefix is made in turn, e.g. "/a/b/c" tries "/a", "/a/b" and "/a/b/c"; the process
    // umask still applies to the mode of the folders it makes.
    for (const QString &part : folder.split(u'/', Qt::SkipEmptyParts)) {
        made += u'/' + part;
        (void)::mkdir(QFile::encodeName(made).constData(), 0700); // one that is there stays
    }
    (void)::chmod(QFile::encodeName(folder).constData(), 0700);
    const QByteArray file =
        QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName)));
    struct stat existing = {};
    // lstat with S_ISREG means a symlink in the file's place is not followed, so its target's mode
    // is never changed.
    if (::lstat(file.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        (void)::chmod(file.constData(), 0600);
    // The caller's path is returned as it was passed, not the cleaned absolute one.
    return userDataFolder;
}

DataResult checkSchema(SqliteConnection &connection)
{
    // Views and triggers run SQL of the file's own on every read or write: none is ours.
    {
        // Matches every view and trigger, plus any object whose name equals a program table's name
        // in any case; so a view named "settings" fails with its type and name.
        auto objects = connection.prepare(
            QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'trigger') "
                           "OR name COLLATE NOCASE IN ('Settings', 'seat', 'uservalues', "
                           "'countvolumes')"));
        if (!objects.ok())
            return objects.result();
        SqliteStatement &statement = *objects.value();
        while (statement.next()) {
            const QString type = statement.column(0).toString();
            if (type != QLatin1String("table"))
                return DataResult::failure(TextId::DataHoldsForeign,
                                           {type, statement.column(1).toString()});
        }
        if (DataResult read = statement.finished(); !read.ok())
            return read;
    }
    const auto check = [&](std::string_view table, std::span<const ColumnInfo> columns,
                           int maxRows) -> DataResult {
        // An empty column set means the table is not there; column names are compared lower-cased,
        // so "Name" is looked up as "name".
        auto found = tableColumns(connection, toQString(table));
        if (!found.ok())
            return found.result();
        const QSet<QString> &present = found.value();
        if (present.isEmpty())
            return DataResult::failure(TextId::DataNoTable, toQString(table));
        for (const ColumnInfo &column : columns) {
            if (!present.contains(toQString(column.name).toLower()))
                return DataResult::failure(TextId::DataNoColumn,
                                           {toQString(table), toQString(column.name)});
        }
        // Counting stops one past the cap, so that a huge table costs no more than that.
        auto count =
            connection.prepare(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)")
                                   .arg(quotedIdentifier(toQString(table)))
                                   .arg(maxRows + 1));
        if (!count.ok())
            return count.result();
        if (!count.value()->next())
            return count.value()->finished();
        if (count.value()->column(0).toLongLong() > maxRows)
            return DataResult::failure(TextId::DataTooManyRows,
                                       {toQString(table), QString::number(maxRows)});
        return DataResult::success();
    };
    // Tables are checked in this order, and the first failure is returned.
    for (const auto &[table, columns, maxRows] :
         {std::tuple{kSettingsTable, std::span<const ColumnInfo>(kSettingsColumns),
                     kMaxSingleRowTableRows},
          std::tuple{kSeatTable, std::span<const ColumnInfo>(kSeatColumns), kMaxSeatRows},
          std::tuple{kUserValuesTable, std::span<const ColumnInfo>(kUserValuesColumns),
                     kMaxSingleRowTableRows}}) {
        if (DataResult checked = check(table, columns, maxRows); !checked.ok())
            return checked;
    }
    // A later table is made where it is missing; one that is there is held to the same rules.
    auto later = tableColumns(connection, toQString(kCountVolumesTable));
    if (!later.ok())
        return later.result();
    if (!later.value().isEmpty())
        return check(kCountVolumesTable, kCountVolumesColumns, kMaxSingleRowTableRows);
    return DataResult::success();
}

} // namespace kalvor
