// Both calculator windows as a user works them, by mouse and keys: cases and their rows, typed
// inputs, Calculate, the converted limit, the messages, the inputs kept across hiding and
// restarts, and what the fields show: every number whole, from its first digit.
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QDir>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/widgets/listrow.h"
#include "gui/widgets/numberfield.h"
#include "gui/widgets/phoneform.h"
#include "gui/widgets/slidingpages.h"
#include "data/settingsstore.h"
#include "data/table.h"
#include "gui/windows/en12266window.h"
#include "guitest.h"
#include "gui/windows/iec60534window.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

// The field a person reads or types into: an editable list's text part, or the editor itself.
QLineEdit *fieldOf(QWidget *control)
{
    // An editable combo box keeps its typed text in an inner QLineEdit, so returning it lets the
    // tests read and type into a drop-down field and a plain editor the same way. A control that
    // is neither gives nullptr from qobject_cast.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

// Swaps every '.' for the wanted decimal mark, so one table of values written with points serves
// both locales: withSeparator("1000.125", ",") gives "1000,125". The text is taken by value, so
// the caller's string stays as it was.
QString withSeparator(QString text, const QString &separator)
{
    return text.replace(u'.', separator);
}

} // namespace

// QObject supplies the QtTest slots. The base fixture supplies m_program, m_dialogs, m_folder and
// the user-level helpers (typeInto, press, click, choose, turnWheel, openFromMenu, startAsUser)
// used throughout.
class CalculatorsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    // The calculator window under test. Every lookup helper below searches only inside it, so one
    // of openIec, openEn or openCase must set it first. cleanup() clears it between tests.
    QWidget *m_window = nullptr;

    // Controls are looked up by name within the current window. The narrower helpers below build
    // on this lookup and return nullptr when the name is unknown or the type does not match.
    QWidget *find(const QString &name) { return findControl(m_window, name); }
    QComboBox *list(const QString &name) { return control<QComboBox>(m_window, name); }
    QLineEdit *field(const QString &name) { return fieldOf(find(name)); }
    // A control that cannot be found or has no editor reads as empty text. Comparisons with
    // QString() therefore also pass when the name is not found.
    QString shown(const QString &name) { return field(name) ? field(name)->text() : QString(); }
    // Types into a field and leaves it with Tab, as a user moving on does.
    void enter(const QString &name, const QString &text)
    {
        // Leaving with Tab moves the focus on, so the field's leave handling runs before the next
        // step. The sign-and-unit cleaning in the worked examples depends on that.
        typeInto(find(name), text);
        press(Qt::Key_Tab);
    }
    void calculate(const QString &button) { click(find(button)); }
    // Only the program is replaced; m_folder is kept, so the new run reads what the last one
    // stored. Tests that want a fresh file also replace m_folder before startAsUser.
    void restartAsUser(const QString &separator = QStringLiteral("."))
    {
        m_program.reset();
        startAsUser(separator);
    }
    // The IEC window slides between its main list page ("Tab1Main") and the case page
    // ("TabLeakClass1_4"). The result is the shown page's object name, or empty when the pages
    // control is not found.
    QString currentPage()
    {
        auto *pages = control<SlidingPages>(m_window, QStringLiteral("TCStandard60534_4"));
        return pages ? pages->currentWidget()->objectName() : QString();
    }

    void openIec() { m_window = openFromMenu(QStringLiteral("BStandard60534_4")); }
    void openEn() { m_window = openFromMenu(QStringLiteral("BStandard12266")); }
    // Opens the IEC window and picks a case from its drop-down, which opens the case page.
    void openCase(int index)
    {
        openIec();
        choose(list(QStringLiteral("CBLeakClass")), index);
        // Later steps look up case-page rows and fields, so the test stops here if the page did
        // not change.
        QCOMPARE(currentPage(), QStringLiteral("TabLeakClass1_4"));
    }
    // Each named switch is clicked once, so naming a switch that is already on turns it off. The
    // settings are then saved, and the helper waits until the settings window has hidden before
    // the caller goes on.
    void setSwitches(const QStringList &switchNames)
    {
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        for (const QString &name : switchNames)
            click(findControl(settings, name));
        click(findControl(settings, QStringLiteral("BSave")));
        QTRY_VERIFY(!settings->isVisible());
    }
    // Every number the window shows can be read whole; a longer one shows its beginning.
    void verifyShownWhole(const QStringList &names)
    {
        for (const QString &name : names) {
            QLineEdit *shownField = field(name);
            QVERIFY2(shownField, qPrintable(name));
            const QString problem = shownProblem(shownField);
            if (shownField->text().size() <= 16) {
                QVERIFY2(problem.isEmpty(), qPrintable(name + QStringLiteral(": ") + problem));
            } else if (!problem.isEmpty()) {
                // Longer than a field is made for: its start, "…", and the whole in the tip.
                QCOMPARE(shownField->cursorPosition(), 0);
                QCOMPARE(shownField->toolTip(), shownField->text());
            }
        }
    }

private slots:
    // Runs once, before the first test.
    void initTestCase()
    {
        // choose() waits this long before it clicks an entry of an open list.
        QApplication::setDoubleClickInterval(100);
    }
    void init()
    {
        // Each test begins with a fresh fixture and a program started as a user with the default
        // "." separator. Tests needing another locale or language restart on top of this.
        begin();
        startAsUser();
    }
    void cleanup()
    {
        // Cleared before end() so no pointer to a destroyed window carries into the next test.
        m_window = nullptr;
        end();
    }

    void eachCaseShowsExactlyItsRows_data()
    {
        QTest::addColumn<int>("index");
        // Each letter in a rows code stands for one row shown (or, for 'p', the pressure rows
        // disabled). A row whose letter is absent must be hidden.
        QTest::addColumn<QString>("rows"); // F: FL, S: seat, X: xT, K: Kv; p: pressures disabled
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("medium");
        const char *titles[] = {
            "Gas - Flow Q - Gas",      "Gas - Leak Class II",    "Gas - Leak Class III",
            "Gas - Leak Class IV",     "Gas - Leak Class IV S1", "Gas - Leak Class V",
            "Gas - Leak Class VI",     "Liquid - Flow Q",        "Liquid - Leak Class II",
            "Liquid - Leak Class III", "Liquid - Leak Class IV", "Liquid - Leak Class IV-S1",
            "Liquid - Leak Class V"};
        // Index 5 ("Gas - Leak Class V") is "Sp": the seat row shows and both pressure rows stay
        // visible but disabled. Indices 6 and 12 show the seat alone, with the pressures enabled.
        const char *rows[] = {"XK", "XK", "XK", "XK", "XK", "Sp", "S",
                              "FK", "FK", "FK", "FK", "FK", "S"};
        // Thirteen cases, in drop-down order. Indices 0 to 6 are gas and expect "Air"; 7 to 12 are
        // liquid and expect "Water".
        for (int i = 0; i < 13; ++i)
            QTest::newRow(titles[i])
                << i << QString::fromLatin1(rows[i]) << QString::fromLatin1(titles[i])
                << (i <= 6 ? QStringLiteral("Air") : QStringLiteral("Water"));
    }
    void eachCaseShowsExactlyItsRows()
    {
        QFETCH(int, index);
        QFETCH(QString, rows);
        QFETCH(QString, title);
        QFETCH(QString, medium);
        openCase(index);
        const auto rowShown = [this](const char *row) {
            // isVisibleTo asks whether the row would show with the window shown, so the check does
            // not depend on the window's own visibility.
            return m_window->findChild<ListRow *>(QString::fromLatin1(row))->isVisibleTo(m_window);
        };
        const auto rowEnabled = [this](const char *row) {
            return m_window->findChild<ListRow *>(QString::fromLatin1(row))->isEnabled();
        };
        // Each optional row is checked both ways: shown when its letter is in the code, hidden
        // when it is not.
        QCOMPARE(rowShown("ListClass1FL"), rows.contains(u'F'));
        QCOMPARE(rowShown("ListClass1Seat"), rows.contains(u'S'));
        QCOMPARE(rowShown("ListClass1XT"), rows.contains(u'X'));
        QCOMPARE(rowShown("ListClass1KVS"), rows.contains(u'K'));
        // Pressures are checked for enabled state rather than visibility, since the 'p' cases keep
        // those rows on screen.
        QCOMPARE(rowEnabled("ListClass1PIN"), !rows.contains(u'p'));
        QCOMPARE(rowEnabled("ListClass1POUT"), !rows.contains(u'p'));
        // These rows belong to every case, whatever its letters.
        for (const char *always :
             {"LClass1Title", "ListClass1PIN", "ListClass1POUT", "ListClass1TestMediumTitle",
              "ListClass1Calculate", "ListClass1Leak", "ListClass1ConvertTo",
              "ListClass1ConvertedResult"})
            QVERIFY2(rowShown(always), always);
        QCOMPARE(m_window->findChild<ListRow *>(QStringLiteral("LClass1Title"))->text(), title);
        // A screen reader hears the medium's name, not the row's text again.
        QAccessibleInterface *label =
            QAccessible::queryAccessibleInterface(find(QStringLiteral("LClass1TestMedium")));
        QVERIFY(label);
        QCOMPARE(label->text(QAccessible::Name), medium);

        // Back returns to the main list with the chosen case still selected, so ">" would reopen
        // the same case.
        click(find(QStringLiteral("BBack1")));
        QCOMPARE(currentPage(), QStringLiteral("Tab1Main"));
        QCOMPARE(list(QStringLiteral("CBLeakClass"))->currentIndex(), index);
    }

    void workedExamplesThroughTheWindow_data()
    {
        QTest::addColumn<int>("index");
        // The four entries follow the names array in the test. An empty entry leaves the field's
        // stored or preset value in place.
        QTest::addColumn<QStringList>("inputs"); // P in, P out, Kv, seat; empty: left alone
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QString>("converted");
        // The converted value comes from the unrounded limit. 715.8105398 rounded, times 1000,
        // would end …5398, but the expected l/h figure ends 715810.5397804.
        QTest::newRow("gas flow Q") << 0 << QStringList{"3.5", "0", "10", ""} << "m³/h"
                                    << "715.8105398"
                                    << "715.8105398";
        QTest::newRow("gas flow Q in l/h") << 0 << QStringList{"3.5", "0", "10", ""} << "l/h"
                                           << "715.8105398"
                                           << "715810.5397804";
        // Class II is half a percent of the gas flow limit: 715.8105398 × 0.005 = 3.5790527. The
        // l/h value is that, unrounded, times 1000.
        QTest::newRow("gas class II in l/h") << 1 << QStringList{"3.5", "0", "10", ""} << "l/h"
                                             << "3.5790527"
                                             << "3579.0526989";
        // Class IV-S1 on the same inputs: 715.8105398 × 5×10⁻⁶ ≈ 0.0035791.
        QTest::newRow("gas class IV-S1") << 4 << QStringList{"3.5", "0", "10", ""} << "m³/h"
                                         << "0.0035791"
                                         << "0.0035791";
        // Only the seat is entered here. 0.00108 m³/h is 1,080,000 mm³ over 3600 s, which is 300
        // mm³/sec.
        QTest::newRow("gas class V without pressures")
            << 5 << QStringList{"", "", "", "100"} << "mm³/sec"
            << "0.00108"
            << "300";
        // 0.0000324 m³/h × 10⁶ ml ÷ 60 min = 0.54 ml/min.
        QTest::newRow("gas class VI") << 6 << QStringList{"4", "0", "", "50"} << "ml/min"
                                      << "0.0000324"
                                      << "0.54";
        QTest::newRow("liquid flow Q") << 7 << QStringList{"3.5", "0", "10", ""} << "m³/h"
                                       << "18.7082869"
                                       << "18.7082869";
        // The same Kv with P in 6 instead of 3.5 gives 23.7961998 m³/h. Divided by about 0.0037854
        // m³ per US gallon, that is ≈ 6286.29 gal/h.
        QTest::newRow("liquid flow Q choked") << 7 << QStringList{"6", "0", "10", ""} << "gal/h"
                                              << "23.7961998"
                                              << "6286.289705";
        QTest::newRow("liquid class V") << 12 << QStringList{"4", "0", "", "50"} << "m³/h"
                                        << "0.0000036"
                                        << "0.0000036";
        // Leaving an editor keeps digits and one separator: "-3.5 bar" is 3.5, "1e1" is 11.
        QTest::newRow("typed with a sign and a unit")
            << 1 << QStringList{"-3.5 bar", "0", "1e1", ""} << "m³/h"
            << "3.936958"
            << "3.936958";
    }
    void workedExamplesThroughTheWindow()
    {
        QFETCH(int, index);
        QFETCH(QStringList, inputs);
        QFETCH(QString, unit);
        QFETCH(QString, leak);
        QFETCH(QString, converted);
        // Fields not entered keep whatever the case page loads, so each row starts from a fresh
        // case page.
        openCase(index);
        const char *names[] = {"P in", "P out", "KVS", "Seat"};
        for (int i = 0; i < 4; ++i) {
            if (!inputs[i].isEmpty())
                enter(QString::fromLatin1(names[i]), inputs[i]);
        }
        // Only cases 0 to 4 show the xT row (code "XK"). There xT is emptied so the result does
        // not rest on a stored xT.
        if (index < 5)
            enter(QStringLiteral("XT"), QString());
        choose(list(QStringLiteral("Convert To")), unit);
        calculate(QStringLiteral("BClass1Calculate"));
        // A worked example must calculate without any message box.
        QCOMPARE(m_dialogs->seen(), QStringList());
        QCOMPARE(shown(QStringLiteral("Leak Limit")), leak);
        QCOMPARE(shown(QStringLiteral("Converted Leak")), converted);
        verifyShownWhole({QStringLiteral("Leak Limit"), QStringLiteral("Converted Leak")});
        // An xT left empty shows 0.7 after Calculate.
        if (index < 5)
            QCOMPARE(shown(QStringLiteral("XT")), QStringLiteral("0.7"));
    }

    void en12266WorkedExamples_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("dn");
        // Medium index 0 is the liquid row and 1 the gas row, as en12266MessagesAndTheStoredMedium
        // checks.
        QTest::addColumn<int>("medium");
        QTest::addColumn<bool>("inch");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QString>("converted");
        // 0.0054 m³/h × 1000 l ÷ 60 min = 0.09 l/min.
        QTest::newRow("D, DN 50, gas") << "D"
                                       << "50" << 1 << false << "l/min"
                                       << "0.0054"
                                       << "0.09";
        QTest::newRow("F, DN 100, liquid") << "F"
                                           << "100" << 0 << false << "Bubbles/min"
                                           << "0.00036"
                                           << "40";
        // With the inch switch, DN 2 is taken as 50.8 mm. The DN 1000 row gives 21.6, that is
        // 0.0216 per mm, and 0.0216 × 50.8 = 1.09728 m³/h. Per minute and per US gallon, that is ≈
        // 4.8311775 gal/min.
        QTest::newRow("G, DN 2 inch, gas") << "G"
                                           << "2" << 1 << true << "gal/min"
                                           << "1.09728"
                                           << "4.8311775";
        // The limit shows rounded, but the conversion uses the full value: 0.1 mm³/sec is 3.6×10⁻⁷
        // m³/h, shown as 0.0000004.
        QTest::newRow("B, DN 10, liquid") << "B"
                                          << "10" << 0 << false << "mm³/sec"
                                          << "0.0000004"
                                          << "0.1";
        // 21.6 m³/h × 10⁶ ÷ 60 = 360000 ml/min.
        QTest::newRow("G, DN 1000, gas") << "G"
                                         << "1000" << 1 << false << "ml/min"
                                         << "21.6"
                                         << "360000";
        // Rate A gives a zero limit, and zero converts to zero in any unit.
        QTest::newRow("A") << "A"
                           << "300" << 1 << false << "l/h"
                           << "0"
                           << "0";
    }
    void en12266WorkedExamples()
    {
        QFETCH(QString, rate);
        QFETCH(QString, dn);
        QFETCH(int, medium);
        QFETCH(bool, inch);
        QFETCH(QString, unit);
        QFETCH(QString, leak);
        QFETCH(QString, converted);
        // The switch is saved before the window opens, so the window starts with the inch unit
        // label.
        if (inch)
            setSwitches({QStringLiteral("SwitchInch")});
        openEn();
        QCOMPARE(control<QLabel>(m_window, QStringLiteral("LDNUnit"))->text(),
                 inch ? QStringLiteral("inch") : QStringLiteral("mm"));
        choose(list(QStringLiteral("Leak Class")), rate);
        enter(QStringLiteral("DN"), dn);
        // Medium and unit are picked after DN, so entering DN cannot reset them.
        choose(list(QStringLiteral("Test Medium")), medium);
        choose(list(QStringLiteral("Convert to")), unit);
        calculate(QStringLiteral("BCalculate"));
        QCOMPARE(shown(QStringLiteral("Leak Limit")), leak);
        QCOMPARE(shown(QStringLiteral("Converted Leak")), converted);
        verifyShownWhole(
            {QStringLiteral("DN"), QStringLiteral("Leak Limit"), QStringLiteral("Converted Leak")});
    }

    // The largest realistic value in every number field, and the largest results in every
    // unit, in both languages and both decimal marks: all shown from the first digit.
    void largestValuesShowWhole_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("language");
        QTest::newRow("English, point") << "."
                                        << "English";
        QTest::newRow("German, comma") << ","
                                       << "Deutsch";
    }
    void largestValuesShowWhole()
    {
        QFETCH(QString, separator);
        QFETCH(QString, language);
        const bool german = language == QStringLiteral("Deutsch");
        // A new temporary folder gives this run a fresh data file, so inputs stored by other rows
        // or tests cannot change what is shown.
        m_program.reset();
        m_folder = std::make_unique<QTemporaryDir>();
        startAsUser(separator, language);
        const QString leakName =
            german ? QStringLiteral("Max. Leckage") : QStringLiteral("Leak Limit");
        const QString unitName =
            german ? QStringLiteral("Umrechnen in") : QStringLiteral("Convert To");
        const QString convertedName =
            german ? QStringLiteral("Umgerechnet") : QStringLiteral("Converted Leak");
        // Picking each unit in turn makes the window convert again. After every pick, both the
        // inputs and the two results must still read from their first digit.
        const auto everyUnit = [&](const QStringList &inputs, const QString &unitList) {
            QComboBox *units = list(unitList);
            for (int unit = 0; units && unit < units->count(); ++unit) {
                choose(units, unit);
                verifyShownWhole(inputs + QStringList{leakName, convertedName});
            }
        };

        // KVS, XT and FL carry the same names in both languages, so value(english, english) falls
        // back to the English name for them.
        const QHash<QString, QString> germanName{{QStringLiteral("P in"), QStringLiteral("P ein")},
                                                 {QStringLiteral("P out"), QStringLiteral("P aus")},
                                                 {QStringLiteral("Seat"), QStringLiteral("Sitz")}};
        // The four cases cover gas flow with xT, liquid flow with FL, gas class V with the seat
        // alone, and liquid class V with pressures and seat.
        const QList<std::pair<int, QStringList>> cases{
            {0, {"P in", "P out", "KVS", "XT"}},
            {7, {"P in", "P out", "KVS", "FL"}},
            {5, {"Seat"}},
            {12, {"P in", "P out", "Seat"}},
        };
        // Each value has at least seven characters, so every field must fit more than a short
        // number.
        const QHash<QString, QString> largest{
            {QStringLiteral("P in"), QStringLiteral("1000.125")},
            {QStringLiteral("P out"), QStringLiteral("12.34567")},
            {QStringLiteral("KVS"), QStringLiteral("4000.125")},
            {QStringLiteral("XT"), QStringLiteral("0.555555")},
            {QStringLiteral("FL"), QStringLiteral("0.987654")},
            {QStringLiteral("Seat"), QStringLiteral("1000.125")},
        };
        for (const auto &[index, inputs] : cases) {
            openCase(index);
            QStringList names;
            for (const QString &english : inputs) {
                const QString name = german ? germanName.value(english, english) : english;
                const QString value = withSeparator(largest.value(english), separator);
                enter(name, value);
                // The long value must survive leaving the field exactly as typed, with the
                // locale's decimal mark.
                QCOMPARE(shown(name), value);
                names << name;
            }
            calculate(QStringLiteral("BClass1Calculate"));
            QCOMPARE(m_dialogs->seen(), QStringList());
            // The largest gas flow is a limit of 16 characters.
            QVERIFY2(shown(leakName).size() >= (index == 0 ? 16 : 1), qPrintable(shown(leakName)));
            everyUnit(names, unitName);
            // Back and then Cancel hide the window, so the next openCase starts from the main
            // list.
            click(find(QStringLiteral("BBack1")));
            click(find(QStringLiteral("BCancelMain")));
        }
        openEn();
        const QString dnName = QStringLiteral("DN");
        // The EN window's list names are localised too; only "DN" is the same in both languages.
        choose(list(german ? QStringLiteral("Leckage Klasse") : QStringLiteral("Leak Class")),
               QStringLiteral("G"));
        choose(list(german ? QStringLiteral("Prüfmedium") : QStringLiteral("Test Medium")), 1);
        // DN 4000 down to 100 under rate G and gas runs from the largest limit down, and each DN
        // is recalculated before its units are stepped.
        for (const char *dn : {"4000", "1000", "125", "100"}) {
            enter(dnName, QString::fromLatin1(dn));
            QCOMPARE(shown(dnName), QString::fromLatin1(dn));
            calculate(QStringLiteral("BCalculate"));
            // The English unit list is "Convert to" here, with a lower-case t, unlike the IEC
            // window's "Convert To". The German name is the same in both windows.
            everyUnit({dnName}, german ? unitName : QStringLiteral("Convert to"));
        }
    }

    // Typing "3" into P in gives 3, not the preset 3.50: no completion, however it is left.
    void typedNumbersStayAsTyped_data()
    {
        QTest::addColumn<int>("iecCase"); // -1: the EN 12266 window
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveBy");
        // The uservalues column that stores the field. "2-DN" needs SQL double quotes because of
        // the hyphen.
        QTest::addColumn<QString>("column");
        // The values 0, 1 and 2 are what the switch in typedNumbersStayAsTyped compares leaveBy
        // with.
        enum { Tab, Return, Calculate };
        const struct
        {
            int iecCase;
            const char *name, *typed, *column;
        } rows[] = {{-1, "DN", "12", "\"2-DN\""}, {-1, "DN", "3", "\"2-DN\""},
                    {1, "P in", "3", "PIN"},      {1, "KVS", "15", "KVS"},
                    {1, "XT", "0.6", "XT"},       {7, "FL", "0.7", "FL"}};
        // Every one of the six fields is tried with each of the three ways of leaving, giving
        // eighteen rows.
        for (const auto &row : rows) {
            for (const auto &[leave, how] : {std::pair{Tab, "Tab"}, std::pair{Return, "Return"},
                                             std::pair{Calculate, "Calculate"}})
                QTest::addRow("%s %s, %s", row.name, row.typed, how)
                    << row.iecCase << row.name << row.typed << int(leave) << row.column;
        }
    }
    void typedNumbersStayAsTyped()
    {
        QFETCH(int, iecCase);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, leaveBy);
        QFETCH(QString, column);
        if (iecCase < 0)
            openEn();
        else
            openCase(iecCase);
        typeInto(find(name), typed);
        // The text is checked before leaving as well as after, so a change made while typing shows
        // up apart from one made on leaving.
        QCOMPARE(shown(name), typed);
        switch (leaveBy) {
        case 0:
            press(Qt::Key_Tab);
            break;
        case 1:
            // Return alone may keep the focus, so Tab follows to make sure the field is left.
            press(Qt::Key_Return);
            press(Qt::Key_Tab);
            break;
        default:
            calculate(iecCase < 0 ? QStringLiteral("BCalculate")
                                  : QStringLiteral("BClass1Calculate"));
            break;
        }
        QCOMPARE(shown(name), typed);
        verifyShownWhole({name});
        m_window->close(); // the frame's close button: hiding stores the inputs
        // The stored value is read from the file and compared as a number, so "0.6" passes however
        // the file formats it.
        QCOMPARE(
            fileValue(path(), QStringLiteral("SELECT %1 FROM uservalues").arg(column)).toDouble(),
            typed.toDouble());
        // Clearing lets the fixture's end-of-test check ignore messages raised by a Calculate with
        // inputs missing.
        m_dialogs->clear(); // a Calculate may have asked for more inputs
    }

    void wheelAndArrowKeysChangeNoNumber()
    {
        openCase(1);
        // A calculated result is taken as the baseline, so any later change by wheel or key would
        // show in the results too.
        enter(QStringLiteral("KVS"), QStringLiteral("12"));
        enter(QStringLiteral("P in"), QStringLiteral("7"));
        enter(QStringLiteral("XT"), QStringLiteral("0.71"));
        calculate(QStringLiteral("BClass1Calculate"));
        const QString leak = shown(QStringLiteral("Leak Limit"));
        const QString converted = shown(QStringLiteral("Converted Leak"));
        // Over a list without the focus, and over the one being typed into.
        for (const QString &name : {QStringLiteral("KVS"), QStringLiteral("P in"),
                                    QStringLiteral("XT"), QStringLiteral("Convert To")}) {
            // Up one notch, then down three, so a change in either direction would not cancel out.
            turnWheel(find(name), 1);
            turnWheel(find(name), -3);
        }
        // KVS gets the focus again by typing, so the wheel and arrow keys now act on the field
        // being edited.
        typeInto(find(QStringLiteral("KVS")), QStringLiteral("12"));
        turnWheel(find(QStringLiteral("KVS")), -1);
        for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down})
            press(key);
        press(Qt::Key_Tab);
        QCOMPARE(shown(QStringLiteral("KVS")), QStringLiteral("12"));
        QCOMPARE(shown(QStringLiteral("P in")), QStringLiteral("7"));
        QCOMPARE(shown(QStringLiteral("XT")), QStringLiteral("0.71"));
        // The unit list must still be on its first entry after the wheel passes over it.
        QCOMPARE(list(QStringLiteral("Convert To"))->currentIndex(), 0);
        QCOMPARE(shown(QStringLiteral("Leak Limit")), leak);
        QCOMPARE(shown(QStringLiteral("Converted Leak")), converted);
        // The presets are still there to be picked.
        choose(list(QStringLiteral("KVS")), QStringLiteral("1.60"));
        QCOMPARE(shown(QStringLiteral("KVS")), QStringLiteral("1.60"));

        click(find(QStringLiteral("BBack1")));
        click(find(QStringLiteral("BCancelMain")));
        openEn();
        choose(list(QStringLiteral("Leak Class")), QStringLiteral("D"));
        enter(QStringLiteral("DN"), QStringLiteral("12"));
        // All four EN controls, lists and DN alike, are turned down by two notches; none may
        // change.
        for (const QString &name : {QStringLiteral("Leak Class"), QStringLiteral("DN"),
                                    QStringLiteral("Test Medium"), QStringLiteral("Convert to")})
            turnWheel(find(name), -2);
        typeInto(find(QStringLiteral("DN")), QStringLiteral("12"));
        press(Qt::Key_Down);
        press(Qt::Key_Up);
        press(Qt::Key_Tab);
        QCOMPARE(shown(QStringLiteral("DN")), QStringLiteral("12"));
        QCOMPARE(list(QStringLiteral("Leak Class"))->currentText(), QStringLiteral("D"));
        // Index 0 for both is what a fresh EN window starts with, as
        // conversionRunsOnlyOnItsTriggers and en12266MessagesAndTheStoredMedium also rely on.
        QCOMPARE(list(QStringLiteral("Test Medium"))->currentIndex(), 0);
        QCOMPARE(list(QStringLiteral("Convert to"))->currentIndex(), 0);
    }

    // Stepping through the cases with the keys, or the wheel, opens none; ">" does.
    void aCaseOpensOnlyWhenAsked()
    {
        openIec();
        QComboBox *cases = list(QStringLiteral("Select Leak Class"));
        // At most four Tabs. The loop stops as soon as the list has the focus, and the following
        // QCOMPARE fails if it never does.
        for (int i = 0; i < 4 && QApplication::focusWidget() != cases; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cases);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // Two Down presses from index 0 move the selection to index 2 without sliding to the case
        // page.
        QCOMPARE(cases->currentIndex(), 2);
        turnWheel(cases, -1);
        // A short wait lets any queued page change happen before the page is checked.
        QTest::qWait(20);
        QCOMPARE(currentPage(), QStringLiteral("Tab1Main"));
        QCOMPARE(cases->currentIndex(), 2);
        // ">" opens the selected case, index 2, whose title is the third in the titles table.
        click(find(QStringLiteral("BActivateLeakClass")));
        QCOMPARE(currentPage(), QStringLiteral("TabLeakClass1_4"));
        QCOMPARE(m_window->findChild<ListRow *>(QStringLiteral("LClass1Title"))->text(),
                 QStringLiteral("Gas - Leak Class III"));
    }

    // Only Calculate and the unit list convert: not Back, Cancel, the frame or a page change.
    void conversionRunsOnlyOnItsTriggers()
    {
        openEn();
        // A fresh window has no converted value. Back, the frame's close button and reopening must
        // not produce one.
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QString());
        click(find(QStringLiteral("BBack")));
        openEn();
        m_window->close();
        openEn();
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QString());
        // A list still open when the window goes.
        QComboBox *units = list(QStringLiteral("Convert to"));
        QVERIFY(units);
        click(units);
        // The popup is shown asynchronously, so the check polls until it is visible before the
        // window is closed under it.
        QTRY_VERIFY(units->view()->isVisible());
        m_window->close();
        QTest::qWait(20);
        openEn();
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QString());
        choose(list(QStringLiteral("Convert to")), QStringLiteral("l/h"));
        // Picking a unit converts at once, even with no limit calculated: the shown result is "0".
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QStringLiteral("0"));

        // Opening a case, going back, picking another case and cancelling never computes. Case 1
        // then opens with both results empty.
        openCase(0);
        click(find(QStringLiteral("BBack1")));
        choose(list(QStringLiteral("Select Leak Class")), 3);
        click(find(QStringLiteral("BBack1")));
        click(find(QStringLiteral("BCancelMain")));
        openCase(1);
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QString());
        QCOMPARE(shown(QStringLiteral("Leak Limit")), QString());
    }

    // The unit list stepped with the keys, no list opened: the converted leak follows at once,
    // in both calculators.
    void theUnitListConvertsByKeyboard()
    {
        openEn();
        choose(list(QStringLiteral("Leak Class")), QStringLiteral("D"));
        enter(QStringLiteral("DN"), QStringLiteral("50"));
        choose(list(QStringLiteral("Test Medium")), 1);
        choose(list(QStringLiteral("Convert to")), QStringLiteral("m³/h"));
        calculate(QStringLiteral("BCalculate"));
        // m³/h is the limit's own unit, so the converted value equals the EN limit for D, DN 50,
        // gas.
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QStringLiteral("0.0054"));
        QComboBox *units = list(QStringLiteral("Convert to"));
        // Up to twelve Tabs to reach the unit list. The QCOMPARE that follows fails if the focus
        // never arrives.
        for (int i = 0; i < 12 && QApplication::focusWidget() != units; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), units);
        press(Qt::Key_Down);
        // One step down is l/h: 0.0054 × 1000 = 5.4.
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QStringLiteral("5.4"));
        press(Qt::Key_End);
        // End jumps to the last unit, US gal/min: 0.0054 ÷ 60 ÷ ≈0.0037854 ≈ 0.0237755.
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QStringLiteral("0.0237755"));
        // Stepping with keys converts without the popup being shown.
        QVERIFY(!units->view()->isVisible());

        openCase(6);
        enter(QStringLiteral("P in"), QStringLiteral("3.5"));
        enter(QStringLiteral("P out"), QStringLiteral("0"));
        enter(QStringLiteral("Seat"), QStringLiteral("50"));
        calculate(QStringLiteral("BClass1Calculate"));
        units = list(QStringLiteral("Convert To"));
        for (int i = 0; i < 12 && QApplication::focusWidget() != units; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), units);
        // Home first, so the four Down presses count from the first unit, whatever unit was
        // stored.
        press(Qt::Key_Home);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down); // ml/min: 2.835e-05 m³/h × 10⁶ ÷ 60
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QStringLiteral("0.4725"));
    }

    void toolBarsAndColumnsLineUp()
    {
        openEn();
        // The toolbar height and the Back button's rectangle are fixed pixel values, so any layout
        // change shows here.
        auto *bar = control<QWidget>(m_window, QStringLiteral("ToolBar1"));
        QCOMPARE(bar->height(), 48);
        QCOMPARE(find(QStringLiteral("BBack"))->geometry(), QRect(7, 8, 97, 33));
        openCase(7);
        for (const char *name : {"ToolBar1", "ToolBar3"})
            QCOMPARE(control<QWidget>(m_window, QString::fromLatin1(name))->height(), 48);
        const auto left = [this](const QString &name) {
            QWidget *widget = find(name);
            // The left edge is mapped into window coordinates, so fields in different rows or
            // toolbars can be compared.
            return widget->mapTo(m_window, QPoint(0, 0)).x();
        };
        // Case 7 shows FL. Its field and the leak field must start at the same x as P in.
        QCOMPARE(left(QStringLiteral("FL")), left(QStringLiteral("P in")));
        QCOMPARE(left(QStringLiteral("P out")), left(QStringLiteral("P in")));
        QCOMPARE(left(QStringLiteral("Leak Limit")), left(QStringLiteral("P in")));
        click(find(QStringLiteral("BBack1")));
        // Case 0 shows xT and Kv instead, and those fields must line up too.
        choose(list(QStringLiteral("Select Leak Class")), 0);
        QCOMPARE(left(QStringLiteral("XT")), left(QStringLiteral("KVS")));
    }

    // A pasted page of text in a setting is quoted in the message only as far as fits.
    void aLongQuotedTextIsCutToTheScreen()
    {
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("ListOther")));
        // The settings editor tells at once; the calculators read the editor as it stands.
        m_dialogs->expect(QMessageBox::Ok);
        typeInto(findControl(settings, QStringLiteral("N9")), QString(1500, u'x'));
        press(Qt::Key_Tab);
        openCase(1);
        enter(QStringLiteral("P in"), QStringLiteral("3.5"));
        enter(QStringLiteral("P out"), QStringLiteral("0"));
        enter(QStringLiteral("KVS"), QStringLiteral("10"));
        // The second box comes from Calculate, which reads the same bad setting text.
        m_dialogs->expect(QMessageBox::Ok);
        calculate(QStringLiteral("BClass1Calculate"));
        QCOMPARE(m_dialogs->seen().size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString message = m_dialogs->seen().at(i);
            // Both messages quote the text's beginning, cut it with "…", and keep the sentence's
            // end. Only the first 80 characters are printed on failure, so the test log stays
            // short.
            QVERIFY2(message.startsWith(QStringLiteral("'xxx")) && message.contains(u'…') &&
                         message.endsWith(QStringLiteral("' is not a valid floating point value")),
                     qPrintable(message.left(80)));
            // A box may be at most twice the form width, however long the quoted text.
            QVERIFY2(m_dialogs->widths().at(i) <= PhoneForm::kWidth * 2,
                     qPrintable(QString::number(m_dialogs->widths().at(i))));
        }
    }

    void onlyTheFirstFailingCheckIsShownAndTheResultStays()
    {
        openCase(1);
        enter(QStringLiteral("P in"), QStringLiteral("3.5"));
        enter(QStringLiteral("P out"), QStringLiteral("0"));
        enter(QStringLiteral("KVS"), QStringLiteral("10"));
        calculate(QStringLiteral("BClass1Calculate"));
        QCOMPARE(shown(QStringLiteral("Leak Limit")), QStringLiteral("3.5790527"));
        // l/h is picked after a good result, so the kept converted value below can be told apart
        // from a fresh conversion.
        choose(list(QStringLiteral("Convert To")), QStringLiteral("l/h"));

        enter(QStringLiteral("P in"), QString());
        m_dialogs->expect(QMessageBox::Ok);
        calculate(QStringLiteral("BClass1Calculate"));
        // With P in empty, only that one message shows, and both results stay as they were.
        QCOMPARE(m_dialogs->seen(), QStringList{QStringLiteral("P in is empty")});
        QCOMPARE(shown(QStringLiteral("Leak Limit")), QStringLiteral("3.5790527"));
        QCOMPARE(shown(QStringLiteral("Converted Leak")), QStringLiteral("3579.0526989"));

        enter(QStringLiteral("P in"), QStringLiteral("2"));
        enter(QStringLiteral("P out"), QStringLiteral("3"));
        m_dialogs->expect(QMessageBox::Ok);
        calculate(QStringLiteral("BClass1Calculate"));
        // seen() keeps every message so far, so the newest is last. P in 2 below P out 3 is
        // refused, and the last limit stays.
        QCOMPARE(m_dialogs->seen().last(), QStringLiteral("P in < P out."));
        QCOMPARE(shown(QStringLiteral("Leak Limit")), QStringLiteral("3.5790527"));
    }

    void unitSwitchesChangeLabelsOnActivation()
    {
        openCase(1);
        enter(QStringLiteral("P in"), QStringLiteral("50"));
        enter(QStringLiteral("P out"), QStringLiteral("0"));
        enter(QStringLiteral("KVS"), QStringLiteral("10"));
        // With Cv and PSI switched on, only activating the window leaves the old Kv unit label.
        setSwitches({QStringLiteral("SwitchCv"), QStringLiteral("SwitchPSI")});
        activate(m_window);
        QCOMPARE(control<QLabel>(m_window, QStringLiteral("LClass1KVSUnit"))->text(),
                 QStringLiteral("m³/h")); // not before the case is opened again
        click(find(QStringLiteral("BBack1")));
        // Back and then ">" reopen the same case, which is when the labels follow the switches.
        click(find(QStringLiteral("BActivateLeakClass")));
        QCOMPARE(control<QLabel>(m_window, QStringLiteral("LClass1KVSUnit"))->text(),
                 QStringLiteral("gal/min"));
        QCOMPARE(control<QLabel>(m_window, QStringLiteral("LClass1GasPINUnit"))->text(),
                 QStringLiteral("PSI"));
        QCOMPARE(m_window->findChild<ListRow *>(QStringLiteral("ListClass1KVS"))->text(),
                 QStringLiteral("CV"));
        // Found by its new name: "CV", on the list and on its text.
        QCOMPARE(shown(QStringLiteral("CV")), QStringLiteral("10"));
        QCOMPARE(fieldOf(find(QStringLiteral("CV")))->accessibleName(), QStringLiteral("CV"));
        calculate(QStringLiteral("BClass1Calculate"));
        // 50 psi and 14.7 psi ambient, Cv 10: the same as Kv 8.646 at 4.4643 bar absolute.
        QVERIFY(!shown(QStringLiteral("Leak Limit")).isEmpty());
        // QCOMPARE on doubles is a fuzzy comparison, so the model's converted Kv needs only to
        // match 8.646 closely.
        QCOMPARE(m_program->iec60534Window()->model()->fields()[iec60534::Field::KVSValue], 8.646);
    }

    void inputsSurviveHidingAndRestarts_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("English locale") << QStringLiteral(".");
        QTest::newRow("German locale") << QStringLiteral(",");
    }
    void inputsSurviveHidingAndRestarts()
    {
        QFETCH(QString, separator);
        // Each row restarts with its own decimal mark but keeps the data file, so the German row
        // also reads what the English row stored.
        restartAsUser(separator);
        openCase(12);
        // The first preset of P in is shown with the locale's decimal mark.
        QCOMPARE(list(QStringLiteral("P in"))->itemText(0),
                 QStringLiteral("3") + separator + QStringLiteral("50"));
        enter(QStringLiteral("P in"), QStringLiteral("4") + separator + QStringLiteral("25"));
        enter(QStringLiteral("P out"), QStringLiteral("1"));
        enter(QStringLiteral("Seat"), QStringLiteral("0") + separator + QStringLiteral("00005"));
        click(find(QStringLiteral("BBack1")));
        // Back and then Cancel hide the window, and hiding writes the inputs. The file holds the
        // number 4.25 whichever mark was typed.
        click(find(QStringLiteral("BCancelMain")));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT PIN FROM uservalues")).toDouble(), 4.25);
        openCase(12);
        QCOMPARE(shown(QStringLiteral("P in")),
                 QStringLiteral("4") + separator + QStringLiteral("25"));

        // After a real restart the three inputs come back from the file, each written with the
        // locale's mark.
        restartAsUser(separator);
        openCase(12);
        QCOMPARE(shown(QStringLiteral("P in")),
                 QStringLiteral("4") + separator + QStringLiteral("25"));
        QCOMPARE(shown(QStringLiteral("P out")), QStringLiteral("1"));
        QCOMPARE(shown(QStringLiteral("Seat")),
                 QStringLiteral("0") + separator + QStringLiteral("00005"));
        verifyShownWhole({QStringLiteral("P in"), QStringLiteral("P out"), QStringLiteral("Seat")});

        // An emptied seat keeps the stored one, and the row is not left in edit mode.
        enter(QStringLiteral("Seat"), QString());
        enter(QStringLiteral("P out"), QStringLiteral("2"));
        m_window->close();
        // After closing, the user values table must be back in Browse, not left in an edit state.
        QCOMPARE(m_program->settingsStore()->userValuesTable()->state(), Table::State::Browse);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT SEAT FROM uservalues")).toDouble(),
                 0.00005);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT POUT FROM uservalues")).toDouble(), 2.0);
    }

    // Where an answer would be wrong, the window says why and keeps the last limit.
    void refusalsAreToldInTheCurrentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("iecCase"); // -1: the EN 12266 window
        QTest::addColumn<QString>("seat");
        QTest::addColumn<QString>("message");
        // Each refusal is added twice, as an English row and a German row, with the same setup and
        // the message in that language.
        const auto both = [](const char *name, const char *sql, int iecCase, const char *seat,
                             const char *english, const char *german) {
            QTest::addRow("%s, English", name) << "English" << sql << iecCase << seat << english;
            QTest::addRow("%s, German", name) << "Deutsch" << sql << iecCase << seat << german;
        };
        // The seat table runs from 25 to 400 mm, so 24.9 and 401 are just outside it at each end.
        both("seat below the table", "", 6, "24.9",
             "The seat diameter is outside the seat table (25 to 400 mm).",
             "Der Sitzdurchmesser liegt außerhalb der Sitztabelle (25 bis 400 mm).");
        both("seat above the table", "", 6, "401",
             "The seat diameter is outside the seat table (25 to 400 mm).",
             "Der Sitzdurchmesser liegt außerhalb der Sitztabelle (25 bis 400 mm).");
        both("a negative FP", "UPDATE Settings SET OtherFp = -1", 1, "",
             "FP in Other Settings is negative: the limit would be negative.",
             "FP in Einstellung\\Andere ist negativ: der Grenzwert wäre negativ.");
        // A 42 mm seat uses the table row for 40 mm, the row whose factor is set negative here.
        both("a negative seat factor", "UPDATE seat SET Factor = -0.3 WHERE SeatDia = 40", 6, "42",
             "The seat table row for 40 mm has a negative factor: the limit would be negative.",
             "Die Zeile der Sitztabelle für 40 mm hat einen negativen Faktor: der Grenzwert wäre "
             "negativ.");
        // Rate index 9 lies beyond A to G, which are stored as 0 to 6, so the EN window asks for a
        // leak class.
        both("a stored rate outside A to G", "UPDATE uservalues SET \"2-LeakClassIndex\" = 9", -1,
             "", "Please select Leak Class", "Leckage Klasse wählen");
    }
    void refusalsAreToldInTheCurrentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, sql);
        QFETCH(int, iecCase);
        QFETCH(QString, seat);
        QFETCH(QString, message);
        const bool german = language == QStringLiteral("Deutsch");
        const QString separator = german ? QStringLiteral(",") : QStringLiteral(".");
        m_program.reset();
        // A fresh folder per row, so the SQL of one row cannot reach the next.
        m_folder = std::make_unique<QTemporaryDir>();
        startAsUser(separator, language);
        if (!sql.isEmpty()) {
            // The program is stopped before the SQL runs straight on the file, then restarted so
            // it reads the changed row.
            m_program.reset();
            fileExec(path(), sql);
            startAsUser(separator, language);
        }
        const QString leakName =
            german ? QStringLiteral("Max. Leckage") : QStringLiteral("Leak Limit");
        if (iecCase < 0) {
            openEn();
            enter(QStringLiteral("DN"), QStringLiteral("50"));
            m_dialogs->expect(QMessageBox::Ok);
            calculate(QStringLiteral("BCalculate"));
        } else {
            openCase(iecCase);
            enter(german ? QStringLiteral("P ein") : QStringLiteral("P in"), QStringLiteral("4"));
            enter(german ? QStringLiteral("P aus") : QStringLiteral("P out"), QStringLiteral("0"));
            // Cases without a seat get Kv 10, a name that is the same in both languages.
            if (seat.isEmpty())
                enter(QStringLiteral("KVS"), QStringLiteral("10"));
            else
                enter(german ? QStringLiteral("Sitz") : QStringLiteral("Seat"),
                      withSeparator(seat, separator));
            m_dialogs->expect(QMessageBox::Ok);
            calculate(QStringLiteral("BClass1Calculate"));
        }
        // The message must match exactly and be the only one shown, with a single OK button.
        QCOMPARE(m_dialogs->seen(), QStringList{message});
        QCOMPARE(m_dialogs->buttons().first(), QStringList{QStringLiteral("OK")});
        QCOMPARE(shown(leakName), QString()); // no limit shown, not even a 0
    }

    void closingTheProgramStoresAnOpenCalculator()
    {
        openCase(0);
        // Kv is changed in the IEC window, then the EN window opens with the IEC one still open.
        enter(QStringLiteral("KVS"), QStringLiteral("63"));
        openEn();
        enter(QStringLiteral("DN"), QStringLiteral("80"));
        choose(list(QStringLiteral("Leak Class")), QStringLiteral("E"));
        // Ending the program must store both windows' inputs without either being hidden first.
        m_program.reset(); // the main window closes while both calculators are open
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT KVS FROM uservalues")).toDouble(), 63.0);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT \"2-DN\" FROM uservalues")).toDouble(),
                 80.0);
        // Rate E is stored as its list index: A to E are 0 to 4.
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT \"2-LeakClassIndex\" FROM uservalues"))
                     .toInt(),
                 4);
    }

    // Another program holds the file: the inputs cannot be saved, and that is said at every
    // attempt, in the current language; once per attempt, though both calculators save.
    void aFailedSaveIsToldAtEveryAttempt()
    {
        m_program.reset();
        // A fresh German run, so the message can be checked in German and with the file's own
        // path.
        m_folder = std::make_unique<QTemporaryDir>();
        startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock on the file and holds it until ROLLBACK, so every
        // save attempt in between fails.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Two OK answers are queued: one for the failed save on hiding, one for the save when the
        // program ends.
        for (int i = 0; i < 2; ++i)
            m_dialogs->expect(QMessageBox::Ok);
        openCase(1);
        enter(QStringLiteral("P ein"), QStringLiteral("7"));
        click(find(QStringLiteral("BBack1")));
        click(find(QStringLiteral("BCancelMain"))); // hiding saves: the first failure
        // The short wait lets the message box be shown and answered before the next step.
        QTest::qWait(1);                            // the program waits for the user
        openEn();
        click(find(QStringLiteral("BBack"))); // nothing changed here: nothing to save
        QTest::qWait(1);
        openCase(1);
        // Both calculators are asked to save as the program ends, but the failure is told once.
        m_program.reset(); // both calculators at the end: the second, told once
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        // The lock is released only after the program has gone, so every attempt above met it.
        sqlite3_close(other);
        QCOMPARE(m_dialogs->seen().size(), 2);
        for (const QString &told : m_dialogs->seen())
            QVERIFY2(told.startsWith(
                         QStringLiteral("Die letzten Eingaben der Rechner wurden nicht in \"%1\" "
                                        "gespeichert")
                             .arg(QDir::toNativeSeparators(path()))),
                     qPrintable(told));
        // The typed 7 never reached the file.
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT PIN FROM uservalues")).toDouble(), 0.0);
    }

    void closingWhileTypingStoresTheCleanedText()
    {
        openCase(7);
        typeInto(find(QStringLiteral("P out")), QStringLiteral("-2.5 bar"));
        // The editor still holds the raw text, yet the stored value is the cleaned 2.5.
        m_program.reset(); // the program ends with the editor still being typed into
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT POUT FROM uservalues")).toDouble(), 2.5);
    }

    void en12266MessagesAndTheStoredMedium()
    {
        openEn();
        QCOMPARE(list(QStringLiteral("Test Medium"))->currentIndex(),
                 0); // the delivered row: liquid
        enter(QStringLiteral("DN"), QString());
        m_dialogs->expect(QMessageBox::Ok);
        calculate(QStringLiteral("BCalculate"));
        // An emptied DN is quoted as empty in the message.
        QCOMPARE(m_dialogs->seen(),
                 QStringList{QStringLiteral("'' is not a valid floating point value")});
        choose(list(QStringLiteral("Test Medium")), 1);
        enter(QStringLiteral("DN"), QStringLiteral("50"));
        calculate(QStringLiteral("BCalculate"));
        // Rate, DN and medium alone give a limit of "0" here.
        QCOMPARE(shown(QStringLiteral("Leak Limit")), QStringLiteral("0"));
        click(find(QStringLiteral("BBack")));

        // Renamed gas, restart: the stored medium is selected once the list is filled.
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("ListGas")));
        // The gas row is renamed in settings and saved. The EN list then shows the new name.
        typeInto(findControl(settings, QStringLiteral("EGasName")), QStringLiteral("Helium"));
        press(Qt::Key_Tab);
        click(findControl(settings, QStringLiteral("Back")));
        click(findControl(settings, QStringLiteral("BSave")));
        openEn();
        QCOMPARE(list(QStringLiteral("Test Medium"))->currentText(), QStringLiteral("Helium"));
        click(find(QStringLiteral("BBack")));
        restartAsUser();
        openEn();
        // After restart the stored gas choice is still index 1 and DN is still 50, so the
        // selection follows the list being filled.
        QCOMPARE(list(QStringLiteral("Test Medium"))->currentIndex(), 1);
        QCOMPARE(shown(QStringLiteral("DN")), QStringLiteral("50"));
        // The DN field is reached by its object name EDN, and its accessible name is what a screen
        // reader announces.
        QCOMPARE(fieldOf(find(QStringLiteral("EDN")))->accessibleName(), QStringLiteral("DN"));
        QCOMPARE(find(QStringLiteral("ELeak"))->accessibleName(), QStringLiteral("Leak Limit"));
        QCOMPARE(find(QStringLiteral("EConvertedResult"))->accessibleName(),
                 QStringLiteral("Converted Leak"));
    }

    void storedValuesLoadInPlainNotation()
    {
        // The values are written straight into the file, including one that SQLite stores in
        // exponent form (1e20).
        fileExec(path(),
                 QStringLiteral(
                     "UPDATE uservalues SET PIN = 0.00005, KVS = 1e20, \"2-DN\" = 0.0000125"));
        restartAsUser(QStringLiteral(","));
        openCase(0);
        QCOMPARE(shown(QStringLiteral("P in")), QStringLiteral("0,00005"));
        // Numbers load in plain notation, with no exponent and the locale's comma.
        QCOMPARE(shown(QStringLiteral("KVS")), QStringLiteral("100000000000000000000"));
        // Too long for its field: the start shows, the whole number is in the tool tip.
        QCOMPARE(field(QStringLiteral("KVS"))->cursorPosition(), 0);
        QCOMPARE(field(QStringLiteral("KVS"))->toolTip(), QStringLiteral("100000000000000000000"));
        // Retyping the same plain value and leaving must keep it as typed.
        typeInto(find(QStringLiteral("P in")), QStringLiteral("0,00005"));
        press(Qt::Key_Tab);
        QCOMPARE(shown(QStringLiteral("P in")), QStringLiteral("0,00005"));
        openEn();
        // The EN window's stored DN also loads in plain notation with a comma.
        QCOMPARE(shown(QStringLiteral("DN")), QStringLiteral("0,0000125"));
    }
};

QTEST_MAIN(CalculatorsTest)
#include "test_calculators.moc"
