#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// The columns of the settings database and the factory defaults: the one source from which the
// delivered file is made, the program repairs nothing and the command line takes its settings.
namespace kalvor {

enum class ColumnType { Text, Boolean, Float, Integer, AutoIncrement };

struct ColumnInfo
{
    std::string_view name;
    ColumnType type;
    int size;                  // maximum length of a text column, else 0
    std::string_view defaults; // factory value, numbers written with "."
};

// The columns of the single "Settings" row, in table order.
enum class SettingsColumn {
    Name,
    USEPSI,
    USEINCH,
    USECV,
    LiquidName,
    LiquidPc,
    LiquidPv,
    LiquidP0,
    LiquidP1,
    GasName,
    GasT1,
    GasM,
    GasZ1,
    OtherPamb,
    OtherN1,
    OtherN9,
    OtherFp,
    LanguageID,
    FirstRun,
};
inline constexpr int kSettingsColumnCount = 19;

inline constexpr std::array<ColumnInfo, kSettingsColumnCount> kSettingsColumns = {{
    {"Name", ColumnType::Text, 50, "Default"},     {"USEPSI", ColumnType::Boolean, 0, "0"},
    {"USEINCH", ColumnType::Boolean, 0, "0"},      {"USECV", ColumnType::Boolean, 0, "0"},
    {"LiquidName", ColumnType::Text, 50, "Water"}, {"LiquidPc", ColumnType::Float, 0, "221"},
    {"LiquidPv", ColumnType::Float, 0, "0.0234"},  {"LiquidP0", ColumnType::Float, 0, "1"},
    {"LiquidP1", ColumnType::Float, 0, "1"},       {"GasName", ColumnType::Text, 50, "Air"},
    {"GasT1", ColumnType::Float, 0, "288.6"},      {"GasM", ColumnType::Float, 0, "28.97"},
    {"GasZ1", ColumnType::Float, 0, "1"},          {"OtherPamb", ColumnType::Float, 0, "1.01325"},
    {"OtherN1", ColumnType::Float, 0, "1"},        {"OtherN9", ColumnType::Float, 0, "2600"},
    {"OtherFp", ColumnType::Float, 0, "1"},        {"LanguageID", ColumnType::Text, 3, "EN"},
    {"FirstRun", ColumnType::Boolean, 0, "1"},
}};

constexpr const ColumnInfo &columnInfo(SettingsColumn column)
{
    return kSettingsColumns[static_cast<size_t>(column)];
}

// The index of a column by its name, compared without regard to case as SQLite does; -1 if none.
int findSettingsColumn(std::string_view name);

// One text per settings column, indexed by SettingsColumn.
struct SettingsTexts
{
    std::array<std::string, kSettingsColumnCount> texts;

    std::string &operator[](SettingsColumn column) { return texts[static_cast<size_t>(column)]; }
    const std::string &operator[](SettingsColumn column) const
    {
        return texts[static_cast<size_t>(column)];
    }
};

// The factory defaults as the settings editors show them: numbers with the given separator.
SettingsTexts factorySettingsTexts(std::string_view separator);

// One row of the seat table: seat diameter in mm to the leakage factor of class VI.
struct SeatRow
{
    double seatDia;
    double factor;
};

inline constexpr std::array<SeatRow, 12> kFactorySeatRows = {{
    {25, 0.15},
    {40, 0.3},
    {50, 0.45},
    {65, 0.6},
    {80, 0.9},
    {100, 1.7},
    {150, 4},
    {200, 6.75},
    {250, 11.1},
    {300, 16},
    {350, 21.6},
    {400, 28.4},
}};

// The columns of the seat table, in table order.
enum class SeatColumn { ID, SeatDia, Factor };
inline constexpr std::string_view kSeatTable = "seat";
inline constexpr std::array<ColumnInfo, 3> kSeatColumns = {{
    {"ID", ColumnType::AutoIncrement, 0, ""},
    {"SeatDia", ColumnType::Float, 0, ""},
    {"Factor", ColumnType::Float, 0, ""},
}};

inline constexpr std::string_view kSettingsTable = "Settings";

// The single row of the calculators' inputs, in table order: the IEC 60534-4 inputs, then the
// EN 12266 ones.
enum class UserValuesColumn { PIN, POUT, KVS, SEAT, XT, FL, LeakClassIndex, DN, TestMediumIndex };
inline constexpr std::string_view kUserValuesTable = "uservalues";
inline constexpr std::array<ColumnInfo, 9> kUserValuesColumns = {{
    {"PIN", ColumnType::Float, 0, "0"},
    {"POUT", ColumnType::Float, 0, "0"},
    {"KVS", ColumnType::Float, 0, "0"},
    {"SEAT", ColumnType::Float, 0, "0"},
    {"XT", ColumnType::Float, 0, "0.7"},
    {"FL", ColumnType::Float, 0, "0.9"},
    {"2-LeakClassIndex", ColumnType::Integer, 0, "0"},
    {"2-DN", ColumnType::Float, 0, "0"},
    {"2-TestMediumIndex", ColumnType::Integer, 0, "0"},
}};

// Added beside the original three, made on first use: the volume of one counted bubble and of
// one drop, which turn a count into a measured leak.
enum class CountVolumeColumn { BubbleMl, DropMl };
inline constexpr std::string_view kCountVolumesTable = "countvolumes";
inline constexpr std::array<ColumnInfo, 2> kCountVolumesColumns = {{
    {"BubbleMl", ColumnType::Float, 0, "0.15"},
    {"DropMl", ColumnType::Float, 0, "0.0625"},
}};

// Each table's name and columns by the enum that names its columns: a column is addressed by
// its enum value, so that a misspelt column does not compile.
template <typename Column> struct TableSchema;

template <> struct TableSchema<SettingsColumn>
{
    static constexpr std::string_view name = kSettingsTable;
    static constexpr std::span<const ColumnInfo> columns{kSettingsColumns};
};

template <> struct TableSchema<SeatColumn>
{
    static constexpr std::string_view name = kSeatTable;
    static constexpr std::span<const ColumnInfo> columns{kSeatColumns};
};

template <> struct TableSchema<UserValuesColumn>
{
    static constexpr std::string_view name = kUserValuesTable;
    static constexpr std::span<const ColumnInfo> columns{kUserValuesColumns};
};

template <> struct TableSchema<CountVolumeColumn>
{
    static constexpr std::string_view name = kCountVolumesTable;
    static constexpr std::span<const ColumnInfo> columns{kCountVolumesColumns};
};

template <typename Column>
concept TableColumn = requires
{
    TableSchema<Column>::columns;
};

} // namespace kalvor
