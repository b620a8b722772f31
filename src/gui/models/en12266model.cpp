/*
 * Works out the EN 12266 limit from a rate index, the DN as typed, a medium index and the
 * millimetre/inch switch. run() passes these to en12266::compute and keeps the limit, and
 * inputState() lists all four, so changing any of them makes the limit stale. limitRows() first
 * checks the rate and the medium with a placeholder size before building the table. loadInputs()
 * and storeInputs() read and write the first row of the user-values table.
 */
#include "en12266model.h"

#include "core/numbers/numbertext.h"
#include "core/records/recordformat.h"
#include "data/settingsstore.h"

namespace kalvor {

namespace {

constexpr UserValuesColumn kRateIndex = UserValuesColumn::LeakClassIndex;
constexpr UserValuesColumn kDn = UserValuesColumn::DN;
constexpr UserValuesColumn kMediumIndex = UserValuesColumn::TestMediumIndex;

} // namespace

En12266Model::En12266Model(SettingsStore *data, LiveSettingsSource settings,
                           const QString &decimalSeparator, QObject *parent)
    : CalculatorModel(QStringLiteral("FormStandard12266"), data, std::move(settings),
                      decimalSeparator, parent)
{
}

QStringList En12266Model::rates()
{
    QStringList rates;
    // Each index maps to a letter counted from 'A', so index 2 gives "C".
    for (int i = 0; i < en12266::kRateCount; ++i)
        rates << QString(QChar(u'A' + i));
    return rates;
}

void En12266Model::setRate(int index)
{
    if (index == m_rate)
        return;
    m_rate = index;
    inputChanged();
}

void En12266Model::setDn(const QString &text)
{
    if (text == m_dn)
        return;
    m_dn = text;
    inputChanged();
}

void En12266Model::setMedium(int index)
{
    if (index == m_medium)
        return;
    m_medium = index;
    inputChanged();
}

void En12266Model::takeSizeUnitFromSettings()
{
    // m_useMm is part of inputState(), so flipping the inch setting makes the last limit stale,
    // and changed() passes this on.
    m_useMm = !m_settings().useInch;
    changed();
}

QString En12266Model::sizeUnit() const
{
    return m_useMm ? QStringLiteral("mm") : QStringLiteral("inch");
}

CalculatorModel::Run En12266Model::run()
{
    const en12266::Result computed =
        en12266::compute({en12266::rateOfIndex(m_rate), en12266::mediumOfIndex(m_medium),
                          readNumber(m_dn.toStdString(), m_separator.toStdString()), !m_useMm});
    Run result;
    result.status = computed.status;
    if (!result.status.ok())
        return result; // the last limit stays, to be read as of the previous inputs
    // m_limit changes only on success, so limit() keeps returning the last good value.
    m_limit = computed.leak;
    result.computed = true;
    result.steps = computed.steps();
    // Rate A allows nothing: its 0 means no visible leakage.
    result.noVisibleLeakage = m_rate == 0;
    return result;
}

CalculatorModel::LimitRows En12266Model::limitRows()
{
    LimitRows table;
    table.volumes = m_settings().volumes;
    // Without a rate or a medium no size has a limit: said as Calculate says it.
    table.status = en12266::compute({en12266::rateOfIndex(m_rate), en12266::mediumOfIndex(m_medium),
                                     readNumber("1", "."), !m_useMm})
                       .status;
    if (!table.status.ok()) {
        reportProblem(table.status);
        return table;
    }
    table.rows = en12266LimitsTable(m_rate, m_medium, !m_useMm, unit(), table.volumes,
                                    m_separator.toStdString());
    return table;
}

QStringList En12266Model::inputState() const
{
    return {QString::number(m_rate), m_dn, QString::number(m_medium), QString::number(m_useMm)};
}

TestRecord En12266Model::recordOfInputs() const
{
    TestRecord record;
    record.standard = "EN 12266";
    // The medium as the settings name it, read in the reader's language where it is the
    // factory name.
    const LiveSettings settings = m_settings();
    const std::string mediumName =
        m_medium == 0 ? settings.editors[SettingsColumn::LiquidName]
                      : (m_medium == 1 ? settings.editors[SettingsColumn::GasName] : std::string());
    const std::string rate =
        m_rate >= 0 && m_rate < en12266::kRateCount ? rates()[m_rate].toStdString() : std::string();
    record.choice = rate + ", " + mediumName;
    const auto key = [](const char *row) { return inputKey(Screen::Standard12266, row); };
    record.inputs = {
        {key("ListClass"), rate, "", ""},
        // The unit as a term's key, read in the reader's language ("Zoll").
        {key("ListDN"), formatRoundTrip(number(m_dn).value_or(0), "."),
         m_useMm ? "mm" : "unit.inch", ""},
        {key("ListMedium"), mediumName, "", ""},
    };
    // USEINCH is "yes" when the size was taken in inches.
    record.settings = {{settingKey(SettingsColumn::USEINCH), m_useMm ? "no" : "yes", "", ""}};
    return record;
}

void En12266Model::loadInputs()
{
    Table *values = m_data->userValuesTable();
    values->first();
    const qint64 rate = values->asInteger(kRateIndex);
    // Stored values out of range become -1 for the rate and kNoMedium for the medium, so the
    // choice shows as unset.
    m_rate = rate >= 0 && rate < en12266::kRateCount ? int(rate) : -1;
    m_dn = storedText(values->asFloat(kDn));
    const qint64 medium = values->asInteger(kMediumIndex);
    m_medium = medium >= 0 && medium <= 1 ? int(medium) : en12266::kNoMedium;
}

void En12266Model::storeInputs()
{
    Table *values = m_data->userValuesTable();
    values->first();
    // edit() has to come before setValue; if post() fails, cancel() drops the whole edit.
    values->edit();
    values->setValue(kRateIndex, m_rate);
    // An emptied DN keeps the stored one.
    if (const std::optional<double> dn = number(m_dn))
        values->setValue(kDn, *dn);
    values->setValue(kMediumIndex, m_medium);
    if (!values->post().ok())
        values->cancel(); // the row is never left half edited
}

} // namespace kalvor
