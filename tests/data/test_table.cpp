// The table layer over the settings file: the cursor, the edit buffer and what reaches the file.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/settings/schema.h"
#include "data/settingsfile.h"
#include "data/sqlite.h"
#include "data/table.h"

using namespace kalvor;

namespace {

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // createFactoryFile builds the settings file every table here reads; SetUp stops with its
        // error text if that fails, so no test runs against a missing file.
        const DataResult made = createFactoryFile(path());
        ASSERT_TRUE(made.ok()) << made.error().toStdString();
        auto opened = SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite);
        ASSERT_TRUE(opened.ok());
        // The fixture keeps this read-write connection, and every Table made by table() reads and
        // writes through it.
        connection = std::move(opened.value());
    }

    QString path() const { return folder.filePath(QStringLiteral("KalvorCalc.db")); }

    // Each call builds and opens a new Table over the same connection, which is how the tests
    // reread what actually reached the file. A failed open is only recorded as a test failure, and
    // the table is still returned.
    template <TableColumn Column> std::unique_ptr<Table> table()
    {
        auto result = Table::of<Column>(connection.get());
        EXPECT_TRUE(result->open().ok());
        return result;
    }

    QTemporaryDir folder;
    std::unique_ptr<SqliteConnection> connection;
};

} // namespace

TEST_F(TableTest, MovingToTheFirstRowCompletesAnEdit)
{
    auto settings = table<SettingsColumn>();
    settings->edit();
    settings->setValue(SettingsColumn::GasM, 4.0);
    settings->first(); // changed: posted
    EXPECT_EQ(settings->state(), Table::State::Browse);
    // A newly opened table reads the file, so 4.0 here shows that first() stored the value and did
    // not only keep it in this table's edit buffer.
    EXPECT_EQ(table<SettingsColumn>()->asFloat(SettingsColumn::GasM), 4.0);

    settings->edit();
    settings->last(); // unchanged: cancelled
    EXPECT_EQ(settings->state(), Table::State::Browse);

    settings->edit();
    settings->setValue(SettingsColumn::GasM, 5.0);
    // cancel() drops the buffered 5.0. Both this table and a fresh one still read 4.0, so nothing
    // reached the file.
    settings->cancel();
    EXPECT_EQ(settings->asFloat(SettingsColumn::GasM), 4.0);
    EXPECT_EQ(table<SettingsColumn>()->asFloat(SettingsColumn::GasM), 4.0);
}

TEST_F(TableTest, EachPostWritesOnlyItsOwnColumns)
{
    // Two windows share the one row of user values; neither may undo the other's fields.
    auto first = table<UserValuesColumn>();
    // second is opened before first posts, so its buffer still holds the old PIN. If a post wrote
    // the whole row, second's post would put that old PIN back over 3.5.
    auto second = table<UserValuesColumn>();
    first->edit();
    first->setValue(UserValuesColumn::PIN, 3.5);
    ASSERT_TRUE(first->post().ok());
    second->edit();
    second->setValue(UserValuesColumn::DN, 50.0);
    second->setValue(UserValuesColumn::LeakClassIndex, 3);
    ASSERT_TRUE(second->post().ok());

    auto fresh = table<UserValuesColumn>();
    // A count of 1 shows that both posts updated the same row rather than adding rows.
    EXPECT_EQ(fresh->recordCount(), 1);
    EXPECT_EQ(fresh->asFloat(UserValuesColumn::PIN), 3.5);
    EXPECT_EQ(fresh->asFloat(UserValuesColumn::DN), 50.0);
    EXPECT_EQ(fresh->asInteger(UserValuesColumn::LeakClassIndex), 3);
}

TEST_F(TableTest, EditingAnEmptyTableInsertsTheRow)
{
    // exec runs SQL straight on the connection, beside any Table, to leave uservalues with no row.
    ASSERT_TRUE(connection->exec("DELETE FROM uservalues").ok());
    auto values = table<UserValuesColumn>();
    EXPECT_EQ(values->recordCount(), 0);
    EXPECT_EQ(values->asFloat(UserValuesColumn::KVS), 0); // no row reads as 0
    values->edit();
    // With no row to change, edit() enters Insert instead of Edit, so the post that follows adds
    // the row.
    EXPECT_EQ(values->state(), Table::State::Insert);
    values->setValue(UserValuesColumn::KVS, 10.0);
    ASSERT_TRUE(values->post().ok());
    EXPECT_EQ(table<UserValuesColumn>()->recordCount(), 1);
    EXPECT_EQ(table<UserValuesColumn>()->asFloat(UserValuesColumn::KVS), 10.0);
}

TEST_F(TableTest, DeletingFromTheFirstRowEmptiesTheTableAndInsertsGetTheirId)
{
    auto seat = table<SeatColumn>();
    seat->first();
    // The count is read once before the loop, and each remove() is expected to leave the cursor on
    // a row that can be removed next, until none are left.
    for (int n = seat->recordCount(); n > 0; --n)
        ASSERT_TRUE(seat->remove().ok());
    EXPECT_EQ(seat->recordCount(), 0);
    // Once the post succeeds, the ID is read back from the same table, so the post must give the
    // new row its ID.
    seat->insert();
    seat->setValue(SeatColumn::SeatDia, 42.0);
    ASSERT_TRUE(seat->post().ok());
    EXPECT_GT(seat->asInteger(SeatColumn::ID), 12); // never reused
    EXPECT_EQ(table<SeatColumn>()->recordCount(), 1);
}

TEST_F(TableTest, OrderingSortsNumbersAndKeepsFileOrderForTies)
{
    ASSERT_TRUE(connection
                    ->exec("DELETE FROM seat; INSERT INTO seat (SeatDia, Factor) VALUES "
                           "(100, 1), (9, 2), (100, 3), (NULL, 4)")
                    .ok());
    auto seat = table<SeatColumn>();
    // Traced order by SeatDia: the NULL row (Factor 4) reads as 0 and comes first, then 9 (Factor
    // 2), then the two 100s in the order they were inserted (Factor 1, then 3).
    seat->setOrderBy(SeatColumn::SeatDia);
    const int factor = seat->columnIndex(SeatColumn::Factor);
    EXPECT_EQ(seat->rowValue(0, factor).toDouble(), 4); // NULL reads as 0
    EXPECT_EQ(seat->rowValue(1, factor).toDouble(), 2);
    EXPECT_EQ(seat->rowValue(2, factor).toDouble(), 1);
    EXPECT_EQ(seat->rowValue(3, factor).toDouble(), 3);
    // Another table's column is none of this one's.
    EXPECT_EQ(seat->columnIndex(SettingsColumn::GasM), -1);
    // value() gives an invalid QVariant for a column outside this table rather than some other
    // column's value.
    EXPECT_FALSE(seat->value(SettingsColumn::GasM).isValid());
}

TEST_F(TableTest, OddStoredValuesReadSafely)
{
    ASSERT_TRUE(connection
                    ->exec("UPDATE Settings SET GasM = 'heavy', GasT1 = '300.5', "
                           "USEPSI = NULL, LiquidName = NULL")
                    .ok());
    auto settings = table<SettingsColumn>();
    // 'heavy' is no number and reads as 0, while the text '300.5' converts. A NULL reads as false
    // as a boolean and as an empty string.
    EXPECT_EQ(settings->asFloat(SettingsColumn::GasM), 0);
    EXPECT_EQ(settings->asFloat(SettingsColumn::GasT1), 300.5);
    EXPECT_FALSE(settings->asBoolean(SettingsColumn::USEPSI));
    EXPECT_EQ(settings->asString(SettingsColumn::LiquidName), QString());
}

TEST_F(TableTest, AFailedPostIsReportedAndKeepsTheEdit)
{
    auto settings = table<SettingsColumn>();
    auto opened = SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite);
    ASSERT_TRUE(opened.ok());
    auto &other = opened.value();
    // An exclusive transaction on a second connection locks the file, so the post through the
    // fixture's connection is refused.
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE").ok()); // another program holds the file
    QString reported;
    QObject::connect(settings.get(), &Table::failed, settings.get(),
                     [&](const DataResult &failure) { reported = failure.error(); });
    settings->edit();
    settings->setValue(SettingsColumn::GasM, 7.0);
    EXPECT_FALSE(settings->post().ok());
    EXPECT_FALSE(reported.isEmpty());
    // The table stays in Edit, so the buffered 7.0 survives and the same post can be retried once
    // the lock is released.
    EXPECT_EQ(settings->state(), Table::State::Edit);
    ASSERT_TRUE(other->exec("ROLLBACK").ok());
    EXPECT_TRUE(settings->post().ok());
    EXPECT_EQ(table<SettingsColumn>()->asFloat(SettingsColumn::GasM), 7.0);
}

// A move completes an edit on its own; when the file refuses it, the edit must not travel with
// the cursor, or the next post would write one row's values over another's.
TEST_F(TableTest, AMoveWhoseEditCannotBeStoredGivesItUp)
{
    auto seat = table<SeatColumn>();
    // Two rows are needed so that next() has a row to move to.
    ASSERT_GE(seat->recordCount(), 2);
    seat->first();
    const double firstFactor = seat->asFloat(SeatColumn::Factor);
    seat->next();
    const double secondDia = seat->asFloat(SeatColumn::SeatDia);
    const double secondFactor = seat->asFloat(SeatColumn::Factor);
    seat->first();

    auto opened = SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite);
    ASSERT_TRUE(opened.ok());
    auto &other = opened.value();
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE").ok());
    QString reported;
    QObject::connect(seat.get(), &Table::failed, seat.get(),
                     [&](const DataResult &failure) { reported = failure.error(); });
    seat->edit();
    seat->setValue(SeatColumn::Factor, firstFactor + 1000);
    // next() tries to post the +1000 Factor and the lock refuses it. failed is emitted, the edit
    // is dropped, and the cursor still moves to the second row in Browse.
    seat->next();
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(seat->state(), Table::State::Browse);
    EXPECT_EQ(seat->asFloat(SeatColumn::SeatDia), secondDia);
    ASSERT_TRUE(other->exec("ROLLBACK").ok());

    // This edit starts from the second row's stored values. Rereading later shows the first row
    // still at firstFactor and the second row with only its own change, so the refused +1000 was
    // neither stored nor carried over.
    seat->edit();
    seat->setValue(SeatColumn::Factor, secondFactor + 1);
    ASSERT_TRUE(seat->post().ok());
    auto reread = table<SeatColumn>();
    reread->first();
    EXPECT_EQ(reread->asFloat(SeatColumn::Factor), firstFactor);
    reread->next();
    EXPECT_EQ(reread->asFloat(SeatColumn::SeatDia), secondDia);
    EXPECT_EQ(reread->asFloat(SeatColumn::Factor), secondFactor + 1);
}
