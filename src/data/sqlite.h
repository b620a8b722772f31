#pragma once

#include <memory>
#include <string>

#include <QSet>
#include <QString>
#include <QVariant>

#include "data/dataresult.h"

struct sqlite3;
struct sqlite3_stmt;

// The least of SQLite that the settings store needs: a connection and prepared statements with
// bound values. Statements are never built from user text; only column names from the schema
// are put into SQL, always quoted.
namespace kalvor {

class SqliteStatement;

class SqliteConnection
{
public:
    // Unchanging: read-only, and the file is taken never to change while open, so that a file
    // in WAL mode on read-only media can be read without the shared-memory file beside it.
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly, Unchanging, Memory };

    static DataValue<std::unique_ptr<SqliteConnection>> open(const QString &path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Runs SQL without results (schema, pragmas, transactions).
    DataResult exec(const char *sql);
    DataValue<std::unique_ptr<SqliteStatement>> prepare(const QString &sql);
    // Copies the whole database into another connection (a snapshot in memory, say).
    DataResult copyTo(SqliteConnection &target);
    qint64 lastInsertRowId() const;

private:
    DataResult failure() const; // what SQLite says of the last call

    explicit SqliteConnection(sqlite3 *handle) : m_handle(handle) {}
    sqlite3 *m_handle;
};

class SqliteStatement
{
public:
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bind(int index, const QVariant &value); // 1-based, as SQLite counts
    // Steps once: true while a row is there; false at the end or on an error (see finished()).
    bool next();
    // After next() said false: whether the rows ended or the reading failed.
    DataResult finished() const;
    // Whether the reading failed on a value larger than a connection reads.
    bool failedTooBig() const { return m_tooBig; }
    // Runs a statement that returns no rows.
    DataResult run();
    QVariant column(int index) const; // 0-based
    int columnCount() const;

private:
    friend class SqliteConnection;
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    sqlite3_stmt *m_statement;
    QString m_error; // empty while no step failed
    bool m_tooBig = false;
};

// "name" with inner quotes doubled: an identifier, never a value.
QString quotedIdentifier(QStringView name);

// The names of a table's columns, in lower case as SQLite compares them; none for no table.
DataValue<QSet<QString>> tableColumns(SqliteConnection &connection, const QString &table);

} // namespace kalvor
