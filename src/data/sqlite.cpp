#include "sqlite.h"

#include <sqlite3.h>

#include <QUrl>

namespace kalvor {

DataValue<std::unique_ptr<SqliteConnection>> SqliteConnection::open(const QString &path, Mode mode)
{
    // FULLMUTEX serializes every use of the handle, whatever flags the mode adds below.
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    // The URI flag is what lets the immutable=1 parameter in the file name below take effect.
    case Mode::Unchanging:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        break;
    case Mode::Memory:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY;
        break;
    }
    sqlite3 *handle = nullptr;
    // Only Unchanging is written as a URI. The path is percent-encoded with '/' kept, so a space
    // or '?' in a folder name cannot end the file part early; for example, /a b/x.db becomes
    // file:/a%20b/x.db?immutable=1.
    const QByteArray file = mode == Mode::Memory ? QByteArray(":memory:")
                            : mode == Mode::Unchanging
                                ? "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1"
                                : path.toUtf8();
    const int result = sqlite3_open_v2(file.constData(), &handle, flags, nullptr);
    // sqlite3_open_v2 can return a handle even when it fails. Its message is preferred, otherwise
    // the generic text for the code, and the handle is closed either way; closing a null handle
    // does nothing.
    if (result != SQLITE_OK) {
        const QString why =
            QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(result));
        sqlite3_close(handle);
        return DataResult::failure(why);
    }
    // Extended codes are turned on so that next() can recognise SQLITE_TOOBIG by masking the low
    // byte.
    sqlite3_extended_result_codes(handle, 1);
    // A settings file may come from anywhere: SQL kept in the file itself (triggers, views,
    // functions in its schema) never runs, and no single value is larger than a megabyte.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
#ifdef SQLITE_DBCONFIG_ENABLE_VIEW
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
#endif
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // 1 << 20 is 1,048,576 bytes, the megabyte named above; a value over it fails with
    // SQLITE_TOOBIG.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1 << 20);
    // Another program holding the file briefly (a backup, a second copy) is waited for.
    sqlite3_busy_timeout(handle, 2000);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle));
}

SqliteConnection::~SqliteConnection()
{
    // close_v2 puts off the real close until every statement is finalized, so statements may
    // outlive their connection object.
    sqlite3_close_v2(m_handle);
}

DataResult SqliteConnection::exec(const char *sql)
{
    char *message = nullptr;
    // On failure, message may still be null, and the connection's last error stands in then;
    // sqlite3_free accepts null.
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return DataResult::success();
    const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_handle));
    sqlite3_free(message);
    return DataResult::failure(why);
}

DataValue<std::unique_ptr<SqliteStatement>> SqliteConnection::prepare(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return failure();
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(statement));
}

DataResult SqliteConnection::copyTo(SqliteConnection &target)
{
    // When init fails, the error is left on the target connection, so the target's message is the
    // one reported.
    sqlite3_backup *backup = sqlite3_backup_init(target.m_handle, "main", m_handle, "main");
    if (!backup)
        return target.failure();
    // -1 copies every page in one step. Anything but SQLITE_DONE is a failure, and finish runs
    // first so the backup is released in both cases.
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return DataResult::failure(QString::fromUtf8(sqlite3_errstr(stepped)));
    return DataResult::success();
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

DataResult SqliteConnection::failure() const
{
    return DataResult::failure(QString::fromUtf8(sqlite3_errmsg(m_handle)));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(m_statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Bools and every integer width go in as 64-bit integers, bools as 0 or 1.
        sqlite3_bind_int64(m_statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_statement, index, value.toDouble());
        break;
    default: {
        // Everything else, QString included, is bound as its text. SQLITE_TRANSIENT makes SQLite
        // copy the bytes, which is needed because this QByteArray is gone at the end of the block.
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(m_statement, index, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    }
}

bool SqliteStatement::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    // Any result other than ROW or DONE is an error. Its message is kept until run() clears it,
    // and the low byte of the extended code tells whether a value went over the length limit.
    if (result != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_statement)));
        m_tooBig = (result & 0xff) == SQLITE_TOOBIG;
    }
    return false;
}

DataResult SqliteStatement::finished() const
{
    return m_error.isEmpty() ? DataResult::success() : DataResult::failure(m_error);
}

DataResult SqliteStatement::run()
{
    // One statement can be run many times (replaceRows runs one insert per row), so the previous
    // error is cleared first and the statement is reset after its single step.
    m_error.clear();
    m_tooBig = false;
    next();
    sqlite3_reset(m_statement);
    return finished();
}

QVariant SqliteStatement::column(int index) const
{
    // This goes by the type of the value stored in this row, not by the declared column, so text
    // in a number column comes back as a QString and NULL comes back as an invalid QVariant.
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, index));
    case SQLITE_TEXT:
        // The byte length is passed, so text holding zero bytes is kept whole.
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index)),
            sqlite3_column_bytes(m_statement, index)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, index)),
                       sqlite3_column_bytes(m_statement, index)));
    default:
        return {};
    }
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString quotedIdentifier(QStringView name)
{
    // For example, my"col becomes "my""col", which stays a single identifier.
    QString quoted = name.toString();
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

DataValue<QSet<QString>> tableColumns(SqliteConnection &connection, const QString &table)
{
    auto info =
        connection.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table)));
    if (!info.ok())
        return info.result();
    QSet<QString> names;
    while (info.value()->next())
        names.insert(info.value()->column(1).toString().toLower());
    // An error while stepping is returned in place of a partial set.
    if (DataResult read = info.value()->finished(); !read.ok())
        return read;
    return names;
}

} // namespace kalvor
