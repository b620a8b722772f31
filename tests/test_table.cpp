// The table layer over the settings file: the cursor, the edit buffer and what reaches the file.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/schema.h"
#include "data/settingsfile.h"
#include "data/sqlite.h"
#include "data/table.h"

using namespace kalvor;

namespace {

// Each test gets a fresh factory file in its own temporary folder and one read-write connection;
// every table() opens a new Table on that connection, so a second table over the same name shows
// what has been written.
class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QString error;
        // The tests read and change the contents this creates.
        ASSERT_TRUE(createFactoryFile(path(), error)) << error.toStdString();
        connection = SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite, error);
        ASSERT_TRUE(connection);
    }

    QString path() const { return folder.filePath(QStringLiteral("KalvorCalc.db")); }

    // A failed open is recorded as a test failure, but the table is still returned.
    std::unique_ptr<Table> table(const char *name, std::span<const ColumnInfo> columns)
    {
        // The fixture owns the connection and keeps it open for every table made here.
        auto result = std::make_unique<Table>(connection.get(), QString::fromLatin1(name), columns);
        EXPECT_TRUE(result->open());
        return result;
    }

    QTemporaryDir folder;
    std::unique_ptr<SqliteConnection> connection;
};

} // namespace

// Moving the cursor while editing ends the edit: a changed buffer is posted, an unchanged one
// cancelled, and cancel drops the buffer unwritten.
TEST_F(TableTest, MovingToTheFirstRowCompletesAnEdit)
{
    auto settings = table("Settings", kSettingsColumns);
    settings->edit();
    settings->setValue(QStringLiteral("GasM"), 4.0);
    settings->first(); // changed: posted
    EXPECT_EQ(settings->state(), Table::State::Browse);
    // A newly opened table reads the file, so this proves the post reached it and not just the
    // buffer.
    EXPECT_EQ(table("Settings", kSettingsColumns)->asFloat(QStringLiteral("GasM")), 4.0);

    settings->edit();
    settings->last(); // unchanged: cancelled
    EXPECT_EQ(settings->state(), Table::State::Browse);

    settings->edit();
    settings->setValue(QStringLiteral("GasM"), 5.0);
    settings->cancel();
    // After cancel the table shows the last posted 4, not the buffered 5.
    EXPECT_EQ(settings->asFloat(QStringLiteral("GasM")), 4.0);
    EXPECT_EQ(table("Settings", kSettingsColumns)->asFloat(QStringLiteral("GasM")), 4.0);
}

TEST_F(TableTest, EachPostWritesOnlyItsOwnColumns)
{
    // Two windows share the one row of user values; neither may undo the other's fields.
    auto first = table("uservalues", kUserValuesColumns);
    // second opens before first posts, so its row still holds the old PIN; the test checks that
    // this old value is not written back.
    auto second = table("uservalues", kUserValuesColumns);
    first->edit();
    first->setValue(QStringLiteral("PIN"), 3.5);
    ASSERT_TRUE(first->post());
    second->edit();
    second->setValue(QStringLiteral("2-DN"), 50.0);
    second->setValue(QStringLiteral("2-LeakClassIndex"), 3);
    ASSERT_TRUE(second->post());

    auto fresh = table("uservalues", kUserValuesColumns);
    EXPECT_EQ(fresh->recordCount(), 1);
    EXPECT_EQ(fresh->asFloat(QStringLiteral("PIN")), 3.5);
    EXPECT_EQ(fresh->asFloat(QStringLiteral("2-DN")), 50.0);
    EXPECT_EQ(fresh->asInteger(QStringLiteral("2-LeakClassIndex")), 3);
}

// edit() on a table with no rows switches to Insert, so posting creates the one row.
TEST_F(TableTest, EditingAnEmptyTableInsertsTheRow)
{
    QString error;
    ASSERT_TRUE(connection->exec("DELETE FROM uservalues", error));
    auto values = table("uservalues", kUserValuesColumns);
    EXPECT_EQ(values->recordCount(), 0);
    EXPECT_EQ(values->asFloat(QStringLiteral("KVS")), 0); // no row reads as 0
    values->edit();
    EXPECT_EQ(values->state(), Table::State::Insert);
    values->setValue(QStringLiteral("KVS"), 10.0);
    ASSERT_TRUE(values->post());
    EXPECT_EQ(table("uservalues", kUserValuesColumns)->recordCount(), 1);
    EXPECT_EQ(table("uservalues", kUserValuesColumns)->asFloat(QStringLiteral("KVS")), 10.0);
}

// Removing recordCount times from the first row empties the table, so each remove must leave the
// cursor on a row that can be removed next.
TEST_F(TableTest, DeletingFromTheFirstRowEmptiesTheTableAndInsertsGetTheirId)
{
    auto seat = table("seat", kSeatColumns);
    seat->first();
    for (int n = seat->recordCount(); n > 0; --n)
        ASSERT_TRUE(seat->remove());
    EXPECT_EQ(seat->recordCount(), 0);
    // The new ID must lie past the ones used by the deleted factory rows.
    seat->insert();
    seat->setValue(QStringLiteral("SeatDia"), 42.0);
    ASSERT_TRUE(seat->post());
    EXPECT_GT(seat->asInteger(QStringLiteral("ID")), 12); // never reused
    EXPECT_EQ(table("seat", kSeatColumns)->recordCount(), 1);
}

// Sorting is numeric, so 9 comes before 100; the NULL row comes first, ties keep file order with
// Factor 1 before 3, and an unknown column is refused.
TEST_F(TableTest, OrderingSortsNumbersAndKeepsFileOrderForTies)
{
    QString error;
    ASSERT_TRUE(connection->exec("DELETE FROM seat; INSERT INTO seat (SeatDia, Factor) VALUES "
                                 "(100, 1), (9, 2), (100, 3), (NULL, 4)",
                                 error));
    auto seat = table("seat", kSeatColumns);
    ASSERT_TRUE(seat->setOrderBy(QStringLiteral("SeatDia")));
    const int factor = seat->fieldIndex(QStringLiteral("Factor"));
    EXPECT_EQ(seat->rowValue(0, factor).toDouble(), 4); // NULL reads as 0
    EXPECT_EQ(seat->rowValue(1, factor).toDouble(), 2);
    EXPECT_EQ(seat->rowValue(2, factor).toDouble(), 1);
    EXPECT_EQ(seat->rowValue(3, factor).toDouble(), 3);
    EXPECT_FALSE(seat->setOrderBy(QStringLiteral("Nothing")));
}

// Values of the wrong type read as neutral ones: non-numeric text gives 0, numeric text is parsed,
// and NULL gives false or an empty string.
TEST_F(TableTest, OddStoredValuesReadSafely)
{
    QString error;
    ASSERT_TRUE(connection->exec("UPDATE Settings SET GasM = 'heavy', GasT1 = '300.5', "
                                 "USEPSI = NULL, LiquidName = NULL",
                                 error));
    auto settings = table("Settings", kSettingsColumns);
    EXPECT_EQ(settings->asFloat(QStringLiteral("GasM")), 0);
    EXPECT_EQ(settings->asFloat(QStringLiteral("GasT1")), 300.5);
    EXPECT_FALSE(settings->asBoolean(QStringLiteral("USEPSI")));
    EXPECT_EQ(settings->asString(QStringLiteral("LiquidName")), QString());
}

// While another connection holds an exclusive lock the post fails, failed carries the message, and
// the table stays in Edit with its buffer, so a post after the lock is released still writes 7.
TEST_F(TableTest, AFailedPostIsReportedAndKeepsTheEdit)
{
    auto settings = table("Settings", kSettingsColumns);
    QString error;
    auto other = SqliteConnection::open(path(), SqliteConnection::Mode::ReadWrite, error);
    ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE", error)); // another program holds the file
    QString reported;
    // settings is the context object, so the connection ends when settings is destroyed.
    QObject::connect(settings.get(), &Table::failed, settings.get(),
                     [&](const QString &message) { reported = message; });
    settings->edit();
    settings->setValue(QStringLiteral("GasM"), 7.0);
    EXPECT_FALSE(settings->post());
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(settings->state(), Table::State::Edit);
    ASSERT_TRUE(other->exec("ROLLBACK", error));
    EXPECT_TRUE(settings->post());
    EXPECT_EQ(table("Settings", kSettingsColumns)->asFloat(QStringLiteral("GasM")), 7.0);
}
