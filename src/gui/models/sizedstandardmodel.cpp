/*
 * Turns the picks of one size-based valve standard (standard, rate or seat type, nominal size,
 * medium) into the inputs for sizestd::compute, keeps the last good result in m_result, and from
 * it serves the printed limit, its assumptions, the limits table, the verdict on a measurement and
 * the test record. Each setter changes one index and calls inputChanged; inputs() is the single
 * place where these indices become sizestd::Inputs, and the size index always points into
 * series(current().basis). The helpers in the unnamed namespace hold the working steps' names for
 * the run and rebuild size series on demand. loadInputs and storeInputs carry the picks to and
 * from the settings file by stable names, not by index.
 */
#include "sizedstandardmodel.h"

#include <array>
#include <map>

#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "core/verdict/limitsseries.h"
#include "core/verdict/sizedlimits.h"
#include "core/verdict/sizedverdict.h"
#include "data/settingsstore.h"

namespace kalvor {

namespace {

// A string_view need not end in a null, so its length is passed explicitly rather than reading up
// to a terminator.
QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The working's names and units by their keys, in English and German. A working step keeps a
// view of its key and is read as a view, so each key lives here for the program's run with its
// texts: a few dozen at most.
using KeptTexts = std::map<std::string, std::array<std::string, 2>, std::less<>>;
// Entries are only ever added, never erased, so a view of a key stays valid until the program
// ends; std::less<> lets keptText find a string_view without building a std::string.
KeptTexts &keptTexts()
{
    static KeptTexts texts;
    return texts;
}

// Looks the key up and, on the first sight of it, stores its English and German texts beside it.
// The view returned is of the map's own key, not of the argument, which may be a temporary step.
std::string_view kept(const std::string &key)
{
    auto found = keptTexts().find(key);
    if (found == keptTexts().end())
        found = keptTexts()
                    .try_emplace(key, std::array{termText(key, Language::English),
                                                 termText(key, Language::German)})
                    .first;
    return found->first;
}

// Index 0 is English and 1 German, chosen by the bool comparison; a key never passed through kept
// comes back as itself.
std::string_view keptText(std::string_view key, Language language)
{
    const auto &texts = keptTexts();
    const auto found = texts.find(key);
    return found == texts.end() ? key
                                : std::string_view(found->second[language == Language::German]);
}

// The sizes of a series as a standard states them, with their values.
struct SeriesSize
{
    QString label;
    double value;
};

// Built afresh on each call, one entry per pair of the standard series, with the value taken from
// the DN or the NPS column for the basis.
std::vector<SeriesSize> series(sizestd::SizeBasis basis)
{
    std::vector<SeriesSize> sizes;
    for (const sizestd::SizePair &pair : sizestd::sizeSeries()) {
        const double value = basis == sizestd::SizeBasis::Dn ? pair.dn : pair.nps;
        sizes.push_back({QString::fromStdString(sizestd::sizeLabel(basis, value)), value});
    }
    return sizes;
}

// DN 100 or NPS 4 in a series.
int defaultSize(sizestd::SizeBasis basis)
{
    // The values are compared exactly, as both come from the same series table; a series without
    // DN 100 or NPS 4 falls back to index 0.
    const std::vector<SeriesSize> sizes = series(basis);
    const double value = basis == sizestd::SizeBasis::Dn ? 100 : 4;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].value == value)
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace

// m_size is set from current(), which reads m_standard; this holds because m_standard is declared
// before m_size and is already 0 when m_size is initialised.
SizedStandardModel::SizedStandardModel(SettingsStore *data, LiveSettingsSource settings,
                                       const QString &decimalSeparator, QObject *parent)
    : CalculatorModel(QStringLiteral("FormOtherStandards"), data, std::move(settings),
                      decimalSeparator, parent),
      m_size(defaultSize(current().basis))
{
}

QStringList SizedStandardModel::standards()
{
    QStringList names;
    for (const sizestd::SizeStandard &standard : sizestd::sizeStandards())
        names << toQString(standard.name);
    return names;
}

const sizestd::SizeStandard &SizedStandardModel::current() const
{
    return sizestd::sizeStandards()[static_cast<size_t>(m_standard)];
}

// The same index and any index outside the standards list are ignored, so nothing is recomputed or
// signalled for them.
void SizedStandardModel::setStandard(int index)
{
    if (index == m_standard || index < 0 ||
        static_cast<size_t>(index) >= sizestd::sizeStandards().size())
        return;
    const sizestd::SizeBasis before = current().basis;
    std::optional<sizestd::NominalSize> valve;
    // The valve is taken before m_standard changes, while m_size still indexes the old basis's
    // series.
    if (m_size >= 0)
        valve = sizestd::nominalSize(before, series(before)[static_cast<size_t>(m_size)].value);
    m_standard = index;
    m_choice = 0;
    const sizestd::SizeBasis after = current().basis;
    // Within the same basis the size index still means the same valve, so it is kept. Across
    // bases, for example DN 100 going to an NPS standard, the loop looks for the valve's NPS value
    // in the new series and keeps the default when none matches or the lookup failed.
    if (after != before) {
        // The same valve where the other series has it, else the first size of 4 inches.
        m_size = defaultSize(after);
        const std::vector<SeriesSize> sizes = series(after);
        for (size_t i = 0; valve && valve->status.ok() && i < sizes.size(); ++i) {
            if (sizes[i].value == (after == sizestd::SizeBasis::Dn ? valve->dn : valve->nps))
                m_size = static_cast<int>(i);
        }
    }
    // Both run even when the basis stays, since the choice was reset to its first entry.
    emit inputsChanged();
    inputChanged();
}

QStringList SizedStandardModel::choices(Language language) const
{
    QStringList names;
    for (const sizestd::Choice &choice : current().choices)
        names << QString::fromStdString(sizestd::choiceLabel(choice, language));
    return names;
}

// Like setSize and setMedium, acts only on a change; the index is not checked here.
void SizedStandardModel::setChoice(int index)
{
    if (index == m_choice)
        return;
    m_choice = index;
    inputChanged();
}

QStringList SizedStandardModel::sizes() const
{
    QStringList labels;
    for (const SeriesSize &size : series(current().basis))
        labels << size.label;
    return labels;
}

void SizedStandardModel::setSize(int index)
{
    if (index == m_size)
        return;
    m_size = index;
    inputChanged();
}

// Empty when the size index is outside the series or the nominal size has no counterpart;
// otherwise the label of the paired value in the other basis.
QString SizedStandardModel::otherSize() const
{
    const std::vector<SeriesSize> sizes = series(current().basis);
    if (m_size < 0 || static_cast<size_t>(m_size) >= sizes.size())
        return {};
    const sizestd::SizeBasis basis = current().basis;
    const sizestd::NominalSize size =
        sizestd::nominalSize(basis, sizes[static_cast<size_t>(m_size)].value);
    if (!size.status.ok())
        return {};
    return basis == sizestd::SizeBasis::Dn
               ? QString::fromStdString(sizestd::sizeLabel(sizestd::SizeBasis::Nps, size.nps))
               : QString::fromStdString(sizestd::sizeLabel(sizestd::SizeBasis::Dn, size.dn));
}

void SizedStandardModel::setMedium(int index)
{
    if (index == m_medium)
        return;
    m_medium = index;
    inputChanged();
}

QString SizedStandardModel::edition(Language language) const
{
    return QString::fromStdString(sizestd::edition(current(), language));
}

// Medium 1 becomes gas and any other value liquid; run returns before this for -1. A size index
// outside the series gives size 0.
sizestd::Inputs SizedStandardModel::inputs() const
{
    sizestd::Inputs inputs;
    inputs.standard = m_standard;
    inputs.choice = m_choice;
    inputs.medium = m_medium == 1 ? sizestd::Medium::Gas : sizestd::Medium::Liquid;
    inputs.basis = current().basis;
    const std::vector<SeriesSize> sizes = series(inputs.basis);
    inputs.size = m_size >= 0 && static_cast<size_t>(m_size) < sizes.size()
                      ? sizes[static_cast<size_t>(m_size)].value
                      : 0;
    inputs.volumes = m_settings().volumes;
    inputs.separator = "."; // the working's formulas in machine form, shown in the window's
    return inputs;
}

// Steps are copied with their name and unit keys passed through kept, so stepName and stepUnit can
// later show them in either language.
CalculatorModel::Run SizedStandardModel::run()
{
    Run run;
    // Without a medium there is nothing to look up: said as EN 12266 says it.
    if (m_medium < 0) {
        run.status = {MessageId::CalculateResults};
        return run;
    }
    sizestd::Result result = sizestd::compute(inputs());
    run.status = result.status;
    if (!run.status.ok())
        return run; // the last limit stays, to be read as of the previous inputs
    for (const sizestd::Step &step : result.steps())
        run.steps.push_back({kept(step.key), kept(step.unitKey), step.value, false, step.formula});
    run.noVisibleLeakage = result.noVisibleLeakage;
    run.computed = true;
    // Moved in only after the steps were read from result, and only on success.
    m_result = std::move(result);
    return run;
}

std::string_view SizedStandardModel::stepName(const WorkingStep &step, Language language) const
{
    return keptText(step.key, language);
}

std::string_view SizedStandardModel::stepUnit(const WorkingStep &step, Language language) const
{
    return keptText(step.unit, language);
}

// Empty fields for no current limit and for no visible leakage. The loop stops one short of the
// end so steps[i + 1] always exists; an empty list skips it, as 0 + 1 < 0 is false. A later factor
// of the same kind overwrites an earlier one.
SizedStandardModel::Printed SizedStandardModel::printedLimit(Language language) const
{
    Printed printed;
    if (!isCurrent() || m_result.noVisibleLeakage)
        return printed;
    // The step after a factor is the limit in the factor's printed unit.
    const std::vector<sizestd::Step> steps = m_result.steps();
    const auto text = [&](const sizestd::Step &step) {
        return QString::fromStdString(formatLeak(step.value, m_separator.toStdString())) + u' ' +
               QString::fromStdString(step.unit(language));
    };
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].key.starts_with("sized.VolumeFactor|"))
            printed.volume = text(steps[i + 1]);
        else if (steps[i].key.starts_with("sized.CountFactor|"))
            printed.count = text(steps[i + 1]);
    }
    return printed;
}

QString SizedStandardModel::limitAssumption(Language language) const
{
    if (!isCurrent())
        return {};
    return QString::fromStdString(sizestd::assumptionText(
        m_result.assumedBubbleMl, m_result.assumedDropMl, m_result.conventionDropsPerMl, language,
        m_separator.toStdString()));
}

QString SizedStandardModel::tableAssumption(Language language) const
{
    return QString::fromStdString(
        sizestd::assumptionText(m_tableAssumption.bubbleMl, m_tableAssumption.dropMl,
                                m_tableAssumption.dropsPerMl, language, m_separator.toStdString()));
}

std::vector<std::string> SizedStandardModel::workingNotes(Language language) const
{
    std::vector<std::string> notes{sizestd::edition(current(), language)};
    if (const QString assumption = limitAssumption(language); !assumption.isEmpty())
        notes.push_back(assumption.toStdString());
    return notes;
}

// Builds the measurement from the m³/h value and an optional count, then judges it against
// m_result. A typed value in a bubbles unit with no count given is instead judged as bubbles
// counted over 60 seconds, and the m³/h shown for it is worked out at the settings' bubble volume,
// not the unit's own.
CalculatorModel::Judged SizedStandardModel::judge(double measuredCubicMetresPerHour,
                                                  const std::optional<Counted> &counted) const
{
    SizedMeasurement measurement;
    measurement.cubicMetresPerHour = measuredCubicMetresPerHour;
    if (counted) {
        measurement.counted = true;
        measurement.count = counted->count;
        measurement.thing = counted->thing;
        measurement.seconds = counted->seconds;
    }
    const CountVolumes volumes = m_settings().volumes;
    // A value in "Bubbles/min" is counted bubbles, judged as a count; the record keeps them in
    // m³/h at the settings' bubble, not at the unit's 0.15 ml.
    Judged judged;
    if (const std::optional<double> typed = number(measured().trimmed()); typed && !counted) {
        if (const std::optional<SizedMeasurement> bubbles = bubbleCount(*typed, measuredIn())) {
            measurement = *bubbles;
            const MeasuredLeak leak = countedLeak(*typed, CountedThing::Bubbles, 60, volumes);
            // On a failed conversion the judged value keeps its defaults, while the verdict still
            // uses the bubble count.
            if (leak.status.ok()) {
                judged.measuredCubicMetresPerHour = leak.cubicMetresPerHour;
                judged.measuredBubbleMl = volumes.bubbleMl;
            }
        }
    }
    // The settings' bubble volume replaces the verdict's only when the verdict succeeded and the
    // limit in the current unit itself rests on an assumed bubble.
    SizedVerdict verdict = judgeSized(m_result, measurement, volumes);
    // The limit shown in "Bubbles/min" beside the verdict may rest on the settings' bubble too.
    if (const SizedInUnit shown = sizedLimitInUnit(m_result, unit(), volumes);
        verdict.status.ok() && shown.assumedBubbleMl)
        verdict.assumedBubbleMl = shown.assumedBubbleMl;
    judged.status = verdict.status;
    judged.verdict = verdict.verdict;
    judged.assumedBubbleMl = verdict.assumedBubbleMl;
    judged.assumedDropMl = verdict.assumedDropMl;
    judged.conventionDropsPerMl = verdict.conventionDropsPerMl;
    return judged;
}

// Units that do not count bubbles go to the base calculation; for bubble units a failed conversion
// gives an empty string rather than no value.
std::optional<std::string> SizedStandardModel::limitInUnit(int unit,
                                                           std::string_view separator) const
{
    if (!countsBubbles(unit))
        return CalculatorModel::limitInUnit(unit, separator);
    const SizedInUnit shown = sizedLimitInUnit(m_result, unit, m_settings().volumes);
    return shown.status.ok() ? formatLeak(shown.value, separator) : std::string();
}

// With no medium the status is reported and the table has no rows. Otherwise one row per size; a
// failed row keeps its size and status but no limit.
CalculatorModel::LimitRows SizedStandardModel::limitRows()
{
    LimitRows table;
    table.volumes = m_settings().volumes;
    if (m_medium < 0) {
        table.status = {MessageId::CalculateResults};
        reportProblem(table.status);
        return table;
    }
    const sizestd::SizeBasis basis = current().basis;
    const std::string separator = m_separator.toStdString();
    bool tableAssumed = false;
    // Reset first, so a table where no size assumes anything leaves tableAssumption empty.
    m_tableAssumption = {};
    for (SizedLimitRow &sized : sizedLimitsTable(inputs(), unit(), Language::English, separator)) {
        LimitRow &row = table.rows.emplace_back();
        row.sizeLabel = std::move(sized.sizeLabel);
        row.sizeColumn = basis == sizestd::SizeBasis::Dn ? "dn" : "nps";
        row.sizeText = formatRoundTrip(
            basis == sizestd::SizeBasis::Dn ? sized.result.dn : sized.result.nps, separator);
        row.status = sized.result.status;
        if (!row.status.ok())
            continue;
        // Sizes without visible leakage assume nothing: the first that does says it for all.
        const std::optional<double> bubbleMl =
            sized.result.assumedBubbleMl ? sized.result.assumedBubbleMl : sized.unitBubbleMl;
        // Only the first successful row that assumes a bubble, a drop or a drops-per-ml convention
        // sets m_tableAssumption; later rows leave it as is.
        if (!tableAssumed &&
            (bubbleMl || sized.result.assumedDropMl || sized.result.conventionDropsPerMl > 0)) {
            tableAssumed = true;
            m_tableAssumption = {bubbleMl, sized.result.assumedDropMl,
                                 sized.result.conventionDropsPerMl};
        }
        row.limit = sized.result.limit;
        row.limitText = std::move(sized.limitText);
        // The count the standard prints, in its own column; none computed from a volume.
        (sized.result.countedThing == CountedThing::Bubbles ? row.bubblesPerMinute
                                                            : row.dropsPerMinute) =
            std::move(sized.countText);
    }
    return table;
}

// Always four numbers, in the order standard, choice, size, medium.
QStringList SizedStandardModel::inputState() const
{
    return {QString::number(m_standard), QString::number(m_choice), QString::number(m_size),
            QString::number(m_medium)};
}

TestRecord SizedStandardModel::recordOfInputs() const
{
    // Keys and numbers only, so that the record reads in the language of its reader.
    TestRecord record;
    const sizestd::SizeStandard &standard = current();
    record.standard = std::string(standard.edition);
    const LiveSettings settings = m_settings();
    // The medium's name is the one typed in the settings; -1 gives an empty name and a choice line
    // ending in a comma.
    const std::string mediumName =
        m_medium == 0 ? settings.editors[SettingsColumn::LiquidName]
                      : (m_medium == 1 ? settings.editors[SettingsColumn::GasName] : std::string());
    const std::string choice(standard.choices[static_cast<size_t>(m_choice)].term);
    record.choice = choice + ", " + mediumName;
    record.inputs = {
        {sizedInputKey("Standard"), std::string(standard.name), "", ""},
        {sizedInputKey(standard.choiceKey.empty() ? "Valves" : standard.choiceKey), choice, "", ""},
        {"DN", formatRoundTrip(m_result.dn, "."), "mm", ""},
        {"NPS", formatRoundTrip(m_result.nps, "."), "unit.inch", ""},
        {inputKey(Screen::Standard12266, "ListMedium"), mediumName, "", ""},
    };
    // The limit in m³/h, or as shown in "Bubbles/min", may rest on the settings' bubble.
    std::optional<double> bubbleMl = m_result.assumedBubbleMl;
    // Without an assumed bubble in the limit itself, the one behind the limit in the current unit
    // is used; a negative unit is taken as unit 0.
    if (!bubbleMl)
        bubbleMl =
            sizedLimitInUnit(m_result, std::max(unit(), 0), settings.volumes).assumedBubbleMl;
    for (std::string &assumption : sizestd::assumptionKeys(bubbleMl, m_result.assumedDropMl,
                                                           m_result.conventionDropsPerMl, "."))
        record.settings.push_back({"sized.Counting", std::move(assumption), "", ""});
    // A settings volume the limit rests on, under its settings-editor label, measured or not.
    for (const auto &[thing, millilitres] :
         {std::pair{CountedThing::Bubbles, bubbleMl},
          std::pair{CountedThing::Drops, m_result.assumedDropMl}}) {
        // A volume that is not assumed is left out, so a record may carry neither, one or both.
        if (millilitres)
            record.settings.push_back(
                {countVolumeKey(thing), formatRoundTrip(*millilitres, "."), "ml", ""});
    }
    return record;
}

// Stable names only: the standard's command, the choice's name, the size value in round-trip form
// with "." and "liquid" or "gas". An index outside its list leaves that field default, and medium
// -1 gives an empty string.
KeptChoices SizedStandardModel::keptChoices() const
{
    const sizestd::SizeStandard &standard = current();
    const std::vector<SeriesSize> sizes = series(standard.basis);
    KeptChoices kept;
    kept.standard = std::string(standard.command);
    if (m_choice >= 0 && static_cast<size_t>(m_choice) < standard.choices.size())
        kept.choice = std::string(standard.choices[static_cast<size_t>(m_choice)].name);
    if (m_size >= 0 && static_cast<size_t>(m_size) < sizes.size())
        kept.size = formatRoundTrip(sizes[static_cast<size_t>(m_size)].value, ".");
    kept.medium = m_medium == 0 ? "liquid" : (m_medium == 1 ? "gas" : "");
    return kept;
}

void SizedStandardModel::loadInputs()
{
    // m_kept holds what was read, so storeInputs writes only once a pick differs from it.
    m_kept = m_data->keptChoices(formKey());
    if (!m_kept)
        return;
    // An unknown standard leaves every pick as made; a known one takes what is its own.
    const int standard = sizestd::findSizeStandard(m_kept->standard);
    if (standard < 0)
        return;
    m_standard = standard;
    const sizestd::SizeStandard &chosen = current();
    const int choice = sizestd::findChoice(chosen, m_kept->choice);
    // A choice name the standard does not know falls back to its first.
    m_choice = choice >= 0 ? choice : 0;
    const std::vector<SeriesSize> sizes = series(chosen.basis);
    // The default applies when the kept size does not parse or is not in this basis's series; a
    // match replaces it.
    m_size = defaultSize(chosen.basis);
    if (const std::optional<double> size = parseNumber(m_kept->size, ".")) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (sizes[i].value == *size)
                m_size = static_cast<int>(i);
        }
    }
    // Any other kept text, including empty, means no medium.
    m_medium = m_kept->medium == "liquid" ? 0 : (m_kept->medium == "gas" ? 1 : -1);
}

void SizedStandardModel::storeInputs()
{
    const KeptChoices kept = keptChoices();
    // m_kept takes the new picks only once the write succeeded, so a failed write is tried again
    // on the next call.
    if (kept == m_kept)
        return;
    if (m_data->keepChoices(formKey(), kept).ok())
        m_kept = kept;
}

} // namespace kalvor
