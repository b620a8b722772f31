#include "settingsstore.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "core/standards/interpolation.h"
#include "core/numbers/numbertext.h"
#include "data/settingsfile.h"
#include "data/sqlite.h"
#include "data/recordstore.h"

namespace kalvor {

SettingsStore::SettingsStore(const QString &folder, const QString &decimalSeparator,
                             ProblemReporter reportProblem, QObject *parent)
    : QObject(parent), m_path(QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName))),
      m_separator(decimalSeparator), m_reportProblem(std::move(reportProblem))
{
    open();
    m_records = std::make_unique<RecordStore>(
        m_connection.get(), !m_fallback,
        [this](MessageId message, const DataResult &detail) { report(message, detail); });
}

void SettingsStore::open()
{
    const DataResult opened = openSettingsFile();
    if (opened.ok())
        return;
    m_connection.reset(); // the file is closed before anything else happens to it
    if (openSnapshot()) {
        report(MessageId::SettingsFileReadOnly, opened);
        return;
    }
    report(MessageId::SettingsFileUnusable, opened);
    openFallback();
}

SettingsStore::~SettingsStore()
{
    m_records.reset();
    // A settings edit still pending at the end is not stored.
    for (Table *table : {settingsTable(), seatTable(), userValuesTable(), countVolumesTable()}) {
        if (table)
            table->close();
    }
}

DataResult SettingsStore::openSettingsFile()
{
    if (!QFileInfo::exists(m_path)) {
        if (const DataResult made = createFactoryFile(m_path); !made.ok())
            return DataResult::failure(TextId::SettingsFileNotCreated, made.error());
    }
    auto connection = SqliteConnection::open(m_path, SqliteConnection::Mode::ReadWrite);
    if (!connection.ok())
        return connection.result();
    m_connection = std::move(connection.value());
    if (DataResult checked = checkSchema(*m_connection); !checked.ok())
        return checked;
    if (DataResult writable = canWrite(); !writable.ok())
        return writable;
    return openTables();
}

// Whether a change would reach the file, tried without changing it: a write inside a
// transaction that is rolled back. A read-only file or folder, or another program holding
// the file, say no here rather than at the first save.
DataResult SettingsStore::canWrite()
{
    DataResult written = m_connection->exec("BEGIN IMMEDIATE");
    if (written.ok()) {
        written = m_connection->exec("UPDATE \"Settings\" SET \"Name\" = \"Name\"");
        (void)m_connection->exec("ROLLBACK"); // only the answer was wanted
    }
    if (!written.ok())
        return written;
    // SQLite writes its journal beside the file, and only when a change is stored.
    if (!isWritableFolder(QFileInfo(m_path).path()))
        return DataResult::failure(TextId::SettingsFolderNotWritable);
    return DataResult::success();
}

// A file that can be read but not written: its settings are copied into memory, so that the
// program shows what the user stored and every save goes nowhere instead of failing. A file in
// WAL mode on read-only media is read as unchanging: SQLite cannot make its shared-memory file.
bool SettingsStore::openSnapshot()
{
    std::unique_ptr<SqliteConnection> file;
    for (const auto mode : {SqliteConnection::Mode::ReadOnly, SqliteConnection::Mode::Unchanging}) {
        if (mode == SqliteConnection::Mode::Unchanging && !isUnchangingWalFile())
            break;
        auto opened = SqliteConnection::open(m_path, mode);
        if (opened.ok() && checkSchema(*opened.value()).ok()) {
            file = std::move(opened.value());
            break;
        }
    }
    auto memory = SqliteConnection::open({}, SqliteConnection::Mode::Memory);
    if (!file || !memory.ok() || !file->copyTo(*memory.value()).ok())
        return false;
    m_connection = std::move(memory.value());
    if (!openTables().ok()) {
        m_connection.reset();
        return false;
    }
    m_fallback = true;
    return true;
}

// A WAL-mode file that nobody is writing: no write-ahead log beside it, and none can be made in
// its folder (read-only media). Only such a file may be read without the locks that keep a
// writer's half-done change out of sight.
bool SettingsStore::isUnchangingWalFile() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    const bool wal = header.size() == 20 && header.at(18) == 2 && header.at(19) == 2;
    return wal && !QFileInfo::exists(m_path + QStringLiteral("-wal")) &&
           !isWritableFolder(QFileInfo(m_path).path());
}

DataResult SettingsStore::openTables()
{
    m_settings = Table::of<SettingsColumn>(m_connection.get());
    m_seat = Table::of<SeatColumn>(m_connection.get());
    m_userValues = Table::of<UserValuesColumn>(m_connection.get());
    m_countVolumes = Table::of<CountVolumeColumn>(m_connection.get());
    m_settings->setOrderBy(SettingsColumn::Name);
    if (DataResult added = addMissingTables(*m_connection); !added.ok())
        return added;
    for (Table *table : {settingsTable(), seatTable(), userValuesTable(), countVolumesTable()}) {
        if (DataResult opened = table->open(); !opened.ok())
            return opened;
        // What a failed write did not store, told by the table it happened in.
        const MessageId notSaved = table == seatTable()         ? MessageId::SeatTableNotSaved
                                   : table == userValuesTable() ? MessageId::InputsNotSaved
                                                                : MessageId::SettingsNotSaved;
        connect(table, &Table::failed, this,
                [this, notSaved](const DataResult &failure) { tellNotSaved(notSaved, failure); });
    }
    m_readVersion = dataVersion();
    return DataResult::success();
}

std::optional<qint64> SettingsStore::dataVersion() const
{
    // A copy in memory stands for a file that is not written: nothing else changes it.
    if (m_fallback || !m_connection)
        return std::nullopt;
    auto query = m_connection->prepare(QStringLiteral("PRAGMA data_version"));
    if (!query.ok() || !query.value()->next())
        return std::nullopt;
    return query.value()->column(0).toLongLong();
}

bool SettingsStore::fileIsNewer() const
{
    const std::optional<qint64> version = dataVersion();
    return version && m_readVersion && *version != *m_readVersion;
}

bool SettingsStore::refreshFromFile(bool discardEdits)
{
    const std::optional<qint64> version = dataVersion();
    if (!version || !m_readVersion || *version == *m_readVersion)
        return true;
    bool whole = true;
    for (Table *table : {settingsTable(), seatTable(), countVolumesTable()}) {
        const bool editing =
            table->state() == Table::State::Edit || table->state() == Table::State::Insert;
        if (editing && !discardEdits) {
            whole = false;
            continue;
        }
        if (editing)
            table->cancel();
        if (!table->open().ok())
            whole = false;
        else if (editing)
            table->edit(); // the settings window goes on editing, now the file's values
    }
    if (whole)
        m_readVersion = version;
    return whole;
}

void SettingsStore::openFallback()
{
    m_fallback = true;
    // Memory that cannot hold twelve rows leaves empty tables; there is nothing more to tell.
    auto memory = SqliteConnection::open({}, SqliteConnection::Mode::Memory);
    if (memory.ok()) {
        m_connection = std::move(memory.value());
        (void)writeFactoryDatabase(*m_connection);
    }
    (void)openTables();
}

// Every attempt that fails is told, once: the writes of one attempt (a save, the default seat
// rows, the calculators' inputs at the end) fail together, and are told together. The attempt is
// over when the program waits for the user again.
void SettingsStore::tellNotSaved(MessageId notSaved, const DataResult &why)
{
    if (m_toldNotSaved.contains(notSaved))
        return;
    m_toldNotSaved.insert(notSaved);
    report(notSaved, why);
    QTimer::singleShot(0, this, [this, notSaved] { m_toldNotSaved.remove(notSaved); });
}

std::optional<KeptChoices> SettingsStore::keptChoices(const QString &calculator) const
{
    // A file that could not be used stands on the factory settings: nothing of it is kept.
    if (!m_connection)
        return std::nullopt;
    return readKeptChoices(*m_connection, calculator);
}

DataResult SettingsStore::keepChoices(const QString &calculator, const KeptChoices &choices)
{
    if (m_fallback || !m_connection)
        return DataResult::failure(TextId::DataNotWritten);
    DataResult written = writeKeptChoices(*m_connection, calculator, choices);
    if (!written.ok())
        tellNotSaved(MessageId::InputsNotSaved, written);
    return written;
}

DataResult SettingsStore::keepRecordForm(const QString &calculator, const RecordForm &form)
{
    if (!m_records->canSave())
        return DataResult::failure(TextId::DataNotWritten);
    DataResult written = m_records->saveForm(calculator, form);
    if (!written.ok())
        tellNotSaved(MessageId::InputsNotSaved, written);
    return written;
}

void SettingsStore::report(MessageId message, const DataResult &detail) const
{
    if (m_reportProblem)
        m_reportProblem({message, QDir::toNativeSeparators(m_path), detail});
}

QString SettingsStore::cleanNumberText(const QString &AValue) const
{
    return QString::fromStdString(
        kalvor::cleanNumberText(AValue.toStdString(), m_separator.toStdString()));
}

std::vector<TablePoint> SettingsStore::seatPoints()
{
    Table *seat = seatTable();
    seat->setOrderBy(SeatColumn::SeatDia);
    seat->first();
    const int diameter = seat->columnIndex(SeatColumn::SeatDia);
    const int factor = seat->columnIndex(SeatColumn::Factor);
    std::vector<TablePoint> rows;
    rows.reserve(static_cast<size_t>(seat->recordCount()));
    for (int row = 0; row < seat->recordCount(); ++row)
        rows.push_back(
            {seat->rowValue(row, diameter).toDouble(), seat->rowValue(row, factor).toDouble()});
    return rows;
}

DataResult SettingsStore::storeLanguageChoice(const QString &code)
{
    Table *settings = settingsTable();
    settings->first();
    settings->edit();
    settings->setValue(SettingsColumn::LanguageID, code);
    settings->setValue(SettingsColumn::FirstRun, false);
    return settings->post();
}

SettingsTexts SettingsStore::storedSettingsTexts() const
{
    SettingsTexts texts;
    Table *settings = settingsTable();
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        texts.texts[static_cast<size_t>(i)] =
            kSettingsColumns[static_cast<size_t>(i)].type == ColumnType::Float
                ? formatRoundTrip(settings->floatAt(i), m_separator.toStdString())
                : settings->valueAt(i).toString().toStdString();
    }
    return texts;
}

} // namespace kalvor
