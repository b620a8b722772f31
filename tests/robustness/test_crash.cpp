// Kills the crash writer with SIGKILL at seeded random moments while it saves, and opens what it
// left: the file must pass SQLite's integrity check, keep its three tables and single rows, hold
// in each row one whole save (set A, set B or the factory values, never parts of two), and open
// in the program without a complaint.
//
// A second test kills the writer while it starts on an empty folder, so while it makes the
// settings file. KALVOR_CRASH_SEED and KALVOR_CRASH_TRIALS choose another run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "crashsets.h"
#include "data/settingsstore.h"
#include "data/settingsfile.h"

extern char **environ;

namespace {

using crashtest::SetColumn;

constexpr unsigned kDefaultSeed = 60534;
constexpr int kDefaultTrials = 200;

unsigned environmentNumber(const char *name, unsigned fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

// One row, column name to value, as SQLite or the program's table gives it.
using Row = QMap<QString, QVariant>;

bool same(const QVariant &x, const QVariant &y)
{
    if (x.isNull() || y.isNull())
        return x.isNull() && y.isNull();
    if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
        return x.toString() == y.toString();
    return x.toDouble() == y.toDouble();
}

enum class Content { Factory, SetA, SetB, Mixed };

const char *contentName(Content content)
{
    switch (content) {
    case Content::Factory:
        return "factory";
    case Content::SetA:
        return "set A";
    case Content::SetB:
        return "set B";
    case Content::Mixed:
        break;
    }
    return "a mix";
}

// Which whole save a row holds. Columns that no save touches must keep their factory values.
Content classify(const Row &row, const Row &factory, std::span<const SetColumn> set)
{
    bool a = true, b = true, f = true;
    QStringList saved;
    for (const SetColumn &column : set) {
        const QString name = QString::fromLatin1(column.name);
        saved << name;
        const QVariant value = row.value(name);
        a = a && same(value, column.a);
        b = b && same(value, column.b);
        f = f && same(value, factory.value(name));
    }
    for (auto it = factory.begin(); it != factory.end(); ++it) {
        if (!saved.contains(it.key()) && !same(row.value(it.key()), it.value()))
            return Content::Mixed;
    }
    return a ? Content::SetA : b ? Content::SetB : f ? Content::Factory : Content::Mixed;
}

QString describe(const Row &row)
{
    QStringList parts;
    for (auto it = row.begin(); it != row.end(); ++it)
        parts << it.key() + u'=' + it.value().toString();
    return parts.join(QStringLiteral(", "));
}

// What SQLite itself finds in a file, read without the program's data layer.
struct FileView
{
    std::string error;
    std::string integrity;
    int settingsRows = 0;
    int userValuesRows = 0;
    int seatRows = 0;
    Row settings;
    Row userValues;
};

QVariant columnValue(sqlite3_stmt *statement, int index)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)),
                              sqlite3_column_bytes(statement, index)));
    case SQLITE_NULL:
        return {};
    default:
        return QVariant(QStringLiteral("<blob>"));
    }
}

// Runs a query; calls onRow for each row. False (and error) when SQLite refuses it.
template <typename OnRow> bool query(sqlite3 *db, const char *sql, std::string &error, OnRow onRow)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = std::string(sql) + ": " + sqlite3_errmsg(db);
        return false;
    }
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        onRow(statement);
    if (result != SQLITE_DONE)
        error = std::string(sql) + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
}

FileView readFile(const QString &path)
{
    FileView view;
    sqlite3 *db = nullptr;
    // Read and write, as the program opens it: a journal left by the kill is rolled back.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        view.error = std::string("open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return view;
    }
    const auto wholeRow = [](Row &row) {
        return [&row](sqlite3_stmt *statement) {
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row.insert(QString::fromUtf8(sqlite3_column_name(statement, i)),
                           columnValue(statement, i));
        };
    };
    const auto count = [](int &rows) { return [&rows](sqlite3_stmt *) { ++rows; }; };
    query(db, "PRAGMA integrity_check", view.error,
          [&view](sqlite3_stmt *statement) {
              const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
              view.integrity += view.integrity.empty() ? "" : "; ";
              view.integrity += text ? text : "";
          }) &&
        query(db, "SELECT * FROM Settings", view.error, count(view.settingsRows)) &&
        query(db, "SELECT * FROM Settings", view.error, wholeRow(view.settings)) &&
        query(db, "SELECT * FROM uservalues", view.error, count(view.userValuesRows)) &&
        query(db, "SELECT * FROM uservalues", view.error, wholeRow(view.userValues)) &&
        query(db, "SELECT * FROM seat", view.error, count(view.seatRows));
    sqlite3_close(db);
    return view;
}

// The current row of one of the program's tables.
Row programRow(const kalvor::Table *table)
{
    Row row;
    for (int i = 0; i < table->columnCount(); ++i) {
        const std::string_view name = table->column(i).name;
        const QString column = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        row.insert(column, table->valueAt(i));
    }
    return row;
}

// The writer, started with its standard output on a pipe.
struct Writer
{
    pid_t pid = -1;
    int output = -1;
};

Writer startWriter(const QString &folder, const char *path = CRASH_WRITER_PATH)
{
    Writer writer;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return writer;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const QByteArray folderArgument = folder.toLocal8Bit();
    const QByteArray programPath(path);
    char *arguments[] = {const_cast<char *>(programPath.constData()),
                         const_cast<char *>(folderArgument.constData()), nullptr};
    if (posix_spawn(&writer.pid, arguments[0], &actions, nullptr, arguments, environ) != 0)
        writer.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    writer.output = pipeEnds[0];
    return writer;
}

// Waits (at most ten seconds) for the writer to say that the file is open.
bool waitUntilReady(const Writer &writer)
{
    std::string received;
    while (received.find('\n') == std::string::npos) {
        pollfd descriptor{writer.output, POLLIN, 0};
        if (poll(&descriptor, 1, 10000) <= 0)
            return false;
        // A byte at a time: what follows the line (the writer's dots) stays in the pipe.
        char byte = 0;
        if (read(writer.output, &byte, 1) != 1)
            return false;
        received += byte;
    }
    return received == "ready\n";
}

// Waits (at most ten seconds) until the writer has saved that many sets whole.
bool waitForSaves(const Writer &writer, int saves)
{
    for (int seen = 0; seen < saves;) {
        pollfd descriptor{writer.output, POLLIN, 0};
        if (poll(&descriptor, 1, 10000) <= 0)
            return false;
        char buffer[16];
        const ssize_t n =
            read(writer.output, buffer, std::min<size_t>(sizeof buffer, saves - seen));
        if (n <= 0)
            return false;
        seen += static_cast<int>(n);
    }
    return true;
}

// Stops the writer with SIGKILL and reaps it; false when it had already stopped by itself.
bool killWriter(const Writer &writer, int &status)
{
    kill(writer.pid, SIGKILL);
    waitpid(writer.pid, &status, 0);
    close(writer.output);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class CrashConsistency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QString factoryPath = m_folder.filePath(QStringLiteral("factory.db"));
        const kalvor::DataResult made = kalvor::createFactoryFile(factoryPath);
        ASSERT_TRUE(made.ok()) << qPrintable(made.error());
        QFile file(factoryPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_factoryBytes = file.readAll();
        const FileView factory = readFile(factoryPath);
        ASSERT_EQ(factory.error, "");
        m_factorySettings = factory.settings;
        m_factoryUserValues = factory.userValues;

        m_seed = environmentNumber("KALVOR_CRASH_SEED", kDefaultSeed);
        m_random.seed(m_seed);
    }

    // Opens what a killed writer left in folder, once with SQLite alone and once as the program
    // does (the program first when programFirst, so that it meets a left-over journal itself),
    // and says which whole save each row holds.
    void check(const QString &folder, bool programFirst, Content &settings, Content &userValues)
    {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kalvor::kDatabaseFileName));
        QStringList reported;
        Row programSettings, programUserValues;
        bool fallback = false;
        const auto openInProgram = [&] {
            kalvor::SettingsStore data(folder, QStringLiteral("."),
                                       [&reported](const kalvor::DataProblem &problem) {
                                           reported << problem.text(kalvor::Language::English);
                                       });
            fallback = data.usesFactoryFallback();
            programSettings = programRow(data.settingsTable());
            programUserValues = programRow(data.userValuesTable());
        };
        if (programFirst)
            openInProgram();
        const FileView view = readFile(path);
        if (!programFirst)
            openInProgram();

        ASSERT_EQ(view.error, "");
        ASSERT_EQ(view.integrity, "ok");
        ASSERT_EQ(view.settingsRows, 1);
        ASSERT_EQ(view.userValuesRows, 1);
        ASSERT_EQ(view.seatRows, 12);
        settings = classify(view.settings, m_factorySettings, crashtest::kSettingsSet);
        userValues = classify(view.userValues, m_factoryUserValues, crashtest::kUserValuesSet);
        ASSERT_NE(settings, Content::Mixed) << "Settings: " << qPrintable(describe(view.settings));
        ASSERT_NE(userValues, Content::Mixed)
            << "uservalues: " << qPrintable(describe(view.userValues));

        ASSERT_TRUE(reported.isEmpty()) << qPrintable(reported.join(u'\n'));
        ASSERT_FALSE(fallback);
        EXPECT_EQ(classify(programSettings, m_factorySettings, crashtest::kSettingsSet), settings)
            << "the program reads Settings as " << qPrintable(describe(programSettings));
        EXPECT_EQ(classify(programUserValues, m_factoryUserValues, crashtest::kUserValuesSet),
                  userValues)
            << "the program reads uservalues as " << qPrintable(describe(programUserValues));
    }

    QTemporaryDir m_folder;
    QByteArray m_factoryBytes;
    Row m_factorySettings;
    Row m_factoryUserValues;
    unsigned m_seed = kDefaultSeed;
    std::mt19937 m_random;
};

TEST_F(CrashConsistency, everyRowHoldsOneWholeSaveAfterAKill)
{
    // Each value of the two sets must differ from the other set and from the factory file, or a
    // mix could pass for a whole save.
    for (const auto &[set, factory] :
         {std::pair{std::span<const SetColumn>(crashtest::kSettingsSet), &m_factorySettings},
          std::pair{std::span<const SetColumn>(crashtest::kUserValuesSet), &m_factoryUserValues}}) {
        for (const SetColumn &column : set) {
            const QVariant stored = factory->value(QString::fromLatin1(column.name));
            ASSERT_FALSE(same(column.a, column.b) || same(column.a, stored) ||
                         same(column.b, stored))
                << column.name;
        }
    }

    const int trials = static_cast<int>(environmentNumber("KALVOR_CRASH_TRIALS", kDefaultTrials));
    // The kill comes after a random number of whole saves, a random moment into the next one,
    // so that it meets the writer at work however fast this machine writes.
    std::uniform_int_distribution<int> savesBefore(0, 3);
    std::uniform_int_distribution<int> runMicroseconds(0, 20000);
    int seen[2][4] = {};
    int journalsLeft = 0;

    for (int trial = 0; trial < trials; ++trial) {
        const int saves = savesBefore(m_random);
        const int runFor = runMicroseconds(m_random);
        SCOPED_TRACE(testing::Message() << "seed " << m_seed << ", trial " << trial << ", killed "
                                        << runFor << " µs after " << saves << " saves");
        const QString folder = m_folder.filePath(QStringLiteral("trial%1").arg(trial));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QString::fromLatin1(kalvor::kDatabaseFileName));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(m_factoryBytes), m_factoryBytes.size());
        }

        const Writer writer = startWriter(folder);
        ASSERT_GT(writer.pid, 0) << "the writer did not start";
        const bool ready = waitUntilReady(writer) && waitForSaves(writer, saves);
        if (ready)
            std::this_thread::sleep_for(std::chrono::microseconds(runFor));
        int status = 0;
        const bool killed = killWriter(writer, status);
        ASSERT_TRUE(ready) << "the writer never opened the file";
        ASSERT_TRUE(killed) << "the writer stopped by itself, exit status " << WEXITSTATUS(status);
        journalsLeft += QFile::exists(path + QStringLiteral("-journal"));

        Content settings = Content::Mixed, userValues = Content::Mixed;
        check(folder, trial % 2 == 1, settings, userValues);
        if (HasFatalFailure())
            return;
        ++seen[0][static_cast<int>(settings)];
        ++seen[1][static_cast<int>(userValues)];
        QDir(folder).removeRecursively();
    }

    std::printf("seed %u, %d trials, %d journals left behind by the kill\n", m_seed, trials,
                journalsLeft);
    for (int table = 0; table < 2; ++table) {
        std::printf("%s:", table == 0 ? "Settings" : "uservalues");
        for (Content content : {Content::Factory, Content::SetA, Content::SetB})
            std::printf(" %s %d", contentName(content), seen[table][static_cast<int>(content)]);
        std::printf("\n");
    }
    // The kills must have hit a writer at work, or the test proved nothing.
    if (trials >= kDefaultTrials) {
        EXPECT_GE(seen[0][static_cast<int>(Content::SetA)], trials / 20);
        EXPECT_GE(seen[0][static_cast<int>(Content::SetB)], trials / 20);
        EXPECT_GE(seen[1][static_cast<int>(Content::SetA)], trials / 20);
        EXPECT_GE(seen[1][static_cast<int>(Content::SetB)], trials / 20);
    }
}

// Killed while it starts on a folder without a settings file: the file it was making is either
// not there under its name or whole, and the next start makes or opens it without a complaint.
TEST_F(CrashConsistency, aSettingsFileBeingMadeIsWholeOrAbsentAfterAKill)
{
    const int trials =
        static_cast<int>(environmentNumber("KALVOR_CRASH_TRIALS", kDefaultTrials)) / 4;
    std::uniform_int_distribution<int> runMicroseconds(0, 30000);
    int missing = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const int runFor = runMicroseconds(m_random);
        SCOPED_TRACE(testing::Message() << "seed " << m_seed << ", trial " << trial << ", killed "
                                        << runFor << " µs after its start");
        const QString folder = m_folder.filePath(QStringLiteral("empty%1").arg(trial));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QString::fromLatin1(kalvor::kDatabaseFileName));

        const Writer writer = startWriter(folder);
        ASSERT_GT(writer.pid, 0) << "the writer did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(runFor));
        int status = 0;
        ASSERT_TRUE(killWriter(writer, status))
            << "the writer stopped by itself, exit status " << WEXITSTATUS(status);

        // Without a file SQLite alone has nothing to open; the program makes one first.
        const bool made = QFile::exists(path);
        missing += !made;
        Content settings = Content::Mixed, userValues = Content::Mixed;
        check(folder, !made || trial % 2 == 0, settings, userValues);
        if (HasFatalFailure())
            return;
        QDir(folder).removeRecursively();
    }
    std::printf("seed %u, %d trials, %d kills before the file was there\n", m_seed, trials,
                missing);
}

// Logout or shutdown (SIGTERM) and a closed terminal (SIGHUP) end the program as a close does:
// the inputs typed into an open calculator are in the file afterwards, the one still being
// typed into cleaned, and so are its record form and measurement.
TEST(EndingSignals, storeTheTypedInputs)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const Writer child = startWriter(folder.path(), SIGNAL_CHILD_PATH);
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(waitUntilReady(child)) << "the program never got its inputs";
        kill(child.pid, signal);
        int status = 0;
        waitpid(child.pid, &status, 0);
        close(child.output);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);

        const QString path =
            QDir(folder.path()).filePath(QString::fromLatin1(kalvor::kDatabaseFileName));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        double kvs = 0, pout = 0;
        std::string error;
        query(db, "SELECT KVS, POUT FROM uservalues", error, [&](sqlite3_stmt *statement) {
            kvs = sqlite3_column_double(statement, 0);
            pout = sqlite3_column_double(statement, 1);
        });
        sqlite3_close(db);
        EXPECT_EQ(kvs, 63.0);
        EXPECT_EQ(pout, 2.5);

        // The record form and the measurement as they were typed.
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        std::vector<std::string> form;
        query(db,
              "SELECT ValveTag, SerialNumber, Operator, Measured FROM recordforms "
              "WHERE Calculator = 'FormStandard60534_4'",
              error, [&](sqlite3_stmt *statement) {
                  for (int i = 0; i < 4; ++i)
                      form.emplace_back(
                          reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
              });
        sqlite3_close(db);
        EXPECT_EQ(form, (std::vector<std::string>{"FV-7 \"north\"", "SN-0042", "J. Weiß", "0.45"}))
            << error;
    }
}

// A lost X server ends the program inside Qt, past every close: the inputs are stored all the
// same. Needs Xvfb; skipped without it.
TEST(EndingSignals, aLostDisplayStillStoresTheTypedInputs)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/Xvfb")))
        GTEST_SKIP() << "no Xvfb here";
    int displayPipe[2];
    ASSERT_EQ(pipe(displayPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, displayPipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char xvfb[] = "/usr/bin/Xvfb", displayFd[] = "-displayfd", three[] = "3", screen[] = "-screen",
         zero[] = "0", size[] = "640x480x24";
    char *xvfbArguments[] = {xvfb, displayFd, three, screen, zero, size, nullptr};
    pid_t server = -1;
    ASSERT_EQ(posix_spawn(&server, xvfb, &actions, nullptr, xvfbArguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(displayPipe[1]);
    std::string display;
    char c = 0;
    while (read(displayPipe[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(displayPipe[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb gave no display";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // Xlib ends the program from deep inside the font and display libraries: what they still
    // hold then is no leak of ours, so a sanitizer build does not count it here.
    const char *sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sanitizerBefore = sanitizer ? sanitizer : "";
    setenv("ASAN_OPTIONS", (sanitizerBefore + ":detect_leaks=0").c_str(), 1);
    const Writer child = startWriter(folder.path(), SIGNAL_CHILD_PATH);
    unsetenv("QT_QPA_PLATFORM");
    if (sanitizer)
        setenv("ASAN_OPTIONS", sanitizerBefore.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    ASSERT_GT(child.pid, 0);
    const bool ready = waitUntilReady(child);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    ASSERT_TRUE(ready) << "the program never got its inputs";
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.output);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);

    const QString path =
        QDir(folder.path()).filePath(QString::fromLatin1(kalvor::kDatabaseFileName));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    double kvs = 0;
    std::string error;
    query(db, "SELECT KVS FROM uservalues", error,
          [&](sqlite3_stmt *statement) { kvs = sqlite3_column_double(statement, 0); });
    sqlite3_close(db);
    EXPECT_EQ(kvs, 63.0);
}

// Killed while the settings window loads the defaults over a long seat table of its own: the
// file holds that whole table or exactly the twelve factory rows, never a part of either.
TEST_F(CrashConsistency, loadingTheDefaultsIsAllOrNothing)
{
    constexpr int ownRows = 2000; // as defaults_clicker writes them
    const int trials =
        static_cast<int>(environmentNumber("KALVOR_CRASH_TRIALS", kDefaultTrials)) / 4;
    std::uniform_int_distribution<int> runMicroseconds(0, 150000);
    int own = 0, factory = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const int runFor = runMicroseconds(m_random);
        SCOPED_TRACE(testing::Message() << "seed " << m_seed << ", trial " << trial << ", killed "
                                        << runFor << " µs after it was ready");
        const QString folder = m_folder.filePath(QStringLiteral("defaults%1").arg(trial));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QString::fromLatin1(kalvor::kDatabaseFileName));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(m_factoryBytes), m_factoryBytes.size());
        }
        const Writer clicker = startWriter(folder, DEFAULTS_CLICKER_PATH);
        ASSERT_GT(clicker.pid, 0) << "the clicker did not start";
        const bool ready = waitUntilReady(clicker);
        if (ready)
            std::this_thread::sleep_for(std::chrono::microseconds(runFor));
        int status = 0;
        const bool killed = killWriter(clicker, status);
        ASSERT_TRUE(ready) << "the clicker never opened the file";
        ASSERT_TRUE(killed) << "the clicker stopped by itself, exit status " << WEXITSTATUS(status);

        const FileView view = readFile(path);
        ASSERT_EQ(view.error, "");
        ASSERT_EQ(view.integrity, "ok");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        std::string rows;
        std::string error;
        query(db,
              "SELECT group_concat(SeatDia || ':' || Factor, ' ') FROM "
              "(SELECT * FROM seat ORDER BY SeatDia)",
              error, [&rows](sqlite3_stmt *statement) {
                  const auto *text =
                      reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
                  rows = text ? text : "";
              });
        sqlite3_close(db);
        std::string ownTable;
        for (int i = 0; i < ownRows; ++i)
            ownTable +=
                (i ? " " : "") + std::to_string(1000 + i) + ".0:" + std::to_string(i) + ".0";
        const std::string factoryTable =
            "25.0:0.15 40.0:0.3 50.0:0.45 65.0:0.6 80.0:0.9 100.0:1.7 150.0:4.0 200.0:6.75 "
            "250.0:11.1 300.0:16.0 350.0:21.6 400.0:28.4";
        if (view.seatRows == 12) {
            ASSERT_EQ(rows, factoryTable);
            ++factory;
        } else {
            ASSERT_EQ(view.seatRows, ownRows) << "a seat table between two whole ones";
            ASSERT_EQ(rows, ownTable);
            ++own;
        }
        QDir(folder).removeRecursively();
    }
    std::printf("seed %u, %d trials: %d own tables, %d factory tables\n", m_seed, trials, own,
                factory);
    if (trials >= kDefaultTrials / 4) {
        EXPECT_GE(own, trials / 10);
        EXPECT_GE(factory, trials / 10);
    }
}

} // namespace
