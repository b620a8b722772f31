// The test records in the settings file: every field back as saved, from the file itself; the
// order, deleting, old files, and files the store must not write to or must refuse; and the
// calculators' picks kept in the same file.
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/settingsstore.h"
#include "data/settingsfile.h"
#include "data/sqlite.h"
#include "data/recordstore.h"
#include "core/text/messages.h"

using namespace kalvor;

namespace {

// The texts hold quotes, commas, semicolons, brackets, backslashes, a tab, a newline and a
// carriage return, plus an empty value, non-ASCII letters and a four-byte emoji. The valve tag is
// shaped like SQL. The serial number holds a NUL, kept by the length-taking string constructor,
// and an escape sequence. A round trip therefore shows whether each byte is kept.
TestRecord awkwardRecord()
{
    TestRecord record;
    record.createdAt = "2026-12-12 22:35:03";
    record.standard = "IEC 60534-4";
    record.choice = "Gas - Leak Class IV";
    record.inputs = {{"P in", "3.5", "bar"},
                     {"quote \" comma , semicolon ;", "\"]],[[\"", "\\n"},
                     {"tab\tnewline\ncr\r", "", ""}};
    record.settings = {{"Pamb", "1.01325", "bar"}, {"Gas", "Luft (trocken) – Ü", ""}};
    record.steps = {{"Q", "118.7654321", "m³/h", "Q = N9 × FP × Kv × √(x / (M × T1 × Z1))"},
                    {"x", "yes", ""}};
    record.limitCubicMetresPerHour = "0.0123";
    record.limit = "205";
    record.unit = "ml/min";
    record.measurement = "3 bubbles in 60 s";
    record.measuredCubicMetresPerHour = "0.000027";
    record.verdict = Judgement::Pass;
    record.percent = "0.22";
    record.valveTag = "V-101 '); DROP TABLE records; --";
    record.serialNumber = std::string("nul\0inside", 10) + "\x1b[31m";
    record.operatorName = "Jürgen \"Jo\" Müller, Prüfer 😀";
    record.programVersion = "0.1.0";
    return record;
}

void expectSame(const TestRecord &a, const TestRecord &b)
{
    // Each line list is flattened to name, value, unit and formula, so a difference in any of the
    // four shows. The id and unreadable fields are not compared here.
    const auto lines = [](const std::vector<RecordLine> &list) {
        std::vector<std::string> flat;
        for (const RecordLine &line : list)
            flat.insert(flat.end(), {line.name, line.value, line.unit, line.formula});
        return flat;
    };
    EXPECT_EQ(a.createdAt, b.createdAt);
    EXPECT_EQ(a.standard, b.standard);
    EXPECT_EQ(a.choice, b.choice);
    EXPECT_EQ(lines(a.inputs), lines(b.inputs));
    EXPECT_EQ(lines(a.settings), lines(b.settings));
    EXPECT_EQ(lines(a.steps), lines(b.steps));
    EXPECT_EQ(a.limitCubicMetresPerHour, b.limitCubicMetresPerHour);
    EXPECT_EQ(a.limit, b.limit);
    EXPECT_EQ(a.unit, b.unit);
    EXPECT_EQ(a.measurement, b.measurement);
    EXPECT_EQ(a.measuredCubicMetresPerHour, b.measuredCubicMetresPerHour);
    EXPECT_EQ(a.verdict, b.verdict);
    EXPECT_EQ(a.verdictWord, b.verdictWord);
    EXPECT_EQ(a.percent, b.percent);
    EXPECT_EQ(a.valveTag, b.valveTag);
    EXPECT_EQ(a.serialNumber, b.serialNumber);
    EXPECT_EQ(a.operatorName, b.operatorName);
    EXPECT_EQ(a.programVersion, b.programVersion);
}

class RecordStoreTest : public ::testing::Test
{
protected:
    // Each test has its own empty temporary folder, so the store starts without a file unless the
    // test makes one.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override
    {
        // An immutable file could not be removed with the folder, so the flag is taken off again.
        if (immutable)
            makeImmutable(false);
    }

    QString path() const { return folder.filePath(QStringLiteral("KalvorCalc.db")); }
    std::unique_ptr<SettingsStore> open()
    {
        // Each call opens a new store on the folder with a point separator, and destroying it
        // closes the file. Tests therefore reopen in inner scopes to read back from the file. The
        // callback keeps each problem's message id in told and the whole problem in problems.
        return std::make_unique<SettingsStore>(folder.path(), QStringLiteral("."),
                                               [this](const DataProblem &problem) {
                                                   told.push_back(problem.message);
                                                   problems.push_back(problem);
                                               });
    }
    // Straight from the file, without the data module.
    QStringList query(const QString &sql)
    {
        QStringList rows;
        // Uses a read-only connection of its own and returns the first column of each row as text.
        // When the open or the prepare fails, the test fails and the list comes back empty.
        auto connection = SqliteConnection::open(path(), SqliteConnection::Mode::ReadOnly);
        EXPECT_TRUE(connection.ok());
        if (!connection.ok())
            return rows;
        auto statement = connection.value()->prepare(sql);
        EXPECT_TRUE(statement.ok()) << statement.result().error().toStdString();
        if (!statement.ok())
            return rows;
        while (statement.value()->next())
            rows << statement.value()->column(0).toString();
        return rows;
    }
    void exec(const QString &sql)
    {
        auto connection = SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite);
        // A failed ASSERT here marks the test failed but returns only from this helper.
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(connection.value()->exec(sql.toUtf8().constData()).ok()) << sql.toStdString();
    }
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Root writes anything: an immutable file stands in for a read-only one there.
    bool makeImmutable(bool on)
    {
        // The flag is set before trying, so TearDown undoes even a failed attempt. Under root,
        // chattr's immutable attribute is used, and success means chattr exits with 0. Otherwise
        // only the owner's read bit is left. Callers skip the test when this returns false.
        immutable = on;
        if (geteuid() == 0)
            return QProcess::execute(QStringLiteral("chattr"),
                                     {on ? QStringLiteral("+i") : QStringLiteral("-i"), path()}) ==
                   0;
        return QFile::setPermissions(path(), on ? QFileDevice::ReadOwner
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QTemporaryDir folder;
    std::vector<MessageId> told;
    std::vector<DataProblem> problems;
    bool immutable = false;
};

} // namespace

TEST_F(RecordStoreTest, EveryFieldComesBackFromTheFileAsSaved)
{
    // One store writes and another reads, so every field comes from the file rather than from
    // memory.
    const TestRecord saved = awkwardRecord();
    std::int64_t id = 0;
    {
        auto data = open();
        auto added = data->records()->add(saved);
        ASSERT_TRUE(added.ok()) << added.result().error().toStdString();
        id = added.value();
        EXPECT_GT(id, 0);
    }
    auto data = open();
    auto read = data->records()->get(id);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().id, id);
    expectSame(read.value(), saved);
    auto listed = data->records()->list();
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value().size(), 1u);
    expectSame(listed.value().front(), saved);
    // A summary carries the same record without its lists.
    auto summary = data->records()->list(RecordStore::Detail::Summary);
    ASSERT_TRUE(summary.ok());
    EXPECT_EQ(summary.value().front().valveTag, saved.valveTag);
    EXPECT_TRUE(summary.value().front().inputs.empty());
    EXPECT_TRUE(told.empty());
    // The new file is created with a factory seat table of 12 rows.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM seat")), QStringList{"12"});
}

TEST_F(RecordStoreTest, LongTextsAreCutWithoutSplittingACharacter)
{
    TestRecord record = awkwardRecord();
    // 300 characters are cut to kMaxText.
    record.valveTag = std::string(300, 'T');
    // 199 characters, then one that takes two UTF-16 units: it would end past the cut.
    record.operatorName = std::string(199, 'o') + "😀" + "more";
    // With one character fewer before it, the emoji's two UTF-16 units still fit, so the emoji is
    // kept and only "more" is cut. The cut counts UTF-16 units.
    record.serialNumber = std::string(198, 's') + "😀" + "more";
    // Lines past kMaxLines are dropped.
    record.inputs.assign(RecordStore::kMaxLines + 5, {"n", "1", "u"});
    auto data = open();
    auto id = data->records()->add(record);
    ASSERT_TRUE(id.ok());
    auto read = data->records()->get(id.value());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().valveTag, std::string(RecordStore::kMaxText, 'T'));
    EXPECT_EQ(read.value().operatorName, std::string(199, 'o'));
    EXPECT_EQ(read.value().serialNumber, std::string(198, 's') + "😀");
    EXPECT_EQ(read.value().inputs.size(), size_t(RecordStore::kMaxLines));
}

TEST_F(RecordStoreTest, NewestFirstAndDeleting)
{
    auto data = open();
    RecordStore *store = data->records();
    int changes = 0;
    // changed fires on each add and on each remove, even the removal of an id already gone. Three
    // adds and two removes make 5.
    QObject::connect(store, &RecordStore::changed, [&changes] { ++changes; });
    std::vector<std::int64_t> ids;
    // Saved in order, with clocks that go backwards: the order of saving counts.
    for (const char *tag : {"first", "second", "third"}) {
        TestRecord record = awkwardRecord();
        record.valveTag = tag;
        // createdAt goes down with each save, so ordering by it would turn the list round. The
        // expected order is the order of saving, newest first.
        record.createdAt = std::string("2026-01-0") + char('9' - ids.size()) + " 10:00:00";
        ids.push_back(store->add(record).value());
    }
    EXPECT_EQ(changes, 3);
    const auto tags = [&] {
        std::vector<std::string> shown;
        auto listed = store->list(RecordStore::Detail::Summary);
        for (const TestRecord &record : listed.value())
            shown.push_back(record.valveTag);
        return shown;
    };
    EXPECT_EQ(tags(), (std::vector<std::string>{"third", "second", "first"}));
    ASSERT_TRUE(store->remove(ids[1]).ok());
    EXPECT_EQ(tags(), (std::vector<std::string>{"third", "first"}));
    EXPECT_FALSE(store->get(ids[1]).ok());
    EXPECT_TRUE(store->remove(ids[1]).ok()); // gone already: nothing to do
    EXPECT_EQ(changes, 5);
    // A deleted id is never given again.
    EXPECT_GT(store->add(awkwardRecord()).value(), ids[2]);
    EXPECT_TRUE(told.empty());
}

TEST_F(RecordStoreTest, AnOldFileGetsTheTableAndKeepsItsOwnTablesAsTheyWere)
{
    // createFactoryFile writes a file with the older tables and no records table.
    ASSERT_TRUE(createFactoryFile(path()).ok());
    const QString schema = QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE name IN ('Settings', 'seat', 'uservalues') "
        "ORDER BY name");
    const QStringList before = query(schema);
    ASSERT_EQ(before.size(), 3);
    const QStringList settingsBefore =
        query(QStringLiteral("SELECT quote(Name) || GasM FROM Settings"));
    {
        auto data = open();
        ASSERT_TRUE(data->records()->list().ok());
        EXPECT_TRUE(data->records()->list().value().empty());
        EXPECT_TRUE(data->records()->add(awkwardRecord()).ok());
    }
    // The store only adds its own table. The older tables' definitions and the Settings rows read
    // exactly as before.
    EXPECT_EQ(query(schema), before);
    EXPECT_EQ(query(QStringLiteral("SELECT quote(Name) || GasM FROM Settings")), settingsBefore);
    EXPECT_EQ(query(QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'records'")),
              QStringList{"table"});
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM records")), QStringList{"1"});
    // The next start checks the file as before and finds it good.
    auto data = open();
    EXPECT_FALSE(data->usesFactoryFallback());
    EXPECT_TRUE(told.empty());
}

TEST_F(RecordStoreTest, AReadOnlyFileSavesNothingAndSaysSoAtEachTry)
{
    {
        auto data = open();
        ASSERT_TRUE(data->records()->add(awkwardRecord()).ok());
    }
    const QByteArray before = bytes();
    if (!makeImmutable(true))
        GTEST_SKIP() << "cannot make files read-only here";
    auto data = open();
    // When the store cannot write the file, it uses the factory settings and turns saving off.
    // After one read-only message, each failed add and the refused remove is told on its own, and
    // no change signal fires.
    ASSERT_TRUE(data->usesFactoryFallback());
    EXPECT_FALSE(data->records()->canSave());
    int changes = 0;
    QObject::connect(data->records(), &RecordStore::changed, [&changes] { ++changes; });
    EXPECT_FALSE(data->records()->add(awkwardRecord()).ok());
    EXPECT_FALSE(data->records()->add(awkwardRecord()).ok());
    // The stored record is still shown; it cannot be deleted either.
    auto listed = data->records()->list();
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value().size(), 1u);
    EXPECT_FALSE(data->records()->remove(listed.value().front().id).ok());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(told,
              (std::vector<MessageId>{MessageId::SettingsFileReadOnly, MessageId::RecordNotSaved,
                                      MessageId::RecordNotSaved, MessageId::RecordNotDeleted}));
    // The store is closed before the flag is taken off. The file's bytes must be the same as
    // before the read-only open.
    data.reset();
    makeImmutable(false);
    EXPECT_EQ(bytes(), before);
}

TEST_F(RecordStoreTest, AForeignRecordsTableIsRefusedAndLeftAlone)
{
    const struct
    {
        const char *name;
        const char *sql;
    } foreign[] = {
        {"missing columns", "CREATE TABLE records (ID INTEGER PRIMARY KEY, CreatedAt TEXT, "
                            "Standard TEXT)"},
        {"other case", "CREATE TABLE RECORDS (id INTEGER, note TEXT)"},
    };
    for (const auto &f : foreign) {
        SCOPED_TRACE(f.name);
        QFile::remove(path());
        told.clear();
        ASSERT_TRUE(createFactoryFile(path()).ok());
        exec(QString::fromLatin1(f.sql));
        // A row with ID 5 gives remove(5) and get(5) a row to touch.
        exec(QStringLiteral("INSERT INTO records (ID) VALUES (5)"));
        // COLLATE NOCASE finds the table in either case, and the second half lists its IDs. Any
        // change to the definition or to the rows would therefore show.
        const QString foreignTable =
            QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'records' COLLATE NOCASE "
                           "UNION ALL SELECT group_concat(quote(ID)) FROM records");
        const QStringList before = query(foreignTable);
        {
            auto data = open();
            EXPECT_FALSE(data->usesFactoryFallback()); // the settings stay usable
            EXPECT_FALSE(data->records()->list().ok());
            EXPECT_FALSE(data->records()->add(awkwardRecord()).ok());
            EXPECT_FALSE(data->records()->remove(5).ok());
            EXPECT_FALSE(data->records()->get(5).ok());
        }
        // The table is refused in its own words; a save tried later is told as not saved.
        EXPECT_EQ(told,
                  (std::vector<MessageId>{MessageId::RecordsUnusable, MessageId::RecordNotSaved}));
        EXPECT_EQ(query(foreignTable), before);
    }
}

// What is wrong with the file is said in the reader's language from the first word to the last:
// only the names in quotes (the file, a table, a column) stay as they are.
TEST_F(RecordStoreTest, WhatIsWrongWithTheFileIsSaidInTheReadersLanguage)
{
    // Every word of the program's English that the same text's German does not use as well
    // ("in" and "an" are words in both).
    const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    // Collects the distinct words of three letters or more in a text.
    const auto words = [&](std::string_view text) {
        QSet<QString> found;
        for (const auto &match : word.globalMatch(QString::fromUtf8(text.data(), text.size())))
            found << match.captured();
        return found;
    };
    // Keeps, for each text, the words its English has and its German lacks. The check below makes
    // sure the set is not empty by accident.
    QSet<QString> english;
    for (const OwnText &text : kOwnTexts)
        english += words(text.english) - words(text.german);
    for (const MessageText &text : kMessageTexts)
        english += words(text.english) - words(text.german);
    ASSERT_TRUE(english.contains(QStringLiteral("column")));

    // Each case spoils a fresh factory file its own way. named is a name the German text must
    // still contain; the read-only case gives an empty one, which any text contains.
    const struct
    {
        const char *name;
        const char *sql; // done to a new file
        bool readOnly;
        MessageId checked; // the message whose reason is the program's own
        const char *named; // a name the reason gives
    } cases[] = {
        {"a settings table without a column", "ALTER TABLE Settings DROP COLUMN GasT1", false,
         MessageId::SettingsFileUnusable, "GasT1"},
        {"a settings file holding a view", "CREATE VIEW notes AS SELECT 1", false,
         MessageId::SettingsFileUnusable, "notes"},
        {"a records table of another program", "CREATE TABLE records (id INTEGER, note TEXT)",
         false, MessageId::RecordsUnusable, "CreatedAt"},
        {"a read-only file", "", true, MessageId::RecordNotSaved, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's file may still be immutable, and it must be writable again before it
        // can be removed.
        if (immutable)
            makeImmutable(false);
        QFile::remove(path());
        problems.clear();
        ASSERT_TRUE(createFactoryFile(path()).ok());
        if (*c.sql)
            exec(QString::fromLatin1(c.sql));
        // GTEST_SKIP here ends the whole test, cases not yet run included.
        if (c.readOnly && !makeImmutable(true))
            GTEST_SKIP() << "cannot make files read-only here";
        {
            auto data = open();
            (void)data->records()->list();
            EXPECT_FALSE(data->records()->add(awkwardRecord()).ok());
        }
        const auto shown = std::find_if(problems.begin(), problems.end(),
                                        [&](const auto &p) { return p.message == c.checked; });
        ASSERT_NE(shown, problems.end());
        // The problem is rendered in German only here, from the problem that was kept.
        const QString text = shown->text(Language::German);
        EXPECT_TRUE(text.contains(QLatin1String(c.named))) << text.toStdString();
        // The names in quotes are left out: a table may be called "records".
        QString ours = text;
        // Quoted names are removed before the English words are looked for.
        ours.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
        QStringList left;
        for (const auto &match : word.globalMatch(ours))
            if (english.contains(match.captured()))
                left << match.captured();
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(RecordStoreTest, AViewNamedRecordsLeavesTheWholeFileUntouched)
{
    ASSERT_TRUE(createFactoryFile(path()).ok());
    // A view named records makes the whole file unusable. The store uses the factory settings,
    // writes nothing, and the bytes stay as they were.
    exec(QStringLiteral("CREATE VIEW records AS SELECT * FROM Settings"));
    const QByteArray before = bytes();
    {
        auto data = open();
        EXPECT_TRUE(data->usesFactoryFallback());
        EXPECT_TRUE(data->records()->list().ok()); // the factory settings hold none
        EXPECT_FALSE(data->records()->add(awkwardRecord()).ok());
    }
    EXPECT_EQ(told,
              (std::vector<MessageId>{MessageId::SettingsFileUnusable, MessageId::RecordNotSaved}));
    EXPECT_EQ(bytes(), before);
}

// The file keeps a verdict as the words it always kept, so that files of every version read
// alike; a word an older version kept reads, and is kept, as it was saved.
TEST_F(RecordStoreTest, TheVerdictIsKeptInTheWordsOfEveryVersion)
{
    const struct
    {
        Judgement verdict;
        const char *word;
        const char *stored;
    } cases[] = {
        {Judgement::Pass, "", "Pass"},
        {Judgement::Fail, "", "Fail"},
        {Judgement::NotJudged, "", ""},
        {Judgement::NotJudged, "Bestanden", "Bestanden"},
    };
    for (const auto &c : cases) {
        TestRecord record = awkwardRecord();
        record.verdict = c.verdict;
        record.verdictWord = c.word;
        std::int64_t id = 0;
        {
            auto data = open();
            id = data->records()->add(record).value();
        }
        // This reads the column straight from the file, not through the store.
        EXPECT_EQ(query(QStringLiteral("SELECT Verdict FROM records WHERE ID = %1").arg(id)),
                  QStringList{QString::fromUtf8(c.stored)});
        auto data = open();
        auto read = data->records()->get(id);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().verdict, c.verdict) << c.stored;
        EXPECT_EQ(read.value().verdictWord, c.word) << c.stored;
    }
}

TEST_F(RecordStoreTest, ValuesWrittenByHandAreReadAsFarAsTheyGo)
{
    std::int64_t id = 0;
    {
        auto data = open();
        id = data->records()->add(awkwardRecord()).value();
    }
    // Written by hand: Inputs, which is not an array, and Steps, an object, both read as empty.
    // Inside the Settings array, the bare 5 is skipped, a short entry fills the rest with empty
    // text, and the third element is the unit. A number reads as its text and NULL as empty.
    // hex(zeroblob(150)) gives 300 characters, all turned to x, which are cut to kMaxText.
    exec(QStringLiteral(
        "UPDATE records SET Inputs = 'not a list', Steps = '{\"a\": 1}', "
        "Settings = '[[\"only name\"], 5, [\"a\", \"b\", \"c\", \"d\"]]', "
        "ValveTag = 12345, CreatedAt = NULL, Operator = replace(hex(zeroblob(150)), '0', 'x')"));
    auto data = open();
    auto read = data->records()->get(id);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.value().inputs.empty());
    EXPECT_TRUE(read.value().steps.empty());
    ASSERT_EQ(read.value().settings.size(), 2u);
    EXPECT_EQ(read.value().settings[0].name, "only name");
    EXPECT_EQ(read.value().settings[0].value, "");
    EXPECT_EQ(read.value().settings[1].unit, "c");
    EXPECT_EQ(read.value().valveTag, "12345");
    EXPECT_EQ(read.value().createdAt, "");
    EXPECT_EQ(read.value().operatorName, std::string(RecordStore::kMaxText, 'x'));
    // None of this is told as a problem.
    EXPECT_TRUE(told.empty());
}

// A value larger than the store reads (written by another program): the record is listed as
// unreadable with its id, said once, and can be deleted; the others read as ever. In a list
// column it hides the record from the list's summary, in a sheet's list only from its sheet.
TEST_F(RecordStoreTest, ARecordTooLargeToReadIsListedAndCanBeDeleted)
{
    // ValveTag is read for the summary and Steps only for the full record. So a huge Steps spoils
    // only the full list, while a huge ValveTag spoils both.
    for (const char *column : {"ValveTag", "Steps"}) {
        SCOPED_TRACE(column);
        QFile::remove(path());
        told.clear();
        std::vector<std::int64_t> ids;
        {
            auto data = open();
            for (const char *tag : {"first", "huge", "third"}) {
                TestRecord record = awkwardRecord();
                record.valveTag = tag;
                ids.push_back(data->records()->add(record).value());
            }
        }
        // A raw SQLite connection writes past the store's read limit. hex(zeroblob(600000)) is 1
        // 200 000 characters.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        const QByteArray sql = QStringLiteral("UPDATE records SET %1 = hex(zeroblob(600000)) "
                                              "WHERE ID = %2")
                                   .arg(QLatin1String(column))
                                   .arg(ids[1])
                                   .toUtf8();
        EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);

        auto data = open();
        RecordStore *store = data->records();
        const bool inSummary = std::string_view(column) == "ValveTag";
        // Both list kinds are read twice. The record stays in place with its id and a non-empty
        // unreadable, get refuses it while its neighbours read, and the message must come only
        // once.
        for (int round = 0; round < 2; ++round) {
            for (const auto detail : {RecordStore::Detail::Summary, RecordStore::Detail::Full}) {
                auto listed = store->list(detail);
                ASSERT_TRUE(listed.ok()) << listed.result().error().toStdString();
                ASSERT_EQ(listed.value().size(), 3u);
                const bool unreadable = detail == RecordStore::Detail::Full || inSummary;
                EXPECT_EQ(listed.value()[0].valveTag, "third");
                EXPECT_EQ(listed.value()[1].id, ids[1]);
                EXPECT_EQ(listed.value()[1].unreadable.empty(), !unreadable);
                EXPECT_EQ(listed.value()[2].valveTag, "first");
            }
            EXPECT_FALSE(store->get(ids[1]).ok());
            EXPECT_TRUE(store->get(ids[2]).ok());
        }
        // Said once, with its number, however often it is read.
        EXPECT_EQ(told, std::vector<MessageId>{MessageId::RecordUnreadable});
        // After the delete, the two records left read fully.
        ASSERT_TRUE(store->remove(ids[1]).ok());
        auto listed = store->list();
        ASSERT_TRUE(listed.ok());
        EXPECT_EQ(listed.value().size(), 2u);
        EXPECT_TRUE(listed.value()[0].unreadable.empty() && listed.value()[1].unreadable.empty());
    }
}

// A records table whose ID is not the row's own key lets one delete remove two records: it is
// refused like any other table of another program, and left as it is.
TEST_F(RecordStoreTest, ARecordsTableWithoutItsKeyIsRefused)
{
    {
        auto data = open();
        ASSERT_TRUE(data->records()->add(awkwardRecord()).ok());
    }
    // Every column the store writes, but ID a plain column: the same ID twice.
    exec(QStringLiteral("CREATE TABLE copy AS SELECT * FROM records; DROP TABLE records; "
                        "ALTER TABLE copy RENAME TO records; "
                        "INSERT INTO records SELECT * FROM records"));
    const QStringList before = query(QStringLiteral("SELECT ID FROM records"));
    ASSERT_EQ(before.size(), 2);
    {
        auto data = open();
        EXPECT_FALSE(data->usesFactoryFallback());
        // The delete is refused rather than removing both rows with that ID. The list's error
        // names the key the store wants.
        EXPECT_FALSE(data->records()->remove(before[0].toLongLong()).ok());
        auto listed = data->records()->list();
        ASSERT_FALSE(listed.ok());
        EXPECT_NE(listed.result().error().indexOf(QLatin1String("ID INTEGER PRIMARY KEY")), -1)
            << listed.result().error().toStdString();
    }
    // Told once, however many calls fail.
    EXPECT_EQ(told, std::vector<MessageId>{MessageId::RecordsUnusable});
    EXPECT_EQ(query(QStringLiteral("SELECT ID FROM records")), before);
}

// A records table the file cannot give back (a damaged page): the list is empty, and that is
// said once, however often it is read; the settings stay usable.
TEST_F(RecordStoreTest, AListThatCannotBeReadIsSaidOnce)
{
    {
        auto data = open();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(data->records()->add(awkwardRecord()).ok());
    }
    // rootpage is the first page of the records table's tree. Being above 1, it is not page 1,
    // which holds the file header and the schema. Pages are numbered from 1, hence the offset
    // (page - 1) × pageSize.
    const int page = query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                          "'records'"))
                         .value(0)
                         .toInt();
    const int pageSize = query(QStringLiteral("PRAGMA page_size")).value(0).toInt();
    ASSERT_GT(page, 1);
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(page - 1) * pageSize));
        // The whole page is overwritten with one repeated byte.
        ASSERT_EQ(file.write(QByteArray(pageSize, '\x5a')), pageSize);
    }
    auto data = open();
    // The settings are still used from the file. Both list kinds fail, and one message is told for
    // the two.
    EXPECT_FALSE(data->usesFactoryFallback());
    EXPECT_FALSE(data->records()->list().ok());
    EXPECT_FALSE(data->records()->list(RecordStore::Detail::Summary).ok());
    EXPECT_EQ(told, std::vector<MessageId>{MessageId::RecordsUnreadable});
}

// A calculator's picks, kept beside the record forms in a table of their own.
TEST_F(RecordStoreTest, PicksComeBackAndAnOldFileKeepsItsTablesAsTheyWere)
{
    ASSERT_TRUE(createFactoryFile(path()).ok());
    const QString schema = QStringLiteral(
        "SELECT sql FROM sqlite_master WHERE name IN ('Settings', 'seat', 'uservalues', "
        "'countvolumes') ORDER BY name");
    const QStringList before = query(schema);
    // Two sets of four texts, each kept under a calculator's name.
    const KeptChoices first{"iso5208", "CC", "100", "gas"};
    const KeptChoices second{"api598", "check", "0.5", "liquid"};
    {
        auto data = open();
        // Nothing is kept yet, so nothing reads back.
        EXPECT_FALSE(data->keptChoices(QStringLiteral("FormOtherStandards")));
        ASSERT_TRUE(data->keepChoices(QStringLiteral("FormOtherStandards"), first).ok());
        ASSERT_TRUE(data->keepChoices(QStringLiteral("Another"), second).ok());
    }
    {
        auto data = open();
        EXPECT_EQ(data->keptChoices(QStringLiteral("FormOtherStandards")), first);
        EXPECT_EQ(data->keptChoices(QStringLiteral("Another")), second);
        // A second write for the same calculator replaces its row: three writes for two
        // calculators leave two rows.
        ASSERT_TRUE(data->keepChoices(QStringLiteral("FormOtherStandards"), second).ok());
    }
    EXPECT_EQ(open()->keptChoices(QStringLiteral("FormOtherStandards")), second);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM keptchoices")), QStringList{"2"});
    // The older tables' definitions are unchanged.
    EXPECT_EQ(query(schema), before);
    EXPECT_TRUE(told.empty());
}

TEST_F(RecordStoreTest, PicksInAFileNotWrittenAreReadButNeverWritten)
{
    const KeptChoices kept{"mss-sp61", "", "2", "liquid"};
    ASSERT_TRUE(open()->keepChoices(QStringLiteral("FormOtherStandards"), kept).ok());
    const QByteArray before = bytes();
    if (!makeImmutable(true))
        GTEST_SKIP() << "cannot make files read-only here";
    {
        auto data = open();
        ASSERT_TRUE(data->usesFactoryFallback());
        // Picks are still read from the read-only file. The write is refused with no message of
        // its own; only the read-only notice is told.
        EXPECT_EQ(data->keptChoices(QStringLiteral("FormOtherStandards")), kept);
        EXPECT_FALSE(data->keepChoices(QStringLiteral("FormOtherStandards"), {}).ok());
    }
    EXPECT_EQ(told, std::vector<MessageId>{MessageId::SettingsFileReadOnly});
    makeImmutable(false);
    // The read-only open wrote nothing.
    EXPECT_EQ(bytes(), before);
}

// A table of that name made by something else: read where it can be, written to one row per
// calculator where it takes the columns, and a write it refuses told as the inputs not saved.
TEST_F(RecordStoreTest, AKeptChoicesTableOfAnotherKind)
{
    const KeptChoices kept{"api6d", "metal", "100", "gas"};
    const struct
    {
        const char *name;
        const char *sql;
        bool takesWrites;
    } foreign[] = {
        {"no key", "CREATE TABLE keptchoices (Calculator, Standard, Choice, Size, Medium)", true},
        {"a column missing", "CREATE TABLE keptchoices (Calculator TEXT, Standard TEXT)", false},
        // More than the program reads, written past its limit.
        {"a value too large",
         "INSERT INTO keptchoices VALUES ('FormOtherStandards', 'iso5208', "
         "'A', hex(zeroblob(600000)), 'gas')",
         true},
    };
    for (const auto &f : foreign) {
        SCOPED_TRACE(f.name);
        QFile::remove(path());
        told.clear();
        ASSERT_TRUE(createFactoryFile(path()).ok());
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        // The too-large case is an INSERT, so the keyless table is made first from the first
        // case's statement.
        if (!QByteArray(f.sql).startsWith("CREATE")) {
            EXPECT_EQ(sqlite3_exec(other, foreign[0].sql, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(sqlite3_exec(other, f.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        {
            auto data = open();
            EXPECT_FALSE(data->usesFactoryFallback());
            // No case reads anything back: the keyless table starts empty, the short one lacks
            // columns, and the huge value is past the read limit.
            EXPECT_FALSE(data->keptChoices(QStringLiteral("FormOtherStandards")));
            // Two writes are made. Where they work, they must leave one row; where refused, the
            // message is told once for both.
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(data->keepChoices(QStringLiteral("FormOtherStandards"), kept).ok(),
                          f.takesWrites);
        }
        if (f.takesWrites) {
            EXPECT_EQ(open()->keptChoices(QStringLiteral("FormOtherStandards")), kept);
            // The too-large row is replaced, not kept beside the new one.
            EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM keptchoices")), QStringList{"1"});
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_EQ(told, std::vector<MessageId>{MessageId::InputsNotSaved});
        }
    }
}

// Another program holding the file when the picks are written: told, and the kept row stays.
TEST_F(RecordStoreTest, PicksWrittenWhileAnotherHoldsTheFileAreTold)
{
    const KeptChoices kept{"iso5208", "D", "50", "liquid"};
    auto data = open();
    ASSERT_TRUE(data->keepChoices(QStringLiteral("FormOtherStandards"), kept).ok());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE on another connection keeps this store from writing until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(
        data->keepChoices(QStringLiteral("FormOtherStandards"), {"api6d", "", "", ""}).ok());
    // Rolling back frees the lock before the connection is closed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(told, std::vector<MessageId>{MessageId::InputsNotSaved});
    // The picks kept before still read, so the refused write was not taken as kept.
    EXPECT_EQ(data->keptChoices(QStringLiteral("FormOtherStandards")), kept);
}

// The same for a calculator's record form: a write the file refuses is told, never taken as
// kept, and the form kept before stays.
TEST_F(RecordStoreTest, ARecordFormWrittenWhileAnotherHoldsTheFileIsTold)
{
    RecordForm kept;
    kept.valveTag = "FV-101";
    kept.measured = "3";
    auto data = open();
    ASSERT_TRUE(data->keepRecordForm(QStringLiteral("FormStandard12266"), kept).ok());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RecordForm changed = kept;
    changed.valveTag = "FV-102";
    EXPECT_FALSE(data->keepRecordForm(QStringLiteral("FormStandard12266"), changed).ok());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(told, std::vector<MessageId>{MessageId::InputsNotSaved});
    // form gives back the form kept before the refused write.
    EXPECT_EQ(data->records()->form(QStringLiteral("FormStandard12266")), kept);
}
