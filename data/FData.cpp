#include "FData.h"

#include <vector>

#include <QDir>
#include <QFileInfo>

#include "data/interpolation.h"
#include "data/numbertext.h"
#include "data/settingsfile.h"
#include "data/sqlite.h"

namespace kalvor {

TDMData::TDMData(const QString &folder, const QString &decimalSeparator,
                 ProblemReporter reportProblem, QObject *parent)
    : QObject(parent), m_path(QDir(folder).filePath(QString::fromLatin1(kDatabaseFileName))),
      m_separator(decimalSeparator), m_reportProblem(std::move(reportProblem))
{
    QString problem;
    if (DataModuleCreate(problem))
        return;
    m_connection.reset(); // the file is closed before anything else happens to it
    if (openSnapshot()) {
        report(MessageId::SettingsFileReadOnly, problem);
        return;
    }
    report(MessageId::SettingsFileUnusable, problem);
    openFallback();
}

TDMData::~TDMData()
{
    // A settings edit still pending at the end is not stored.
    for (Table *table : {TableSettings(), TableSeat(), TableUserValues()}) {
        if (table)
            table->close();
    }
}

bool TDMData::DataModuleCreate(QString &problem)
{
    if (!QFileInfo::exists(m_path)) {
        if (!createFactoryFile(m_path, problem)) {
            problem = tr("it is missing and cannot be created (%1)").arg(problem);
            return false;
        }
    }
    m_connection = SqliteConnection::open(m_path, SqliteConnection::Mode::ReadWrite, problem);
    if (!m_connection)
        return false;
    if (!checkSchema(*m_connection, problem))
        return false;
    m_schemaOk = true;
    return canWrite(problem) && openTables(problem);
}

// Whether a change would reach the file, tried without changing it: a write inside a
// transaction that is rolled back. A read-only file or folder, or another program holding
// the file, say no here rather than at the first save.
bool TDMData::canWrite(QString &problem)
{
    QString ignored;
    const bool writable =
        m_connection->exec("BEGIN IMMEDIATE", problem) &&
        m_connection->exec("UPDATE \"Settings\" SET \"Name\" = \"Name\"", problem);
    m_connection->exec("ROLLBACK", ignored);
    if (!writable)
        return false;
    // SQLite writes its journal beside the file, and only when a change is stored.
    if (!isWritableFolder(QFileInfo(m_path).path())) {
        problem = tr("its folder cannot be written");
        return false;
    }
    return true;
}

// A file that can be read but not written: its settings are copied into memory, so that the
// program shows what the user stored and every save goes nowhere instead of failing.
bool TDMData::openSnapshot()
{
    if (!m_schemaOk)
        return false;
    QString error;
    const auto file = SqliteConnection::open(m_path, SqliteConnection::Mode::ReadOnly, error);
    m_connection = SqliteConnection::open({}, SqliteConnection::Mode::Memory, error);
    if (!file || !m_connection || !file->copyTo(*m_connection, error) || !openTables(error)) {
        m_connection.reset();
        return false;
    }
    m_fallback = true;
    return true;
}

bool TDMData::openTables(QString &problem)
{
    m_settings =
        std::make_unique<Table>(m_connection.get(), QStringLiteral("Settings"), kSettingsColumns);
    m_seat = std::make_unique<Table>(m_connection.get(), QStringLiteral("seat"), kSeatColumns);
    m_userValues = std::make_unique<Table>(m_connection.get(), QStringLiteral("uservalues"),
                                           kUserValuesColumns);
    m_settings->setOrderBy(QStringLiteral("Name"));
    for (Table *table : {TableSettings(), TableSeat(), TableUserValues()}) {
        if (!table->open()) {
            problem = table->lastError();
            return false;
        }
        // What a failed write did not store, told by the table it happened in.
        const MessageId notSaved = table == TableSettings() ? MessageId::SettingsNotSaved
                                   : table == TableSeat()   ? MessageId::SeatTableNotSaved
                                                            : MessageId::InputsNotSaved;
        connect(table, &Table::failed, this, [this, notSaved](const QString &message) {
            if (!m_toldNotSaved.contains(notSaved)) {
                m_toldNotSaved.insert(notSaved);
                report(notSaved, message);
            }
        });
        connect(table, &Table::written, this,
                [this, notSaved] { m_toldNotSaved.remove(notSaved); });
    }
    return true;
}

void TDMData::openFallback()
{
    m_fallback = true;
    QString error;
    m_connection = SqliteConnection::open({}, SqliteConnection::Mode::Memory, error);
    if (m_connection)
        writeFactoryDatabase(*m_connection, error);
    openTables(error);
}

void TDMData::report(MessageId message, const QString &detail) const
{
    if (m_reportProblem)
        m_reportProblem({message, QDir::toNativeSeparators(m_path), detail});
}

QString TDMData::ClearChars(const QString &AValue) const
{
    return QString::fromStdString(
        kalvor::ClearChars(AValue.toStdString(), m_separator.toStdString()));
}

std::vector<TablePoint> TDMData::tablePoints(const QString &InputChoice,
                                             const QString &ReturnChoice, Table *SQLTable)
{
    const int inputColumn = SQLTable->fieldIndex(InputChoice);
    const int returnColumn = SQLTable->fieldIndex(ReturnChoice);
    if (inputColumn < 0 || returnColumn < 0)
        return {}; // no such columns: no points, and the lookup gives 0
    SQLTable->setOrderBy(InputChoice);
    SQLTable->first();
    std::vector<TablePoint> rows;
    rows.reserve(static_cast<size_t>(SQLTable->recordCount()));
    for (int row = 0; row < SQLTable->recordCount(); ++row)
        rows.push_back({SQLTable->rowValue(row, inputColumn).toDouble(),
                        SQLTable->rowValue(row, returnColumn).toDouble()});
    return rows;
}

double TDMData::TableInterpolation(double Input, const QString &InputChoice,
                                   const QString &ReturnChoice, Table *SQLTable)
{
    return kalvor::TableInterpolation(Input, tablePoints(InputChoice, ReturnChoice, SQLTable));
}

bool TDMData::storeLanguageChoice(const QString &code)
{
    Table *settings = TableSettings();
    settings->first();
    settings->edit();
    settings->setValue(QStringLiteral("LanguageID"), code);
    settings->setValue(QStringLiteral("FirstRun"), false);
    return settings->post();
}

SettingsTexts TDMData::storedSettingsTexts() const
{
    SettingsTexts texts;
    Table *settings = TableSettings();
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        const ColumnInfo &column = kSettingsColumns[static_cast<size_t>(i)];
        const QString name =
            QString::fromUtf8(column.name.data(), static_cast<qsizetype>(column.name.size()));
        texts.texts[static_cast<size_t>(i)] =
            column.type == ColumnType::Float
                ? formatRoundTrip(settings->asFloat(name), m_separator.toStdString())
                : settings->asString(name).toStdString();
    }
    return texts;
}

} // namespace kalvor
