#pragma once

#include <memory>
#include <string>

#include <QString>
#include <QVariant>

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
    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly, Memory };

    // Opens the file; on failure returns nullptr and says why in error.
    static std::unique_ptr<SqliteConnection> open(const QString &path, Mode mode, QString &error);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Runs SQL without results (schema, pragmas, transactions).
    bool exec(const char *sql, QString &error);
    std::unique_ptr<SqliteStatement> prepare(const QString &sql, QString &error);
    // Copies the whole database into another connection (a snapshot in memory, say).
    bool copyTo(SqliteConnection &target, QString &error);
    qint64 lastInsertRowId() const;
    QString lastError() const;

private:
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
    // Steps once: true while a row is there; false at the end or on an error (see failed()).
    bool next();
    bool failed() const { return m_failed; }
    // Runs a statement that returns no rows; false on an error.
    bool run();
    QVariant column(int index) const; // 0-based
    int columnCount() const;

private:
    friend class SqliteConnection;
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    sqlite3_stmt *m_statement;
    bool m_failed = false;
};

// "name" with inner quotes doubled: an identifier, never a value.
QString quotedIdentifier(QStringView name);

} // namespace kalvor
