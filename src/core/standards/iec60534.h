#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The calculator's working values, in declaration order. All are doubles that keep their values
// between runs; a run overwrites those it reaches.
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

// The texts of the form's input editors. An empty xT or FL is filled with its default (0.7, 0.9)
// by the run that needs it, and the editor keeps that text.
struct Inputs
{
    std::string pin;
    std::string pout;
    std::string kvs;
    std::string seat;
    std::string xt;
    std::string fl;
};

// What a run reads from the configuration.
struct Configuration
{
    bool usePsi = false;
    bool useInch = false;
    bool useCv = false;
    SettingsTexts editors; // the settings editors' current texts
    SettingsTexts stored;  // the stored settings row as text; OtherPamb, LiquidPv, LiquidPc
    std::vector<TablePoint> seatTable; // SeatDia to Factor
};

struct RunResult
{
    CalcStatus status;
    bool computed = false;            // Leak holds the result of this run
    int leakCase = -1;                // the case run
    std::bitset<kFieldCount> written; // fields this run set
    std::optional<bool> choked;       // for the flow cases: the flow is choked
    // The settings whose values the run read: from the editors, and from the stored row.
    std::bitset<kSettingsColumnCount> editorsRead;
    std::bitset<kSettingsColumnCount> storedRead;
};

// Runs one leak case; an index outside the thirteen cases does nothing. A failed run leaves Leak
// as it was; the fields that the steps before the failure computed keep their new values.
RunResult CalculateResults(int leakCaseIndex, Inputs &inputs, const Configuration &configuration,
                           std::string_view separator, Fields &fields);

// How a run's limit was worked out, from the fields it wrote, in order, each with its formula:
// the unit factors, the absolute pressures, the pressure-drop ratio x and the x used (limited by
// xT), Y, whether the flow is choked, the flow capacity, the class or seat-table factor, for
// class VI the limit in ml/min, and the limit.
std::vector<WorkingStep> workingSteps(const RunResult &result, const Fields &fields);

} // namespace kalvor::iec60534
