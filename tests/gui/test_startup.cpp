// Program start on a settings folder: a missing file is created, a file that cannot be used is
// reported and left alone, the main menu and the first-run language chooser.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QPushButton>
#include <QtTest>

#include "gui/windows/mainwindow.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/phoneform.h"
#include "gui/widgets/slidingpages.h"
#include "gui/widgets/switch.h"
#include "data/settingsstore.h"
#include "data/settingsfile.h"
#include "gui/windows/en12266window.h"
#include "guitest.h"
#include "gui/windows/languagewindow.h"
#include "gui/windows/iec60534window.h"
#include "gui/windows/settingswindow.h"

using namespace kalvor;
using namespace kalvortest;

// Collects every URL handed to its open slot, in order and with duplicates kept. A test can
// install it as the desktop URL handler and check which links would have been opened, without
// starting a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // It must be a slot because QDesktopServices::setUrlHandler calls the handler by the method
    // name "open".
    void open(const QUrl &url) { urls << url; }
};

// QtTest runs each private slot as a test, feeding it every row of its _data slot. It calls init
// before each row and cleanup after it, so every row starts on the fixture's fresh settings
// folder.
class StartupTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    // Replaces the settings file at path() with exactly these bytes; an empty array leaves a
    // zero-length file. A failing QVERIFY only returns from this helper, so the calling test
    // records the failure but keeps running.
    void writeFile(const QByteArray &bytes)
    {
        // Opening a QFile WriteOnly truncates it, so nothing of an earlier file survives past the
        // new bytes.
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Root may write anything: an immutable file or folder stands in for a read-only one there.
    static bool makeReadOnly(const QString &target, bool readOnly)
    {
        // An effective user id of 0 ignores permission bits, so the immutable attribute is set or
        // cleared instead. QProcess::execute returns chattr's exit code; a missing tool or an
        // unsupporting file system gives a nonzero result, and the callers then skip.
        if (geteuid() == 0)
            return QProcess::execute(
                       QStringLiteral("chattr"),
                       {readOnly ? QStringLiteral("+i") : QStringLiteral("-i"), target}) == 0;
        // Only the owner and current-user write flags are touched, and the other bits are kept.
        // For example, 0644 becomes 0444 and goes back to 0644 when unset.
        const QFileDevice::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteUser;
        const QFileDevice::Permissions now = QFile::permissions(target);
        return QFile::setPermissions(target, readOnly ? now & ~writable : now | writable);
    }

private slots:
    // begin and end bracket each row, so no settings file or program carries over from the
    // previous one.
    void init() { begin(); }
    void cleanup() { end(); }

    void missingFileIsCreatedWithTheFactoryDefaults()
    {
        start();
        QVERIFY(QFile::exists(path()));
        QVERIFY(!m_program->settingsStore()->usesFactoryFallback());
        // A newly made file carries the full seat table of 12 rows. It also has FirstRun set to 1,
        // which the chooser test relies on to show the language window at the first start.
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 12);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 1);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT XT FROM uservalues")).toDouble(), 0.7);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FL FROM uservalues")).toDouble(), 0.9);
        // The settings window shows the value read back from the new file, formatted as text.
        QCOMPARE(
            control<QLineEdit>(m_program->settingsWindow(), QStringLiteral("ELiquidPv"))->text(),
            QStringLiteral("0.0234"));
        // Creating a missing file is silent: no message box at all.
        QVERIFY(m_dialogs->seen().isEmpty());
    }

    // The store is built directly rather than through a program start. Its callback collects the
    // problems it reports, so the message text can be checked in both languages without any
    // dialog.
    void aFileThatCannotBeMadeIsExplainedInTheLanguage()
    {
        // A folder beneath a plain file can be made by no one, root included.
        QFile blocker(m_folder->filePath(QStringLiteral("plain")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QList<kalvor::DataProblem> problems;
        kalvor::SettingsStore store(
            blocker.fileName() + QStringLiteral("/settings"), QStringLiteral("."),
            [&problems](const kalvor::DataProblem &problem) { problems << problem; });
        // Exactly one problem is reported for the file that can't be made.
        QCOMPARE(problems.size(), 1);
        const QString english = problems.first().text(kalvor::Language::English);
        const QString german = problems.first().text(kalvor::Language::German);
        QVERIFY2(english.contains(QLatin1String("(it is missing and cannot be created (")),
                 qPrintable(english));
        QVERIFY2(german.contains(QStringLiteral("(sie fehlt und kann nicht angelegt werden (")),
                 qPrintable(german));
        // The German text must carry no English words left over from the English one.
        QVERIFY2(!german.contains(QLatin1String("missing")), qPrintable(german));
    }

    // Rows with an empty sql write contents raw as the file. Other rows run sql against a file
    // first. reason is a piece of text the single message box must contain.
    void unusableFilesAreReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        // Fills 4096 bytes from a fixed formula of the index, so every run sees the same bytes and
        // each value stays between 0 and 250.
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise << QString() << QStringLiteral("not a database");
        // SQLite opens a zero-length file as an empty database, so the file is refused for lacking
        // tables rather than for not being a database.
        QTest::newRow("empty file")
            << QByteArray() << QString() << QStringLiteral("no table \"Settings\"");
        // This row is built on an empty file (see the notes branch below), so it holds only a
        // foreign table.
        QTest::newRow("another program's database")
            << QByteArray() << QStringLiteral("CREATE TABLE notes (text TEXT)")
            << QStringLiteral("no table \"Settings\"");
        QTest::newRow("missing table") << QByteArray() << QStringLiteral("DROP TABLE seat")
                                       << QStringLiteral("no table \"seat\"");
        QTest::newRow("missing column")
            << QByteArray() << QStringLiteral("ALTER TABLE Settings DROP COLUMN GasT1")
            << QStringLiteral("no column \"GasT1\"");
        // Hostile files: SQL of their own that would run on a read or a save.
        QTest::newRow("seat as an endless view")
            << QByteArray()
            << QStringLiteral("ALTER TABLE seat RENAME TO seat_old; CREATE VIEW seat AS "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                              "SELECT i AS ID, i AS SeatDia, i AS Factor FROM n")
            << QStringLiteral("a view \"seat\"");
        // A trigger is refused wherever it sits, including on a table the settings never use, as
        // the next row shows.
        QTest::newRow("a trigger on the settings")
            << QByteArray()
            << QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON Settings BEGIN "
                              "DELETE FROM seat; UPDATE Settings SET GasName = 'pwned'; END")
            << QStringLiteral("a trigger \"wipe\"");
        QTest::newRow("a trigger on a table of its own")
            << QByteArray()
            << QStringLiteral("CREATE TABLE other (x); CREATE TRIGGER t AFTER INSERT ON other "
                              "BEGIN DELETE FROM seat; END")
            << QStringLiteral("a trigger \"t\"");
        // The recursive CTE yields i = 1 through 10001, adding 10001 rows to the 12 already there,
        // for 10013 in all, which is past the 10000-row limit.
        QTest::newRow("an oversized seat table")
            << QByteArray()
            << QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < 10001) INSERT INTO seat (SeatDia, Factor) SELECT i, i FROM n")
            << QStringLiteral("more than 10000 rows");
        // Here i runs from 1 to 1001, so at least 1001 rows land in countvolumes, which is over
        // its limit of 1000.
        QTest::newRow("an oversized count-volumes table")
            << QByteArray()
            << QStringLiteral(
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < 1001) INSERT INTO countvolumes (BubbleMl, DropMl) SELECT i, i FROM n")
            << QStringLiteral("\"countvolumes\" has more than 1000 rows");
        // zeroblob(5000000) stores a single value of five million zero bytes.
        QTest::newRow("a value of many megabytes")
            << QByteArray() << QStringLiteral("UPDATE Settings SET GasName = zeroblob(5000000)")
            << QStringLiteral("too big");
    }
    void unusableFilesAreReportedAndLeftAlone()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        // Rows with SQL need a file to run it on. The notes row starts from an empty file so that
        // no settings tables exist. Every other row lets a normal start make a good file, then
        // ends the program before editing it.
        if (!sql.isEmpty()) {
            if (sql.startsWith(QLatin1String("CREATE TABLE notes"))) { // no settings at all
                writeFile({});
            } else {
                start(); // a good file first
                m_program.reset();
            }
            // The damage is done between two runs, so the program under test only meets it at its
            // next start.
            fileExec(path(), sql);
        } else {
            writeFile(contents);
        }
        // This snapshot is compared at the end to show the file was never written.
        const QByteArray before = fileBytes(path());

        // This start must raise exactly one message box, answered with Ok.
        m_dialogs->expect(QMessageBox::Ok);
        start();
        QCOMPARE(m_dialogs->seen().size(), 1);
        const QString shown = m_dialogs->seen().first();
        // The message shows the path with the platform's separators, so the expected text is
        // converted the same way.
        QVERIFY2(shown.contains(QDir::toNativeSeparators(path())), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(m_program->settingsStore()->usesFactoryFallback());

        // The program works on the factory settings and never writes the file.
        QCOMPARE(control<QLineEdit>(m_program->settingsWindow(), QStringLiteral("EGasM"))->text(),
                 QStringLiteral("28.97"));
        // Turning PSI over and saving would change the file if the fallback wrote through. Ending
        // the program then flushes anything it might still write before the bytes are compared.
        showAsUser();
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("SwitchPSI")));
        click(findControl(settings, QStringLiteral("BSave")));
        m_program.reset();
        QCOMPARE(fileBytes(path()), before);
    }

    // gasM is the text the GasM field must show after the edit. It is empty where the stored value
    // is NULL or not a number.
    void oddContentsStartSoundly_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("gasM");
        // An extra row must be ignored on reading and kept on saving; the end of the test checks
        // both.
        QTest::newRow("extra settings row")
            << QStringLiteral("INSERT INTO Settings (Name, GasM) VALUES ('ZZZ', 1.5)") << "28.97";
        QTest::newRow("extra user values row")
            << QStringLiteral("INSERT INTO uservalues (PIN) VALUES (99)") << "28.97";
        QTest::newRow("NULL everywhere")
            << QStringLiteral("UPDATE Settings SET Name = NULL, USEPSI = NULL, USEINCH = NULL, "
                              "USECV = NULL, LiquidName = NULL, LiquidPc = NULL, LiquidPv = NULL, "
                              "LiquidP0 = NULL, LiquidP1 = NULL, GasName = NULL, GasT1 = NULL, "
                              "GasM = NULL, GasZ1 = NULL, OtherPamb = NULL, OtherN1 = NULL, "
                              "OtherN9 = NULL, OtherFp = NULL, LanguageID = NULL, FirstRun = NULL; "
                              "UPDATE uservalues SET PIN = NULL, POUT = NULL, KVS = NULL, "
                              "SEAT = NULL, XT = NULL, FL = NULL, \"2-LeakClassIndex\" = NULL, "
                              "\"2-DN\" = NULL, \"2-TestMediumIndex\" = NULL; "
                              "UPDATE seat SET SeatDia = NULL, Factor = NULL")
            << "";
        QTest::newRow("text in number columns")
            << QStringLiteral("UPDATE Settings SET GasM = 'heavy', USEPSI = 'yes', "
                              "LanguageID = 'Klingon'; UPDATE uservalues SET PIN = 'x', "
                              "\"2-LeakClassIndex\" = 'x', \"2-TestMediumIndex\" = 77")
            << "";
    }
    void oddContentsStartSoundly()
    {
        QFETCH(QString, sql);
        QFETCH(QString, gasM);
        start();
        m_program.reset();
        fileExec(path(), sql);
        start();
        // None of these files is refused: no message and no factory fallback.
        QVERIFY(m_dialogs->seen().isEmpty());
        QVERIFY(!m_program->settingsStore()->usesFactoryFallback());
        QCOMPARE(control<QLineEdit>(m_program->settingsWindow(), QStringLiteral("EGasM"))->text(),
                 gasM);

        // Both calculators work on what is there, and saving writes the first rows only.
        showAsUser();
        // Each calculator is run on whatever the odd file holds. Their complaints about empty or
        // odd inputs are cleared before the file checks.
        QWidget *en = openFromMenu(QStringLiteral("BStandard12266"));
        click(findControl(en, QStringLiteral("BCalculate")));
        click(findControl(en, QStringLiteral("BBack")));
        QWidget *iec = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(control<QComboBox>(iec, QStringLiteral("CBLeakClass")), 6); // opens the case
        for (const char *button : {"BClass1Calculate", "BBack1", "BCancelMain"})
            click(findControl(iec, QLatin1String(button)));
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        // ListGas leads to the gas page. Tab leaves the field so the typed 0.99 is taken before
        // BBack2 returns and BSave saves.
        click(findControl(settings, QStringLiteral("ListGas")));
        typeInto(findControl(settings, QStringLiteral("EGasZ1")), QStringLiteral("0.99"));
        press(Qt::Key_Tab);
        click(findControl(settings, QStringLiteral("BBack2")));
        click(findControl(settings, QStringLiteral("BSave")));
        m_program.reset();
        m_dialogs->clear(); // the calculators' messages about empty or odd inputs
        // The file must still be a sound database after the save.
        QCOMPARE(fileValue(path(), QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
        // Exactly one Settings row gets GasZ1 = 0.99, so the save writes the first row only. In
        // the extra-row case, the 'ZZZ' row keeps its own values, as checked next.
        QCOMPARE(
            fileValue(path(), QStringLiteral("SELECT count(*) FROM Settings WHERE GasZ1 = 0.99"))
                .toInt(),
            1);
        if (sql.contains(QLatin1String("'ZZZ'")))
            QCOMPARE(
                fileValue(path(), QStringLiteral("SELECT GasM FROM Settings WHERE Name = 'ZZZ'"))
                    .toDouble(),
                1.5);
        // Only the extra-user-values row contains 99. That second row, rowid 2, must keep its PIN
        // after the save.
        if (sql.contains(QLatin1String("99")))
            QCOMPARE(fileValue(path(), QStringLiteral("SELECT PIN FROM uservalues WHERE rowid = 2"))
                         .toDouble(),
                     99.0);
    }

    // storedShown tells whether the program can still read the stored GasM of 4 while the other
    // connection holds the file. A write transaction still lets readers in; an exclusive lock with
    // a pending change shuts them out, so only the factory 28.97 can be shown.
    void aFileHeldByAnotherProgram_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("storedShown");
        QTest::newRow("in a write transaction") << QStringLiteral("BEGIN IMMEDIATE") << true;
        QTest::newRow("locked for writing") << QStringLiteral("BEGIN EXCLUSIVE") << false;
    }
    void aFileHeldByAnotherProgram()
    {
        QFETCH(QString, lock);
        QFETCH(bool, storedShown);
        start();
        m_program.reset();
        // GasM 4.0 is set apart from the factory 28.97, so the field shows which source was read.
        // FirstRun 0 keeps the language chooser out of this start.
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0, FirstRun = 0"));
        const QByteArray before = fileBytes(path());

        sqlite3 *other = nullptr;
        // A second SQLite connection plays the other program and holds its lock until the rollback
        // below.
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, lock.toUtf8().constData(), nullptr, nullptr, nullptr),
                 SQLITE_OK);
        if (lock.contains(QLatin1String("EXCLUSIVE")))
            sqlite3_exec(other, "UPDATE Settings SET GasM = 5.0", nullptr, nullptr, nullptr);
        m_dialogs->expect(QMessageBox::Ok);
        start();
        QCOMPARE(m_dialogs->seen().size(), 1);
        QVERIFY(m_dialogs->seen().first().contains(QDir::toNativeSeparators(path())));
        QVERIFY2(m_dialogs->seen().first().contains(QLatin1String("locked")),
                 qPrintable(m_dialogs->seen().first()));
        QVERIFY(m_program->settingsStore()->usesFactoryFallback());
        // The stored 4.0 is displayed as "4".
        QCOMPARE(control<QLineEdit>(m_program->settingsWindow(), QStringLiteral("EGasM"))->text(),
                 storedShown ? QStringLiteral("4") : QStringLiteral("28.97"));
        showAsUser();
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("SwitchCv")));
        click(findControl(settings, QStringLiteral("BSave")));
        m_program.reset();
        // The lock is released and its change undone before comparing, so the file should equal
        // the snapshot byte for byte.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(fileBytes(path()), before);
    }

    void readOnlyFileOrFolderShowsTheStoredSettings_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("wal");
        QTest::newRow("read-only file") << false << false;
        QTest::newRow("read-only folder") << true << false;
        // Read-only media: SQLite cannot make the shared-memory file a WAL-mode file needs.
        QTest::newRow("WAL mode in a read-only folder") << true << true;
    }
    // A read-only file or folder is reported once as not writable. The stored values are still
    // shown, and saving leaves the bytes untouched.
    void readOnlyFileOrFolderShowsTheStoredSettings()
    {
        QFETCH(bool, folder);
        QFETCH(bool, wal);
        start();
        m_program.reset();
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0, FirstRun = 0"));
        if (wal) {
            fileExec(path(), QStringLiteral("PRAGMA journal_mode = WAL"));
            // Byte 18 of a SQLite header is the file format write version, and 2 marks WAL mode.
            QCOMPARE(fileBytes(path()).at(18), char(2)); // the header says WAL
        }
        const QByteArray before = fileBytes(path());
        const QString target = folder ? m_folder->path() : path();
        // Rows skip where neither permissions nor the immutable attribute can be set.
        if (!makeReadOnly(target, true))
            QSKIP("cannot make files read-only here");
        m_dialogs->expect(QMessageBox::Ok);
        start();
        // The messages are copied right after the start, before the settings window adds any of
        // its own.
        const QStringList seen = m_dialogs->seen();
        showAsUser();
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("SwitchCv")));
        click(findControl(settings, QStringLiteral("BSave")));
        const QString gasM =
            control<QLineEdit>(m_program->settingsWindow(), QStringLiteral("EGasM"))->text();
        m_program.reset();
        // Write access is restored before any comparison. A failing QCOMPARE returns at once and
        // would otherwise leave a folder the temporary directory cannot remove.
        makeReadOnly(target, false);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().contains(QLatin1String("cannot be written")),
                 qPrintable(seen.first()));
        QCOMPARE(gasM, QStringLiteral("4"));
        QCOMPARE(fileBytes(path()), before);
    }

    // One rule, the same at every start: an installed program keeps each user's file in the
    // user's data folder and never writes its own folder (also when root runs it and could); a
    // program run from its folder keeps the file there, and a read-only one is shown, never
    // swapped for a second file.
    void theSettingsFileHasOnePlace_data()
    {
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("portable") << false << false;
        QTest::newRow("portable, read-only folder") << false << true;
        QTest::newRow("packaged") << true << true;
        // Even when the executable's folder is writable, as it is for root, an installed program
        // still uses the user's folder.
        QTest::newRow("packaged, run by root (its folder writable)") << true << false;
    }
    void theSettingsFileHasOnePlace()
    {
        QFETCH(bool, packaged);
        QFETCH(bool, readOnly);
        // Fresh temporary folders stand for the executable's folder and the user data root,
        // separately for each row.
        QTemporaryDir executable;
        QTemporaryDir userData;
        const QString data = userData.filePath(QStringLiteral("Kalvor GmbH/KalvorCalc"));
        const QString delivered = executable.filePath(QStringLiteral("KalvorCalc.db"));
        // A factory file is placed beside the executable as the delivered copy.
        QVERIFY(createFactoryFile(delivered).ok());
        if (packaged) {
            // An empty marker file beside the executable is what makes settingsFolder choose the
            // user folder, as the comparison in the loop checks.
            QFile marker(executable.filePath(QString::fromLatin1(kPackagedMarkerName)));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
        // Lists the files beside the executable by name, size and millisecond modification time,
        // so any write or new file there changes the listing.
        const auto listing = [&] {
            QStringList entries;
            for (const QFileInfo &entry : QDir(executable.path()).entryInfoList(QDir::Files))
                entries << entry.fileName() + u' ' + QString::number(entry.size()) + u' ' +
                               entry.lastModified().toString(Qt::ISODateWithMs);
            return entries;
        };
        const QStringList before = listing();
        const QByteArray deliveredBytes = fileBytes(delivered);
        if (readOnly && !makeReadOnly(executable.path(), true))
            QSKIP("cannot make folders read-only here");

        // An installed program always writes, to the user folder. A portable one writes only when
        // its folder isn't read-only.
        const bool writable = packaged || !readOnly;
        const QString userFile = QDir(data).filePath(QStringLiteral("KalvorCalc.db"));
        const QString used = packaged ? userFile : delivered;
        // Each run turns PSI over and saves; the next run finds what the last one stored.
        for (int run = 0; run < 2; ++run) {
            const QString folder = settingsFolder(executable.path(), data);
            QCOMPARE(folder, packaged ? data : executable.path());
            if (!writable)
                m_dialogs->expect(QMessageBox::Ok);
            startAsUser(QStringLiteral("."), QStringLiteral("English"), folder);
            QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
            click(findControl(settings, QStringLiteral("Use PSI")));
            click(findControl(settings, QStringLiteral("BSave")));
            m_program.reset();
            QCOMPARE(fileValue(used, QStringLiteral("SELECT USEPSI FROM Settings")).toInt(),
                     writable && run == 0 ? 1 : 0);
        }
        // Write access is given back before the checks, so a failing check can't leave the folder
        // locked.
        makeReadOnly(executable.path(), false);

        // Beside the executable nothing changed unless it is the portable file in use.
        if (packaged || readOnly) {
            QCOMPARE(listing(), before);
            QCOMPARE(fileBytes(delivered), deliveredBytes);
        }
        // The user's file is made only for an installed program and never for a portable one.
        QCOMPARE(QFile::exists(userFile), packaged);
        if (!writable)
            QCOMPARE(m_dialogs->seen().size(), 2); // told at each start, never written
        if (packaged)
            QCOMPARE(fileValue(used, QStringLiteral("SELECT count(*) FROM seat")).toInt(), 12);
    }

    // Installed, each user's folder and file are that user's alone: made so at the first start,
    // and tightened at the start when an earlier version left them open. A portable file keeps
    // the mode it has.
    void theInstalledLayoutIsPrivate_data()
    {
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<bool>("existing");
        QTest::newRow("installed, first start") << true << false;
        QTest::newRow("installed, an open folder and file") << true << true;
        QTest::newRow("portable") << false << false;
    }
    void theInstalledLayoutIsPrivate()
    {
        QFETCH(bool, packaged);
        QFETCH(bool, existing);
        QTemporaryDir executable;
        QTemporaryDir userData;
        // The company folder is the parent of the data folder and is checked too when the program
        // creates it.
        const QString company = userData.filePath(QStringLiteral("Kalvor GmbH"));
        const QString data = company + QStringLiteral("/KalvorCalc");
        if (packaged) {
            QFile marker(executable.filePath(QString::fromLatin1(kPackagedMarkerName)));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
        const QString file =
            QDir(packaged ? data : executable.path()).filePath(QStringLiteral("KalvorCalc.db"));
        if (existing) {
            QVERIFY(QDir().mkpath(data));
            QVERIFY(createFactoryFile(file).ok());
            // The folder and file are made open (0755 and 0644), as the program must tighten them
            // at this start.
            QVERIFY(::chmod(QFile::encodeName(data).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        }
        // Returns the nine permission bits in octal, or "missing" when stat fails. For example, a
        // mode of 0100644 gives "644".
        const auto mode = [](const QString &path) {
            struct stat status = {};
            return ::stat(QFile::encodeName(path).constData(), &status) == 0
                       ? QString::number(status.st_mode & 0777, 8)
                       : QStringLiteral("missing");
        };
        // A portable copy in a folder others may read.
        if (!packaged)
            QVERIFY(::chmod(QFile::encodeName(executable.path()).constData(), 0755) == 0);
        // With umask 022, new files default to 644 and folders to 755. A result of 700 or 600 must
        // then come from the program, not from the test's umask. The old mask is put back right
        // after.
        const mode_t mask = ::umask(022);
        startAsUser(QStringLiteral("."), QStringLiteral("English"),
                    settingsFolder(executable.path(), data));
        m_program.reset();
        ::umask(mask);
        if (packaged) {
            QCOMPARE(mode(data), QStringLiteral("700"));
            // The company folder's mode is checked only when the program made it; in the existing
            // case the test made it with mkpath.
            if (!existing)
                QCOMPARE(mode(company), QStringLiteral("700"));
            QCOMPARE(mode(file), QStringLiteral("600"));
        } else {
            // The portable file keeps the mode it was created with under umask 022.
            QCOMPARE(mode(file), QStringLiteral("644"));
        }
    }

    void theChooserComesBackUntilALanguageIsPicked()
    {
        start();
        m_program->mainWindow()->show();
        QVERIFY(m_program->languageWindow()->isVisible());
        // The chooser stays above the main window while it is open.
        QVERIFY(m_program->languageWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
        // Hiding the chooser without a pick doesn't settle the first run. Activating the main
        // window again brings the chooser back.
        m_program->languageWindow()->hide();
        activateAgain(m_program->mainWindow());
        QVERIFY(m_program->languageWindow()->isVisible());

        // Picking a language stores it and clears FirstRun in the file, and relabels the main
        // window at once.
        click(findControl(m_program->languageWindow(), QStringLiteral("ListBoxItemDeutsch")));
        QVERIFY(!m_program->languageWindow()->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LanguageID FROM Settings")).toString(),
                 QStringLiteral("DE"));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 0);
        QCOMPARE(
            control<QLabel>(m_program->mainWindow(), QStringLiteral("LSelectStandard"))->text(),
            QStringLiteral("Norm wählen"));
        // Once a language is picked, activating the main window no longer brings the chooser back.
        activateAgain(m_program->mainWindow());
        QVERIFY(!m_program->languageWindow()->isVisible());

        // A new start on the same file skips the chooser and comes up in the stored language.
        m_program.reset();
        start();
        m_program->mainWindow()->show();
        QVERIFY(!m_program->languageWindow()->isVisible());
        QCOMPARE(control<QLabel>(m_program->mainWindow(), QStringLiteral("LName"))->text(),
                 QStringLiteral("Leckage Rechner"));
    }

    void theMenuOpensTheWindows()
    {
        start();
        MainWindow *main = m_program->mainWindow();
        main->show();
        // English is picked first, so the first-run chooser is closed before the menu is used.
        click(findControl(m_program->languageWindow(), QStringLiteral("ListBoxItemEnglish")));

        click(findControl(main, QStringLiteral("BStandard12266")));
        QVERIFY(m_program->en12266Window()->isVisible());
        click(findControl(m_program->en12266Window(), QStringLiteral("BBack")));
        QVERIFY(!m_program->en12266Window()->isVisible());

        // Left on a case page and closed by its frame, which only hides it, IEC 60534-4 opens
        // on its first page again.
        Iec60534Window *iec = m_program->iec60534Window();
        click(findControl(main, QStringLiteral("BStandard60534_4")));
        // Choosing leak class 1 switches the IEC window to its case page, index 1.
        choose(control<QComboBox>(iec, QStringLiteral("CBLeakClass")), 1);
        QCOMPARE(iec->tabControl()->currentIndex(), 1);
        // close() only hides the window here, so the same object is opened again from the menu
        // below.
        iec->close();
        QVERIFY(!iec->isVisible());
        click(findControl(main, QStringLiteral("BStandard60534_4")));
        QVERIFY(iec->isVisible());
        QCOMPARE(iec->tabControl()->currentIndex(), 0);
        iec->close();

        auto *gear = main->findChild<QWidget *>(QStringLiteral("BSettings"));
        QCOMPARE(gear->accessibleName(), QStringLiteral("Settings"));
        QTest::mouseClick(gear, Qt::LeftButton);
        QVERIFY(m_program->settingsWindow()->isVisible());
        // Opening the settings window puts the settings table into edit state.
        QCOMPARE(m_program->settingsStore()->settingsTable()->state(), Table::State::Edit);
        // The main, settings and language windows all share one size, 320 by 548.
        for (QWidget *window :
             {static_cast<QWidget *>(main), static_cast<QWidget *>(m_program->settingsWindow()),
              static_cast<QWidget *>(m_program->languageWindow())})
            QCOMPARE(window->size(), QSize(320, 548));
    }

    void windowsAreMadeWhenFirstOpened()
    {
        start();
        m_program.reset();
        // A German name, a stored medium and a stored DN let the test check that a lazily built
        // calculator picks up all stored values.
        fileExec(path(), QStringLiteral("UPDATE Settings SET FirstRun = 0, LanguageID = 'DE', "
                                        "GasName = 'Stickstoff'"));
        fileExec(path(), QStringLiteral("UPDATE uservalues SET \"2-DN\" = 80"));
        // This snapshot shows that building windows on demand writes nothing.
        const QByteArray before = fileBytes(path());
        start();
        // Finds a top-level widget by object name. It returns nullptr when none matches, or when
        // qobject_cast finds it isn't a PhoneForm.
        const auto window = [](const char *name) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String(name))
                    return qobject_cast<PhoneForm *>(widget);
            }
            return static_cast<PhoneForm *>(nullptr);
        };
        const char *hidden[] = {"FormSelectLanguage", "FormSettings", "FormStandard12266",
                                "FormStandard60534_4"};
        // Each of these forms already exists as a top-level widget but is not built and has no
        // child widgets yet.
        for (const char *name : hidden) {
            QVERIFY2(window(name) && !window(name)->isBuilt(), name);
            QVERIFY2(window(name)->findChildren<QWidget *>().isEmpty(), name);
        }

        // Opened from the menu, a calculator comes up whole: stored inputs, the stored medium
        // names, the stored language.
        MainWindow *main = m_program->mainWindow();
        main->show();
        click(findControl(main, QStringLiteral("BStandard12266")));
        // The form looked up by this name is the 12266 calculator, so the cast gives access to its
        // controls.
        auto *en = static_cast<En12266Window *>(window("FormStandard12266"));
        QVERIFY(en->isVisible());
        QCOMPARE(control<PopupComboBox>(en, QStringLiteral("EDN"))->currentText(),
                 QStringLiteral("80"));
        // Item 1 of the test medium list carries the stored gas name.
        QCOMPARE(control<PopupComboBox>(en, QStringLiteral("CBTestMedium"))->itemText(1),
                 QStringLiteral("Stickstoff"));
        QCOMPARE(control<QPushButton>(en, QStringLiteral("BCalculate"))->text(),
                 QStringLiteral("Berechnung starten"));
        QCOMPARE(control<PopupComboBox>(en, QStringLiteral("CBLeakClass"))->accessibleName(),
                 QStringLiteral("Leckage Klasse"));
        // The calculator reads the settings model: the settings window is not made for it.
        QVERIFY(!window("FormSettings")->isBuilt());
        QVERIFY(!window("FormStandard60534_4")->isBuilt());
        click(findControl(en, QStringLiteral("BBack")));

        // Nothing was changed, so nothing changes in the file, the unopened window's inputs
        // included.
        m_program.reset();
        QCOMPARE(fileBytes(path()), before);
    }

    // Clicks on the logo and the bottom panel each open the maker's site. The settings button,
    // clicked last, opens nothing, so exactly two URLs are caught.
    void theLogoAndTheBottomPanelOpenTheMakersSite()
    {
        start();
        UrlCatcher catcher;
        // Every https link goes to the catcher instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        MainWindow *main = m_program->mainWindow();
        main->show();
        auto *logo = main->findChild<QWidget *>(QStringLiteral("ImageLogo"));
        auto *panel = main->findChild<QWidget *>(QStringLiteral("PanelBottom"));
        QCOMPARE(logo->accessibleName(), QStringLiteral("Kalvor GmbH"));
        QTest::mouseClick(logo, Qt::LeftButton);
        // The panel is clicked at the point (90, 30) inside it.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(90, 30));
        QTest::mouseClick(main->findChild<QWidget *>(QStringLiteral("BSettings")), Qt::LeftButton);
        // The handler is removed before comparing, so a failing QCOMPARE doesn't leave it pointing
        // at the local catcher after it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(QString::fromLatin1(kMakerSite)),
                                            QUrl(QString::fromLatin1(kMakerSite))}));
    }
};

// QTEST_MAIN creates the application and runs the test slots. The moc include is needed because
// both classes declare Q_OBJECT in this .cpp file.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
