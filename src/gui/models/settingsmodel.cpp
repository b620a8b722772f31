/*
 * Sits over the store's settings, count volumes and seat tables, and routes each SettingsField to
 * one of them through tableOf. Editor texts go through setText, which parses number fields with
 * the decimal separator, keeps refused texts in m_refused so that text() shows them back, and
 * otherwise writes into the table after beginWrite has put it in edit state. live() and volumes()
 * read these pending values, so the calculators see an edit before it is saved; save posts the
 * settings and count volumes tables, and cancel gives them up and rereads the file. Change signals
 * from the tables are forwarded as changed and seatChanged.
 */
#include "settingsmodel.h"

#include <algorithm>

#include "core/numbers/numbertext.h"
#include "data/settingsstore.h"
#include "data/table.h"

namespace kalvor {

namespace {

bool editing(const Table *table)
{
    // Both Edit and Insert count as a write under way.
    return table->state() == Table::State::Edit || table->state() == Table::State::Insert;
}

} // namespace

SettingsModel::SettingsModel(SettingsStore *store, QObject *parent)
    : QObject(parent), m_store(store)
{
    // Nothing is read here: the store has read its tables, and the values are asked for when
    // needed.
    for (Table *table : {store->settingsTable(), store->countVolumesTable()})
        connect(table, &Table::changed, this, &SettingsModel::changed);
    connect(store->seatTable(), &Table::changed, this, &SettingsModel::seatChanged);
}

QString SettingsModel::decimalSeparator() const
{
    return m_store->decimalSeparator();
}

Table *SettingsModel::tableOf(SettingsField field) const
{
    switch (field.part()) {
    case SettingsField::Part::Settings:
        return m_store->settingsTable();
    case SettingsField::Part::CountVolumes:
        return m_store->countVolumesTable();
    case SettingsField::Part::Seat:
        break;
    }
    // Seat falls through to here, so every path returns a table.
    return m_store->seatTable();
}

bool SettingsModel::isOn(SettingsField field) const
{
    return tableOf(field)->booleanAt(field.column());
}

void SettingsModel::setOn(SettingsField field, bool on)
{
    Table *table = tableOf(field);
    // When the table cannot enter an edit state, the change is dropped without notice.
    if (beginWrite(table))
        table->setValueAt(field.column(), on);
}

QString SettingsModel::text(SettingsField field) const
{
    // A refused text wins over the stored value until it is corrected or discarded.
    if (const auto refused = m_refused.constFind(field); refused != m_refused.cend())
        return *refused;
    const Table *table = tableOf(field);
    const QVariant value = table->valueAt(field.column());
    if (value.isNull())
        return {};
    // A stored Float is shown with the current decimal separator; a null value shows as an empty
    // text.
    if (table->column(field.column()).type == ColumnType::Float)
        return QString::fromStdString(
            formatStored(value.toDouble(), decimalSeparator().toStdString()));
    return value.toString();
}

int SettingsModel::maxLength(SettingsField field) const
{
    const ColumnInfo &info = tableOf(field)->column(field.column());
    // Only Text columns carry a length; every other type gives 0.
    return info.type == ColumnType::Text ? info.size : 0;
}

bool SettingsModel::isNumber(SettingsField field) const
{
    // Any column that is not Text counts as a number here.
    return tableOf(field)->column(field.column()).type != ColumnType::Text;
}

SettingsModel::Edit SettingsModel::setText(SettingsField field, const QString &text)
{
    const bool number = isNumber(field);
    std::optional<double> value;
    // An empty or all-blank text is not parsed; value stays empty and the field is emptied below.
    if (number && !text.trimmed().isEmpty()) {
        value = parseNumber(text.toStdString(), decimalSeparator().toStdString());
        if (!value) {
            // Never stored, never silently replaced: the user is told and corrects it.
            const auto told = m_refused.constFind(field);
            // The same refused text handed in again is kept but not told again; for example,
            // "1,2x" refused once emits refused, the same text again returns Refused silently, and
            // "1,2y" emits once more.
            const bool again = told != m_refused.cend() && *told == text;
            m_refused.insert(field, text);
            if (!again) {
                emit refused(field, text);
                changedIn(field); // the calculators read the text as it stands
            }
            return Edit::Refused;
        }
    }
    // A text that is taken clears an earlier refusal, so text(field) below reads the table again.
    const bool wasRefused = m_refused.remove(field) > 0;
    Table *table = tableOf(field);
    // Compared with the stored value as shown; when it is equal, or the table cannot be edited,
    // nothing is written, but a cleared refusal is still announced so readers drop the refused
    // text.
    if (text == this->text(field) || !beginWrite(table)) {
        if (wasRefused)
            changedIn(field);
        return Edit::Unchanged;
    }
    // Kept to tell whether the write left the stored value as it was.
    const QVariant before = table->valueAt(field.column());
    if (!number)
        table->setValueAt(field.column(), text);
    else if (!value)
        table->setValueAt(field.column(), QVariant()); // an emptied editor empties the field
    else
        table->setValueAt(field.column(), *value);
    // The same number in other words ("28.970"): the editors show it as stored, as any other.
    if (table->valueAt(field.column()) == before)
        changedIn(field);
    return Edit::Taken;
}

QList<SettingsField> SettingsModel::refusedFields() const
{
    QList<SettingsField> fields = m_refused.keys();
    // Sorted by part, then column; as Part lists Settings, CountVolumes, Seat, any seat refusals
    // come last, which save relies on.
    std::sort(fields.begin(), fields.end(), [](const SettingsField &a, const SettingsField &b) {
        return std::pair(a.part(), a.column()) < std::pair(b.part(), b.column());
    });
    return fields;
}

void SettingsModel::changedIn(SettingsField field)
{
    // Seat fields report through seatChanged, every other field through changed.
    if (field.part() == SettingsField::Part::Seat)
        emit seatChanged();
    else
        emit changed();
}

void SettingsModel::discardRefused()
{
    // Only refusals outside the seat table are removed, and changed is emitted only if at least
    // one was.
    const auto given = m_refused.removeIf(
        [](const auto &refused) { return refused.key().part() != SettingsField::Part::Seat; });
    if (given > 0)
        emit changed();
}

bool SettingsModel::beginWrite(Table *table)
{
    // A table in Browse state is put into Edit; one already in Edit or Insert is left as it is.
    if (table->state() == Table::State::Browse)
        table->edit();
    return editing(table);
}

CountVolumes SettingsModel::volumes() const
{
    // A volume being typed that is no number yet counts as the one it replaced.
    const auto volume = [this](CountVolumeColumn column) {
        // text() returns a refused text first, which fails to parse, so the table's stored float
        // is used; with "," as the separator, "0,05" gives 0.05.
        return parseNumber(text(column).toStdString(), decimalSeparator().toStdString())
            .value_or(m_store->countVolumesTable()->asFloat(column));
    };
    return {volume(CountVolumeColumn::BubbleMl), volume(CountVolumeColumn::DropMl)};
}

LiveSettings SettingsModel::live() const
{
    // Only the editor columns from LiquidName through OtherFp, in enum order, are filled; the
    // others keep their defaults.
    LiveSettings settings{usePsi(), useInch(), useCv(), {}, volumes()};
    for (int i = int(SettingsColumn::LiquidName); i <= int(SettingsColumn::OtherFp); ++i) {
        const auto column = static_cast<SettingsColumn>(i);
        settings.editors[column] = text(column).toStdString();
    }
    return settings;
}

void SettingsModel::beginEdit()
{
    // What another copy of the program saved meanwhile is taken, unless an edit is under way.
    m_store->refreshFromFile(false);
    // A record still being edited (the window was minimised, or closed by its frame) stays as
    // it is: moving to the first row would post it.
    for (Table *table : {m_store->settingsTable(), m_store->countVolumesTable()}) {
        if (table->state() == Table::State::Browse) {
            table->first();
            table->edit();
        }
    }
}

bool SettingsModel::isOlderThanFile() const
{
    // Only the Edit state counts; a table in Insert does not make the values older.
    const bool edited = m_store->settingsTable()->state() == Table::State::Edit ||
                        m_store->countVolumesTable()->state() == Table::State::Edit;
    return edited && m_store->fileIsNewer();
}

bool SettingsModel::save()
{
    const QList<SettingsField> refused = refusedFields();
    // The sorted list puts seat refusals last, so a first entry in the seat table means every
    // refusal is a seat one, and those do not block Save.
    if (!refused.isEmpty() && refused.first().part() != SettingsField::Part::Seat)
        return false;
    // If the settings row fails to post, the count volumes are not posted.
    return m_store->settingsTable()->post().ok() && m_store->countVolumesTable()->post().ok();
}

void SettingsModel::cancel()
{
    // Both tables are cancelled and the refusals dropped before the file is read again.
    m_store->settingsTable()->cancel();
    m_store->countVolumesTable()->cancel();
    discardRefused();
    m_store->refreshFromFile(false);
}

void SettingsModel::loadDefaults()
{
    discardRefused();
    const QString separator = decimalSeparator();
    Table *settings = m_store->settingsTable();
    beginWrite(settings);
    const SettingsTexts defaults = factorySettingsTexts(separator.toStdString());
    // Columns LiquidName through FirstRun, the language excepted: Float texts are parsed with the
    // current separator (0 if unparsable), a Boolean is true for any text other than "0",
    // everything else is stored as text.
    for (int i = int(SettingsColumn::LiquidName); i <= int(SettingsColumn::FirstRun); ++i) {
        const auto column = static_cast<SettingsColumn>(i);
        const ColumnInfo &info = columnInfo(column);
        if (column == SettingsColumn::LanguageID)
            continue;
        const std::string &text = defaults[column];
        if (info.type == ColumnType::Float)
            settings->setValue(column, parseNumber(text, separator.toStdString()).value_or(0));
        else if (info.type == ColumnType::Boolean)
            settings->setValue(column, text != "0");
        else
            settings->setValue(column, QString::fromStdString(text));
    }
    Table *volumes = m_store->countVolumesTable();
    beginWrite(volumes);
    for (const CountVolumeColumn column :
         {CountVolumeColumn::BubbleMl, CountVolumeColumn::DropMl}) {
        const std::string_view text = kCountVolumesColumns[static_cast<size_t>(column)].defaults;
        // The count volume defaults are parsed with "." rather than the current separator; an
        // unparsable one gives 0.
        volumes->setValue(column, parseNumber(std::string(text), ".").value_or(0));
    }

    // Emitted before the seat rows are replaced.
    emit defaultsLoaded();

    // The seat rows are replaced at once, whatever Save or Cancel does later, and all
    // together: a program stopped half-way leaves the old table, never a part of the new.
    std::vector<QVariantList> rows;
    for (const SeatRow &row : kFactorySeatRows)
        rows.push_back({QVariant(), row.seatDia, row.factor});
    (void)m_store->seatTable()->replaceRows(rows); // a failure is told by the store
}

bool SettingsModel::storeLanguageChoice(const QString &code)
{
    return m_store->storeLanguageChoice(code).ok();
}

int SettingsModel::seatCount() const
{
    return m_store->seatTable()->recordCount();
}

int SettingsModel::seatIndex() const
{
    return m_store->seatTable()->recordIndex();
}

int SettingsModel::seatColumnCount() const
{
    return m_store->seatTable()->columnCount();
}

QString SettingsModel::seatText(int row, int column) const
{
    const Table *seat = m_store->seatTable();
    // Read by row index, not through the current row; a null or non-Float value is shown as its
    // plain text.
    const QVariant value = seat->rowValue(row, column);
    if (value.isNull() || seat->column(column).type != ColumnType::Float)
        return value.toString();
    return QString::fromStdString(formatStored(value.toDouble(), decimalSeparator().toStdString()));
}

void SettingsModel::moveToSeat(int row)
{
    m_store->seatTable()->moveTo(row);
}

void SettingsModel::stepSeat(SeatStep step)
{
    Table *seat = m_store->seatTable();
    switch (step) {
    case SeatStep::First:
        seat->first();
        break;
    case SeatStep::Prior:
        seat->prior();
        break;
    case SeatStep::Next:
        seat->next();
        if (seat->eof())
            seat->last(); // a row stays the current one
        break;
    case SeatStep::Last:
        seat->last();
        break;
    case SeatStep::Insert:
        seat->insert();
        break;
    case SeatStep::Edit:
        seat->edit();
        break;
    case SeatStep::Post:
        (void)seat->post(); // a failure is told by the store, as every write's
        break;
    case SeatStep::Cancel:
        seat->cancel();
        break;
    case SeatStep::Reload:
        // A pending edit of the seat row is given up before the table is opened again.
        seat->cancel();
        (void)seat->open();
        break;
    }
}

void SettingsModel::removeSeat()
{
    // Nothing is removed from an empty table.
    if (seatCount() > 0)
        (void)m_store->seatTable()->remove(); // a failure is told by the store
}

} // namespace kalvor
