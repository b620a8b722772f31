#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/numbers/numbertext.h"
#include "core/standards/interpolation.h"
#include "core/settings/schema.h"
#include "core/standards/workingstep.h"
#include "core/text/messages.h"

// The IEC 60534-4 seat leakage limits of the thirteen leak cases. Flow Q and classes II to IV-S1
// take a fraction of the valve's flow capacity from the turbulent-flow sizing equations of
// IEC 60534-2-1; class V follows from the seat diameter, class VI for gas from the seat table.
namespace kalvor::iec60534 {

enum class LeakCase {
    GasFlowQ,
    GasII,
    GasIII,
    GasIV,
    GasIVS1,
    GasV,
    GasVI,
    LiquidFlowQ,
    LiquidII,
    LiquidIII,
    LiquidIV,
    LiquidIVS1,
    LiquidV,
};
inline constexpr int kLeakCaseCount = 13;

// A run's working values, in declaration order; a run writes those it reaches.
enum class Field {
    PConvert,
    KVSConvert,
    LConvert,
    KVSValue,
    SeatDia,
    ChiValue,
    ChiSizing,
    ChiT,
    PV,
    Factor,
    Leak,
    Flow,
    YValue,
    FL,
    FF,
    XT,
    N1,
    Ro0,
    Ro1,
    P1,
    P2,
    DeltaP,
    DeltaPChocked,
    DeltaPSizing,
    N9,
    FP,
    T1,
    Z1,
    M,
};
inline constexpr int kFieldCount = 29;

std::string_view fieldName(Field field);

struct Fields
{
    std::array<double, kFieldCount> values{};

    double &operator[](Field field) { return values[static_cast<size_t>(field)]; }
    double operator[](Field field) const { return values[static_cast<size_t>(field)]; }
};

// The settings values a run can read, by column, as typed: the settings editors' or the stored
// row's.
struct SettingsNumbers
{
    std::array<TypedNumber, kSettingsColumnCount> numbers;

    TypedNumber &operator[](SettingsColumn column) { return numbers[static_cast<size_t>(column)]; }
    const TypedNumber &operator[](SettingsColumn column) const
    {
        return numbers[static_cast<size_t>(column)];
    }
};

// The settings texts read as a run takes them (NumberRule::Locale).
SettingsNumbers readSettings(const SettingsTexts &texts, std::string_view separator);

// What a run reads of the settings.
struct Configuration
{
    bool usePsi = false;
    bool useInch = false;
    bool useCv = false;
    SettingsNumbers editors;           // the settings editors' current values
    SettingsNumbers stored;            // the stored settings row; OtherPamb, LiquidPv, LiquidPc
    std::vector<TablePoint> seatTable; // SeatDia to Factor
};

// xT and FL when their editor is empty.
inline constexpr double kDefaultXt = 0.7;
inline constexpr double kDefaultFl = 0.9;

// A default as its editor then shows it: "0,7".
std::string defaultText(double factor, std::string_view separator);

struct Inputs
{
    LeakCase leakCase = LeakCase::GasFlowQ;
    TypedNumber pin;
    TypedNumber pout;
    TypedNumber kvs;
    TypedNumber seat;
    TypedNumber xt; // empty: kDefaultXt
    TypedNumber fl; // empty: kDefaultFl
    Configuration configuration;
    std::string separator = "."; // for the numbers a message names
};

// The six inputs as their editors hold them.
struct InputTexts
{
    std::string pin;
    std::string pout;
    std::string kvs;
    std::string seat;
    std::string xt;
    std::string fl;
};

// Reads the texts into the inputs' numbers, with readNumber's locale rule.
void readInputs(const InputTexts &texts, std::string_view separator, Inputs &inputs);

struct Result
{
    CalcStatus status;
    bool computed = false; // the limit is this run's
    LeakCase leakCase = LeakCase::GasFlowQ;
    Fields fields;                    // the working values this run wrote; the others are 0
    std::bitset<kFieldCount> written; // fields this run set
    std::optional<bool> choked;       // for the flow cases: the flow is choked
    // An empty xT or FL that the run read took its default; its editor then shows it.
    bool xtDefaulted = false;
    bool flDefaulted = false;
    // The settings whose values the run read: from the editors, and from the stored row.
    std::bitset<kSettingsColumnCount> editorsRead;
    std::bitset<kSettingsColumnCount> storedRead;

    // The limit in m³/h; 0 unless computed.
    double limit() const { return fields[Field::Leak]; }

    // How the limit was worked out, from the fields the run wrote, in order, each with its
    // formula: the unit factors, the absolute pressures, the pressure-drop ratio x and the x used
    // (limited by xT), Y, whether the flow is choked, the flow capacity, the class or seat-table
    // factor, for class VI the limit in ml/min, and the limit.
    std::vector<WorkingStep> steps() const;
};

// Runs one leak case; a case outside the thirteen does nothing. The checks run in order and the
// first failure ends the run: an input the case does not read is never complained about.
Result compute(const Inputs &inputs);

} // namespace kalvor::iec60534
