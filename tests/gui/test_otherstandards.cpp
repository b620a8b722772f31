// The other standards' calculator as a user works it, by mouse and keys: the third button of
// the main menu, standard, rate or seat type, size and medium picked, Calculate, the limit as
// printed and in m³/h drawn whole, the verdict of a count, the working and the limits table, in
// English and German.
#include <QAccessible>
#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "core/records/recordformat.h"
#include "data/recordstore.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/popupcombobox.h"
#include "gui/windows/limitstablewindow.h"
#include "gui/windows/mainwindow.h"
#include "guitest.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

// What is wrong with what a closed list draws of its entry, or an empty text when it draws the
// entry whole, in a size that can be read, inside its text area. A name clipped at the area's
// edge also leaves ink in the area's last columns.
QString drawnProblem(QComboBox *combo)
{
    const auto *popup = qobject_cast<PopupComboBox *>(combo);
    if (!popup)
        return QStringLiteral("not a list of this program");
    const QString text = combo->currentText();
    const PopupComboBox::Shown shown = popup->shownEntry();
    if (shown.lines.join(u' ') != text)
        return QStringLiteral("'%1' is drawn as '%2'").arg(text, shown.lines.join(u'|'));
    if (QFontInfo(shown.font).pixelSize() < 11)
        return QStringLiteral("'%1' is drawn at %2 px")
            .arg(text)
            .arg(QFontInfo(shown.font).pixelSize());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.subControls = QStyle::SC_All;
    const QRect area = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(shown.font);
    for (const QString &line : shown.lines) {
        if (metrics.horizontalAdvance(line) > area.width())
            return QStringLiteral("'%1' needs %2 px, the list shows %3")
                .arg(line)
                .arg(metrics.horizontalAdvance(line))
                .arg(area.width());
    }
    if (shown.lines.size() * metrics.lineSpacing() > area.height())
        return QStringLiteral("'%1' needs %2 lines, the list is %3 px high")
            .arg(text)
            .arg(shown.lines.size())
            .arg(area.height());
    // In the picture's own pixels: at 200 % there are four to each of the list's.
    const QImage drawn = combo->grab().toImage();
    const int scale = qRound(drawn.devicePixelRatio());
    for (int x = (area.right() - 1) * scale; x < (area.right() + 1) * scale; ++x)
        for (int y = area.top() * scale; y < (area.bottom() + 1) * scale; ++y)
            if (drawn.pixelColor(x, y).lightness() <= 160)
                return QStringLiteral("'%1' is cut at the edge").arg(text);
    return {};
}

// The rows' texts that are cut where they are drawn.
QStringList cutRowTexts(QWidget *window)
{
    QStringList cut;
    for (const ListRow *row : window->findChildren<ListRow *>()) {
        for (const QLabel *label : row->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text() != row->text())
                continue;
            // A text that wraps needs its lines' height inside the row; one that does not, its
            // width.
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : label->fontMetrics().horizontalAdvance(label->text()) <=
                                        label->contentsRect().width();
            if (!fits)
                cut << label->text();
        }
    }
    return cut;
}

// Whether a control lies wholly inside the view of its window's scrolled page.
bool inView(QWidget *control)
{
    auto *box = control->window()->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
    QWidget *viewport = box->viewport();
    const QRect place(control->mapTo(viewport, QPoint(0, 0)), control->size());
    return control->isVisible() && viewport->rect().contains(place);
}

} // namespace

class OtherStandardsTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    QComboBox *list(const QString &name) { return control<QComboBox>(m_window, name); }
    QLineEdit *field(const QString &name) { return control<QLineEdit>(m_window, name); }
    QString shown(const QString &name) { return field(name)->text(); }
    QString label(const QString &name) { return control<QLabel>(m_window, name)->text(); }
    void calculate() { click(findControl(m_window, QStringLiteral("BCalculate"))); }
    // Tab until the named control has the focus; the controls passed on the way are kept.
    QStringList tabTo(const QString &name)
    {
        QStringList passed;
        for (int i = 0; i < 40; ++i) {
            QWidget *focused = QApplication::focusWidget();
            if (focused && focused->objectName() == name)
                return passed;
            passed << (focused ? focused->objectName() : QString());
            press(Qt::Key_Tab);
        }
        QTest::qFail(qPrintable(QStringLiteral("Tab never reaches '%1'").arg(name)), __FILE__,
                     __LINE__);
        return passed;
    }
    void pick(const QString &standard, const QString &choice, const QString &size,
              const QString &medium)
    {
        choose(list(QStringLiteral("CBStandard")), standard);
        choose(list(QStringLiteral("CBSizedChoice")), choice);
        choose(list(QStringLiteral("CBSize")), size);
        choose(list(QStringLiteral("CBTestMedium")), medium);
    }
    void measure(const QString &in, const QString &value)
    {
        choose(list(QStringLiteral("CBMeasuredIn")), in);
        typeInto(findControl(m_window, QStringLiteral("EMeasured")), value);
        press(Qt::Key_Tab);
    }
    // A result drawn whole, and what it says.
    QString result(const QString &name)
    {
        QLineEdit *shownField = field(name);
        if (!shownField->isVisible())
            return QStringLiteral("(hidden)");
        const QString problem = shownProblem(shownField);
        if (!problem.isEmpty())
            return name + QStringLiteral(": ") + problem;
        return shownField->text();
    }

private slots:
    // A list opened by a click takes the next click after this long: the tests wait it out.
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init()
    {
        begin();
        // German with a comma for its own test, which starts so itself.
        if (QByteArray(QTest::currentTestFunction()).startsWith("german") ||
            QByteArray(QTest::currentDataTag()).startsWith("German"))
            startAsUser(QStringLiteral(","), QStringLiteral("Deutsch"));
        else
            startAsUser();
        m_window = openFromMenu(QStringLiteral("BOtherStandards"));
        QVERIFY(m_window);
    }
    void cleanup() { end(); }

    // The worked checks, picked by clicks: the limit as printed, in m³/h and converted, and
    // the verdicts of a measurement just within and just over it.
    void workedChecks_data()
    {
        QTest::addColumn<QStringList>("inputs"); // standard, choice, size, medium
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("leak");
        QTest::addColumn<QStringList>("converted"); // unit, text
        QTest::addColumn<QStringList>("measured");  // in, within, over
        QTest::newRow("ISO 5208 CC gas DN 100")
            << QStringList{"ISO 5208", "Rate CC", "DN 100", "Air"} << "2230 mm³/s"
            << "34.07 bubbles/s"
            << "0.008028" << QStringList{"ml/min", "133.8"}
            << QStringList{"Bubbles counted", "2044", "2045"};
        QTest::newRow("API 598 metal gas NPS 4")
            << QStringList{"API 598", "Metal-seated", "NPS 4", "Air"} << "(hidden)"
            << "16 bubbles/min"
            << "0.000144" << QStringList{"Bubbles/min", "16"}
            << QStringList{"Bubbles counted", "15", "17"};
        QTest::newRow("API 598 check liquid NPS 6")
            << QStringList{"API 598", "Metal-seated check valve", "NPS 6", "Water"} << "18 cm³/min"
            << "(hidden)"
            << "0.00108" << QStringList{"ml/min", "18"} << QStringList{"ml/min", "18", "18.1"};
        QTest::newRow("API 6D metal liquid DN 100")
            << QStringList{"API 6D", "Metal-seated", "DN 100", "Water"} << "10 mm³/s"
            << "0.16 drops/s"
            << "0.000036" << QStringList{"ml/min", "0.6"}
            << QStringList{"Drops counted", "9", "10"};
        QTest::newRow("MSS SP-61 liquid NPS 2")
            << QStringList{"MSS SP-61", "All valves", "NPS 2", "Water"} << "20 ml/h"
            << "(hidden)"
            << "0.00002" << QStringList{"l/h", "0.02"} << QStringList{"ml/min", "0.33", "0.34"};
    }
    void workedChecks()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, volume);
        QFETCH(QString, count);
        QFETCH(QString, leak);
        QFETCH(QStringList, converted);
        QFETCH(QStringList, measured);
        pick(inputs[0], inputs[1], inputs[2], inputs[3]);
        calculate();
        QCOMPARE(result(QStringLiteral("ELeak")), leak);
        QCOMPARE(result(QStringLiteral("EVolumeLimit")), volume);
        QCOMPARE(result(QStringLiteral("ECountLimit")), count);
        choose(list(QStringLiteral("CBConversionFactor")), converted[0]);
        QCOMPARE(result(QStringLiteral("EConvertedResult")), converted[1]);
        measure(measured[0], measured[1]);
        QVERIFY2(result(QStringLiteral("EVerdict")).startsWith(QStringLiteral("Pass")),
                 qPrintable(result(QStringLiteral("EVerdict"))));
        measure(measured[0], measured[2]);
        QVERIFY2(result(QStringLiteral("EVerdict")).startsWith(QStringLiteral("Fail")),
                 qPrintable(result(QStringLiteral("EVerdict"))));
    }

    // No visible leakage: the note under the 0, a counted 0 passes, one bubble fails.
    void noVisibleLeakage()
    {
        pick("API 598", "Metal-seated", "NPS 2", "Air");
        calculate();
        QCOMPARE(result(QStringLiteral("ELeak")), QStringLiteral("0"));
        QVERIFY(control<QLabel>(m_window, QStringLiteral("LNoVisibleLeakage"))->isVisible());
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("(hidden)"));
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("0"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Pass · no leak"));
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("1"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Fail · leak seen"));
        // One size up the count applies.
        choose(list(QStringLiteral("CBSize")), QStringLiteral("NPS 2½"));
        calculate();
        QVERIFY(!control<QLabel>(m_window, QStringLiteral("LNoVisibleLeakage"))->isVisible());
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("10 bubbles/min"));
    }

    // A count of what the standard gives as a volume is turned into one with the settings'
    // bubble, and the window says so under the verdict; the working names the edition.
    void assumedBubbleIsSaid()
    {
        pick("MSS SP-61", "All valves", "NPS 2", "Air");
        calculate();
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("600"));
        auto *note = control<QLabel>(m_window, QStringLiteral("LVerdictNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("at 0.15 ml per bubble"));
        click(findControl(m_window, QStringLiteral("ListWorking")));
        QStringList notes;
        for (const QLabel *shown : m_window->findChildren<QLabel *>(QStringLiteral("LWorkingNote")))
            notes << shown->text();
        QCOMPARE(notes, QStringList{"MSS SP-61 (2019)"});
    }

    // A value in "Bubbles/min" is bubbles counted in a minute: against the printed count where
    // the standard prints one, else at the settings' bubble, said under the verdict; the limit
    // shown in that unit beside the verdict is counted alike.
    void bubblesPerMinuteAreCounted()
    {
        fileExec(path(), QStringLiteral("UPDATE countvolumes SET BubbleMl = 0.2"));
        const QString perMinute = QStringLiteral("Bubbles/min");
        auto *note = control<QLabel>(m_window, QStringLiteral("LVerdictNote"));
        pick("API 598", "Metal-seated", "NPS 4", "Air");
        calculate();
        choose(list(QStringLiteral("CBConversionFactor")), perMinute);
        QCOMPARE(result(QStringLiteral("EConvertedResult")), QStringLiteral("16"));
        measure(perMinute, QStringLiteral("16"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Pass · 100 %"));
        QVERIFY(!note->isVisible());
        measure(perMinute, QStringLiteral("17"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Fail · 106 %"));

        // MSS SP-61 gives a volume: 0.2 ft³/h is 471.95 bubbles of 0.2 ml a minute.
        pick("MSS SP-61", "All valves", "NPS 2", "Air");
        calculate();
        QCOMPARE(result(QStringLiteral("EConvertedResult")), QStringLiteral("471.9474432"));
        measure(perMinute, QStringLiteral("472"));
        QVERIFY2(result(QStringLiteral("EVerdict")).startsWith(QStringLiteral("Fail")),
                 qPrintable(result(QStringLiteral("EVerdict"))));
        measure(perMinute, QStringLiteral("150"));
        QCOMPARE(result(QStringLiteral("EVerdict")), QStringLiteral("Pass · 31.8 %"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("at 0.2 ml per bubble"));
    }

    // In German, with the largest size picked by keys: every row's control is named by the
    // row's German text, the other size shows beside it, and the limits are drawn whole.
    void germanByKeysAtTheLargestSize()
    {
        choose(list(QStringLiteral("CBStandard")), QStringLiteral("ISO 5208"));
        choose(list(QStringLiteral("CBSizedChoice")), QStringLiteral("Leckrate G"));
        choose(list(QStringLiteral("CBTestMedium")), QStringLiteral("Luft"));
        QComboBox *size = list(QStringLiteral("CBSize"));
        size->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_End);
        QCOMPARE(size->currentText(), QStringLiteral("DN 1200"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("NPS 48"));
        calculate();
        QCOMPARE(result(QStringLiteral("ELeak")), QStringLiteral("25,92"));
        QCOMPARE(result(QStringLiteral("EVolumeLimit")), QStringLiteral("7200000 mm³/s"));
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("110007,6 Blasen/s"));
        const QList<std::pair<QString, QString>> names = {
            {"CBStandard", "Norm"},         {"CBSizedChoice", "Leckrate"},
            {"CBSize", "Nennweite"},        {"CBTestMedium", "Prüfmedium"},
            {"ELeak", "Max. Leckage"},      {"EVolumeLimit", "Max. Volumen"},
            {"ECountLimit", "Max. Anzahl"}, {"CBConversionFactor", "Umrechnen in"},
            {"EVerdict", "Ergebnis"}};
        for (const auto &[name, accessible] : names)
            QCOMPARE(findControl(m_window, name)->accessibleName(), accessible);
        QCOMPARE(label(QStringLiteral("LEdition")),
                 QStringLiteral("ISO 5208:2015 (Werte wie 2008)"));
        choose(list(QStringLiteral("CBStandard")), QStringLiteral("API 598"));
        QCOMPARE(findControl(m_window, QStringLiteral("CBSizedChoice"))->accessibleName(),
                 QStringLiteral("Dichtung"));
        // The same valve in the standard's own series.
        QCOMPARE(size->currentText(), QStringLiteral("NPS 48"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("DN 1200"));
    }

    // Every size of the DN and NPS table can be picked, by keys and by clicks, and a standard
    // stated the other way takes the same valve.
    void everyTableSizeCanBePicked()
    {
        pick("ISO 5208", "Rate D", "DN 100", "Water");
        QComboBox *size = list(QStringLiteral("CBSize"));
        size->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_Home);
        QCOMPARE(size->currentText(), QStringLiteral("DN 6"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("NPS ⅛"));
        press(Qt::Key_Down);
        QCOMPARE(size->currentText(), QStringLiteral("DN 8"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("NPS ¼"));
        choose(size, QStringLiteral("DN 90"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("NPS 3½"));
        calculate();
        QCOMPARE(result(QStringLiteral("EVolumeLimit")), QStringLiteral("9 mm³/s"));
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("0.144 drops/s"));
        choose(size, QStringLiteral("DN 1050"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("NPS 42"));
        choose(list(QStringLiteral("CBStandard")), QStringLiteral("API 598"));
        QCOMPARE(size->currentText(), QStringLiteral("NPS 42"));
        choose(list(QStringLiteral("CBSizedChoice")), QStringLiteral("Metal-seated"));
        calculate();
        QCOMPARE(result(QStringLiteral("ECountLimit")), QStringLiteral("84 drops/min"));
        choose(size, QStringLiteral("NPS 4½"));
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("DN 115"));
        choose(list(QStringLiteral("CBStandard")), QStringLiteral("API 6D"));
        QCOMPARE(size->currentText(), QStringLiteral("DN 115"));
    }

    // Every entry of every list is drawn whole when chosen, stepped through by the arrow keys:
    // each standard's rates or seat types ("Metallisch dichtende Rückschlagarmatur" on two
    // lines) and sizes, the standards, the media and both unit lists; so are the rows' texts
    // beside them ("Leakage Rate").
    void everyEntryDrawnWhole_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("English") << 0;
        QTest::newRow("German") << 0;
    }
    void everyEntryDrawnWhole()
    {
        QStringList problems;
        int seen = 0;
        const auto stepThrough = [&](const QString &name) {
            tabTo(name);
            QComboBox *combo = list(name);
            press(Qt::Key_Home);
            for (int entry = 0; entry < combo->count(); ++entry, ++seen) {
                if (combo->currentIndex() != entry)
                    problems << name + QStringLiteral(": the arrow keys skip entry %1").arg(entry);
                if (const QString problem = drawnProblem(combo); !problem.isEmpty())
                    problems << problem;
                press(Qt::Key_Down);
            }
        };
        for (int standard = 0; standard < list(QStringLiteral("CBStandard"))->count(); ++standard) {
            tabTo(QStringLiteral("CBStandard"));
            press(Qt::Key_Home);
            for (int i = 0; i < standard; ++i)
                press(Qt::Key_Down);
            stepThrough(QStringLiteral("CBSizedChoice"));
            stepThrough(QStringLiteral("CBSize"));
            problems << cutRowTexts(m_window);
        }
        for (const char *name :
             {"CBStandard", "CBTestMedium", "CBConversionFactor", "CBMeasuredIn"})
            stepThrough(QLatin1String(name));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QVERIFY(seen > 100);
    }

    // At the largest size, gas and liquid, every limit, every conversion, the verdict of a
    // huge count and the working's values are drawn whole, as is the note under the verdict.
    void largestLimitsDrawnWhole_data()
    {
        QTest::addColumn<QList<int>>("inputs"); // standard, choice, medium
        const auto row = [](const char *name, QList<int> inputs) {
            for (const char *language : {"English", "German"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(language, name))) << inputs;
        };
        row("ISO 5208 rate G gas", {0, 9, 1});
        row("ISO 5208 rate G liquid", {0, 9, 0});
        row("API 598 check valve gas", {1, 2, 1});
        row("API 598 metal-seated gas", {1, 1, 1});
        row("API 6D metal-seated gas", {2, 1, 1});
        row("MSS SP-61 gas", {3, 0, 1});
    }
    void largestLimitsDrawnWhole()
    {
        QFETCH(QList<int>, inputs);
        choose(list(QStringLiteral("CBStandard")), inputs[0]);
        choose(list(QStringLiteral("CBSizedChoice")), inputs[1]);
        QComboBox *size = list(QStringLiteral("CBSize"));
        choose(size, size->count() - 1);
        choose(list(QStringLiteral("CBTestMedium")), inputs[2]);
        calculate();
        QStringList problems;
        const auto check = [&](const QString &name) {
            if (field(name)->isVisible())
                problems << shownProblem(field(name));
        };
        for (const char *name : {"ELeak", "EVolumeLimit", "ECountLimit"})
            check(QLatin1String(name));
        tabTo(QStringLiteral("CBConversionFactor"));
        press(Qt::Key_Home);
        for (int unit = 0; unit < list(QStringLiteral("CBConversionFactor"))->count(); ++unit) {
            check(QStringLiteral("EConvertedResult"));
            press(Qt::Key_Down);
        }
        QComboBox *measuredIn = list(QStringLiteral("CBMeasuredIn"));
        choose(measuredIn, measuredIn->count() - 3); // bubbles counted
        typeInto(findControl(m_window, QStringLiteral("EMeasured")), QStringLiteral("99999999"));
        typeInto(findControl(m_window, QStringLiteral("ESeconds")), QStringLiteral("1"));
        press(Qt::Key_Tab);
        check(QStringLiteral("EVerdict"));
        QVERIFY(result(QStringLiteral("EVerdict")).contains(QStringLiteral("%")));
        problems << cutRowTexts(m_window);
        for (const char *name : {"LVerdictNote", "LOtherSize", "LEdition"}) {
            auto *label = control<QLabel>(m_window, QLatin1String(name));
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : label->fontMetrics().horizontalAdvance(label->text()) <=
                                        label->contentsRect().width();
            if (label->isVisible() && !fits)
                problems << QStringLiteral("'%1' is cut").arg(label->text());
        }
        // The working's values too.
        click(findControl(m_window, QStringLiteral("ListWorking")));
        QWidget *working = m_window->findChild<QWidget *>(QStringLiteral("TabWorking"));
        QVERIFY(QTest::qWaitFor([working] { return working->isVisible(); }));
        int values = 0;
        for (QLineEdit *value : working->findChildren<QLineEdit *>()) {
            if (value->isVisible()) {
                problems << shownProblem(value);
                ++values;
            }
        }
        QVERIFY(values >= 4);
        problems << cutRowTexts(working);
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // By keys alone: the menu's button by Tab and Enter, each list by its arrow keys in the
    // order of the rows, Calculate by Enter, a count typed, the working opened by Enter and
    // scrolled by the wheel to its end, Escape back.
    void byKeysAlone_data()
    {
        QTest::addColumn<QStringList>("shown"); // limit, verdict, note
        QTest::newRow("English") << QStringList{"2.016", "Pass · 2.23 %", "at 0.15 ml per bubble"};
        QTest::newRow("German") << QStringList{"2,016", "Bestanden · 2,23 %",
                                               "bei 0,15 ml je Blase"};
    }
    void byKeysAlone()
    {
        QFETCH(QStringList, shown);
        m_window->hide();
        QWidget *menu = m_program->mainWindow();
        activate(menu);
        for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != "BOtherStandards";
             ++i)
            press(Qt::Key_Tab);
        press(Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([this] { return m_window->isVisible(); }));
        activate(m_window);
        tabTo(QStringLiteral("CBStandard"));
        press(Qt::Key_Home);
        press(Qt::Key_Down); // API 598
        press(Qt::Key_Tab);
        press(Qt::Key_End); // its check valves
        press(Qt::Key_Tab);
        press(Qt::Key_End); // NPS 48
        press(Qt::Key_Tab);
        press(Qt::Key_Down); // the test liquid, then the gas
        press(Qt::Key_Down);
        QCOMPARE(tabTo(QStringLiteral("BCalculate")), QStringList{"CBTestMedium"});
        press(Qt::Key_Return);
        QCOMPARE(result(QStringLiteral("ELeak")), shown[0]);
        QCOMPARE(label(QStringLiteral("LOtherSize")), QStringLiteral("DN 1200"));
        QCOMPARE(tabTo(QStringLiteral("CBMeasuredIn")),
                 QStringList({"BCalculate", "ELeak", "CBConversionFactor", "EConvertedResult"}));
        press(Qt::Key_End); // millilitres collected, then drops and bubbles counted
        press(Qt::Key_Up);
        press(Qt::Key_Up);
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5000"));
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60"));
        press(Qt::Key_Tab);
        QCOMPARE(result(QStringLiteral("EVerdict")), shown[1]);
        QCOMPARE(label(QStringLiteral("LVerdictNote")), shown[2]);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ListWorking"));
        press(Qt::Key_Return);
        QWidget *back = findControl(m_window, QStringLiteral("BWorkingBack"));
        QVERIFY(QTest::qWaitFor([back] { return back->isVisible(); }));
        // Scrolled to its end, the working shows its last step, not the emptiness below it: a
        // page that fits keeps its Back in view, a longer one ends at the view's bottom.
        auto *box = m_window->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
        turnWheel(box->viewport(), -20);
        QList<QWidget *> steps;
        for (ListRow *row : m_window->findChild<QWidget *>(QStringLiteral("TabWorking"))
                                ->findChildren<ListRow *>())
            if (row->isVisible())
                steps << row;
        QVERIFY(steps.size() >= 4);
        QVERIFY(inView(steps.last()));
        const int below =
            box->viewport()->height() -
            steps.last()->mapTo(box->viewport(), QPoint(0, steps.last()->height())).y();
        if (box->verticalScrollBar()->value() == 0)
            QVERIFY(inView(back));
        else
            QVERIFY2(below < 40, qPrintable(QString::number(below)));
        press(Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor(
            [this] { return findControl(m_window, QStringLiteral("BCalculate"))->isVisible(); }));
    }

    // The wheel leaves every list's entry as it was, and scrolls the page.
    void wheelChangesNoEntry()
    {
        pick("ISO 5208", "Rate G", "DN 1200", "Air");
        calculate();
        const QStringList names = {"CBStandard",   "CBSizedChoice",      "CBSize",
                                   "CBTestMedium", "CBConversionFactor", "CBMeasuredIn"};
        QStringList before;
        for (const QString &name : names)
            before << list(name)->currentText();
        QStringList after;
        for (const QString &name : names) {
            turnWheel(list(name), -3);
            turnWheel(list(name), 2);
            after << list(name)->currentText();
        }
        QCOMPARE(after, before);
        QTest::qWait(20); // the rows the run showed are laid out, as between a person's actions
        auto *box = m_window->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
        for (int notch = 0; notch < 30; ++notch)
            turnWheel(box->viewport(), -1);
        QVERIFY(inView(findControl(m_window, QStringLiteral("ListSaveRecord"))));
        for (int notch = 0; notch < 30; ++notch)
            turnWheel(box->viewport(), 1);
        QVERIFY(inView(findControl(m_window, QStringLiteral("BBack"))));
    }

    // Every control and result is named by its row's text in the window's language, the
    // edition and the other size as they read, also after a size picked by keys.
    void everyControlNamedAsItReads_data()
    {
        QTest::addColumn<QStringList>("names"); // object name, accessible name, …
        QTest::newRow("English") << QStringList{"BBack",
                                                "Back",
                                                "CBStandard",
                                                "Standard",
                                                "LEdition",
                                                "ISO 5208:2015 (values as in 2008)",
                                                "CBSizedChoice",
                                                "Leakage Rate",
                                                "CBSize",
                                                "Nominal Size",
                                                "LOtherSize",
                                                "NPS 48",
                                                "CBTestMedium",
                                                "Test Medium",
                                                "BCalculate",
                                                "Calculate Results",
                                                "ELeak",
                                                "Leak Limit",
                                                "EVolumeLimit",
                                                "Volume Limit",
                                                "ECountLimit",
                                                "Count Limit",
                                                "CBConversionFactor",
                                                "Convert to",
                                                "EConvertedResult",
                                                "Converted Leak",
                                                "CBMeasuredIn",
                                                "Measured In",
                                                "EMeasured",
                                                "Measured Leak",
                                                "ESeconds",
                                                "Time [s]",
                                                "EVerdict",
                                                "Verdict"};
        QTest::newRow("German") << QStringList{"BBack",
                                               "Zurück",
                                               "CBStandard",
                                               "Norm",
                                               "LEdition",
                                               "ISO 5208:2015 (Werte wie 2008)",
                                               "CBSizedChoice",
                                               "Leckrate",
                                               "CBSize",
                                               "Nennweite",
                                               "LOtherSize",
                                               "NPS 48",
                                               "CBTestMedium",
                                               "Prüfmedium",
                                               "BCalculate",
                                               "Berechnung starten",
                                               "ELeak",
                                               "Max. Leckage",
                                               "EVolumeLimit",
                                               "Max. Volumen",
                                               "ECountLimit",
                                               "Max. Anzahl",
                                               "CBConversionFactor",
                                               "Umrechnen in",
                                               "EConvertedResult",
                                               "Umgerechnet",
                                               "CBMeasuredIn",
                                               "Gemessen in",
                                               "EMeasured",
                                               "Messwert",
                                               "ESeconds",
                                               "Zeit [s]",
                                               "EVerdict",
                                               "Ergebnis"};
    }
    void everyControlNamedAsItReads()
    {
        QFETCH(QStringList, names);
        tabTo(QStringLiteral("CBSizedChoice"));
        press(Qt::Key_End); // rate G
        press(Qt::Key_Tab);
        press(Qt::Key_End); // DN 1200
        press(Qt::Key_Tab);
        press(Qt::Key_End); // the test gas
        calculate();
        QComboBox *measuredIn = list(QStringLiteral("CBMeasuredIn"));
        choose(measuredIn, measuredIn->count() - 3); // bubbles counted
        typeInto(findControl(m_window, QStringLiteral("EMeasured")), QStringLiteral("5000"));
        typeInto(findControl(m_window, QStringLiteral("ESeconds")), QStringLiteral("60"));
        press(Qt::Key_Tab);
        QStringList named;
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QComboBox *>(widget) ||
                                 qobject_cast<QLineEdit *>(widget) ||
                                 qobject_cast<QAbstractButton *>(widget);
            if (!widget->isVisible() || !(control || names.contains(widget->objectName())))
                continue;
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
            named << widget->objectName() + u'=' + (reader ? reader->text(QAccessible::Name) : "");
        }
        QStringList expected;
        for (qsizetype i = 0; i + 1 < names.size(); i += 2)
            expected << names[i] + u'=' + names[i + 1];
        named.sort();
        expected.sort();
        QCOMPARE(named, expected);
    }

    // The picks and the measurement are kept when the window is left by Back and when the
    // program ends with the window up, and are there again after a restart, ready to calculate.
    void picksAreKeptAcrossRestarts()
    {
        const auto reopen = [this] {
            m_program.reset();
            startAsUser();
            m_window = openFromMenu(QStringLiteral("BOtherStandards"));
        };
        const auto shownPicks = [this] {
            QStringList picks;
            for (const char *name :
                 {"CBStandard", "CBSizedChoice", "CBSize", "CBTestMedium", "CBMeasuredIn"})
                picks << list(QLatin1String(name))->currentText();
            return picks << label(QStringLiteral("LOtherSize"))
                         << shown(QStringLiteral("EMeasured"));
        };
        pick("API 598", "Metal-seated check valve", "NPS 1¼", "Air");
        measure(QStringLiteral("Bubbles counted"), QStringLiteral("12"));
        click(findControl(m_window, QStringLiteral("BBack")));
        QVERIFY(!m_window->isVisible());
        reopen();
        QCOMPARE(shownPicks(), (QStringList{"API 598", "Metal-seated check valve", "NPS 1¼", "Air",
                                            "Bubbles counted", "DN 32", "12"}));
        QCOMPARE(label(QStringLiteral("LEdition")),
                 QStringLiteral("API 598, 9th edition (2009) and later"));

        pick("ISO 5208", "Rate EE", "DN 1200", "Water");
        reopen();
        QCOMPARE(shownPicks(), (QStringList{"ISO 5208", "Rate EE", "DN 1200", "Water",
                                            "Bubbles counted", "NPS 48", "12"}));
        // 0.39 mm³/s per mm of DN: 468 mm³/s at DN 1200.
        calculate();
        QCOMPARE(result(QStringLiteral("EVolumeLimit")), QStringLiteral("468 mm³/s"));
    }

    // Picks that the file keeps but no standard has read as the window first shows them, and
    // are kept right at the next leaving.
    void damagedPicksReadAsMade()
    {
        m_program.reset();
        fileExec(path(), QStringLiteral("DROP TABLE IF EXISTS keptchoices; CREATE TABLE "
                                        "keptchoices (Calculator TEXT PRIMARY KEY, "
                                        "Standard, Choice, Size, Medium); INSERT INTO keptchoices "
                                        "VALUES ('FormOtherStandards', 'api598', 'rate Z', "
                                        "'4.0000001', x'c3')"));
        startAsUser();
        m_window = openFromMenu(QStringLiteral("BOtherStandards"));
        QCOMPARE(list(QStringLiteral("CBStandard"))->currentText(), QStringLiteral("API 598"));
        QCOMPARE(list(QStringLiteral("CBSizedChoice"))->currentText(),
                 QStringLiteral("Resilient-seated"));
        QCOMPARE(list(QStringLiteral("CBSize"))->currentText(), QStringLiteral("NPS 4"));
        QCOMPARE(list(QStringLiteral("CBTestMedium"))->currentIndex(), -1);
        choose(list(QStringLiteral("CBTestMedium")), QStringLiteral("Water"));
        click(findControl(m_window, QStringLiteral("BBack")));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT Standard || ',' || Choice || ',' || "
                                                  "Size || ',' || Medium FROM keptchoices"))
                     .toString(),
                 QStringLiteral("api598,resilient,4,liquid"));
    }

    // The record form's texts, as long as a bench writes them and left by Tab, are drawn whole
    // from their first letter, smaller where need be.
    void recordFormReadsFromTheStart()
    {
        pick("API 598", "Metal-seated check valve", "NPS 48", "Air");
        calculate();
        click(findControl(m_window, QStringLiteral("ListSaveRecord")));
        QWidget *tag = findControl(m_window, QStringLiteral("EValveTag"));
        QVERIFY(QTest::qWaitFor([tag] { return tag->hasFocus(); }));
        QTest::keyClicks(tag, QStringLiteral("XV-4711-NPS48-RS-02"));
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SN-2026-000123"));
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mueller-Luedenscheidt"));
        press(Qt::Key_Tab);
        QStringList problems;
        for (const char *name : {"EValveTag", "ESerialNumber", "EOperator"})
            problems << shownProblem(field(QLatin1String(name)));
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QCOMPARE(field(QStringLiteral("EOperator"))->text(),
                 QStringLiteral("Mueller-Luedenscheidt"));
    }

    // Save Record keeps the edition, both sizes, the count and the bubble the verdict rests on.
    void savedRecordCarriesTheEdition()
    {
        pick("API 598", "Metal-seated", "NPS 48", "Air");
        calculate();
        choose(list(QStringLiteral("CBConversionFactor")), QStringLiteral("ml/min"));
        measure(QStringLiteral("ml/min"), QStringLiteral("20"));
        click(findControl(m_window, QStringLiteral("ListSaveRecord")));
        typeInto(findControl(m_window, QStringLiteral("EValveTag")), QStringLiteral("BV-7"));
        click(findControl(m_window, QStringLiteral("BSaveRecord")));
        QTRY_VERIFY(control<QLabel>(m_window, QStringLiteral("LRecordSaved"))->isVisible());
        auto records = m_program->settingsStore()->records()->list();
        QVERIFY(records.ok());
        QCOMPARE(records.value().size(), size_t(1));
        const TestRecord &record = records.value().front();
        QCOMPARE(standardText(record.standard, Language::English),
                 std::string("API 598, 9th edition (2009) and later"));
        QCOMPARE(record.valveTag, std::string("BV-7"));
        // 192 bubbles/min of 0.15 ml: 28.8 ml/min, against which 20 ml/min passes.
        QCOMPARE(record.limit, std::string("28.8"));
        QCOMPARE(record.verdict, Judgement::Pass);
        QStringList lines;
        for (const auto *list : {&record.inputs, &record.settings})
            for (const RecordLine &line : *list)
                lines << QString::fromStdString(lineName(line.name, Language::English) + "=" +
                                                lineValue(line.value, Language::English, "."));
        for (const char *expected : {"DN=1200", "NPS=48", "Seat Type=Metal-seated",
                                     "Other: Bubble [ml]=0.15", "Counting=at 0.15 ml per bubble"})
            QVERIFY2(lines.contains(QLatin1String(expected)), qPrintable(lines.join(u' ')));
    }

    // The limits table over the standard's own series, the printed count in its column; its
    // title names the edition and, where its limits in m³/h rest on one, the bubble or drop
    // volume, drawn whole.
    void limitsTableOverTheSeries_data()
    {
        QTest::addColumn<QList<int>>("inputs");  // standard, choice, medium
        QTest::addColumn<QStringList>("series"); // first and last size, a size, its count
        QTest::addColumn<int>("countColumn");    // bubbles 2, drops 3
        QTest::addColumn<QString>("title");
        QTest::newRow("API 598 metal-seated gas")
            << QList<int>{1, 1, 1} << QStringList{"NPS ⅛", "NPS 48", "NPS 4½", "18"} << 2
            << "API 598, 9th edition (2009) and later · Metal-seated · Air · at 0.15 ml per "
               "bubble";
        QTest::newRow("German, API 598 metal-seated liquid")
            << QList<int>{1, 1, 0} << QStringList{"NPS ⅛", "NPS 48", "NPS 4", "8"} << 3
            << "API 598, 9. Ausgabe (2009) und später · Metallisch dichtend · Wasser · bei 16 "
               "Tropfen je ml (nach der Norm)";
        QTest::newRow("German, API 598 check valve gas")
            << QList<int>{1, 2, 1} << QStringList{"NPS ⅛", "NPS 48", "NPS 4", ""} << 2
            << "API 598, 9. Ausgabe (2009) und später · Metallisch dichtende "
               "Rückschlagarmatur · Luft";
        QTest::newRow("ISO 5208 rate E gas")
            << QList<int>{0, 6, 1} << QStringList{"DN 6", "DN 1200", "DN 115", "31627.53"} << 2
            << "ISO 5208:2015 (values as in 2008) · Rate E · Air";
        QTest::newRow("MSS SP-61 gas")
            << QList<int>{3, 0, 1} << QStringList{"NPS ⅛", "NPS 48", "NPS 4", ""} << 2
            << "MSS SP-61 (2019) · All valves · Air";
    }
    void limitsTableOverTheSeries()
    {
        QFETCH(QList<int>, inputs);
        QFETCH(QStringList, series);
        QFETCH(int, countColumn);
        QFETCH(QString, title);
        choose(list(QStringLiteral("CBStandard")), inputs[0]);
        choose(list(QStringLiteral("CBSizedChoice")), inputs[1]);
        choose(list(QStringLiteral("CBTestMedium")), inputs[2]);
        click(findControl(m_window, QStringLiteral("ListLimitsTable")));
        LimitsTableWindow *window = m_program->limitsTableWindow();
        QVERIFY(QTest::qWaitFor([window] { return window->isVisible(); }));
        auto *grid = control<QTableWidget>(window, QStringLiteral("LimitsGrid"));
        const auto text = [grid](int row, int column) {
            return grid->item(row, column) ? grid->item(row, column)->text() : QString();
        };
        QCOMPARE(text(0, 0), series[0]);
        QCOMPARE(text(grid->rowCount() - 1, 0), series[1]);
        const QList<QTableWidgetItem *> found = grid->findItems(series[2], Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QCOMPARE(text(found[0]->row(), countColumn), series[3]);
        auto *shownTitle = control<QLabel>(window, QStringLiteral("LLimitsChoice"));
        QCOMPARE(shownTitle->text(), title);
        QVERIFY(shownTitle->heightForWidth(shownTitle->width()) <= shownTitle->height());
    }
};

QTEST_MAIN(OtherStandardsTest)
#include "test_otherstandards.moc"
