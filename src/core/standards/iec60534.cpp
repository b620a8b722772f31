/*
 * Works out the IEC 60534-4 seat leakage limit for one leak case. compute makes a Run over the
 * inputs and the Result, sets the three unit factors, then chains the steps that case needs:
 * pressures, settings checks, flow, seat and table lookup, and finally setLeak. A step returns
 * false once it has written the status, which ends the chain. Each value a step produces goes into
 * the Result's fields and sets its bit in written, while editorsRead and storedRead record which
 * settings fed it. Result::steps rebuilds the working from those bits and fields alone.
 */
#include "iec60534.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/numbertext.h"

namespace kalvor::iec60534 {

namespace {

// Names in Field's order: fieldName indexes this array by the enum value, so a new field needs its
// name at the same place.
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "PConvert",
    "KVSConvert",
    "LConvert",
    "KVSValue",
    "SeatDia",
    "ChiValue",
    "ChiSizing",
    "ChiT",
    "PV",
    "Factor",
    "Leak",
    "Flow",
    "YValue",
    "FL",
    "FF",
    "XT",
    "N1",
    "Ro0",
    "Ro1",
    "P1",
    "P2",
    "DeltaP",
    "DeltaPChocked",
    "DeltaPSizing",
    "N9",
    "FP",
    "T1",
    "Z1",
    "M",
};

// Share of the flow capacity allowed as leakage, by leak case; 0 where the case does not use it.
constexpr std::array<double, kLeakCaseCount> kFlowShares = {
    1, 0.005, 0.001, 0.0001, 0.000005, 0, 0, 1, 0.005, 0.001, 0.0001, 0.000005, 0,
};

// The unit switches' factors: psi to bar, inch to mm, Cv to Kv.
constexpr double kBarPerPsi = 0.069;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kKvPerCv = 0.8646;

// One run of the calculation. Each step returns false once it has recorded the message that
// ends the run.
class Run
{
public:
    // Holds only references, so the Result passed in must outlive the Run; m_fields is that
    // Result's fields, and every set lands there directly.
    Run(const Inputs &inputs, Result &result)
        : m_inputs(inputs), m_configuration(inputs.configuration), m_separator(inputs.separator),
          m_fields(result.fields), m_result(result)
    {
    }

    // Uses set rather than store, so all three factors are written on every run; Result::steps
    // tells that a switch was on by a factor other than 1.
    void setUnitFactors()
    {
        // Which of the three a run reads is marked where it is used.
        set(Field::PConvert, m_configuration.usePsi ? kBarPerPsi : 1.0);
        set(Field::LConvert, m_configuration.useInch ? kMillimetresPerInch : 1.0);
        set(Field::KVSConvert, m_configuration.useCv ? kKvPerCv : 1.0);
    }

    void setFactor(double factor) { set(Field::Factor, factor); }

    // The first failing check picks the message: P in typed, P out typed, both readable, P in not
    // below P out, ambient pressure typed. With P in 6, P out 0 and Pamb 1.01325 without psi: P1
    // 7.01325, P2 1.01325, Δp 6 bar.
    bool ReadPressures()
    {
        if (!m_inputs.pin.typed())
            return fail(MessageId::CommonAll1);
        if (!m_inputs.pout.typed())
            return fail(MessageId::CommonAll2);
        long double pin = 0;
        long double pout = 0;
        if (!number(m_inputs.pin, pin) || !number(m_inputs.pout, pout))
            return false;
        if (pin < pout)
            return fail(MessageId::CommonAll3);
        // Only the editor's being typed is checked; the sum below takes the stored row's ambient
        // pressure, which marks storedRead rather than editorsRead.
        if (!editor(SettingsColumn::OtherPamb).typed())
            return fail(MessageId::CommonAll4);
        // The ambient pressure is added before the pressure factor: with psi it is taken in psi.
        long double pamb = 0;
        // The pressure factor came from the PSI switch, so the switch counts as read only on runs
        // that reach the pressures.
        m_result.editorsRead.set(static_cast<size_t>(SettingsColumn::USEPSI));
        return number(stored(SettingsColumn::OtherPamb), pamb) &&
               store(Field::P1, (pamb + pin) * get(Field::PConvert)) &&
               store(Field::P2, (pamb + pout) * get(Field::PConvert)) &&
               store(Field::DeltaP, get(Field::P1) - get(Field::P2));
    }

    // Only checks that each needed editor holds typed text, in this order, so the first empty one
    // picks the message; the values are read in CalculateGasFlow. KVS is checked last here but
    // first for a liquid.
    bool CheckGasSettings()
    {
        if (!editor(SettingsColumn::OtherN9).typed())
            return fail(MessageId::Common1_4_1);
        if (!editor(SettingsColumn::OtherFp).typed())
            return fail(MessageId::Common1_4_2);
        if (!editor(SettingsColumn::GasT1).typed())
            return fail(MessageId::Common1_4_3);
        if (!editor(SettingsColumn::GasZ1).typed())
            return fail(MessageId::Common1_4_4);
        if (!editor(SettingsColumn::GasM).typed())
            return fail(MessageId::Common1_4_5);
        if (!m_inputs.kvs.typed())
            return fail(MessageId::Common1_4_6);
        return readKvs();
    }

    bool CheckLiquidSettings()
    {
        if (!m_inputs.kvs.typed())
            return fail(MessageId::Liquid1);
        if (!editor(SettingsColumn::OtherN1).typed())
            return fail(MessageId::Liquid2);
        if (!editor(SettingsColumn::OtherFp).typed())
            return fail(MessageId::Liquid3);
        if (!editor(SettingsColumn::LiquidPc).typed())
            return fail(MessageId::Liquid4);
        if (!editor(SettingsColumn::LiquidPv).typed())
            return fail(MessageId::Liquid5);
        if (!editor(SettingsColumn::LiquidP0).typed())
            return fail(MessageId::Liquid6);
        if (!editor(SettingsColumn::LiquidP1).typed())
            return fail(MessageId::Liquid7);
        return readKvs();
    }

    // For P1 7.01325, Δp 6 and xT 0.7, x is 0.8555; that is at or above xT, so the flow is choked,
    // x used is 0.7, and Y = 1 − 0.7 / 2.1 = 0.6667.
    bool CalculateGasFlow()
    {
        // An untyped xT takes kDefaultXt and xtDefaulted records it; a typed xT that does not read
        // ends the run.
        m_result.xtDefaulted = !m_inputs.xt.typed();
        if (!(m_result.xtDefaulted ? store(Field::XT, kDefaultXt)
                                   : storeNumber(Field::XT, m_inputs.xt)) ||
            !storeNumber(Field::N9, editorValue(SettingsColumn::OtherN9)) ||
            !storeNumber(Field::FP, editorValue(SettingsColumn::OtherFp)) ||
            !storeNumber(Field::M, editorValue(SettingsColumn::GasM)) ||
            !storeNumber(Field::T1, editorValue(SettingsColumn::GasT1)) ||
            !storeNumber(Field::Z1, editorValue(SettingsColumn::GasZ1)) ||
            !store(Field::ChiT, get(Field::XT))) // the same text: read once
            return false;

        // Each divisor is checked for zero before its division, and each has its own message.
        if (get(Field::P1) == 0)
            return fail(MessageId::ZeroInletPressure);
        if (!store(Field::ChiValue, get(Field::DeltaP) / get(Field::P1)))
            return false;
        const bool choked = get(Field::ChiValue) >= get(Field::XT);
        m_result.choked = choked;
        if (!store(Field::ChiSizing, choked ? get(Field::XT) : get(Field::ChiValue)))
            return false;
        if (get(Field::ChiT) == 0)
            return fail(MessageId::ZeroXT);
        if (!store(Field::YValue, 1 - get(Field::ChiSizing) / (3 * get(Field::ChiT))))
            return false;

        if (get(Field::M) == 0)
            return fail(MessageId::ZeroMolarMass);
        if (get(Field::T1) == 0)
            return fail(MessageId::ZeroGasTemperature);
        if (get(Field::Z1) == 0)
            return fail(MessageId::ZeroCompressibility);
        const long double radicand =
            get(Field::ChiSizing) / (get(Field::M) * get(Field::T1) * get(Field::Z1));
        // Negative when x used or M × T1 × Z1 is negative; the run ends with a message rather than
        // taking the root of it.
        if (radicand < 0)
            return fail(MessageId::NegativeGasRoot);
        return store(Field::Flow,
                     std::sqrt(radicand) * (get(Field::KVSValue) * get(Field::N9) * get(Field::FP) *
                                            get(Field::P1) * get(Field::YValue)));
    }

    // When the editor and the stored row both hold Pv 0.0234 and Pc is 221 bar: FF = 0.96 − 0.28 ×
    // √0.000106 ≈ 0.9571. With FL 0.9 and P1 7.01325, Δp choked = 0.81 × (7.01325 − 0.9571 ×
    // 0.0234) ≈ 5.663, so a Δp of 6 is choked and 5.663 is used.
    bool CalculateLiquidFlow()
    {
        m_result.flDefaulted = !m_inputs.fl.typed();
        if (!(m_result.flDefaulted ? store(Field::FL, kDefaultFl)
                                   : storeNumber(Field::FL, m_inputs.fl)) ||
            !storeNumber(Field::PV, editorValue(SettingsColumn::LiquidPv)) ||
            !storeNumber(Field::N1, editorValue(SettingsColumn::OtherN1)) ||
            !storeNumber(Field::FP, editorValue(SettingsColumn::OtherFp)) ||
            !storeNumber(Field::Ro0, editorValue(SettingsColumn::LiquidP0)) ||
            !storeNumber(Field::Ro1, editorValue(SettingsColumn::LiquidP1)))
            return false;

        // The vapour and critical pressures come from the stored row, in bar whatever the units.
        long double pv = 0;
        long double pc = 0;
        if (!number(stored(SettingsColumn::LiquidPv), pv) ||
            !number(stored(SettingsColumn::LiquidPc), pc))
            return false;
        if (pc == 0)
            return fail(MessageId::ZeroCriticalPressure);
        // A ratio is negative only when Pv and Pc have opposite signs, and such a ratio has no
        // root.
        if (pv / pc < 0)
            return fail(MessageId::NegativeVapourRatio);
        if (!store(Field::FF, 0.96L - 0.28L * std::sqrt(pv / pc)))
            return false;

        const long double fl = get(Field::FL);
        if (!store(Field::DeltaPChocked,
                   fl * fl * (get(Field::P1) - get(Field::FF) * get(Field::PV))))
            return false;
        const bool choked = get(Field::DeltaP) >= get(Field::DeltaPChocked);
        m_result.choked = choked;
        if (!store(Field::DeltaPSizing, choked ? get(Field::DeltaPChocked) : get(Field::DeltaP)))
            return false;

        if (get(Field::Ro1) == 0)
            return fail(MessageId::ZeroLiquidDensity);
        const long double radicand = get(Field::DeltaPSizing) * get(Field::Ro0) / get(Field::Ro1);
        if (radicand < 0)
            return fail(MessageId::NegativeLiquidRoot);
        return store(Field::Flow, std::sqrt(radicand) *
                                      (get(Field::KVSValue) * get(Field::N1) * get(Field::FP)));
    }

    // The seat in the typed unit times LConvert: a seat of 4 with the inch switch on gives 101.6
    // mm. USEINCH is marked only here, so a run that never reads a seat does not count the switch
    // as read.
    bool ReadSeat()
    {
        if (!m_inputs.seat.typed())
            return fail(MessageId::Common5);
        long double seat = 0;
        m_result.editorsRead.set(static_cast<size_t>(SettingsColumn::USEINCH));
        return number(m_inputs.seat, seat) && store(Field::SeatDia, seat * get(Field::LConvert));
    }

    bool lookUpSeatFactor()
    {
        // The table gives factors between its first and last diameters; outside them the
        // interpolation says 0, which would read as "no leakage allowed".
        const std::vector<TablePoint> &table = m_configuration.seatTable;
        if (table.empty())
            return fail(MessageId::SeatTableEmpty);
        // The rows need not be sorted: the bounds come from the smallest and the largest input.
        const auto [smallest, largest] = std::minmax_element(
            table.begin(), table.end(),
            [](const TablePoint &a, const TablePoint &b) { return a.input < b.input; });
        const double seat = get(Field::SeatDia);
        // For a table from 25 to 400 mm, a seat of 500 ends the run with both bounds written with
        // the separator, while a seat of exactly 25 or 400 passes.
        if (seat < smallest->input || seat > largest->input)
            return fail(MessageId::SeatOutsideTable, formatLeak(smallest->input, m_separator),
                        formatLeak(largest->input, m_separator));
        return store(Field::Factor, interpolateTable(seat, table));
    }

    // Says which setting or seat-table row makes a limit negative; no permissible leak is.
    bool refuseNegative(LeakCase leakCase)
    {
        // Relies on the order of LeakCase: the cases up to GasIVS1 are the gas flow ones, and
        // LiquidFlowQ to LiquidIVS1 the liquid ones. Each check names the first negative setting
        // that the case reads.
        const bool gasFlow = leakCase <= LeakCase::GasIVS1;
        const bool liquidFlow =
            leakCase >= LeakCase::LiquidFlowQ && leakCase <= LeakCase::LiquidIVS1;
        if (gasFlow && get(Field::N9) < 0)
            return fail(MessageId::NegativeN9);
        if (liquidFlow && get(Field::N1) < 0)
            return fail(MessageId::NegativeN1);
        if ((gasFlow || liquidFlow) && get(Field::FP) < 0)
            return fail(MessageId::NegativeFP);
        if (leakCase == LeakCase::GasVI) {
            // The rows the seat lies between, the lower one first.
            const double seat = get(Field::SeatDia);
            const TablePoint *lower = nullptr;
            const TablePoint *upper = nullptr;
            // Finds the nearest rows at or below and at or above the seat without sorting: a seat
            // of 60 between rows of 50 and 65 gives those two, and a seat of exactly 50 gives row
            // 50 twice.
            for (const TablePoint &row : m_configuration.seatTable) {
                if (row.input <= seat && (!lower || row.input > lower->input))
                    lower = &row;
                if (row.input >= seat && (!upper || row.input < upper->input))
                    upper = &row;
            }
            for (const TablePoint *row : {lower, upper}) {
                if (row && row->result < 0)
                    return fail(MessageId::NegativeSeatFactor, formatLeak(row->input, m_separator));
            }
        }
        // Reached when no single setting or row is found to blame; the method returns false in
        // every case, so a negative leak always ends the run.
        return fail(MessageId::NegativeLimit);
    }

    // Leak is written and computed set to true only here, and only for a non-negative leak that
    // isShowable accepts; the long double is narrowed to a double for both the check and the
    // field.
    bool setLeak(long double leak, LeakCase leakCase)
    {
        if (leak < 0)
            return refuseNegative(leakCase);
        if (!isShowable(static_cast<double>(leak)))
            return fail(MessageId::ResultTooLarge);
        set(Field::Leak, static_cast<double>(leak));
        m_result.computed = true;
        return true;
    }

    long double get(Field field) const { return m_fields[field]; }

private:
    // Replaces the status with the message, subject and detail, and returns false so that a step
    // can end with return fail(...).
    bool fail(MessageId id, std::string subject = {}, std::string detail = {})
    {
        m_result.status = {id, std::move(subject), std::move(detail)};
        return false;
    }

    void set(Field field, double value)
    {
        m_fields[field] = value;
        m_result.written.set(static_cast<size_t>(field));
    }

    // Every result is stored as a double before the next step reads it; one that has no double
    // value ends the run.
    bool store(Field field, long double value)
    {
        // Narrowing can overflow: a long double beyond the double range becomes infinity and ends
        // the run here, as a NaN does, so no later step reads a field that is not finite.
        const double rounded = static_cast<double>(value);
        if (!std::isfinite(rounded))
            return fail(MessageId::ResultTooLarge);
        set(field, rounded);
        return true;
    }

    bool number(const TypedNumber &typed, long double &value)
    {
        // An empty value means the text did not read as a number; the text goes into the message
        // as its subject.
        if (!typed.value)
            return fail(MessageId::InvalidNumber, typed.text);
        value = *typed.value;
        return true;
    }

    bool storeNumber(Field field, const TypedNumber &typed)
    {
        long double value = 0;
        return number(typed, value) && store(field, value);
    }

    bool readKvs()
    {
        long double kvs = 0;
        // USECV is marked together with the Kv, because KVSConvert came from that switch; a Cv of
        // 10 gives a Kv of 8.646.
        m_result.editorsRead.set(static_cast<size_t>(SettingsColumn::USECV));
        return number(m_inputs.kvs, kvs) && store(Field::KVSValue, kvs * get(Field::KVSConvert));
    }

    // Only looks: unlike editorValue it marks nothing, so an editor that is checked for being
    // typed but never used does not count as read.
    const TypedNumber &editor(SettingsColumn column) const
    {
        return m_configuration.editors[column];
    }
    // An editor's value as the run goes on with it (not only checked for being typed).
    const TypedNumber &editorValue(SettingsColumn column) const
    {
        // Marks the column even in a const method, because m_result is a reference and its target
        // stays writable.
        m_result.editorsRead.set(static_cast<size_t>(column));
        return m_configuration.editors[column];
    }
    const TypedNumber &stored(SettingsColumn column) const
    {
        m_result.storedRead.set(static_cast<size_t>(column));
        return m_configuration.stored[column];
    }

    const Inputs &m_inputs;
    const Configuration &m_configuration;
    std::string_view m_separator;
    Fields &m_fields;
    Result &m_result;
};

} // namespace

std::string_view fieldName(Field field)
{
    return kFieldNames[static_cast<size_t>(field)];
}

SettingsNumbers readSettings(const SettingsTexts &texts, std::string_view separator)
{
    SettingsNumbers numbers;
    // One readNumber per column at the same index, so the numbers line up with SettingsColumn just
    // as the texts do.
    for (size_t i = 0; i < numbers.numbers.size(); ++i)
        numbers.numbers[i] = readNumber(texts.texts[i], separator);
    return numbers;
}

// Fills only the six typed inputs; the other members of Inputs keep what the caller set.
void readInputs(const InputTexts &texts, std::string_view separator, Inputs &inputs)
{
    inputs.pin = readNumber(texts.pin, separator);
    inputs.pout = readNumber(texts.pout, separator);
    inputs.kvs = readNumber(texts.kvs, separator);
    inputs.seat = readNumber(texts.seat, separator);
    inputs.xt = readNumber(texts.xt, separator);
    inputs.fl = readNumber(texts.fl, separator);
}

std::string defaultText(double factor, std::string_view separator)
{
    return formatStored(factor, separator);
}

Result compute(const Inputs &inputs)
{
    Result result;
    Run run(inputs, result);
    run.setUnitFactors();
    const auto leakCaseIndex = static_cast<int>(inputs.leakCase);
    // A leak case outside the list returns before any step, with only the unit factors written and
    // leakCase left at the Result's default.
    if (leakCaseIndex < 0 || leakCaseIndex >= kLeakCaseCount)
        return result;

    const LeakCase leakCase = inputs.leakCase;
    result.leakCase = leakCase;
    // For a flow case the share becomes the Factor, such as 0.005 for GasII; the V and VI cases
    // hold 0 here and never read it.
    const double flowShare = kFlowShares[static_cast<size_t>(leakCaseIndex)];
    switch (leakCase) {
    case LeakCase::GasFlowQ:
    case LeakCase::GasII:
    case LeakCase::GasIII:
    case LeakCase::GasIV:
    case LeakCase::GasIVS1:
        run.setFactor(flowShare);
        if (run.ReadPressures() && run.CheckGasSettings() && run.CalculateGasFlow())
            run.setLeak(run.get(Field::Flow) * run.get(Field::Factor), leakCase);
        break;
    case LeakCase::GasV:
        // 1.08 × 10⁻⁵ m³/h per mm of seat diameter.
        if (run.ReadSeat())
            run.setLeak(run.get(Field::SeatDia) * 108 / 10000000, leakCase);
        break;
    case LeakCase::GasVI:
        // 0.3 × Δp × factor in ml/min, turned into m³/h.
        if (run.ReadPressures() && run.ReadSeat() && run.lookUpSeatFactor())
            run.setLeak(0.3L * run.get(Field::DeltaP) * run.get(Field::Factor) * 60 / 1000000,
                        leakCase);
        break;
    case LeakCase::LiquidFlowQ:
    case LeakCase::LiquidII:
    case LeakCase::LiquidIII:
    case LeakCase::LiquidIV:
    case LeakCase::LiquidIVS1:
        run.setFactor(flowShare);
        if (run.ReadPressures() && run.CheckLiquidSettings() && run.CalculateLiquidFlow())
            run.setLeak(run.get(Field::Flow) * run.get(Field::Factor), leakCase);
        break;
    case LeakCase::LiquidV:
        // 1.8 × 10⁻⁸ m³/h per mm of seat diameter and per bar of pressure drop.
        if (run.ReadPressures() && run.ReadSeat())
            run.setLeak(run.get(Field::SeatDia) * run.get(Field::DeltaP) * 18 / 1000000000,
                        leakCase);
        break;
    }
    return result;
}

// Rebuilds the working from the written bits alone: a step appears only if its field was written,
// so a run that stopped early shows its steps up to the one that failed. Gas or liquid flow is
// told by whether ChiValue or FF was written.
std::vector<WorkingStep> Result::steps() const
{
    const Result &result = *this;
    const auto written = [&](Field field) { return result.written.test(size_t(field)); };
    // PConvert is written on every run, so its value, not its bit, tells whether psi was on.
    const bool psi = fields[Field::PConvert] != 1;
    const bool gasFlow = written(Field::ChiValue);
    const bool liquidFlow = written(Field::FF);
    const bool choked = result.choked.value_or(false);
    const LeakCase leakCase = result.leakCase;
    std::vector<WorkingStep> steps;
    const auto add = [&](Field field, std::string_view key, std::string_view unit,
                         std::string formula = {}) {
        if (written(field))
            steps.push_back({key, unit, fields[field], false, std::move(formula)});
    };
    // The unit factors only where a switch made them other than 1.
    if (written(Field::P1) && psi)
        add(Field::PConvert, "iec.PConvert", "");
    add(Field::P1, "iec.P1", "bar", psi ? "P1 = (Pamb + P in) × 0.069" : "P1 = Pamb + P in");
    add(Field::P2, "iec.P2", "bar", psi ? "P2 = (Pamb + P out) × 0.069" : "P2 = Pamb + P out");
    add(Field::DeltaP, "iec.DeltaP", "bar", "Δp = P1 − P2");
    if (gasFlow) {
        add(Field::ChiValue, "iec.ChiValue", "", "x = Δp / P1");
        add(Field::XT, "iec.XT", "");
        add(Field::ChiSizing, "iec.ChiSizing", "",
            choked ? "x ≥ xT: x used = xT" : "x < xT: x used = x");
        // Added with no written check, since the gas branch runs only once ChiValue was stored and
        // choked set; 1.0 stands for choked, 0.0 for not.
        steps.push_back({"iec.Choked", "", choked ? 1.0 : 0.0, true});
        add(Field::YValue, "iec.YValue", "", "Y = 1 − x used / (3 × xT)");
    }
    if (liquidFlow) {
        add(Field::FF, "iec.FF", "", "FF = 0.96 − 0.28 × √(Pv / Pc)");
        add(Field::DeltaPChocked, "iec.DeltaPChocked", "bar", "Δp choked = FL² × (P1 − FF × Pv)");
        add(Field::DeltaPSizing, "iec.DeltaPSizing", "bar",
            choked ? "Δp ≥ Δp choked: Δp used = Δp choked" : "Δp < Δp choked: Δp used = Δp");
        steps.push_back({"iec.Choked", "", choked ? 1.0 : 0.0, true});
    }
    if (written(Field::KVSValue)) {
        const bool cv = fields[Field::KVSConvert] != 1;
        if (cv)
            add(Field::KVSConvert, "iec.KVSConvert", "");
        add(Field::KVSValue, "iec.KVSValue", "m³/h", cv ? "Kv = Cv × 0.8646" : "Kv = KVS");
    }
    // Added only if Flow was written; the liquid formula is chosen whenever ChiValue was not
    // written.
    add(Field::Flow, "iec.Flow", "m³/h",
        gasFlow ? "Q = N9 × FP × Kv × P1 × Y × √(x used / (M × T1 × Z1))"
                : "Q = N1 × FP × Kv × √(Δp used × p0 / p1)");
    if (written(Field::SeatDia)) {
        const bool inch = fields[Field::LConvert] != 1;
        if (inch)
            add(Field::LConvert, "iec.LConvert", "");
        add(Field::SeatDia, "iec.SeatDia", "mm", inch ? "D = Seat × 25.4" : "D = Seat");
    }
    switch (leakCase) {
    case LeakCase::GasV:
        add(Field::Leak, "iec.Leak", "m³/h", "L = D × 108 / 10000000");
        break;
    case LeakCase::GasVI:
        add(Field::Factor, "iec.SeatFactor", "");
        // The ml/min line has no field of its own: it is worked out again from the stored Δp and
        // factor, the same doubles compute multiplied, and shown only once the leak was stored.
        if (written(Field::Leak))
            steps.push_back(
                {"iec.LeakMlMin", "ml/min",
                 static_cast<double>(0.3L * fields[Field::DeltaP] * fields[Field::Factor]), false,
                 "L(ml/min) = 0.3 × Δp × F"});
        add(Field::Leak, "iec.Leak", "m³/h", "L = L(ml/min) × 60 / 1000000");
        break;
    case LeakCase::LiquidV:
        add(Field::Leak, "iec.Leak", "m³/h", "L = D × Δp × 18 / 1000000000");
        break;
    default:
        add(Field::Factor, "iec.Factor", "");
        add(Field::Leak, "iec.Leak", "m³/h", "L = Q × f");
        break;
    }
    return steps;
}

} // namespace kalvor::iec60534
