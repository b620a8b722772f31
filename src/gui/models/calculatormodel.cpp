/*
 * Holds the inputs as typed text and decides whether the last limit still belongs to them. A
 * successful calculate() saves a snapshot of inputState(), and isCurrent() compares that snapshot
 * with the inputs as they stand now. calculate() reads the settings from the file, runs the
 * subclass's run(), converts the limit into the chosen unit and records the working; changed()
 * then emits resultsChanged and drops the saved-record mark once the limit is no longer current.
 * verdict() and record() parse the typed measurement through typedMeasurement() and judge it
 * against limit() only while the limit is current. store() writes nothing until load() has run.
 */
#include "calculatormodel.h"

#include <algorithm>

#include <QDateTime>

#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "core/units/leakrate.h"
#include "core/verdict/shownpercent.h"
#include "data/settingsstore.h"

namespace kalvor {

namespace {

// The entries of the "Measured In" list after the eleven units: what was counted.
constexpr CountedThing kCounted[] = {CountedThing::Bubbles, CountedThing::Drops,
                                     CountedThing::Millilitres};

// A record keeps its numbers with a point, whatever the window shows, and exactly.
std::string machineNumber(double value)
{
    return formatRoundTrip(value, ".");
}

} // namespace

// m_measuredIn starts at the "ml/min" entry of the unit list and keeps it until load() finds a
// stored form with a usable index.
CalculatorModel::CalculatorModel(const QString &formKey, SettingsStore *data,
                                 LiveSettingsSource settings, const QString &decimalSeparator,
                                 QObject *parent)
    : QObject(parent), m_data(data), m_settings(std::move(settings)), m_separator(decimalSeparator),
      m_formKey(formKey), m_measuredIn(findLeakUnit("ml/min"))
{
}

void CalculatorModel::load()
{
    // The subclass reads its own inputs first; the record form follows.
    loadInputs();
    const RecordForm form = m_data->records()->form(m_formKey);
    const std::string separator = m_separator.toStdString();
    // A negative index marks a form that was never stored, so m_keptForm is taken from the fields
    // as constructed; store() then writes a form only once the user has changed one of them.
    if (form.measuredIn < 0) {
        m_keptForm = this->form(); // nothing kept: the form as made
    } else {
        m_keptForm = form;
        m_valveTag = QString::fromStdString(form.valveTag);
        m_serialNumber = QString::fromStdString(form.serialNumber);
        m_operator = QString::fromStdString(form.operatorName);
        // An index past the units and the three counted entries is ignored and the default stays;
        // negative indices never get here.
        if (form.measuredIn < kLeakUnitCount + int(std::size(kCounted)))
            m_measuredIn = form.measuredIn;
        // Stored numbers use "." and are shown again with the window's own decimal mark.
        m_measured = QString::fromStdString(localNumber(form.measured, separator));
        m_seconds = QString::fromStdString(localNumber(form.seconds, separator));
    }
    // Setting m_loaded is what lets store() write; inputsChanged redraws the editors and changed()
    // redraws the results.
    m_loaded = true;
    emit inputsChanged();
    changed();
}

RecordForm CalculatorModel::form() const
{
    const std::string separator = m_separator.toStdString();
    // As typed, a number's decimal mark a "." (so that a window with another mark reads it);
    // never rewritten into a form the editor would not take ("1e-05").
    const auto typed = [&](const QString &typedText) {
        std::string text = typedText.toStdString();
        // Only text that parses has its mark changed, so with "," as the separator "1,5" is kept
        // as "1.5", while text that does not parse, such as "abc", is kept exactly as typed.
        return parseNumber(text, separator) ? swapDecimalMark(std::move(text), separator, ".")
                                            : text;
    };
    return {m_valveTag.toStdString(), m_serialNumber.toStdString(),
            m_operator.toStdString(), m_measuredIn,
            typed(m_measured),        typed(m_seconds)};
}

void CalculatorModel::store()
{
    if (!m_loaded)
        return; // never loaded: the stored inputs stand as they are
    // The subclass inputs are written even when the form is unchanged; m_keptForm moves only after
    // keepRecordForm reports success, so a failed write is tried again at the next store().
    storeInputs();
    // Nothing changed, nothing written.
    if (const RecordForm form = this->form();
        form != m_keptForm && m_data->keepRecordForm(m_formKey, form).ok())
        m_keptForm = form;
}

void CalculatorModel::takeSettingsFromFile()
{
    m_data->refreshFromFile(false);
}

void CalculatorModel::refresh()
{
    // Nothing is run again: changed() re-checks isCurrent(), and any difference now read by
    // inputState() drops the saved mark.
    takeSettingsFromFile();
    changed();
}

void CalculatorModel::calculate()
{
    // The settings are taken from the file before run(), so the run reads what is stored now.
    takeSettingsFromFile();
    Run result = run();
    // A failed run clears the steps and the snapshot, so the verdict goes back to CalculateFirst;
    // the limit text from the last good run stays on screen.
    if (!result.status.ok()) {
        setCalculated(std::nullopt, false);
        reportProblem(result.status);
        return;
    }
    // A run can succeed without computing a limit; the limit text then stays as it was and the
    // result is not current.
    if (result.computed)
        m_limitText = QString::fromStdString(formatLeak(limit(), m_separator.toStdString()));
    convert();
    setCalculated(result.computed ? std::optional(std::move(result.steps)) : std::nullopt,
                  result.noVisibleLeakage);
}

void CalculatorModel::setCalculated(std::optional<std::vector<WorkingStep>> steps,
                                    bool noVisibleLeakage)
{
    // The snapshot taken here is what isCurrent() compares against; the no-visible-leakage flag
    // holds only for a computed limit.
    m_calculated = steps.has_value();
    m_steps = steps ? std::move(*steps) : std::vector<WorkingStep>();
    m_noVisibleLeakage = m_calculated && noVisibleLeakage;
    m_calculatedInputs = m_calculated ? inputState() : QStringList();
    changed();
}

void CalculatorModel::reportProblem(const CalcStatus &status)
{
    emit problem(status);
    // Only a status whose message names a field has the converted text worked out again from the
    // unchanged limit().
    if (!messageField(status.message).empty())
        convert();
}

void CalculatorModel::setUnit(int index)
{
    // Choosing the same unit again emits nothing and keeps the saved mark.
    if (index == m_unit)
        return;
    m_unit = index;
    // The record said saved keeps its limit in the unit it had.
    m_recordSaved = false;
    convert();
}

void CalculatorModel::convert()
{
    // When limitInUnit gives nothing, the previous converted text stays; an empty text for a value
    // too large to show does replace it.
    if (const std::optional<std::string> text = limitInUnit(m_unit, m_separator.toStdString()))
        m_convertedText = QString::fromStdString(*text);
    changed();
}

void CalculatorModel::setMeasuredIn(int index)
{
    if (index == m_measuredIn)
        return;
    m_measuredIn = index;
    // A measurement is not part of inputState(), so the limit stays current, but a record already
    // saved no longer holds it.
    measurementChanged();
}

void CalculatorModel::setMeasured(const QString &text)
{
    if (text == m_measured)
        return;
    m_measured = text;
    measurementChanged();
}

void CalculatorModel::setSeconds(const QString &text)
{
    if (text == m_seconds)
        return;
    m_seconds = text;
    measurementChanged();
}

void CalculatorModel::measurementChanged()
{
    m_recordSaved = false;
    changed();
}

bool CalculatorModel::needsSeconds() const
{
    // Indices at or past kLeakUnitCount are the bubbles, drops and ml entries, which are counts
    // and so need a time.
    return m_measuredIn >= kLeakUnitCount;
}

void CalculatorModel::setValveTag(const QString &text)
{
    // The form fields emit nothing and leave the saved mark as it is; they go only into the record
    // and the stored form.
    m_valveTag = text;
}

void CalculatorModel::setSerialNumber(const QString &text)
{
    m_serialNumber = text;
}

void CalculatorModel::setOperatorName(const QString &text)
{
    m_operator = text;
}

void CalculatorModel::inputChanged()
{
    // A changed input is no longer that of the record said saved, even when changed back.
    m_recordSaved = false;
    changed();
}

void CalculatorModel::changed()
{
    // A record said saved is of a current limit only.
    if (!isCurrent())
        m_recordSaved = false;
    emit resultsChanged();
}

bool CalculatorModel::isCurrent() const
{
    // The lists are compared as text, so any edit makes the limit stale, and typing the old text
    // back makes it current again.
    return m_calculated && inputState() == m_calculatedInputs;
}

std::vector<WorkingStep> CalculatorModel::steps() const
{
    return isCurrent() ? m_steps : std::vector<WorkingStep>();
}

std::optional<CalculatorModel::TypedMeasurement> CalculatorModel::typedMeasurement() const
{
    // An empty measurement gives nothing, which verdict() shows as Nothing; text that does not
    // parse gives an InvalidNumber status carrying that text.
    const QString measuredText = m_measured.trimmed();
    if (measuredText.isEmpty())
        return std::nullopt;
    const std::string separator = m_separator.toStdString();
    const auto refused = [](const std::string &text) {
        return TypedMeasurement{
            {{MessageId::InvalidNumber, text, {}}, 0}, {}, std::nullopt, std::nullopt};
    };
    const std::optional<double> value = parseNumber(measuredText.toStdString(), separator);
    if (!value)
        return refused(measuredText.toStdString());
    const int index = m_measuredIn;
    if (index < kLeakUnitCount) {
        // A negative index is read as the first unit.
        const std::string unit(kLeakUnits[static_cast<size_t>(std::max(index, 0))].text);
        return TypedMeasurement{measuredLeak(*value, index), machineNumber(*value) + " " + unit,
                                std::nullopt, std::nullopt};
    }
    const QString secondsText = m_seconds.trimmed();
    const std::optional<double> seconds = parseNumber(secondsText.toStdString(), separator);
    if (!seconds)
        return refused(secondsText.toStdString());
    // The offset past the units picks from kCounted, for instance kLeakUnitCount + 1 gives Drops.
    const CountedThing thing = kCounted[index - kLeakUnitCount];
    // The volumes come from the live settings on each call, so a changed setting alters the
    // verdict without a new run.
    const CountVolumes volumes = m_settings().volumes;
    // A bubble's or a drop's volume is a setting the count was read with.
    std::optional<RecordLine> volume;
    // A count in millilitres needs no volume line.
    if (thing != CountedThing::Millilitres)
        volume = RecordLine{
            countVolumeKey(thing),
            machineNumber(thing == CountedThing::Bubbles ? volumes.bubbleMl : volumes.dropMl), "ml",
            ""};
    return TypedMeasurement{
        countedLeak(*value, thing, *seconds, volumes),
        countedMeasurement(machineNumber(*value), thing, machineNumber(*seconds)), volume,
        Counted{*value, thing, *seconds}};
}

std::optional<std::string> CalculatorModel::limitInUnit(int unit, std::string_view separator) const
{
    return convertedLeakText(limit(), unit, separator);
}

CalculatorModel::Judged CalculatorModel::judge(double measuredCubicMetresPerHour,
                                               const std::optional<Counted> &) const
{
    // By default the count is ignored and no volume or convention is reported; judgeLeak compares
    // m³/h against limit().
    return {{}, judgeLeak(measuredCubicMetresPerHour, limit()), {}, {}, 0, {}, {}};
}

CalculatorModel::VerdictState CalculatorModel::verdict() const
{
    VerdictState state;
    // The default kind, CalculateFirst, is returned while the limit is not current.
    if (!isCurrent())
        return state;
    const std::optional<TypedMeasurement> measured = typedMeasurement();
    if (!measured) {
        state.kind = VerdictState::Kind::Nothing;
        return state;
    }
    if (!measured->leak.status.ok()) {
        state.kind = VerdictState::Kind::Refused;
        state.status = measured->leak.status;
        return state;
    }
    const Judged judged = judge(measured->leak.cubicMetresPerHour, measured->counted);
    if (!judged.status.ok()) {
        state.kind = VerdictState::Kind::Refused;
        state.status = judged.status;
        return state;
    }
    state.kind = VerdictState::Kind::Judged;
    state.verdict = judged.verdict;
    state.assumedBubbleMl = judged.assumedBubbleMl;
    state.assumedDropMl = judged.assumedDropMl;
    state.conventionDropsPerMl = judged.conventionDropsPerMl;
    // A percent is shown only when the verdict has one.
    if (state.verdict.percent)
        state.percent =
            shownPercent(*state.verdict.percent, state.verdict.pass, m_separator.toStdString());
    return state;
}

std::optional<TestRecord> CalculatorModel::record() const
{
    if (!isCurrent())
        return std::nullopt;
    TestRecord record = recordOfInputs();
    // The timestamp is local time in the format given here.
    record.createdAt =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    record.programVersion = std::string(programVersion());
    // Yes/no steps are kept as "yes" or "no" and every other step as a round-trip number.
    for (const WorkingStep &step : m_steps)
        record.steps.push_back(
            {std::string(step.key),
             step.yesNo ? (step.value != 0 ? "yes" : "no") : machineNumber(step.value),
             std::string(step.unit), step.formula});
    record.limitCubicMetresPerHour = machineNumber(limit());
    // A negative unit falls back to the first unit, so the lookup in kLeakUnits below stays within
    // the list.
    const int unit = m_unit >= 0 ? m_unit : 0;
    if (const std::optional<std::string> converted = limitInUnit(unit, "."))
        record.limit = *converted;
    record.unit = std::string(kLeakUnits[static_cast<size_t>(unit)].text);

    // The measurement as it was given, and the verdict as the window shows it.
    if (const std::optional<TypedMeasurement> measured = typedMeasurement();
        measured && measured->leak.status.ok()) {
        // The measurement is judged again here, so the record carries the same verdict that
        // verdict() shows.
        const Judged judged = judge(measured->leak.cubicMetresPerHour, measured->counted);
        const Verdict &verdict = judged.verdict;
        record.measurement = measured->given;
        // A volume the count or the verdict rests on that the record does not name yet (the
        // limit's own may have).
        const auto named = [&](const std::string &key) {
            return std::any_of(record.settings.begin(), record.settings.end(),
                               [&](const RecordLine &line) { return line.name == key; });
        };
        // named() keeps a volume that recordOfInputs already listed from being added a second
        // time.
        if (measured->volume && !named(measured->volume->name))
            record.settings.push_back(*measured->volume);
        const auto assumed = [&](CountedThing thing, std::optional<double> millilitres) {
            if (millilitres && !named(countVolumeKey(thing)))
                record.settings.push_back(
                    {countVolumeKey(thing), machineNumber(*millilitres), "ml", ""});
        };
        assumed(CountedThing::Bubbles, judged.assumedBubbleMl);
        // The measured bubble goes under the same key as the assumed one, so at most one bubble
        // line is added.
        assumed(CountedThing::Bubbles, judged.measuredBubbleMl);
        assumed(CountedThing::Drops, judged.assumedDropMl);
        // A value the judgement worked out is preferred to the typed leak.
        record.measuredCubicMetresPerHour = machineNumber(
            judged.measuredCubicMetresPerHour.value_or(measured->leak.cubicMetresPerHour));
        // A judgement that was refused still records the measurement but leaves out the verdict
        // and the percent.
        if (judged.status.ok())
            record.verdict = verdict.pass ? Judgement::Pass : Judgement::Fail;
        if (judged.status.ok() && verdict.percent)
            record.percent = formatPercent(*verdict.percent, verdict.pass, ".");
    }
    record.valveTag = m_valveTag.toStdString();
    record.serialNumber = m_serialNumber.toStdString();
    record.operatorName = m_operator.toStdString();
    return record;
}

void CalculatorModel::recordSaved()
{
    m_recordSaved = true;
    // The next valve gets its own tag and serial number; the operator stays at the bench.
    m_valveTag.clear();
    m_serialNumber.clear();
    // inputsChanged is needed because the tag and the serial number were cleared.
    emit inputsChanged();
    emit resultsChanged();
}

void CalculatorModel::forgetSavedRecord()
{
    // Without a saved mark nothing is emitted.
    if (!m_recordSaved)
        return;
    m_recordSaved = false;
    emit resultsChanged();
}

std::optional<double> CalculatorModel::number(const QString &text) const
{
    return parseNumber(text.toStdString(), m_separator.toStdString());
}

QString CalculatorModel::storedText(double value) const
{
    return QString::fromStdString(formatStored(value, m_separator.toStdString()));
}

} // namespace kalvor
