/*
 * Holds a chosen leak case and six input texts, turns them with the live settings into
 * iec60534::Inputs, and runs iec60534::compute on them. A run records which settings it read,
 * writes back any xT or FL text that took its default, and keeps the fields of a run that gave a
 * limit for limit() and fields(). openCase takes a snapshot of the case and the unit switches, and
 * isShown, isEnabled and the unit getters read that snapshot rather than the current choice, so
 * they follow a new case only after openCase. The inputs are read from and written to the first
 * row of the user values table through kPlaces, which also gives each input its record row.
 */
#include "iec60534model.h"

#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "data/settingsstore.h"

namespace kalvor {

namespace {

using iec60534::LeakCase;
using Input = Iec60534Model::Input;

// Each input's row, which names it in a record, and where it is kept.
struct InputPlace
{
    Input input;
    const char *row;
    UserValuesColumn column;
};
// loadInputs, storeInputs and recordOfInputs walk this table in this order, so record lines come
// out as Pin, Pout, Kvs, Seat, xT, FL.
constexpr InputPlace kPlaces[] = {
    {Input::Pin, "ListClass1PIN", UserValuesColumn::PIN},
    {Input::Pout, "ListClass1POUT", UserValuesColumn::POUT},
    {Input::Kvs, "ListClass1KVS", UserValuesColumn::KVS},
    {Input::Seat, "ListClass1Seat", UserValuesColumn::SEAT},
    {Input::Xt, "ListClass1XT", UserValuesColumn::XT},
    {Input::Fl, "ListClass1FL", UserValuesColumn::FL},
};

// setLeakCase accepts any int, so run and openCase check the index here before casting it to a
// LeakCase.
bool isCase(int index)
{
    return index >= 0 && index < iec60534::kLeakCaseCount;
}

// The settings a run read, each with the value it read: a switch as yes or no, a number in
// machine form, from the editor or, where the run takes it from the file, the stored value.
std::vector<RecordLine> settingsRead(const iec60534::Result &result,
                                     const iec60534::Configuration &configuration)
{
    // A Float column that parsed to a value is written with formatRoundTrip and ".", so the record
    // does not depend on the user's decimal separator; any other column, or a number that did not
    // parse, keeps its text as typed.
    const auto machine = [&](SettingsColumn column, const TypedNumber &typed) {
        return columnInfo(column).type == ColumnType::Float && typed.value
                   ? formatRoundTrip(*typed.value, ".")
                   : typed.text;
    };
    std::vector<RecordLine> lines;
    // Walks every settings column and lists only those the compute marked as read, from the
    // editors, from the file, or from both.
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        const auto column = static_cast<SettingsColumn>(i);
        const bool edited = result.editorsRead.test(size_t(i));
        const bool stored = result.storedRead.test(size_t(i));
        if (!edited && !stored)
            continue;
        const std::string unit = settingUnit(column, configuration.usePsi);
        // The three unit switches are written as "yes" or "no" from the configuration, with no
        // unit, whichever source the run read.
        if (column == SettingsColumn::USEPSI || column == SettingsColumn::USEINCH ||
            column == SettingsColumn::USECV) {
            const bool on = column == SettingsColumn::USEPSI    ? configuration.usePsi
                            : column == SettingsColumn::USEINCH ? configuration.useInch
                                                                : configuration.useCv;
            lines.push_back({settingKey(column), on ? "yes" : "no", "", ""});
            continue;
        }
        const std::string editorValue = machine(column, configuration.editors[column]);
        const std::string storedValue = machine(column, configuration.stored[column]);
        // The value listed is the editor's when the run read the editor, otherwise the stored one.
        lines.push_back({settingKey(column), edited ? editorValue : storedValue, unit, ""});
        // Read from both, and the editor not yet saved: both values count.
        if (edited && stored && storedValue != editorValue)
            lines.push_back({savedSettingKey(column), storedValue, unit, ""});
    }
    return lines;
}

} // namespace

Iec60534Model::Iec60534Model(SettingsStore *data, LiveSettingsSource settings,
                             const QString &decimalSeparator, QObject *parent)
    : CalculatorModel(QStringLiteral("FormStandard60534_4"), data, std::move(settings),
                      decimalSeparator, parent)
{
}

void Iec60534Model::setLeakCase(int index)
{
    // The same index again sends no inputChanged.
    if (index == m_case)
        return;
    m_case = index;
    inputChanged();
}

QString Iec60534Model::input(Input input) const
{
    // The enumerator's value is the index into m_inputs, so the six enumerators must match the six
    // slots.
    return m_inputs[static_cast<size_t>(input)];
}

void Iec60534Model::setInput(Input input, const QString &text)
{
    QString &held = m_inputs[static_cast<size_t>(input)];
    if (held == text)
        return;
    held = text;
    inputChanged();
}

void Iec60534Model::setDefaultFactors()
{
    const std::string separator = m_separator.toStdString();
    // Both factors are overwritten whatever they hold; unlike setInput, this also emits
    // inputsChanged, because the texts changed here and not in an editor.
    m_inputs[size_t(Input::Xt)] =
        QString::fromStdString(iec60534::defaultText(iec60534::kDefaultXt, separator));
    m_inputs[size_t(Input::Fl)] =
        QString::fromStdString(iec60534::defaultText(iec60534::kDefaultFl, separator));
    inputChanged();
    emit inputsChanged();
}

bool Iec60534Model::openCase()
{
    // The unit switches are taken even when no valid case is chosen; m_openCase then keeps its
    // earlier value.
    const LiveSettings settings = m_settings();
    m_openPsi = settings.usePsi;
    m_openInch = settings.useInch;
    m_openCv = settings.useCv;
    if (!isCase(m_case))
        return false;
    m_openCase = m_case;
    return true;
}

bool Iec60534Model::isShown(Input input) const
{
    // m_openCase is -1 until openCase has succeeded once.
    if (m_openCase < 0)
        return input == Input::Pin || input == Input::Pout || input == Input::Kvs;
    const auto leakCase = static_cast<LeakCase>(m_openCase);
    // Relies on the order of the LeakCase enumerators: every case up to GasIVS1 counts as gas
    // flow, LiquidFlowQ through LiquidIVS1 as liquid flow, and any other case shows neither Kvs,
    // xT nor FL.
    const bool gasFlow = leakCase <= LeakCase::GasIVS1;
    const bool liquidFlow = leakCase >= LeakCase::LiquidFlowQ && leakCase <= LeakCase::LiquidIVS1;
    switch (input) {
    case Input::Pin:
    case Input::Pout:
        return true;
    case Input::Kvs:
        return gasFlow || liquidFlow;
    case Input::Seat:
        return leakCase == LeakCase::GasV || leakCase == LeakCase::GasVI ||
               leakCase == LeakCase::LiquidV;
    case Input::Xt:
        return gasFlow;
    case Input::Fl:
        return liquidFlow;
    }
    // Reached only for a value outside the Input enumerators.
    return false;
}

bool Iec60534Model::isEnabled(Input input) const
{
    // Class V gas takes no pressures.
    return !((input == Input::Pin || input == Input::Pout) &&
             m_openCase == static_cast<int>(LeakCase::GasV));
}

QString Iec60534Model::pressureUnit() const
{
    return m_openPsi ? QStringLiteral("PSI") : QStringLiteral("bar");
}

QString Iec60534Model::seatUnit() const
{
    return m_openInch ? QStringLiteral("in") : QStringLiteral("mm");
}

QString Iec60534Model::kvsUnit() const
{
    return m_openCv ? QStringLiteral("gal/min") : QStringLiteral("m³/h");
}

std::string Iec60534Model::mediumText() const
{
    // Reads m_case, not the opened case: any index up to GasVI takes the gas name, any later one
    // the liquid name, both from the live editors.
    const bool gas = m_case <= static_cast<int>(LeakCase::GasVI);
    return m_settings().editors[gas ? SettingsColumn::GasName : SettingsColumn::LiquidName];
}

CalculatorModel::Run Iec60534Model::run()
{
    Run run;
    // Clearing the run's settings keeps recordOfInputs from listing the settings of an earlier
    // case; the Run is returned as default-constructed.
    if (!isCase(m_case)) {
        m_runSettings.clear(); // no case chosen: nothing runs, nothing is read
        return run;
    }
    const iec60534::Inputs inputs = this->inputs();
    const iec60534::Result result = iec60534::compute(inputs);
    // Set for every run with a valid case, including one whose status fails.
    m_runSettings = settingsRead(result, inputs.configuration);
    // An empty xT or FL took its default, and is kept so.
    const std::string separator = m_separator.toStdString();
    if (result.xtDefaulted)
        m_inputs[size_t(Input::Xt)] =
            QString::fromStdString(iec60534::defaultText(iec60534::kDefaultXt, separator));
    if (result.flDefaulted)
        m_inputs[size_t(Input::Fl)] =
            QString::fromStdString(iec60534::defaultText(iec60534::kDefaultFl, separator));
    // One notification covers both replacements.
    if (result.xtDefaulted || result.flDefaulted) {
        inputChanged();
        emit inputsChanged();
    }
    run.status = result.status;
    // Fields are kept only when the status is ok and the compute gave a result, so a failed run
    // leaves the last limit in place.
    run.computed = result.status.ok() && result.computed;
    if (run.computed) {
        m_fields = result.fields;
        run.steps = result.steps();
    }
    return run;
}

iec60534::Inputs Iec60534Model::inputs() const
{
    const std::string separator = m_separator.toStdString();
    const auto text = [&](Input which) { return input(which).toStdString(); };
    iec60534::Inputs inputs;
    // Cast without a check; run calls this only after isCase has passed.
    inputs.leakCase = static_cast<LeakCase>(m_case);
    iec60534::readInputs({text(Input::Pin), text(Input::Pout), text(Input::Kvs), text(Input::Seat),
                          text(Input::Xt), text(Input::Fl)},
                         separator, inputs);
    // The seat table is read from the store only for class VI gas.
    inputs.configuration = configurationFor(m_case == static_cast<int>(LeakCase::GasVI));
    inputs.separator = separator;
    return inputs;
}

iec60534::Configuration Iec60534Model::configurationFor(bool seatTable) const
{
    iec60534::Configuration configuration;
    // Both the editors' texts and the stored texts are parsed, so the compute can take each
    // setting from either source and report which one it read.
    const LiveSettings settings = m_settings();
    configuration.usePsi = settings.usePsi;
    configuration.useInch = settings.useInch;
    configuration.useCv = settings.useCv;
    const std::string separator = m_separator.toStdString();
    configuration.editors = iec60534::readSettings(settings.editors, separator);
    configuration.stored = iec60534::readSettings(m_data->storedSettingsTexts(), separator);
    if (seatTable)
        configuration.seatTable = m_data->seatPoints();
    return configuration;
}

bool Iec60534Model::hasLimitsTable() const
{
    const auto leakCase = static_cast<LeakCase>(m_case);
    return leakCase == LeakCase::GasV || leakCase == LeakCase::GasVI ||
           leakCase == LeakCase::LiquidV;
}

CalculatorModel::LimitRows Iec60534Model::limitRows()
{
    LimitRows table;
    table.volumes = m_settings().volumes;
    // The volumes are filled even when the case has no limits table; rows are added only for GasV,
    // GasVI and LiquidV, always with the seat table loaded.
    if (!hasLimitsTable())
        return table;
    table.rows = iec60534LimitsTable(static_cast<LeakCase>(m_case), input(Input::Pin).toStdString(),
                                     input(Input::Pout).toStdString(), configurationFor(true),
                                     unit(), table.volumes, m_separator.toStdString());
    return table;
}

QStringList Iec60534Model::inputState() const
{
    // Flattens into strings everything a run depends on: the case index, the six input texts, the
    // three switches ("0" or "1") and every editor text.
    QStringList state = {QString::number(m_case)};
    for (const QString &text : m_inputs)
        state << text;
    const LiveSettings settings = m_settings();
    state << QString::number(settings.usePsi) << QString::number(settings.useInch)
          << QString::number(settings.useCv);
    for (const std::string &text : settings.editors.texts)
        state << QString::fromStdString(text);
    return state;
}

TestRecord Iec60534Model::recordOfInputs() const
{
    TestRecord record;
    record.standard = "IEC 60534-4";
    record.choice = leakCaseChoice(m_case);
    const LiveSettings settings = m_settings();
    for (const InputPlace &place : kPlaces) {
        // Hidden and disabled inputs are skipped, judged by the opened case.
        if (!isShown(place.input) || !isEnabled(place.input))
            continue;
        // With Cv the row reads "CV", a text of its own.
        const std::string key =
            inputKey(Screen::Standard60534_4,
                     place.input == Input::Kvs && settings.useCv ? "CV" : place.row);
        const QString unit = place.input == Input::Pin || place.input == Input::Pout
                                 ? pressureUnit()
                             : place.input == Input::Kvs  ? kvsUnit()
                             : place.input == Input::Seat ? seatUnit()
                                                          : QString();
        const QString text = input(place.input);
        // A text that parses is written in machine form with "."; one that does not is kept as
        // typed.
        const std::optional<double> value = number(text);
        record.inputs.push_back({key, value ? formatRoundTrip(*value, ".") : text.toStdString(),
                                 unit.toStdString(), ""});
    }
    record.inputs.push_back(
        {inputKey(Screen::Standard60534_4, "ListClass1TestMediumTitle"), mediumText(), "", ""});
    // The settings are those of the last run, not those in force now.
    record.settings = m_runSettings;
    return record;
}

void Iec60534Model::loadInputs()
{
    Table *values = m_data->userValuesTable();
    // Only the first row is read; each column is read as a float and turned into text by
    // storedText.
    values->first();
    for (const InputPlace &place : kPlaces)
        m_inputs[size_t(place.input)] = storedText(values->asFloat(place.column));
}

void Iec60534Model::storeInputs()
{
    Table *values = m_data->userValuesTable();
    values->first();
    // The row is put into edit state before any value is set; fields whose text holds no number
    // are left untouched.
    values->edit();
    // A field whose editor holds no number (an emptied seat) keeps its stored value.
    for (const InputPlace &place : kPlaces) {
        if (const std::optional<double> value = number(input(place.input)))
            values->setValue(place.column, *value);
    }
    if (!values->post().ok())
        values->cancel(); // the row is never left half edited
}

} // namespace kalvor
