#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QSet>
#include <QString>

#include "core/standards/interpolation.h"
#include "core/settings/schema.h"
#include "data/keptchoices.h"
#include "data/table.h"
#include "core/text/messages.h"

namespace kalvor {

class RecordStore;
struct RecordForm;
class SqliteConnection;

// Something the user must hear about the settings file: which message, about which file, and
// what the file or SQLite said. The one who shows it picks the language.
struct DataProblem
{
    MessageId message = MessageId::None;
    QString file;
    DataResult detail = DataResult::success(); // why, in SQLite's words or the program's

    QString text(Language language) const
    {
        return QString::fromStdString(messageText(message, language, file.toStdString(),
                                                  detail.explanation(language).toStdString()));
    }
};

// The data module: owns the connection to the settings file and its three tables, and offers
// the number cleaning and the seat-table lookup that the calculators use.
class SettingsStore : public QObject
{
    Q_OBJECT

public:
    using ProblemReporter = std::function<void(const DataProblem &problem)>;

    // Opens (or, when it is missing, creates) the settings file in folder. A file that cannot be
    // used is reported and left untouched; the program then runs on the factory settings in
    // memory and writes nothing.
    SettingsStore(const QString &folder, const QString &decimalSeparator,
                  ProblemReporter reportProblem, QObject *parent = nullptr);
    ~SettingsStore() override;

    QString databasePath() const { return m_path; }
    // True when the file is not written to: the factory settings, or a copy of the stored ones
    // that cannot be written back, stand in for it.
    bool usesFactoryFallback() const { return m_fallback; }
    QString decimalSeparator() const { return m_separator; }

    QString cleanNumberText(const QString &AValue) const;
    // The seat table as (SeatDia, Factor) points in ascending order of SeatDia. Ordering and
    // moving to the first row complete a row being edited first.
    std::vector<TablePoint> seatPoints();

    // The language picked at the first run, stored with the first-run flag cleared.
    DataResult storeLanguageChoice(const QString &code);

    // The stored settings row as text, numbers written so that they read back exactly.
    SettingsTexts storedSettingsTexts() const;

    // Always there; while the file cannot be used they stand on the factory settings in memory.
    Table *settingsTable() const { return m_settings.get(); }
    Table *seatTable() const { return m_seat.get(); }
    Table *userValuesTable() const { return m_userValues.get(); }
    Table *countVolumesTable() const { return m_countVolumes.get(); }
    // Whether another program (a second copy of this one) changed the settings file since the
    // tables were read.
    bool fileIsNewer() const;
    // Reads the settings, the seat table and the count volumes again when another program
    // changed the file. A table being edited keeps its edit unless discardEdits. True when the
    // tables now hold what the file holds.
    bool refreshFromFile(bool discardEdits);

    // A calculator's picks as last kept; nothing for none, or none that can be read.
    std::optional<KeptChoices> keptChoices(const QString &calculator) const;
    // Keeps them. Nothing is written while usesFactoryFallback() (a failure, not told); a write
    // that fails is told as the inputs not saved.
    DataResult keepChoices(const QString &calculator, const KeptChoices &choices);
    // A calculator's record form, kept the same way: a write the file refuses is told as the
    // inputs not saved, and a file that is not written is left alone.
    DataResult keepRecordForm(const QString &calculator, const RecordForm &form);

    // The test records in the same file; saves nothing while usesFactoryFallback().
    RecordStore *records() const { return m_records.get(); }

private:
    void open();
    DataResult openSettingsFile();
    DataResult canWrite();
    bool openSnapshot();
    bool isUnchangingWalFile() const;
    DataResult openTables();
    void openFallback();
    void report(MessageId message, const DataResult &detail) const;
    // Told once in an attempt: the writes of one attempt fail together.
    void tellNotSaved(MessageId notSaved, const DataResult &why);

    QString m_path;
    QString m_separator;
    ProblemReporter m_reportProblem;
    std::unique_ptr<SqliteConnection> m_connection;
    std::unique_ptr<Table> m_settings;
    std::unique_ptr<Table> m_seat;
    std::unique_ptr<Table> m_userValues;
    std::unique_ptr<Table> m_countVolumes;
    std::unique_ptr<RecordStore> m_records;
    bool m_fallback = false;
    // SQLite's count of other connections' commits, when the tables were last read.
    std::optional<qint64> m_readVersion;
    std::optional<qint64> dataVersion() const;
    // What was not saved and has been told in the attempt under way.
    QSet<MessageId> m_toldNotSaved;
};

} // namespace kalvor
