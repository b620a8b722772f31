// The settings editor as a user works it, by mouse and keys: edits, Save and Cancel, switches
// drawn as they stand, numbers that are no numbers, the factory defaults, the seat page, the
// language box, German throughout, and what lands in the settings file.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "gui/windows/mainwindow.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/slidingpages.h"
#include "gui/widgets/switch.h"
#include "data/settingsstore.h"
#include "data/table.h"
#include "guitest.h"
#include "gui/windows/languagewindow.h"
#include "gui/windows/iec60534window.h"
#include "gui/windows/settingswindow.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

// Where the switch's white knob is drawn: true on the right (on), false on the left (off).
// Read from the pixels, so a knob left behind by its state shows.
bool knobDrawnOn(QWidget *control)
{
    // grab() renders the switch as it paints now, so the check sees the drawing, not the stored
    // value behind it.
    const QImage image = control->grab().toImage();
    // Only the middle row is sampled, the row through the centre of a vertically centred knob.
    const int y = image.height() / 2;
    // A pixel counts as knob only if its grey level is above 245 of 255, so any track colour
    // darker than that reads as no knob.
    const auto white = [&](int x) { return qGray(image.pixel(x, y)) > 245; };
    // Each side is sampled half a height in from its edge. For a 60 by 30 switch that is x = 45 on
    // the right and x = 15 on the left.
    const bool right = white(image.width() - image.height() / 2);
    const bool left = white(image.height() / 2);
    // Exactly one side may be white. qFail records the failure, but the function still returns
    // right, so the test is already failed whatever the caller then checks.
    if (right == left)
        QTest::qFail("the knob is drawn on both sides or on neither", __FILE__, __LINE__);
    return right;
}

} // namespace

// Runs each case on the program that init starts for a user. stored(), seatTable() and fileValue
// read the settings file directly, so the checks see what was written rather than what the window
// shows.
class SettingsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    // Set by openSettings and cleared in cleanup, so a test never reaches a window from the one
    // before.
    QWidget *m_window = nullptr;

    // Used for calls that have no visible row to click, such as openSeatTable.
    SettingsWindow *settings() const { return m_program->settingsWindow(); }
    // Looks only inside m_window, so it works only after openSettings has set it.
    QWidget *find(const QString &name) { return findControl(m_window, name); }
    QLineEdit *editor(const QString &name) { return control<QLineEdit>(m_window, name); }
    // Every open reassigns m_window, so later lookups go through the window just opened.
    void openSettings() { m_window = openFromMenu(QStringLiteral("BSettings")); }
    // A row of the main page opens its page; Back returns.
    void openPage(const QString &row) { click(find(row)); }
    // Each page has its own Back button, and only the current page's is visible, so the first
    // visible name in the list is the one pressed.
    void back()
    {
        for (const char *name : {"BBack", "BBack2", "BBack3", "BBack4"}) {
            auto *button = m_window->findChild<QWidget *>(QString::fromLatin1(name));
            if (button && button->isVisible()) {
                click(button);
                return;
            }
        }
        // QFAIL returns from back() only. The calling test goes on, but it is already marked
        // failed.
        QFAIL("no Back button in sight");
    }
    // Tab moves focus out of the editor, and leaving the editor is what ends the edit. Typing
    // alone is not expected to commit anything.
    void enter(const QString &name, const QString &text)
    {
        typeInto(find(name), text);
        press(Qt::Key_Tab);
    }
    void save() { click(find(QStringLiteral("BSave"))); }
    void cancel() { click(find(QStringLiteral("BCancel"))); }
    // There is no WHERE clause, so this reads the first row of Settings. The column name is pasted
    // into the SQL as it is, so callers pass plain column names.
    QVariant stored(const QString &column)
    {
        return fileValue(path(), QStringLiteral("SELECT %1 FROM Settings").arg(column));
    }
    // The old program is dropped before the new one starts, so the new one reads the file as it
    // now is, including rows written straight by fileExec. "," is the separator the German runs
    // use.
    void restartAsUser(const QString &separator = QStringLiteral("."))
    {
        m_program.reset();
        startAsUser(separator);
    }
    // Replaces all seat rows with count rows numbered from 10, with factors from 0. For example, 3
    // gives 10:0 11:1 12:2. It runs one statement per row, which is why the large case uses a
    // single recursive insert instead.
    void setSeatRows(int count)
    {
        fileExec(path(), QStringLiteral("DELETE FROM seat"));
        for (int i = 0; i < count; ++i)
            fileExec(path(), QStringLiteral("INSERT INTO seat (SeatDia, Factor) VALUES (%1, %2)")
                                 .arg(10 + i)
                                 .arg(i));
    }
    // Gives the whole seat table as one string of dia:factor pairs sorted by diameter. An empty
    // table makes group_concat return NULL, which comes out as an empty string.
    QString seatTable()
    {
        return fileValue(path(),
                         QStringLiteral("SELECT group_concat(SeatDia || ':' || Factor, ' ') "
                                        "FROM (SELECT * FROM seat ORDER BY SeatDia)"))
            .toString();
    }
    // The twelve rows that loading the defaults writes, in seatTable's format. Whole numbers end
    // in ".0" because SQLite prints stored reals that way.
    static QString factorySeats()
    {
        return QStringLiteral("25.0:0.15 40.0:0.3 50.0:0.45 65.0:0.6 80.0:0.9 100.0:1.7 "
                              "150.0:4.0 200.0:6.75 250.0:11.1 300.0:16.0 350.0:21.6 400.0:28.4");
    }

private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    // Every case starts with a fresh program run as a user. Cases that need another language or
    // separator restart it themselves.
    void init()
    {
        begin();
        startAsUser();
    }
    void cleanup()
    {
        // Cleared before end(), so no pointer into this case's windows is left over.
        m_window = nullptr;
        end();
    }

    // Cancel drops an edit without writing it, and one Save writes the edits of several pages
    // together.
    void cancelRestoresAndSaveWrites()
    {
        openSettings();
        // Opening the window already puts the settings table into Edit state, before anything is
        // typed.
        QCOMPARE(m_program->settingsStore()->settingsTable()->state(), Table::State::Edit);
        openPage(QStringLiteral("Liquid"));
        enter(QStringLiteral("Pc [bar]"), QStringLiteral("300"));
        back();
        cancel();
        QVERIFY(!m_window->isVisible());
        // 221 is what the file held before; the 300 never reached it.
        QCOMPARE(stored(QStringLiteral("LiquidPc")).toDouble(), 221.0);
        openSettings();
        openPage(QStringLiteral("Liquid"));
        // The editor is back to the stored 221, so the window also dropped the cancelled text.
        QCOMPARE(editor(QStringLiteral("Pc [bar]"))->text(), QStringLiteral("221"));

        back();
        openPage(QStringLiteral("Gas"));
        enter(QStringLiteral("Gas Name"), QStringLiteral("Nitrogen"));
        back();
        openPage(QStringLiteral("Other"));
        enter(QStringLiteral("Pamb."), QStringLiteral("1.2"));
        enter(QStringLiteral("N9"), QString()); // emptied: stored as nothing
        back();
        // One Save writes the edits from both the Gas and the Other page.
        save();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(stored(QStringLiteral("GasName")).toString(), QStringLiteral("Nitrogen"));
        QCOMPARE(stored(QStringLiteral("OtherPamb")).toDouble(), 1.2);
        // The emptied N9 is stored as SQL NULL, not as zero.
        QVERIFY(stored(QStringLiteral("OtherN9")).isNull());
    }

    // The wrong decimal mark is an easy slip: said at once, kept to be corrected, never stored.
    void aSettingThatIsNoNumberIsToldAndNeverStored_data()
    {
        // Each row gives the separator and language to start with, a text with the wrong mark, its
        // corrected form, the number that must end up stored, and the exact message expected.
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("German, a point typed")
            << ","
            << "Deutsch"
            << "0.05"
            << "0,05" << 0.05 << "'0.05' ist kein gültiger Gleitkommawert";
        QTest::newRow("English, a comma typed")
            << "."
            << "English"
            << "0,05"
            << "0.05" << 0.05 << "'0,05' is not a valid floating point value";
        // A grouped number is refused as well, even though its decimal point is the right mark for
        // English.
        QTest::newRow("English, grouped")
            << "."
            << "English"
            << "1,000.5"
            << "1000.5" << 1000.5 << "'1,000.5' is not a valid floating point value";
    }
    void aSettingThatIsNoNumberIsToldAndNeverStored()
    {
        QFETCH(QString, separator);
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, corrected);
        QFETCH(double, value);
        QFETCH(QString, message);
        m_program.reset();
        // A new folder means a new settings file, so every data row starts from the same stored
        // values, such as LiquidPv 0.0234.
        m_folder = std::make_unique<QTemporaryDir>();
        startAsUser(separator, language);
        // Page names follow the language, so the German row opens "Flüssigkeit".
        const bool german = language == QStringLiteral("Deutsch");
        const QString pv = QStringLiteral("Pv [bar]");
        openSettings();
        openPage(german ? QStringLiteral("Flüssigkeit") : QStringLiteral("Liquid"));
        // An Ok answer is made ready for the message that leaving the editor with the refused text
        // brings up.
        m_dialogs->expect(QMessageBox::Ok);
        enter(pv, typed);
        QCOMPARE(m_dialogs->seen(), QStringList{message});
        // The refused text stays in the editor so the user can correct it.
        QCOMPARE(editor(pv)->text(), typed);

        // Editing another field neither replaces it nor tells again.
        enter(QStringLiteral("p0"), QStringLiteral("2"));
        QCOMPARE(editor(pv)->text(), typed);
        QCOMPARE(m_dialogs->seen().size(), 1);

        // Save stores nothing and brings the user back to it.
        back();
        m_dialogs->expect(QMessageBox::Ok);
        save();
        // Save tells the same message again, making two in all.
        QCOMPARE(m_dialogs->seen().size(), 2);
        QCOMPARE(m_dialogs->seen().last(), message);
        QVERIFY(m_window->isVisible());
        // Focus goes back to the editor with the refused text.
        QCOMPARE(m_window->focusWidget(), editor(pv));
        // Nothing is stored, not even p0's valid 2: Pv keeps 0.0234 and p0 keeps 1.0, so one
        // refused field holds back the whole Save.
        QCOMPARE(stored(QStringLiteral("LiquidPv")).toDouble(), 0.0234);
        QCOMPARE(stored(QStringLiteral("LiquidP0")).toDouble(), 1.0);

        // Corrected, it is stored with the rest.
        enter(pv, corrected);
        back();
        save();
        QVERIFY(!m_window->isVisible());
        // The corrected text is stored as the number from the data row, for example "0,05" as 0.05
        // in the German row.
        QCOMPARE(stored(QStringLiteral("LiquidPv")).toDouble(), value);
        QCOMPARE(stored(QStringLiteral("LiquidP0")).toDouble(), 2.0);
        // Still two messages: the corrected text raises none.
        QCOMPARE(m_dialogs->seen().size(), 2);

        // Cancel gives a refused text up: the editor shows the stored value again.
        openSettings();
        openPage(german ? QStringLiteral("Flüssigkeit") : QStringLiteral("Liquid"));
        m_dialogs->expect(QMessageBox::Ok);
        enter(pv, typed);
        back();
        cancel();
        openSettings();
        openPage(german ? QStringLiteral("Flüssigkeit") : QStringLiteral("Liquid"));
        // The editor shows the last saved text, the corrected one, not the refused text typed
        // before Cancel.
        QCOMPARE(editor(pv)->text(), corrected);
    }

    // The program ends while an editor still holds a text that is no number: nothing is told
    // and nothing is stored.
    void endingWithARefusedTextStillTypedIn()
    {
        openSettings();
        openPage(QStringLiteral("Other"));
        // There is no Tab, so the editor is never left and the refused text is still in it when
        // the program ends.
        typeInto(find(QStringLiteral("N9")), QStringLiteral("26,00"));
        // Dropping the program ends it while the settings window is still open.
        m_program.reset();
        QCOMPARE(m_dialogs->seen(), QStringList());
        // The file still holds 2600, so nothing from "26,00" was written.
        QCOMPARE(stored(QStringLiteral("OtherN9")).toDouble(), 2600.0);
    }

    // A switch is drawn as it stands: as stored, after a click, after Save and after Cancel.
    void switchesAreDrawnAsTheyStand()
    {
        // USEPSI is written straight into the file, so after the restart the knob reflects a
        // stored value, not a click.
        fileExec(path(), QStringLiteral("UPDATE Settings SET USEPSI = 1"));
        restartAsUser();
        openSettings();
        QVERIFY(knobDrawnOn(find(QStringLiteral("Use PSI"))));
        QVERIFY(!knobDrawnOn(find(QStringLiteral("Use Cv"))));
        // A click moves the knob at once, before any Save.
        click(find(QStringLiteral("Use PSI")));
        QVERIFY(!knobDrawnOn(find(QStringLiteral("Use PSI"))));
        cancel();
        // Cancel wrote nothing: the file still holds 1.
        QCOMPARE(stored(QStringLiteral("USEPSI")).toInt(), 1);
        openSettings();
        QVERIFY(knobDrawnOn(find(QStringLiteral("Use PSI"))));

        // Turned on and given up: drawn off again, as its value is.
        click(find(QStringLiteral("Use Cv")));
        QVERIFY(knobDrawnOn(find(QStringLiteral("Use Cv"))));
        cancel();
        openSettings();
        QVERIFY(!knobDrawnOn(find(QStringLiteral("Use Cv"))));

        // The space key, then Save.
        find(QStringLiteral("Use Cv"))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        save();
        QCOMPARE(stored(QStringLiteral("USECV")).toInt(), 1);
        // After a restart the knobs come only from the file. Use PSI was stored as 1 at the start
        // and never saved otherwise since.
        restartAsUser();
        openSettings();
        QVERIFY(knobDrawnOn(find(QStringLiteral("Use Cv"))));
        QVERIFY(knobDrawnOn(find(QStringLiteral("Use PSI"))));
    }

    // Only Save stores: not a restore from the task bar, not closing by the frame and opening
    // again.
    void onlySaveStores()
    {
        openSettings();
        openPage(QStringLiteral("Liquid"));
        // No Save follows, so the typed 777 exists only in the window.
        enter(QStringLiteral("Pc [bar]"), QStringLiteral("777"));
        // A minimised window that is restored gets a spontaneous show event.
        QShowEvent restored;
        // setSpontaneous works on any QEvent, here a show event, so the window treats it as a
        // restore from the task bar.
        QSpontaneKeyEvent::setSpontaneous(&restored);
        QApplication::sendEvent(m_window, &restored);
        // The restore neither wrote the edit nor threw it away.
        QCOMPARE(stored(QStringLiteral("LiquidPc")).toDouble(), 221.0);
        m_window->close(); // the frame's close button
        openSettings();    // on the page it was left on
        QCOMPARE(stored(QStringLiteral("LiquidPc")).toDouble(), 221.0);
        // The typed text survives closing by the frame.
        QCOMPARE(editor(QStringLiteral("Pc [bar]"))->text(), QStringLiteral("777"));
        back();
        cancel();
        // Cancel after the reopen still leaves the file's 221.
        QCOMPARE(stored(QStringLiteral("LiquidPc")).toDouble(), 221.0);

        openSettings();
        // A switch clicked, the window closed by the frame, then reopened: the click is still
        // pending, and Save writes it.
        click(find(QStringLiteral("Use PSI")));
        m_window->close();
        openSettings();
        save();
        QCOMPARE(stored(QStringLiteral("USEPSI")).toInt(), 1);
    }

    void defaultsAnsweredNoChangeNothing()
    {
        // GasM 4.0 differs from the default 28.97, so a load would show. The three seat rows show
        // whether the seat table was touched.
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0"));
        setSeatRows(3);
        restartAsUser();
        openSettings();
        m_dialogs->expect(QMessageBox::No);
        click(find(QStringLiteral("Load Default Values")));
        QCOMPARE(m_dialogs->seen(), QStringList{QStringLiteral(
                                        "Are you sure you want to load default settings values?")});
        openPage(QStringLiteral("Gas"));
        // Answering No leaves the window's values as they were loaded from the file.
        QCOMPARE(editor(QStringLiteral("M [kg/kmol]"))->text(), QStringLiteral("4"));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 3);
    }

    void defaultsThenCancelKeepTheRowButReplaceTheSeats_data()
    {
        QTest::addColumn<int>("rows");
        // Seat counts from none to ten thousand; every one ends as the factory twelve.
        QTest::newRow("no seat rows") << 0;
        QTest::newRow("one seat row") << 1;
        QTest::newRow("thirty seat rows") << 30;
        QTest::newRow("ten thousand seat rows") << 10000;
    }
    void defaultsThenCancelKeepTheRowButReplaceTheSeats()
    {
        QFETCH(int, rows);
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 4.0"));
        // Above 100 rows, one recursive insert writes rows i:i for i from 1 to rows, instead of
        // one statement per row.
        if (rows > 100)
            fileExec(path(),
                     QStringLiteral("DELETE FROM seat; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                    "SELECT i + 1 FROM n WHERE i < %1) INSERT INTO seat "
                                    "(SeatDia, Factor) SELECT i, i FROM n")
                         .arg(rows));
        else
            setSeatRows(rows);
        restartAsUser();
        // Leak class 1 is chosen in the window opened by BStandard60534_4 and an XT is typed, so
        // the load can be seen to reach another window.
        QWidget *iec = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(control<QComboBox>(iec, QStringLiteral("Select Leak Class")), 1);
        typeInto(findControl(iec, QStringLiteral("XT")), QStringLiteral("0.55"));
        press(Qt::Key_Tab);

        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        click(find(QStringLiteral("Load Default Values")));
        // Yes rewrites the seat table in the file at once, before Save or Cancel.
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 12);
        openPage(QStringLiteral("Gas"));
        QCOMPARE(editor(QStringLiteral("M [kg/kmol]"))->text(), QStringLiteral("28.97"));
        // After the load, the other window's class 1 fields read 0.7 and 0.9.
        QCOMPARE(fieldText(iec, QStringLiteral("CBClass1XT")), QStringLiteral("0.7"));
        QCOMPARE(fieldText(iec, QStringLiteral("CBClass1FL")), QStringLiteral("0.9"));
        back();
        cancel();

        // Cancel gives the settings row back: GasM is 4.0 again.
        QCOMPARE(stored(QStringLiteral("GasM")).toDouble(), 4.0);
        // The seat rows are not given back: whatever count there was, the factory twelve stay.
        QCOMPARE(seatTable(), factorySeats());
        openSettings();
        openPage(QStringLiteral("Gas"));
        QCOMPARE(editor(QStringLiteral("M [kg/kmol]"))->text(), QStringLiteral("4"));
    }

    // Defaults then Save reset the values and FirstRun, but keep USEPSI, and the language chooser
    // then comes up.
    void defaultsThenSaveBringTheChooserBack()
    {
        fileExec(path(),
                 QStringLiteral("UPDATE Settings SET GasM = 4.0, LiquidName = 'Oil', USEPSI = 1"));
        restartAsUser();
        // The chooser is hidden after this restart, so its later appearance comes from the Save.
        QVERIFY(!m_program->languageWindow()->isVisible());
        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        click(find(QStringLiteral("Load Default Values")));
        save();
        QCOMPARE(stored(QStringLiteral("GasM")).toDouble(), 28.97);
        QCOMPARE(stored(QStringLiteral("LiquidName")).toString(), QStringLiteral("Water"));
        QCOMPARE(stored(QStringLiteral("FirstRun")).toInt(), 1);
        // USEPSI stays 1: loading the defaults leaves the PSI switch as it was.
        QCOMPARE(stored(QStringLiteral("USEPSI")).toInt(), 1);
        // The main window becomes active, and QTRY_VERIFY waits until the chooser is shown.
        QApplication::setActiveWindow(m_program->mainWindow());
        QTRY_VERIFY(m_program->languageWindow()->isVisible());
    }

    void germanDefaultsAreStoredAsNumbers()
    {
        // The "," separator makes every number appear with a decimal comma.
        restartAsUser(QStringLiteral(","));
        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        click(find(QStringLiteral("Load Default Values")));
        openPage(QStringLiteral("Liquid"));
        // The defaults appear with commas, for example 0.0234 as "0,0234".
        QCOMPARE(editor(QStringLiteral("Pv [bar]"))->text(), QStringLiteral("0,0234"));
        back();
        openPage(QStringLiteral("Gas"));
        QCOMPARE(editor(QStringLiteral("T1 [°K]"))->text(), QStringLiteral("288,6"));
        QCOMPARE(editor(QStringLiteral("M [kg/kmol]"))->text(), QStringLiteral("28,97"));
        back();
        openPage(QStringLiteral("Other"));
        QCOMPARE(editor(QStringLiteral("Pamb."))->text(), QStringLiteral("1,01325"));
        // A value typed with a comma is accepted like the defaults.
        enter(QStringLiteral("Pamb."), QStringLiteral("1,5"));
        back();
        save();
        // Each is stored as a number, read back here with decimal points.
        QCOMPARE(stored(QStringLiteral("LiquidPv")).toDouble(), 0.0234);
        QCOMPARE(stored(QStringLiteral("GasT1")).toDouble(), 288.6);
        QCOMPARE(stored(QStringLiteral("GasM")).toDouble(), 28.97);
        QCOMPARE(stored(QStringLiteral("OtherPamb")).toDouble(), 1.5);
    }

    // German on every button and in every message of the program's own.
    void germanThroughout()
    {
        // German is the stored language, and FirstRun 0 keeps the chooser from coming up at start.
        fileExec(path(), QStringLiteral("UPDATE Settings SET LanguageID = 'DE', FirstRun = 0"));
        restartAsUser(QStringLiteral(","));
        // The gear, a picture, is read out in German too.
        QCOMPARE(
            findControl(m_program->mainWindow(), QStringLiteral("Einstellungen"))->objectName(),
            QStringLiteral("BSettings"));
        openSettings();
        m_dialogs->expect(QMessageBox::No);
        click(find(QStringLiteral("Standardwerte laden")));
        // The defaults question, answered No, has the German buttons Ja and Nein.
        QCOMPARE(m_dialogs->buttons().last(),
                 (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));

        // Another program holds the file while Save is pressed.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock, so the program can still read the file but cannot
        // write it until the ROLLBACK.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        click(find(QStringLiteral("PSI verwenden")));
        m_dialogs->expect(QMessageBox::Ok);
        save();
        // The lock is released only after Save has told its failure.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // Two messages: the defaults question and the failed Save.
        QCOMPARE(m_dialogs->seen().size(), 2);
        const QString failed = m_dialogs->seen().last();
        // The message names the file by its native path, so on Windows it has backslashes.
        QVERIFY2(
            failed.startsWith(QStringLiteral("Die Einstellungen wurden nicht in \"%1\" gespeichert")
                                  .arg(QDir::toNativeSeparators(path()))),
            qPrintable(failed));
        QVERIFY2(failed.contains(QStringLiteral("erneut Speichern")), qPrintable(failed));
        QCOMPARE(m_dialogs->buttons().last(), QStringList{QStringLiteral("OK")});
        QVERIFY(m_window->isVisible()); // the changes are still there to be saved
        // With the lock gone, the same pending change saves and the window closes.
        save();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(stored(QStringLiteral("USEPSI")).toInt(), 1);

        // The seat page's question.
        openSettings();
        m_dialogs->expect(QMessageBox::Yes);
        settings()->openSeatTable(); // its row is hidden by design
        // The navigator's symbols are read out by their German names.
        QStringList spoken;
        // The navigator buttons are listed in child order, and each must carry its German
        // accessible name.
        for (const QPushButton *button :
             control<QWidget>(m_window, QStringLiteral("NavigatorBindSourceDB2"))
                 ->findChildren<QPushButton *>())
            spoken << button->accessibleName();
        QCOMPARE(spoken, (QStringList{"Erster Datensatz", "Voriger Datensatz", "Nächster Datensatz",
                                      "Letzter Datensatz", "Einfügen", "Löschen", "Bearbeiten",
                                      "Übernehmen", "Abbrechen", "Aktualisieren"}));
        m_dialogs->expect(QMessageBox::No);
        // Delete answered No leaves all twelve seat rows in the file.
        click(find(QStringLiteral("Löschen")));
        QCOMPARE(m_dialogs->seen().last(), QStringLiteral("Datensatz löschen?"));
        QCOMPARE(m_dialogs->buttons().last(),
                 (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 12);
    }

    // Another program holds the file: each press of Save is told, not only the first, and
    // loading the defaults, which writes every seat row, is told once for what it did not save.
    void everyFailedSaveIsToldOncePerAttempt()
    {
        openSettings();
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        // The write lock stays held for every Save and for the defaults that follow.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        click(find(QStringLiteral("Use PSI")));
        // Two presses in a row, each with its own Ok, so a message that came only once would show
        // as a count of 1.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_dialogs->expect(QMessageBox::Ok);
            save();
            QTest::qWait(1); // the program waits for the user
        }
        QCOMPARE(m_dialogs->seen().size(), 2);
        for (const QString &told : m_dialogs->seen())
            QVERIFY2(told.startsWith(QLatin1String("The settings were not saved")),
                     qPrintable(told));
        m_dialogs->clear();
        m_dialogs->expect(QMessageBox::Yes);
        // Two answers: Yes to the defaults question, Ok to the one failure message.
        m_dialogs->expect(QMessageBox::Ok);
        click(find(QStringLiteral("Load Default Values")));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(m_dialogs->seen().size(), 2); // the question, and one word of what failed
        // The failure names the seat table, since the defaults' seat writes are what could not be
        // stored.
        QVERIFY2(m_dialogs->seen()[1].startsWith(QLatin1String("The seat table was not saved")),
                 qPrintable(m_dialogs->seen()[1]));
        m_dialogs->clear();
    }

    // A file that can be read but not written says so in the stored language.
    void aFileHeldByAnotherProgramIsReportedInGerman()
    {
        fileExec(path(), QStringLiteral("UPDATE Settings SET LanguageID = 'DE', FirstRun = 0"));
        // The program is ended before the lock is taken, so the new one starts with the file
        // already held.
        m_program.reset();
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        m_dialogs->expect(QMessageBox::Ok);
        // start() is used rather than startAsUser(), so the message comes during start-up itself.
        start(QStringLiteral(","));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // Exactly one message: start-up tells of the unwritable file once.
        QCOMPARE(m_dialogs->seen().size(), 1);
        // The message is in German, from LanguageID read out of the held file, and names the file
        // by its native path.
        QVERIFY2(m_dialogs->seen().first().startsWith(
                     QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht beschrieben werden")
                         .arg(QDir::toNativeSeparators(path()))),
                 qPrintable(m_dialogs->seen().first()));
        QCOMPARE(m_dialogs->buttons().first(), QStringList{QStringLiteral("OK")});
    }

    // "Load Default Values" is drawn as an action: its text in the accent colour.
    void loadDefaultValuesLooksLikeAnAction()
    {
        openSettings();
        const QImage row = find(QStringLiteral("Load Default Values"))->grab().toImage();
        const QImage plain = find(QStringLiteral("Language"))->grab().toImage();
        // Counts pixels in the left half that are clearly blue: blue above 150 and more than 80
        // above red. For example (0, 120, 215) counts, but a grey (200, 200, 200) does not.
        const auto accentPixels = [](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 2; ++x) {
                    const QColor colour = image.pixelColor(x, y);
                    count += colour.blue() > 150 && colour.blue() - colour.red() > 80;
                }
            return count;
        };
        // The action row must have more than 50 such pixels, and the plain Language row none. On
        // failure the count is printed.
        QVERIFY2(accentPixels(row) > 50, qPrintable(QString::number(accentPixels(row))));
        QCOMPARE(accentPixels(plain), 0);
    }

    void pagesSlideAndTheSeatPageAsksFirst()
    {
        openSettings();
        SlidingPages *pages = settings()->tabControl();
        openPage(QStringLiteral("Gas"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabGas"));
        // BBack2 is the Gas page's Back, leading to TabMain.
        click(find(QStringLiteral("BBack2")));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabMain"));
        // The seat row is not shown on the main page.
        QVERIFY(!control<ListRow>(settings(), QStringLiteral("ListSeat"))->isVisible());

        // The seat row is hidden by design: the window's own way in is the only one.
        m_dialogs->expect(QMessageBox::No);
        settings()->openSeatTable();
        // Answering No keeps the main page.
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabMain"));
        m_dialogs->expect(QMessageBox::Yes);
        settings()->openSeatTable();
        QCOMPARE(m_dialogs->seen().last(),
                 QStringLiteral("This is an expert setting, do you wish to continue?"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSeat"));
        auto *grid = control<QTableView>(m_window, QStringLiteral("SeatGrid"));
        // Column 0 is hidden, which leaves the two visible columns.
        QVERIFY(grid->isColumnHidden(0));
        // Each visible column takes half the grid less 10 pixels; for example, a 400-wide grid
        // gives 190 each.
        const int half = grid->width() / 2 - 10;
        QCOMPARE(grid->columnWidth(1), half);
        QCOMPARE(grid->columnWidth(2), half);
        // The grid shows the twelve factory rows the fresh file holds.
        QCOMPARE(grid->model()->rowCount(), 12);
        QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Factorz"));

        // A seat row edited through its editors is stored when the cursor moves on.
        const QModelIndex third = grid->model()->index(2, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(third).center());
        QCOMPARE(editor(QStringLiteral("Seat Dia"))->text(), QStringLiteral("50"));
        // ListID shows the clicked row's ID, 3.
        QCOMPARE(control<ListRow>(settings(), QStringLiteral("ListID"))->text(),
                 QStringLiteral("3"));
        enter(QStringLiteral("Factor"), QStringLiteral("0.5"));
        // Moving to the first row is what stores the pending Factor edit.
        click(find(QStringLiteral("NavFirst")));
        QCOMPARE(
            fileValue(path(), QStringLiteral("SELECT Factor FROM seat WHERE ID = 3")).toDouble(),
            0.5);
        // The grid shows what was stored, and its selection follows the cursor.
        QCOMPARE(grid->model()->index(2, 2).data().toString(), QStringLiteral("0.5"));
        // The selection moved to row 0 with the cursor.
        QVERIFY(grid->selectionModel()->isRowSelected(0));
        click(find(QStringLiteral("NavLast")));
        QVERIFY(grid->selectionModel()->isRowSelected(11));
        QVERIFY(!grid->selectionModel()->isRowSelected(0));
        QCOMPARE(editor(QStringLiteral("Seat Dia"))->text(), QStringLiteral("400"));
    }

    void languageBoxTranslatesAtOnceAndCancelRestores()
    {
        openSettings();
        // Choosing DE changes names at once, in this window and in the main window, before any
        // Save.
        choose(control<QComboBox>(m_window, QStringLiteral("Language")), QStringLiteral("DE"));
        QCOMPARE(find(QStringLiteral("SwitchPSI"))->accessibleName(),
                 QStringLiteral("PSI verwenden"));
        QWidget *gear = findControl(m_program->mainWindow(), QStringLiteral("BSettings"));
        QCOMPARE(gear->accessibleName(), QStringLiteral("Einstellungen"));
        QCOMPARE(control<QLabel>(m_program->mainWindow(), QStringLiteral("LName"))->text(),
                 QStringLiteral("Leckage Rechner"));
        cancel();
        // Cancel leaves EN stored and puts the English names back everywhere.
        QCOMPARE(stored(QStringLiteral("LanguageID")).toString(), QStringLiteral("EN"));
        QCOMPARE(find(QStringLiteral("SwitchPSI"))->accessibleName(), QStringLiteral("Use PSI"));
        QCOMPARE(gear->accessibleName(), QStringLiteral("Settings"));

        openSettings();
        choose(control<QComboBox>(m_window, QStringLiteral("Language")), QStringLiteral("DE"));
        // Only Save stores the chosen language.
        save();
        QCOMPARE(stored(QStringLiteral("LanguageID")).toString(), QStringLiteral("DE"));
    }

    // Another program writes the file while the window is up and in front: within a few
    // seconds it says that its values are older, and Cancel shows the file's.
    void aWindowLeftUpSaysWhenTheFileIsNewer()
    {
        openSettings();
        auto *older = control<QLabel>(m_window, QStringLiteral("LOlderThanFile"));
        QVERIFY(!older->isVisible());
        // fileExec writes past the open window, as another program would.
        fileExec(path(), QStringLiteral("UPDATE Settings SET GasM = 30"));
        // The label must appear within 3000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(older->isVisible(), 3000);
        // The window is still active, so the notice comes while it is in front.
        QVERIFY(m_window->isActiveWindow());
        QVERIFY(older->text().startsWith(QLatin1String("Another copy of the program")));
        cancel();
        // Reopened after Cancel, the window reads the file, so the notice is gone.
        openSettings();
        QVERIFY(!older->isVisible());
        openPage(QStringLiteral("Gas"));
        // The editor shows the file's 30.
        QCOMPARE(editor(QStringLiteral("M [kg/kmol]"))->text(), QStringLiteral("30"));
    }

    // An edit ends when the user leaves the editor, by Tab or for another window, and counts
    // in a calculator at once: its verdict asks for a new calculation, and Cancel takes that back.
    void anEditLeftForACalculatorCountsThere()
    {
        QWidget *iec = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(control<QComboBox>(iec, QStringLiteral("Select Leak Class")), 1);
        // Each input is typed and then left by Tab, so it counts before Calculate.
        for (const auto &[name, text] :
             {std::pair{"P in", "3.5"}, std::pair{"P out", "0"}, std::pair{"KVS", "10"}}) {
            typeInto(findControl(iec, QString::fromLatin1(name)), QString::fromLatin1(text));
            press(Qt::Key_Tab);
        }
        click(findControl(iec, QStringLiteral("BClass1Calculate")));
        typeInto(findControl(iec, QStringLiteral("Measured Leak")), QStringLiteral("3"));
        // Tab ends the Measured Leak edit, which makes the verdict.
        press(Qt::Key_Tab);
        auto *verdict = control<QLineEdit>(iec, QStringLiteral("Verdict"));
        const QString judged = verdict->text();
        QVERIFY2(judged.startsWith(QStringLiteral("Pass · ")), qPrintable(judged));

        openSettings();
        openPage(QStringLiteral("Other"));
        // There is no Tab here; leaving for the other window is what ends the edit.
        typeInto(find(QStringLiteral("Pamb.")), QStringLiteral("2"));
        activate(iec);
        // The changed Pamb counts at once: the old verdict no longer holds.
        QCOMPARE(verdict->text(), QStringLiteral("Calculate first"));
        // Reopening lands on the Other page, so back() reaches the main page with its Cancel.
        openSettings();
        back();
        cancel();
        // Cancel puts Pamb back, and with it the earlier verdict text.
        QCOMPARE(verdict->text(), judged);
    }

    void everyControlIsNamedByItsRow()
    {
        openSettings();
        // The main page's switches and language box are found by their rows' names.
        for (const char *name : {"Use PSI", "Use INCH", "Use Cv", "Language"})
            QVERIFY(find(QString::fromUtf8(name)));
        const std::pair<const char *, QStringList> pages[] = {
            {"Liquid", {"Liquid Name", "Pc [bar]", "Pv [bar]", "p0", "p1"}},
            {"Gas", {"Gas Name", "T1 [°K]", "M [kg/kmol]", "Z1"}},
            {"Other", {"Pamb.", "N1", "N9", "FP"}},
        };
        // Each page is opened by its row, and each of its fields must be a QLineEdit found by its
        // row's name.
        for (const auto &[page, names] : pages) {
            openPage(QString::fromUtf8(page));
            for (const QString &name : names)
                QVERIFY2(qobject_cast<QLineEdit *>(find(name)), qPrintable(name));
            back();
        }
    }

private:
    QString fieldText(QWidget *window, const QString &name)
    {
        // With no combo under that name this gives an empty string, so a comparison fails instead
        // of dereferencing null.
        auto *combo = control<QComboBox>(window, name);
        return combo ? combo->currentText() : QString();
    }
};

// QTEST_MAIN provides main(), which runs every private slot of SettingsTest as a test.
QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
