#pragma once

#include <QString>

namespace kalvor {

class SqliteConnection;

inline constexpr char kDatabaseFileName[] = "KalvorCalc.db";

// Creates the three tables and their factory rows in an empty database, in one transaction.
bool writeFactoryDatabase(SqliteConnection &connection, QString &error);

// Creates a new settings file holding the factory defaults. It is written beside the target and
// renamed into place, so that a half-written file never stands under the real name.
bool createFactoryFile(const QString &path, QString &error);

// Whether files can be made in a folder, asked of the file system itself: permission bits say
// little for root, ACLs or immutable folders.
bool isWritableFolder(const QString &folder);

// Checks that an open database has the three tables with every column the program uses.
bool checkSchema(SqliteConnection &connection, QString &error);

} // namespace kalvor
