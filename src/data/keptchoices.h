#pragma once

#include <optional>
#include <string>

#include <QString>

#include "data/dataresult.h"

namespace kalvor {

class SqliteConnection;

// A calculator's picks as they were left: the standard, its rate or seat type, the size and the
// medium, each as the text of a stable name ("iso5208", "CC", "100", "gas"). The store keeps
// them as given; the calculator checks them when it reads them back.
struct KeptChoices
{
    std::string standard;
    std::string choice;
    std::string size;
    std::string medium;

    bool operator==(const KeptChoices &) const = default;
};

// The "keptchoices" table, one row per calculator, made at the first save so that older files
// open as they were and the settings tables are never changed.
inline constexpr char kKeptChoicesTable[] = "keptchoices";

// The calculator's row; nothing when there is none, or the table is missing or cannot be read.
std::optional<KeptChoices> readKeptChoices(SqliteConnection &connection, const QString &calculator);
// Replaces the calculator's row in one transaction, making the table where it is missing.
DataResult writeKeptChoices(SqliteConnection &connection, const QString &calculator,
                            const KeptChoices &choices);

} // namespace kalvor
