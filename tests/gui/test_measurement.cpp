// The measured leak below each calculator's limit, as an operator at the bench works it: the
// limit calculated, the count typed in, the verdict read off the screen in words; the working
// page; the test record handed on; the bubble and drop volumes of the settings.
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/slidingpages.h"
#include "guitest.h"

using namespace kalvor;
using namespace kalvortest;

// Registering TestRecord with the meta-type system lets QSignalSpy hold the recordRequested
// argument in a QVariant, and lets it be read back with value<TestRecord>() further down.
Q_DECLARE_METATYPE(kalvor::TestRecord)

namespace {

// Gives the editable line of a combo box, or the control itself when it is a line edit. Any other
// widget gives null, and callers dereference the result without a check.
QLineEdit *fieldOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

// Holds the names that findControl is given to reach the measurement controls, in one language.
// Tests pick the set that matches the language the program was started in.
struct Names
{
    QString limit, convertTo, converted, measuredIn, measured, time, verdict, working;
};

// Returns the German labels or the English ones in the same member order. The EN 12266 window's
// English "Convert to" differs from this set and is patched in workedChecksByCount.
Names namesIn(bool german)
{
    if (german)
        return {"Max. Leckage", "Umrechnen in", "Umgerechnet", "Gemessen in",
                "Messwert",     "Zeit [s]",     "Ergebnis",    "Rechenweg"};
    return {"Leak Limit",    "Convert To", "Converted Leak", "Measured In",
            "Measured Leak", "Time [s]",   "Verdict",        "Working"};
}

} // namespace

// m_window is the calculator window that the helpers search. Each test assigns it after
// openFromMenu, and cleanup() clears it.
class MeasurementTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    QWidget *find(const QString &name) { return findControl(m_window, name); }
    QComboBox *list(const QString &name) { return control<QComboBox>(m_window, name); }
    QString shown(const QString &name) { return fieldOf(find(name))->text(); }
    // Tab moves focus away after typing, so the field's editing ends as it would for an operator.
    // Any redraw of the verdict that follows the edit then happens before the next check.
    void enter(const QString &name, const QString &text)
    {
        typeInto(find(name), text);
        press(Qt::Key_Tab);
    }
    // The running program is dropped before a fresh temporary folder replaces m_folder. The new
    // start therefore reads no settings or inputs stored by an earlier start in the same test.
    void startIn(const QString &separator, bool german)
    {
        m_program.reset();
        m_folder = std::make_unique<QTemporaryDir>();
        startAsUser(separator, german ? QStringLiteral("Deutsch") : QStringLiteral("English"));
    }
    // IEC 60534-4 gas class VI, P in 3.5, P out 0, seat 50 mm, calculated.
    void calculateGasClassVi(const QString &separator)
    {
        // CBLeakClass index 6 is class VI. The pressure is built with the given separator, so
        // "3.5" or "3,5" is typed to match the program's decimal mark.
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 6);
        enter(QStringLiteral("EClass1PIN"), QStringLiteral("3") + separator + QStringLiteral("5"));
        enter(QStringLiteral("EClass1POUT"), QStringLiteral("0"));
        enter(QStringLiteral("EClass1Seat"), QStringLiteral("50"));
        click(find(QStringLiteral("BClass1Calculate")));
    }
    // EN 12266 rate D, liquid, DN 100, calculated.
    void calculateRateDLiquid(const QString &rate = QStringLiteral("D"))
    {
        // The rate is chosen by its text, so "A" or "B" can be passed. CBTestMedium index 0 is the
        // liquid medium.
        m_window = openFromMenu(QStringLiteral("BStandard12266"));
        choose(list(QStringLiteral("CBLeakClass")), rate);
        enter(QStringLiteral("EDN"), QStringLiteral("100"));
        choose(list(QStringLiteral("CBTestMedium")), 0);
        click(find(QStringLiteral("BCalculate")));
    }
    // The verdict as drawn: whole, from its first letter.
    QString verdictShown(const Names &names)
    {
        // shownProblem is non-empty when the field does not show its whole text. The text is then
        // returned with "(cut) " in front, so a QCOMPARE against the expected verdict fails
        // visibly and the warning says why.
        auto *verdict = fieldOf(find(names.verdict));
        const QString problem = shownProblem(verdict);
        if (!problem.isEmpty())
            qWarning("verdict: %s", qPrintable(problem));
        return problem.isEmpty() ? verdict->text() : QStringLiteral("(cut) ") + verdict->text();
    }

private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    // Each test starts from begin() and leaves through cleanup().
    void init() { begin(); }
    void cleanup()
    {
        // m_window is cleared before end(), so no later test can reach a window of the finished
        // program.
        m_window = nullptr;
        end();
    }

    // Each row states the limit in ml/min, the same limit per minute in the count unit, and the
    // verdict text expected on screen. Rows are built once per language, with the decimal mark of
    // that language.
    void workedChecksByCount_data()
    {
        QTest::addColumn<bool>("iec");
        QTest::addColumn<bool>("german");
        QTest::addColumn<int>("counted"); // 11 bubbles, 12 drops
        QTest::addColumn<QString>("limitInUnit");
        QTest::addColumn<QString>("countUnit");
        QTest::addColumn<QString>("countsPerMinute");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("verdict");
        for (const bool german : {false, true}) {
            const char *language = german ? "German" : "English";
            // The percentages are written with a point and turned into commas for German, so
            // "95.2" becomes "Bestanden · 95,2 %".
            const auto pass = [german](const char *percent) {
                return QString(german ? "Bestanden · %1 %" : "Pass · %1 %")
                    .arg(QString::fromLatin1(percent).replace(u'.', german ? u',' : u'.'));
            };
            const auto fail = [german](const char *percent) {
                return QString(german ? "Nicht bestanden · %1 %" : "Fail · %1 %")
                    .arg(QString::fromLatin1(percent).replace(u'.', german ? u',' : u'.'));
            };
            // 0.4725 ml/min over the 0.15 ml bubble volume of the settings gives 3.15 bubbles a
            // minute. 3 bubbles in 60 s is then 3 / 3.15 = 95.2 % of the limit, a pass.
            QTest::addRow("IEC gas VI, 3 bubbles, %s", language) << true << german << 11 << "0.4725"
                                                                 << "Bubbles/min"
                                                                 << "3.15"
                                                                 << "3" << pass("95.2");
            // 4 bubbles a minute is 4 / 3.15 = 1.27 of the limit, so the verdict is a fail at 127
            // %.
            QTest::addRow("IEC gas VI, 4 bubbles, %s", language) << true << german << 11 << "0.4725"
                                                                 << "Bubbles/min"
                                                                 << "3.15"
                                                                 << "4" << fail("127");
            // The count unit is empty, so the second conversion check is skipped. 9 drops of the
            // 0.0625 ml default in a minute is 0.5625 ml/min, which is 93.8 % of 0.6.
            QTest::addRow("EN D liquid DN 100, 9 drops, %s", language)
                << false << german << 12 << "0.6"
                << ""
                << ""
                << "9" << pass("93.8");
            // 10 drops is 0.625 ml/min, which is 104 % of 0.6, so the verdict is a fail.
            QTest::addRow("EN D liquid DN 100, 10 drops, %s", language)
                << false << german << 12 << "0.6"
                << ""
                << ""
                << "10" << fail("104");
        }
    }
    void workedChecksByCount()
    {
        QFETCH(bool, iec);
        QFETCH(bool, german);
        QFETCH(int, counted);
        QFETCH(QString, limitInUnit);
        QFETCH(QString, countUnit);
        QFETCH(QString, countsPerMinute);
        QFETCH(QString, count);
        QFETCH(QString, verdict);
        const QString separator = german ? QStringLiteral(",") : QStringLiteral(".");
        // Expected numbers in the rows are written with a point. This turns them into what the
        // program shows for the chosen separator.
        const auto local = [&](QString text) { return text.replace(u'.', separator); };
        startIn(separator, german);
        Names names = namesIn(german);
        if (!iec && !german)
            names.convertTo = QStringLiteral("Convert to"); // the EN 12266 window's own text
        if (iec)
            calculateGasClassVi(separator);
        else
            calculateRateDLiquid();
        // The calculation has to finish without any dialog having been shown.
        QCOMPARE(m_dialogs->seen(), QStringList());
        // The limit is checked in ml/min first, then in the count unit, before the count is
        // entered.
        choose(list(names.convertTo), QStringLiteral("ml/min"));
        QCOMPARE(shown(names.converted), local(limitInUnit));
        if (!countUnit.isEmpty()) {
            choose(list(names.convertTo), countUnit);
            QCOMPARE(shown(names.converted), local(countsPerMinute));
        }

        // counted is a "Measured In" index: 11 for bubbles, 12 for drops.
        choose(list(names.measuredIn), counted);
        enter(names.measured, count);
        // A time of 60 seconds makes the typed count a per-minute rate, which is what the
        // percentages in the rows assume.
        enter(names.time, QStringLiteral("60"));
        QCOMPARE(verdictShown(names), verdict);
        // The measured field's accessible name must equal its visible label.
        QCOMPARE(fieldOf(find(names.measured))->accessibleName(), names.measured);
    }

    void aRateInAUnitIsJudgedToo()
    {
        startIn(QStringLiteral("."), false);
        const Names names = namesIn(false);
        calculateRateDLiquid();
        // ml/min is a rate, so no time is needed and the seconds field is hidden.
        choose(list(names.measuredIn), QStringLiteral("ml/min"));
        // The time only counts for a count.
        QVERIFY(!find(QStringLiteral("ESeconds"))->isVisibleTo(m_window));
        enter(names.measured, QStringLiteral("0.6"));
        // A measurement equal to the limit passes at 100 %. 0.61 of 0.6 is 101.7 %, shown rounded
        // as 102 % and judged a fail.
        QCOMPARE(verdictShown(names), QStringLiteral("Pass · 100 %"));
        enter(names.measured, QStringLiteral("0.61"));
        QCOMPARE(verdictShown(names), QStringLiteral("Fail · 102 %"));
        // Nothing to judge: a text that is no number is said, not taken as 0.
        enter(names.measured, QStringLiteral("0.6.1"));
        // The verdict must name the text that could not be read as a number.
        QVERIFY2(verdictShown(names).contains(QStringLiteral("0.6.1")),
                 qPrintable(verdictShown(names)));
    }

    void changedInputsAskForCalculateFirst()
    {
        startIn(QStringLiteral("."), false);
        const Names names = namesIn(false);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 6);
        enter(names.measured, QStringLiteral("0.1"));
        // Measured before any calculation: the verdict asks for a calculation instead of judging.
        QCOMPARE(verdictShown(names), QStringLiteral("Calculate first"));

        enter(QStringLiteral("EClass1PIN"), QStringLiteral("3.5"));
        enter(QStringLiteral("EClass1POUT"), QStringLiteral("0"));
        enter(QStringLiteral("EClass1Seat"), QStringLiteral("50"));
        click(find(QStringLiteral("BClass1Calculate")));
        QVERIFY(verdictShown(names).startsWith(QStringLiteral("Pass")));

        // Changing the seat after a run makes the limit stale until Calculate is pressed again.
        enter(QStringLiteral("EClass1Seat"), QStringLiteral("100"));
        QCOMPARE(verdictShown(names), QStringLiteral("Calculate first"));
        click(find(QStringLiteral("BClass1Calculate")));
        QVERIFY(verdictShown(names).startsWith(QStringLiteral("Pass")));

        // A setting the calculation reads counts as an input.
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        // The PSI switch is saved, then the calculator is opened again. Since the calculation
        // reads this setting, the earlier limit no longer counts.
        click(findControl(settings, QStringLiteral("SwitchPSI")));
        click(findControl(settings, QStringLiteral("BSave")));
        QTRY_VERIFY(!settings->isVisible());
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 6);
        QCOMPARE(verdictShown(names), QStringLiteral("Calculate first"));
    }

    void rateAAllowsNoVisibleLeakage()
    {
        startIn(QStringLiteral("."), false);
        const Names names = namesIn(false);
        // The test needs the real settings store, not its factory fallback, because the rate A
        // limit comes from it.
        QVERIFY(!m_program->settingsStore()->usesFactoryFallback());
        calculateRateDLiquid(QStringLiteral("A"));
        // Rate A has a limit of 0, shown as "0", and the note about visible leakage appears.
        QCOMPARE(shown(names.limit), QStringLiteral("0"));
        auto *note = control<QLabel>(m_window, QStringLiteral("LNoVisibleLeakage"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("No visible leakage for the duration of the test"));
        // QTRY waits for layout to settle. The note must be at least as tall as its wrapped text
        // needs at its current width, so no line is clipped.
        QTRY_VERIFY2(note->height() >= note->heightForWidth(note->width()),
                     qPrintable(QStringLiteral("%1 < %2 at width %3")
                                    .arg(note->height())
                                    .arg(note->heightForWidth(note->width()))
                                    .arg(note->width())));

        // With drops counted, a count of 0 passes as "no leak". Any count above 0 fails as "leak
        // seen" and gives no percentage.
        choose(list(names.measuredIn), 12);
        enter(names.measured, QStringLiteral("0"));
        enter(names.time, QStringLiteral("60"));
        QCOMPARE(verdictShown(names), QStringLiteral("Pass · no leak"));
        enter(names.measured, QStringLiteral("1"));
        QCOMPARE(verdictShown(names), QStringLiteral("Fail · leak seen"));

        // Another rate has a limit: the note goes.
        choose(list(QStringLiteral("CBLeakClass")), QStringLiteral("B"));
        // Rate B has a non-zero limit, so after a run the same note widget is hidden.
        click(find(QStringLiteral("BCalculate")));
        QVERIFY(!note->isVisible());
    }

    void theSettingsVolumesCount()
    {
        // The program starts in German with a decimal comma, so settings show 0,0625 and 0,15 and
        // the volume is typed as 0,05.
        startIn(QStringLiteral(","), true);
        const Names names = namesIn(true);
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        click(findControl(settings, QStringLiteral("Andere")));
        QTRY_VERIFY(findControl(settings, QStringLiteral("Tropfen [ml]"))->isVisible());
        QCOMPARE(fieldOf(findControl(settings, QStringLiteral("Tropfen [ml]")))->text(),
                 QStringLiteral("0,0625"));
        QCOMPARE(fieldOf(findControl(settings, QStringLiteral("Blase [ml]")))->text(),
                 QStringLiteral("0,15"));
        typeInto(findControl(settings, QStringLiteral("Tropfen [ml]")), QStringLiteral("0,05"));
        press(Qt::Key_Tab);
        // BBack3 leaves the "Andere" page before BSave. QTRY then waits for the settings window to
        // close.
        click(findControl(settings, QStringLiteral("BBack3")));
        click(findControl(settings, QStringLiteral("BSave")));
        QTRY_VERIFY(!settings->isVisible());

        calculateRateDLiquid();
        choose(list(names.measuredIn), 12);
        enter(names.measured, QStringLiteral("10"));
        enter(names.time, QStringLiteral("60"));
        // 10 drops of 0,05 ml in a minute: 0,5 of 0,6 ml/min.
        QCOMPARE(verdictShown(names), QStringLiteral("Bestanden · 83,3 %"));

        // Kept in the file, and back to 1/16 ml with the factory values.
        restart(QStringLiteral(","));
        // After a restart the stored drop volume reads back as 0.05, a plain number independent of
        // the decimal mark.
        QCOMPARE(
            m_program->settingsStore()->countVolumesTable()->asFloat(CountVolumeColumn::DropMl),
            0.05);
    }

    void theWorkingShowsEachStep_data()
    {
        QTest::addColumn<bool>("german");
        QTest::newRow("English") << false;
        QTest::newRow("German") << true;
    }
    void theWorkingShowsEachStep()
    {
        QFETCH(bool, german);
        const QString separator = german ? QStringLiteral(",") : QStringLiteral(".");
        // Gas class II with Kvs 10 at 3.5 bar in, 0 out is calculated, and the working page is
        // opened.
        startIn(separator, german);
        const Names names = namesIn(german);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 1); // gas class II
        enter(QStringLiteral("EClass1PIN"), QStringLiteral("3") + separator + QStringLiteral("5"));
        enter(QStringLiteral("EClass1POUT"), QStringLiteral("0"));
        enter(QStringLiteral("EClass1KVS"), QStringLiteral("10"));
        click(find(QStringLiteral("BClass1Calculate")));
        click(find(names.working));
        // Pages slide, so QTRY waits until the working tab is the current one.
        auto *pages = control<SlidingPages>(m_window, QStringLiteral("TCStandard60534_4"));
        QTRY_COMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabWorking"));

        QStringList rows;
        // Each working row must hold a line edit that shows its whole value. The row is collected
        // as "label=value".
        for (ListRow *row : pages->currentWidget()->findChildren<ListRow *>()) {
            auto *value = qobject_cast<QLineEdit *>(row->control());
            QVERIFY(value);
            QVERIFY2(shownProblem(value).isEmpty(), qPrintable(row->text()));
            rows << row->text() + u'=' + value->text();
        }
        // Each step's name and value, and under it its formula.
        const QStringList expected =
            german ? QStringList{"P ein (absolut) P1=4,51325 bar", "Druckverhältnis x=0,7754944",
                                 "Verwendetes x (höchstens xT)=0,7", "Verblockte Strömung=ja",
                                 "Max. Leckage L=3,5790527 m³/h"}
                   : QStringList{"P in (absolute) P1=4.51325 bar",
                                 "Pressure-drop ratio x=0.7754944", "x used (at most xT)=0.7",
                                 "Choked flow=yes", "Leak limit L=3.5790527 m³/h"};
        QStringList formulas;
        for (QLabel *formula :
             pages->currentWidget()->findChildren<QLabel *>(QStringLiteral("LWorkingFormula"))) {
            QVERIFY(formula->isVisible());
            // Wrapped, never cut: the label is as tall as its text needs.
            QVERIFY(formula->height() >= formula->heightForWidth(formula->width()));
            formulas << formula->text();
        }
        const QStringList expectedFormulas =
            german
                ? QStringList{"P1 = P umg. + P ein", "x = Δp / P1", "x ≥ xT: x verw. = xT",
                              "Q = N9 × FP × Kv × P1 × Y × √(x verw. / (M × T1 × Z1))", "L = Q × f"}
                : QStringList{"P1 = Pamb + P in", "x = Δp / P1", "x ≥ xT: x used = xT",
                              "Q = N9 × FP × Kv × P1 × Y × √(x used / (M × T1 × Z1))", "L = Q × f"};
        // Formulas and rows are checked only for membership. The order is checked on its own
        // below.
        for (const QString &formula : expectedFormulas)
            QVERIFY2(formulas.contains(formula), qPrintable(formulas.join(u'\n')));
        for (const QString &step : expected)
            QVERIFY2(rows.contains(step), qPrintable(rows.join(u'\n')));
        // In the order of the working: the limit last.
        QVERIFY(rows.last().startsWith(german ? QStringLiteral("Max. Leckage")
                                              : QStringLiteral("Leak limit")));
    }

    // The record form and the measurement go and come back with the calculator's inputs: the
    // window closed, the program started again, in a language with a decimal comma.
    void theRecordFormIsKeptWithTheInputs()
    {
        // 0.00001 bubbles over 90 s is entered with a point, and the form fields are reached by
        // their labels.
        startIn(QStringLiteral("."), false);
        const Names names = namesIn(false);
        calculateGasClassVi(QStringLiteral("."));
        choose(list(names.measuredIn), 11);
        enter(names.measured, QStringLiteral("0.00001"));
        enter(names.time, QStringLiteral("90"));
        click(find(QStringLiteral("Save Record")));
        typeInto(find(QStringLiteral("Valve Tag")), QStringLiteral("FV-9"));
        typeInto(find(QStringLiteral("Serial No.")), QStringLiteral("SN 1"));
        typeInto(find(QStringLiteral("Operator")), QStringLiteral("A. Ölmann"));
        // The window is closed before the restart, so its inputs and form are in the settings file
        // when the program starts again with a comma.
        m_window->close();
        QTRY_VERIFY(!m_window->isVisible());
        restart(QStringLiteral(","));
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        // The values come back under their object names, and the measurement now reads with a
        // comma.
        for (const auto &[name, text] :
             {std::pair{"EValveTag", "FV-9"}, std::pair{"ESerialNumber", "SN 1"},
              std::pair{"EOperator", "A. Ölmann"}, std::pair{"EMeasured", "0,00001"},
              std::pair{"ESeconds", "90"}})
            QCOMPARE(control<QLineEdit>(m_window, QString::fromLatin1(name))->text(),
                     QString::fromUtf8(text));
        // "Measured In" index 11, bubbles, also survives the restart.
        QCOMPARE(list(QStringLiteral("CBMeasuredIn"))->currentIndex(), 11);
    }

    void aSavedRecordCarriesTheCalculationAndTheVerdict()
    {
        // The spy below connects by SIGNAL string, which needs TestRecord registered at run time
        // as well as declared.
        qRegisterMetaType<TestRecord>();
        startIn(QStringLiteral("."), false);
        const Names names = namesIn(false);
        calculateGasClassVi(QStringLiteral("."));
        choose(list(names.convertTo), QStringLiteral("ml/min"));
        choose(list(names.measuredIn), 11);
        enter(names.measured, QStringLiteral("3"));
        enter(names.time, QStringLiteral("60"));
        // Only the first save is checked in detail. Later saves still emit, but saved.first()
        // keeps the first record.
        QSignalSpy saved(m_window, SIGNAL(recordRequested(kalvor::TestRecord)));
        click(find(QStringLiteral("Save Record")));
        // Quotes and a comma in the tag must reach the record unchanged.
        typeInto(find(QStringLiteral("Valve Tag")), QStringLiteral("FV-101 \"main\", line 2"));
        typeInto(find(QStringLiteral("Operator")), QStringLiteral("J. Weiss"));
        click(find(QStringLiteral("BSaveRecord")));
        QCOMPARE(saved.count(), 1);
        // Said on the page it goes back to, until the measurement changes.
        auto *savedNote = control<QLabel>(m_window, QStringLiteral("LRecordSaved"));
        QTRY_VERIFY(savedNote->isVisible());
        QCOMPARE(savedNote->text(), QStringLiteral("Test record saved."));
        // A changed measurement hides the "saved" note.
        enter(names.measured, QStringLiteral("4"));
        QVERIFY(!savedNote->isVisible());
        // Nor after another unit of the limit or of the measurement, another input, or
        // another language; said again in the language of the moment.
        // A save clears the valve tag for the next valve: each one is tagged again.
        const auto saveAgain = [&] {
            click(find(QStringLiteral("ListSaveRecord")));
            typeInto(control<QLineEdit>(m_window, QStringLiteral("EValveTag")),
                     QStringLiteral("FV-102"));
            click(find(QStringLiteral("BSaveRecord")));
            QTRY_VERIFY(savedNote->isVisible());
        };
        saveAgain();
        choose(list(names.convertTo), QStringLiteral("l/min"));
        QVERIFY(!savedNote->isVisible());
        saveAgain();
        choose(list(names.measuredIn), 12);
        QVERIFY(!savedNote->isVisible());
        choose(list(names.measuredIn), 11);
        saveAgain();
        // Changing the seat and setting it back still hides the note. Calculate is then pressed
        // before saving again.
        enter(QStringLiteral("EClass1Seat"), QStringLiteral("65"));
        enter(QStringLiteral("EClass1Seat"), QStringLiteral("50"));
        QVERIFY(!savedNote->isVisible());
        click(find(QStringLiteral("BClass1Calculate")));
        saveAgain();
        // openFromMenu gives the settings window, and m_window is pointed back at the calculator
        // after it is hidden, because saveAgain searches m_window.
        QWidget *calculator = m_window;
        QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
        // Switching to German hides the note. After the next save the note shows again in German.
        choose(control<QComboBox>(settings, QStringLiteral("CBLanguage")), QStringLiteral("DE"));
        QVERIFY(!savedNote->isVisible());
        settings->hide();
        m_window = calculator;
        saveAgain();
        QCOMPARE(savedNote->text(), QStringLiteral("Prüfprotokoll gespeichert."));

        // The first emitted record is from the English save with a point: 0.4725 ml/min, and 3
        // bubbles in 60 s gives 95.2 %.
        const auto record = saved.first().first().value<TestRecord>();
        QCOMPARE(record.standard, std::string("IEC 60534-4"));
        QCOMPARE(record.choice, std::string("iec60534:6"));
        QCOMPARE(record.limit, std::string("0.4725"));
        QCOMPARE(record.unit, std::string("ml/min"));
        QCOMPARE(record.verdict, Judgement::Pass);
        QCOMPARE(record.percent, std::string("95.2"));
        QCOMPARE(record.valveTag, std::string("FV-101 \"main\", line 2"));
        QCOMPARE(record.operatorName, std::string("J. Weiss"));
        QVERIFY(!record.steps.empty());
        // The first input is the inlet pressure under its key, as a machine number with a point.
        QCOMPARE(record.inputs.front().name, std::string("in.60534.ListClass1PIN"));
        QCOMPARE(record.inputs.front().value, std::string("3.5"));
        // The volume of a counted bubble is among the settings the verdict was read with.
        QVERIFY(std::any_of(record.settings.begin(), record.settings.end(), [](const auto &line) {
            return line.name == "set.BubbleMl" && line.value == "0.15" && line.unit == "ml";
        }));
    }
};

QTEST_MAIN(MeasurementTest)
#include "test_measurement.moc"
