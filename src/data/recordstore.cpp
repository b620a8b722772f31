/*
 * Stores test records in a "records" table of a SQLite file, and one form per calculator in
 * "recordforms". Every record operation first goes through ensureTable. It makes the table when
 * the store may write, checks once that the table is plain, has every column and has ID as its
 * rowid key, and keeps the outcome in m_state. Lists are stored as JSON and every text is capped
 * to kMaxText. Reading goes newest first and turns a row too large to read into a placeholder, so
 * the rows below it still list. Failures go to the reporter.
 */
#include "recordstore.h"

#include <array>
#include <string_view>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringList>

#include "data/sqlite.h"

namespace kalvor {

namespace {

// The table's columns in the order they are written and read.
enum Column {
    // Each value is also the column's index in kColumns, in every SELECT list built from it and in
    // add's ?n marks, so kColumns must keep the same order.
    ID,
    CreatedAt,
    Standard,
    Choice,
    Inputs,
    Settings,
    Steps,
    LimitM3h,
    Limit,
    Unit,
    Measurement,
    MeasuredM3h,
    Verdict,
    Percent,
    ValveTag,
    SerialNumber,
    Operator,
    ColumnCount
};
constexpr std::array<const char *, ColumnCount> kColumns = {
    "ID",      "CreatedAt", "Standard", "Choice",       "Inputs",      "Settings",
    "Steps",   "LimitM3h",  "Limit",    "Unit",         "Measurement", "MeasuredM3h",
    "Verdict", "Percent",   "ValveTag", "SerialNumber", "Operator"};
// checkTable matches this name in any case.
constexpr char kTable[] = "records";

QString columnList(bool summary)
{
    QStringList names;
    for (int i = 0; i < ColumnCount; ++i) {
        // A summary reads the lists as empty texts rather than their contents.
        const bool list = i == Inputs || i == Settings || i == Steps;
        // Replacing a list column with the literal '' keeps every other column at its index, and
        // decodeLines reads '' as no lines. A summary record therefore has empty inputs, settings
        // and steps, and no program version.
        names << (summary && list ? QStringLiteral("''")
                                  : quotedIdentifier(QString::fromLatin1(kColumns[size_t(i)])));
    }
    return names.join(QStringLiteral(", "));
}

// Cut to a number of characters, never inside a surrogate pair.
QString capped(QString text)
{
    if (text.size() <= RecordStore::kMaxText)
        return text;
    qsizetype length = RecordStore::kMaxText;
    // With a limit of N, a longer text whose N-th UTF-16 unit starts a surrogate pair is cut to N
    // − 1 units, so no lone high surrogate is kept.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    text.truncate(length);
    return text;
}

QString toText(const std::string &text)
{
    return capped(QString::fromStdString(text));
}

std::string fromColumn(const QVariant &value)
{
    // Texts are capped on the way out as well, so a longer value put into the file by hand still
    // reads as at most kMaxText units.
    return capped(value.toString()).toStdString();
}

// The program version rides in the settings list as a line of its own, so that files of older
// versions keep their columns.
constexpr char kVersionLine[] = "program.version";

// A list as [[name, value, unit], ...], a working step's formula fourth: JSON keeps every
// character as it was.
QString encodeLines(const std::vector<RecordLine> &lines)
{
    QJsonArray array;
    for (size_t i = 0; i < lines.size() && i < size_t(RecordStore::kMaxLines); ++i) {
        QJsonArray line{toText(lines[i].name), toText(lines[i].value), toText(lines[i].unit)};
        // The formula is written only when present, so a line without one has three items and
        // reads back with an empty formula.
        if (!lines[i].formula.empty())
            line.append(toText(lines[i].formula));
        array.append(line);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Anything but the form above (a file edited by hand) gives what can be read of it.
std::vector<RecordLine> decodeLines(const QVariant &value)
{
    std::vector<RecordLine> lines;
    // A text that is not a JSON array gives an empty array here, so it reads as no lines.
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    const QJsonArray array = document.array();
    for (const QJsonValue &item : array) {
        if (lines.size() >= size_t(RecordStore::kMaxLines))
            break;
        if (!item.isArray())
            continue;
        const QJsonArray parts = item.toArray();
        // An item with fewer than four parts reads its missing parts as empty, because an
        // out-of-range QJsonArray position and any non-string value give an empty string.
        const auto part = [&](int i) { return capped(parts.at(i).toString()).toStdString(); };
        lines.push_back({part(0), part(1), part(2), part(3)});
    }
    return lines;
}

TestRecord readRow(const SqliteStatement &row)
{
    TestRecord record;
    record.id = row.column(ID).toLongLong();
    record.createdAt = fromColumn(row.column(CreatedAt));
    record.standard = fromColumn(row.column(Standard));
    record.choice = fromColumn(row.column(Choice));
    record.inputs = decodeLines(row.column(Inputs));
    record.settings = decodeLines(row.column(Settings));
    // The version line that add puts first is taken out again, so the settings list reads back as
    // it was given.
    if (!record.settings.empty() && record.settings.front().name == kVersionLine) {
        record.programVersion = record.settings.front().value;
        record.settings.erase(record.settings.begin());
    }
    record.steps = decodeLines(row.column(Steps));
    record.limitCubicMetresPerHour = fromColumn(row.column(LimitM3h));
    record.limit = fromColumn(row.column(Limit));
    record.unit = fromColumn(row.column(Unit));
    record.measurement = fromColumn(row.column(Measurement));
    record.measuredCubicMetresPerHour = fromColumn(row.column(MeasuredM3h));
    const std::string verdict = fromColumn(row.column(Verdict));
    // A stored word the program knows becomes the judgement. Any other word is kept as written in
    // verdictWord, which add writes back unchanged.
    if (const std::optional<Judgement> judgement = judgementOfStored(verdict))
        record.verdict = *judgement;
    else
        record.verdictWord = verdict;
    record.percent = fromColumn(row.column(Percent));
    record.valveTag = fromColumn(row.column(ValveTag));
    record.serialNumber = fromColumn(row.column(SerialNumber));
    record.operatorName = fromColumn(row.column(Operator));
    return record;
}

} // namespace

// A store without a connection is never writable, so the writing methods refuse with
// DataNotWritten before they touch it.
RecordStore::RecordStore(SqliteConnection *connection, bool writable, Reporter report,
                         QObject *parent)
    : QObject(parent), m_connection(connection), m_writable(writable && connection),
      m_report(std::move(report))
{
}

void RecordStore::tell(MessageId message, const DataResult &detail)
{
    if (m_report)
        m_report(message, detail);
}

DataResult RecordStore::ensureTable()
{
    // Ready and Missing stay settled for the store's life; Refused returns the kept failure
    // without asking the file again.
    switch (m_state) {
    case State::Ready:
    case State::Missing:
        return DataResult::success();
    case State::Refused:
        return m_refusal;
    case State::Unchecked:
        break;
    }
    if (!m_connection)
        return DataResult::failure(TextId::DataNoSettingsFile);
    if (m_writable) {
        QStringList columns;
        for (int i = 0; i < ColumnCount; ++i)
            columns << quotedIdentifier(QString::fromLatin1(kColumns[size_t(i)])) +
                           (i == ID ? QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")
                                    : QStringLiteral(" TEXT"));
        // Declaring ID as INTEGER PRIMARY KEY makes it the row's rowid in SQLite, and
        // AUTOINCREMENT keeps a deleted record's ID from being given out again.
        const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                                .arg(quotedIdentifier(QString::fromLatin1(kTable)),
                                     columns.join(QStringLiteral(", ")));
        // A file held by another program may let this through later: not remembered.
        if (DataResult made = m_connection->exec(sql.toUtf8().constData()); !made.ok())
            return made;
    }
    if (DataResult checked = checkTable(); !checked.ok()) {
        // The refusal is kept so that later calls return it without checking again; it is told
        // only the first time.
        m_state = State::Refused;
        m_refusal = checked;
        if (!m_toldRefused) {
            m_toldRefused = true;
            tell(MessageId::RecordsUnusable, m_refusal);
        }
        return checked;
    }
    return DataResult::success();
}

// Whether the table that is there is ours: a plain table with every column. Sets Ready, or
// Missing when a file that is not written has none.
DataResult RecordStore::checkTable()
{
    // Names are matched without case, as SQLite treats them, so an object called "Records" also
    // counts; every object with the name is collected.
    auto kind = m_connection->prepare(
        QStringLiteral("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"));
    if (!kind.ok())
        return kind.result();
    kind.value()->bind(1, QString::fromLatin1(kTable));
    QStringList types;
    while (kind.value()->next())
        types << kind.value()->column(0).toString();
    if (DataResult read = kind.value()->finished(); !read.ok())
        return read;
    // The table is absent only when the store cannot write, because a writable store made it just
    // before.
    if (types.isEmpty()) {
        m_state = State::Missing;
        return DataResult::success();
    }
    // Exactly one object of kind "table" is required. A view, or several objects with the name, is
    // refused with the kinds joined by "/".
    if (types != QStringList{QStringLiteral("table")})
        return DataResult::failure(TextId::DataNotATable,
                                   {QString::fromLatin1(kTable), types.join(u'/')});
    auto columns = tableColumns(*m_connection, QString::fromLatin1(kTable));
    if (!columns.ok())
        return columns.result();
    const QSet<QString> &present = columns.value();
    for (const char *column : kColumns) {
        // Each expected column is looked up by its lower-cased name.
        if (!present.contains(QString::fromLatin1(column).toLower()))
            return DataResult::failure(TextId::DataNoColumn,
                                       {QString::fromLatin1(kTable), QString::fromLatin1(column)});
    }
    // Deleting by ID must delete one record: ID is the row's own key, and the only one.
    if (DataResult keyed = checkKey(); !keyed.ok())
        return keyed;
    m_state = State::Ready;
    return DataResult::success();
}

DataResult RecordStore::checkKey()
{
    const QString table = quotedIdentifier(QString::fromLatin1(kTable));
    const DataResult noKey = DataResult::failure(TextId::DataNoRowKey, QString::fromLatin1(kTable));
    auto info = m_connection->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (!info.ok())
        return info.result();
    // keys counts the primary-key columns. A composite key, or no key at all, refuses with noKey.
    int keys = 0;
    bool idIsKey = false;
    while (info.value()->next()) {
        // table_info gives, for each column, its name at index 1, its declared type at 2, and its
        // place in the primary key at 5, with 0 for a column outside the key.
        const int key = info.value()->column(5).toInt();
        keys += key > 0 ? 1 : 0;
        // In SQLite only a column declared exactly INTEGER aliases the rowid, so ID declared as
        // INT does not count.
        idIsKey = idIsKey || (info.value()->column(1).toString().compare(
                                  QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
                              info.value()->column(2).toString().compare(
                                  QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 &&
                              key == 1);
    }
    if (DataResult read = info.value()->finished(); !read.ok())
        return read;
    // A table without row ids has no rowid to ask for: its key is not the row's own.
    if (keys != 1 || !idIsKey ||
        !m_connection->prepare(QStringLiteral("SELECT rowid = \"ID\" FROM %1").arg(table)).ok())
        return noKey;
    return DataResult::success();
}

DataValue<std::int64_t> RecordStore::add(const TestRecord &record)
{
    // This is read before ensureTable, which may set it, so the method can tell whether a refusal
    // was told during this very call.
    const bool refusalTold = m_toldRefused;
    DataResult saved = m_writable ? ensureTable() : DataResult::failure(TextId::DataNotWritten);
    // A table refused just now has been told of in its own words.
    if (!saved.ok() && m_state == State::Refused && !refusalTold)
        return saved;
    std::int64_t id = 0;
    if (saved.ok()) {
        QStringList names;
        QStringList marks;
        // ID is left out so that SQLite assigns it. Column i takes mark ?i, and values[0] stays
        // unused so the values line up with the enum.
        for (int i = 1; i < ColumnCount; ++i) {
            names << quotedIdentifier(QString::fromLatin1(kColumns[size_t(i)]));
            marks << QStringLiteral("?%1").arg(i);
        }
        auto insert = m_connection->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(quotedIdentifier(QString::fromLatin1(kTable)),
                                                     names.join(u','), marks.join(u',')));
        if (insert.ok()) {
            SqliteStatement &statement = *insert.value();
            std::vector<RecordLine> settings = record.settings;
            if (!record.programVersion.empty())
                settings.insert(settings.begin(), {kVersionLine, record.programVersion, {}, {}});
            // verdictWord is set when a stored word was not a known judgement, and it is written
            // back as it was; otherwise the judgement's stored word is written.
            const QString values[ColumnCount] = {
                {},
                toText(record.createdAt),
                toText(record.standard),
                toText(record.choice),
                encodeLines(record.inputs),
                encodeLines(settings),
                encodeLines(record.steps),
                toText(record.limitCubicMetresPerHour),
                toText(record.limit),
                toText(record.unit),
                toText(record.measurement),
                toText(record.measuredCubicMetresPerHour),
                toText(record.verdictWord.empty() ? std::string(storedJudgement(record.verdict))
                                                  : record.verdictWord),
                toText(record.percent),
                toText(record.valveTag),
                toText(record.serialNumber),
                toText(record.operatorName),
            };
            for (int i = 1; i < ColumnCount; ++i)
                statement.bind(i, values[i]);
            saved = statement.run();
            // This is the new row's ID; add returns it only once run has succeeded.
            id = m_connection->lastInsertRowId();
        } else {
            saved = insert.result();
        }
    }
    // Each save is one press of a button: each failed one is told.
    if (!saved.ok()) {
        tell(MessageId::RecordNotSaved, saved);
        return saved;
    }
    emit changed();
    return id;
}

namespace {

constexpr char kFormTable[] = "recordforms";
constexpr const char *kFormColumns[] = {"Calculator", "ValveTag", "SerialNumber", "Operator",
                                        "MeasuredIn", "Measured", "Seconds"};

} // namespace

DataResult RecordStore::saveForm(const QString &calculator, const RecordForm &form)
{
    if (!m_writable)
        return DataResult::failure(TextId::DataNotWritten);
    QStringList columns;
    for (const char *column : kFormColumns)
        columns << quotedIdentifier(QString::fromLatin1(column)) +
                       (column == kFormColumns[0] ? QStringLiteral(" TEXT PRIMARY KEY")
                                                  : QStringLiteral(" TEXT"));
    const QString table = quotedIdentifier(QString::fromLatin1(kFormTable));
    // Calculator is the key, so the INSERT OR REPLACE below leaves only the latest form for each
    // calculator.
    if (DataResult made = m_connection->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                                                 .arg(table, columns.join(QStringLiteral(", ")))
                                                 .toUtf8()
                                                 .constData());
        !made.ok())
        return made;
    // The values go in without a column list, in the order the table is declared above.
    auto insert = m_connection->prepare(
        QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").arg(table));
    if (!insert.ok())
        return insert.result();
    // measuredIn is stored as decimal text and parsed back in form().
    const QString values[] = {calculator,
                              toText(form.valveTag),
                              toText(form.serialNumber),
                              toText(form.operatorName),
                              QString::number(form.measuredIn),
                              toText(form.measured),
                              toText(form.seconds)};
    for (int i = 0; i < int(std::size(values)); ++i)
        insert.value()->bind(i + 1, values[i]);
    return insert.value()->run();
}

RecordForm RecordStore::form(const QString &calculator)
{
    RecordForm form;
    if (!m_connection)
        return form;
    // A file without the table, or with one of another kind, keeps no form.
    QStringList columns;
    for (const char *column : kFormColumns)
        columns << quotedIdentifier(QString::fromLatin1(column));
    auto query = m_connection->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                                           .arg(columns.join(u','),
                                                quotedIdentifier(QString::fromLatin1(kFormTable)),
                                                columns.front()));
    // A missing table fails the prepare and reads as no form kept.
    if (!query.ok())
        return form;
    query.value()->bind(1, calculator);
    if (query.value()->next()) {
        const SqliteStatement &row = *query.value();
        form.valveTag = fromColumn(row.column(1));
        form.serialNumber = fromColumn(row.column(2));
        form.operatorName = fromColumn(row.column(3));
        bool number = false;
        const int entry = row.column(4).toString().toInt(&number);
        // A stored value that is empty or not a number reads as -1.
        form.measuredIn = number ? entry : -1;
        form.measured = fromColumn(row.column(5));
        form.seconds = fromColumn(row.column(6));
    }
    return form;
}

DataValue<std::vector<TestRecord>> RecordStore::select(std::optional<std::int64_t> only,
                                                       Detail detail)
{
    if (DataResult ready = ensureTable(); !ready.ok())
        return ready;
    // A table that is missing from a file the store does not write lists no records, rather than
    // failing.
    if (m_state == State::Missing)
        return std::vector<TestRecord>();
    const QString table = quotedIdentifier(QString::fromLatin1(kTable));
    const QString id = quotedIdentifier(QString::fromLatin1(kColumns[ID]));
    std::vector<TestRecord> records;
    // Read newest first; a row that is too large to read stops the reading, stands in the list
    // as unreadable, and the reading goes on below it.
    while (records.size() < size_t(kMaxRecords)) {
        // The one record asked for, else those below the last one read (a plain number: GCC
        // 12 takes an optional's unset value for one read, -Wmaybe-uninitialized).
        const bool bounded = only || !records.empty();
        // With neither only nor a record read, the bound is 0 and is never bound; the WHERE clause
        // below is chosen from only and bounded alike.
        const std::int64_t bound = only.value_or(records.empty() ? 0 : records.back().id);
        const QString where = only      ? QStringLiteral("WHERE %1 = ?1").arg(id)
                              : bounded ? QStringLiteral("WHERE %1 < ?1").arg(id)
                                        : QString();
        // Each query asks only for the records still missing: with kMaxRecords of N and 3 entries
        // already in the list, placeholders included, the LIMIT is N − 3.
        auto query =
            m_connection->prepare(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4 DESC LIMIT %5")
                                      .arg(columnList(detail == Detail::Summary), table, where, id)
                                      .arg(kMaxRecords - qint64(records.size())));
        if (!query.ok())
            return query.result();
        if (bounded)
            query.value()->bind(1, qint64(bound));
        while (query.value()->next())
            records.push_back(readRow(*query.value()));
        const DataResult read = query.value()->finished();
        if (read.ok())
            break;
        // Any failure other than a row too big to read gives up the whole list, including the
        // records read so far.
        if (!query.value()->failedTooBig())
            return read;
        // The row after the last one read.
        const std::optional<std::int64_t> unreadable =
            only ? only : nextId(records.empty() ? std::nullopt : std::optional(records.back().id));
        // Without an ID to name, nothing can stand in the list, so the failure is returned.
        if (!unreadable)
            return read;
        // The placeholder takes the unreadable row's ID, so the next pass, bounded by the last
        // entry, goes on below it. With IDs 9, 8, 7 and 6 and row 7 too big, 9 and 8 are read and
        // nextId gives 7. The next query, with ID < 7, then reads 6.
        TestRecord placeholder;
        placeholder.id = *unreadable;
        placeholder.unreadable = read.error().toStdString();
        records.push_back(std::move(placeholder));
        // Each unreadable ID is reported once over the store's life, however often the list is
        // read again.
        if (!m_toldUnreadable.contains(*unreadable)) {
            m_toldUnreadable.insert(*unreadable);
            tell(MessageId::RecordUnreadable,
                 DataResult::failure(QStringLiteral("%1 (%2)").arg(*unreadable).arg(read.error())));
        }
        // A single record that was asked for has nothing below it to go on to.
        if (only)
            break;
    }
    return records;
}

std::optional<std::int64_t> RecordStore::nextId(std::optional<std::int64_t> below)
{
    // Only the ID column is read, so a row too large for the full select is still found here.
    const QString id = quotedIdentifier(QString::fromLatin1(kColumns[ID]));
    auto query = m_connection->prepare(
        QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %1 DESC LIMIT 1")
            .arg(id, quotedIdentifier(QString::fromLatin1(kTable)),
                 below ? QStringLiteral("WHERE %1 < ?1").arg(id) : QString()));
    if (!query.ok())
        return std::nullopt;
    // Without a bound, the highest ID in the table is given.
    if (below)
        query.value()->bind(1, qint64(*below));
    if (!query.value()->next())
        return std::nullopt;
    return query.value()->column(0).toLongLong();
}

DataValue<std::vector<TestRecord>> RecordStore::list(Detail detail)
{
    auto listed = select(std::nullopt, detail);
    // A list that cannot be read shows none: said once (a refused table in its own words).
    if (!listed.ok() && m_state != State::Refused && !m_toldListUnreadable) {
        // This flag is never reset, so any later failure to list, of whatever kind, goes untold.
        m_toldListUnreadable = true;
        tell(MessageId::RecordsUnreadable, listed.result());
    }
    return listed;
}

DataValue<TestRecord> RecordStore::get(std::int64_t id)
{
    auto found = select(id, Detail::Full);
    if (!found.ok())
        return found.result();
    // select gives an empty list both for an ID with no row and for a table missing from a file
    // the store does not write.
    if (found.value().empty())
        return DataResult::failure(TextId::DataNoRecord, QString::number(id));
    // A placeholder stands for a row too large to read, and its error text becomes the failure.
    if (!found.value().front().unreadable.empty())
        return DataResult::failure(QString::fromStdString(found.value().front().unreadable));
    return std::move(found.value().front());
}

bool RecordStore::contains(std::int64_t id)
{
    // A Missing or Refused table holds no record, so the answer is false without a query.
    if (!ensureTable().ok() || m_state != State::Ready)
        return false;
    auto query = m_connection->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE \"ID\" = ?1")
                                           .arg(quotedIdentifier(QString::fromLatin1(kTable))));
    if (!query.ok())
        return false;
    query.value()->bind(1, qint64(id));
    return query.value()->next();
}

DataResult RecordStore::remove(std::int64_t id)
{
    DataResult removed = m_writable ? ensureTable() : DataResult::failure(TextId::DataNotWritten);
    // With the table Missing, nothing is deleted and the call takes the success path.
    if (removed.ok() && m_state == State::Ready) {
        auto statement =
            m_connection->prepare(QStringLiteral("DELETE FROM %1 WHERE \"ID\" = ?1")
                                      .arg(quotedIdentifier(QString::fromLatin1(kTable))));
        if (statement.ok()) {
            statement.value()->bind(1, qint64(id));
            // An ID with no row deletes nothing, which SQLite does not count as an error.
            removed = statement.value()->run();
        } else {
            removed = statement.result();
        }
    }
    if (!removed.ok()) {
        // A refused table is not told again here, because ensureTable told of it the first time.
        if (m_state != State::Refused)
            tell(MessageId::RecordNotDeleted, removed);
        return removed;
    }
    emit changed();
    return DataResult::success();
}

} // namespace kalvor
