#pragma once

#include <QString>

#include "data/dataresult.h"

namespace kalvor {

class SqliteConnection;

inline constexpr char kDatabaseFileName[] = "KalvorCalc.db";
// Beside an installed program's executable: its settings belong to each user, not to the
// package.
inline constexpr char kPackagedMarkerName[] = "KalvorCalc.packaged";

// The most rows a table may hold to be read: the seat table, and the single-row tables (whose
// first row alone counts).
inline constexpr int kMaxSeatRows = 10000;
inline constexpr int kMaxSingleRowTableRows = 1000;

// Where the settings file lives, the same at every start. An installed program (the marker
// beside its executable) keeps each user's file in that user's data folder, whoever runs it,
// root included, and never writes under its own folder. A program run from its own folder (a
// build, a portable copy) keeps the file beside itself, writable or not. The user's folder is
// made when it is missing, 0700, and tightened to 0700 with its file to 0600 when they are
// there; a folder that cannot be made is the data module's to report.
QString settingsFolder(const QString &executableFolder, const QString &userDataFolder);

// Creates the three tables and their factory rows in an empty database, in one transaction.
DataResult writeFactoryDatabase(SqliteConnection &connection);

// Makes the tables added since the first three, with their factory rows, where a file lacks
// them; the first three are never touched.
DataResult addMissingTables(SqliteConnection &connection);

// Creates a new settings file holding the factory defaults. It is written beside the target and
// renamed into place, so that a half-written file never stands under the real name. In a folder
// that only its owner may enter, the file is the owner's alone (0600).
DataResult createFactoryFile(const QString &path);

// Whether files can be made in a folder, asked of the file system itself: permission bits say
// little for root, ACLs or immutable folders.
bool isWritableFolder(const QString &folder);

// Checks that an open database is one the program writes: the three tables (and the count
// volumes, when they are there) as plain tables with every column the program uses, no views
// or triggers anywhere, and no more rows than the program reads. A file that fails is never read
// further nor written.
DataResult checkSchema(SqliteConnection &connection);

} // namespace kalvor
