#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QSet>
#include <QString>

#include "data/dataresult.h"
#include "core/text/messages.h"
#include "core/records/testrecord.h"

namespace kalvor {

class SqliteConnection;

// A calculator's record form and measurement as they were left: kept with its inputs, so that
// nothing typed is lost when the program ends, however it ends. Numbers as typed, with ".".
struct RecordForm
{
    std::string valveTag;
    std::string serialNumber;
    std::string operatorName;
    int measuredIn = -1; // the "Measured In" entry; -1 for none kept
    std::string measured;
    std::string seconds;

    bool operator==(const RecordForm &) const = default;
};

// The test records, kept in a "records" table of the settings file. The table is made on first
// use, so that files of older versions get it; the settings tables are never touched. A file
// that the program does not write to (read-only, or unusable and replaced by the factory
// settings) saves no record and says so. A "records" table of another program (a column
// missing, or a view) is refused and left as it is.
class RecordStore : public QObject
{
    Q_OBJECT

public:
    // The most records read; older ones stay in the file unseen.
    static constexpr int kMaxRecords = 100000;
    // Every text is cut to this many characters when saved (and when read, for a file that was
    // written by something else), and each list to this many lines.
    static constexpr int kMaxText = 200;
    static constexpr int kMaxLines = 100;

    using Reporter = std::function<void(MessageId message, const DataResult &detail)>;

    // writable: whether a record would reach the file. The connection outlives the store.
    RecordStore(SqliteConnection *connection, bool writable, Reporter report,
                QObject *parent = nullptr);

    // Saves a record as given (its id is ignored) with texts cut to kMaxText; returns its id.
    // Each failure is reported and returned.
    DataValue<std::int64_t> add(const TestRecord &record);
    // Newest first (by the order of saving, not by the clock). Summary leaves the three lists
    // empty, for listing many records. A record too large to read is listed with its id and
    // why (TestRecord::unreadable), and said once.
    enum class Detail { Full, Summary };
    DataValue<std::vector<TestRecord>> list(Detail detail = Detail::Full);
    // A record by its id; a failure when there is none or it cannot be read (said once).
    DataValue<TestRecord> get(std::int64_t id);
    // Whether a record of that id is stored, readable or not.
    bool contains(std::int64_t id);
    // Deleting a record that is not there is no failure.
    DataResult remove(std::int64_t id);

    bool canSave() const { return m_writable; }

    // A calculator's form, by the calculator's name, in a "recordforms" table made on first use.
    // Not kept in a file that is not written; nothing kept reads as an empty form.
    DataResult saveForm(const QString &calculator, const RecordForm &form);
    RecordForm form(const QString &calculator);

signals:
    // A record was saved or deleted.
    void changed();

private:
    enum class State { Unchecked, Ready, Missing, Refused };
    DataResult ensureTable();
    DataResult checkTable();
    DataResult checkKey();
    // Every record, or the one with the id only.
    DataValue<std::vector<TestRecord>> select(std::optional<std::int64_t> only, Detail detail);
    // The id that follows below a given one (or the newest), if any.
    std::optional<std::int64_t> nextId(std::optional<std::int64_t> below);
    void tell(MessageId message, const DataResult &detail);

    SqliteConnection *m_connection;
    bool m_writable;
    Reporter m_report;
    State m_state = State::Unchecked;
    DataResult m_refusal = DataResult::success();
    bool m_toldRefused = false;
    QSet<std::int64_t> m_toldUnreadable;
    bool m_toldListUnreadable = false;
};

} // namespace kalvor
