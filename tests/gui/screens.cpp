// Writes a picture of every window and page into a folder, for looking at them as a user does:
//   screens OUTPUT_FOLDER [DE]
#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/windows/mainwindow.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/listrow.h"
#include "gui/windows/limitstablewindow.h"
#include "gui/widgets/numberfield.h"
#include "gui/program.h"
#include "gui/widgets/slidingpages.h"
#include "gui/widgets/switch.h"
#include "data/settingsstore.h"
#include "gui/windows/en12266window.h"
#include "gui/translator.h"
#include "gui/windows/languagewindow.h"
#include "gui/windows/iec60534window.h"
#include "gui/windows/otherstandardswindow.h"
#include "gui/windows/recordswindow.h"
#include "gui/export/recordexport.h"
#include "data/recordstore.h"
#include "gui/windows/settingswindow.h"

using namespace kalvor;

namespace {

// A window's control by its object name; the windows keep their controls to themselves.
template <typename T> T *control(QWidget *window, const QString &name)
{
    // findChild searches the whole widget tree. qFatal ends the tool at once, since there is no
    // test run here to fail.
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Without arguments, pictures go to the current folder. A second argument of exactly "DE"
    // switches to German with a comma as the decimal mark.
    const QDir output(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const bool german = argc > 2 && QByteArray(argv[2]) == "DE";
    // A fresh temporary settings folder, so every run starts from the factory settings and leaves
    // nothing behind.
    QTemporaryDir folder;
    Program program(folder.path(), german ? QStringLiteral(",") : QStringLiteral("."));
    program.translator()->SetLanguage(german ? QStringLiteral("DE") : QStringLiteral("EN"));
    // Every file name gets the suffix; in German the main window is saved as "main-de.png".
    const QString suffix = german ? QStringLiteral("-de") : QString();

    // Shows the window, lets two rounds of events settle the layout, and saves its grab as a PNG.
    const auto shoot = [&](QWidget *window, const QString &name) {
        window->show();
        QApplication::processEvents();
        QApplication::processEvents(); // the layout requests that the first round posted
        window->grab().save(output.filePath(name + suffix + QStringLiteral(".png")));
    };
    shoot(program.mainWindow(), QStringLiteral("main"));
    shoot(program.languageWindow(), QStringLiteral("language"));
    // Hidden so that it does not stand in front of the next windows.
    program.languageWindow()->hide();
    SettingsWindow *settings = program.settingsWindow();
    const char *pages[] = {"settings-main", "settings-liquid", "settings-gas", "settings-other",
                           "settings-seat"};
    // Without the sliding animation, a page is fully in place when it is grabbed.
    settings->tabControl()->setAnimated(false);
    for (int page = 0; page < 5; ++page) {
        // The seat table is opened behind a question. The timer is armed before the call, and it
        // fires inside the question's own event loop and clicks Yes.
        if (page == 4) { // as an expert opens it: the question answered Yes
            settings->tabControl()->setCurrentIndex(0);
            QTimer::singleShot(100, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click();
            });
            settings->openSeatTable();
        } else {
            settings->tabControl()->setCurrentIndex(page);
        }
        shoot(settings, QString::fromLatin1(pages[page]));
    }
    // A question, as "Load Default Values" asks it: taken once it is up, then answered No.
    QTimer::singleShot(300, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            box->grab().save(
                output.filePath(QStringLiteral("question") + suffix + QStringLiteral(".png")));
            box->close();
        }
    });
    // Returns once the timer has closed the question.
    confirm(settings, settings->message(QStringLiteral("Message_ListSetDefaultValues")));
    // PSI and Cv turned on and saved, then the window opened again.
    settings->tabControl()->setCurrentIndex(0);
    control<Switch>(settings, QStringLiteral("SwitchPSI"))->click();
    control<Switch>(settings, QStringLiteral("SwitchCv"))->click();
    settings->findChild<QPushButton *>(QStringLiteral("BSave"))->click();
    settings->show();
    // A local event loop runs the animation timers for 300 ms before the grab.
    QEventLoop glide; // the knobs glide over for a moment
    QTimer::singleShot(300, &glide, &QEventLoop::quit);
    glide.exec();
    shoot(settings, QStringLiteral("settings-stored-on"));
    settings->hide();

    // Both calculators with a result, as a user leaves them; then with the largest realistic
    // inputs and results, which must still show whole.
    const QString separator = german ? QStringLiteral(",") : QStringLiteral(".");
    // Writes a number with the run's decimal mark; in German, "0.01" becomes "0,01".
    const auto typed = [&](const char *text) {
        return QString::fromLatin1(text).replace(u'.', separator);
    };
    const auto enter = [](QLineEdit *field, const QString &text) {
        field->setText(text);
        // setText alone does not emit editingFinished, so it is emitted here to have the window
        // take the value.
        emit field->editingFinished(); // as when the user leaves it
    };
    En12266Window *en = program.en12266Window();
    en->show();
    // Sets the rate, size, medium 1 and unit by list index, calculates, and takes the visible
    // window.
    const auto en12266 = [&](int rate, const char *dn, int unit, const QString &name) {
        control<PopupComboBox>(en, QStringLiteral("CBLeakClass"))->setCurrentIndex(rate);
        enter(control<PopupComboBox>(en, QStringLiteral("EDN"))->lineEdit(), typed(dn));
        control<PopupComboBox>(en, QStringLiteral("CBTestMedium"))->setCurrentIndex(1);
        control<PopupComboBox>(en, QStringLiteral("CBConversionFactor"))->setCurrentIndex(unit);
        control<QPushButton>(en, QStringLiteral("BCalculate"))->click();
        shoot(en, name);
    };
    // The whole page of a calculator, down to the verdict and the record rows.
    const auto shootPage = [&](PhoneForm *window, const QString &name) {
        QApplication::processEvents();
        QApplication::processEvents();
        static_cast<ScrollableForm *>(window)->tabControl()->currentWidget()->grab().save(
            output.filePath(name + suffix + QStringLiteral(".png")));
    };
    // Fills the measured value and its unit, always with 60 s as the time.
    const auto measure = [&](PhoneForm *window, int measuredIn, const char *value) {
        control<PopupComboBox>(window, QStringLiteral("CBMeasuredIn"))->setCurrentIndex(measuredIn);
        control<NumberField>(window, QStringLiteral("EMeasured"))->setText(typed(value));
        control<NumberField>(window, QStringLiteral("ESeconds"))->setText(QStringLiteral("60"));
    };
    en12266(0, "300", 4, QStringLiteral("en12266-rate-a"));
    measure(en, 12, "1");
    shootPage(en, QStringLiteral("en12266-rate-a-page"));
    control<PopupComboBox>(en, QStringLiteral("CBTestMedium"))->setCurrentIndex(0);
    en12266(3, "100", 4, QStringLiteral("en12266-rate-d"));
    // The same rate recalculated with medium 0, and then a measurement of 10 for the failing
    // verdict.
    control<PopupComboBox>(en, QStringLiteral("CBTestMedium"))->setCurrentIndex(0);
    control<QPushButton>(en, QStringLiteral("BCalculate"))->click();
    measure(en, 12, "10");
    shootPage(en, QStringLiteral("en12266-verdict-fail"));
    en->findChild<ListRow *>(QStringLiteral("ListWorking"))->clicked();
    shootPage(en, QStringLiteral("en12266-working"));
    en->tabControl()->setCurrentIndex(0);
    // Rate A calculated, then rate F picked: the old limit and note stay, dimmed.
    en12266(0, "50", 2, QStringLiteral("en12266-current"));
    // Only the rate is changed, with no new calculation.
    control<PopupComboBox>(en, QStringLiteral("CBLeakClass"))->setCurrentIndex(5);
    shoot(en, QStringLiteral("en12266-stale"));
    en12266(3, "50", 2, QStringLiteral("en12266"));
    en12266(6, "4000", 7, QStringLiteral("en12266-largest"));
    en->hide();

    // The other standards at their largest sizes, with a count judged and the working.
    OtherStandardsWindow *other = program.otherStandardsWindow();
    other->tabControl()->setAnimated(false);
    other->show();
    const auto otherStandard = [&](int standard, int choice, const QString &size, int medium,
                                   const QString &name) {
        control<PopupComboBox>(other, QStringLiteral("CBStandard"))->setCurrentIndex(standard);
        control<PopupComboBox>(other, QStringLiteral("CBSizedChoice"))->setCurrentIndex(choice);
        auto *sizes = control<PopupComboBox>(other, QStringLiteral("CBSize"));
        // The size is picked by its text; a size that is not in the list would leave no entry
        // selected.
        sizes->setCurrentIndex(sizes->findText(size));
        control<PopupComboBox>(other, QStringLiteral("CBTestMedium"))->setCurrentIndex(medium);
        control<QPushButton>(other, QStringLiteral("BCalculate"))->click();
        shootPage(other, name);
    };
    otherStandard(0, 9, QStringLiteral("DN 1200"), 1, QStringLiteral("other-iso5208-largest"));
    measure(other, 11, "5000");
    shootPage(other, QStringLiteral("other-iso5208-counted"));
    otherStandard(1, 1, QStringLiteral("NPS 48"), 1, QStringLiteral("other-api598-largest"));
    measure(other, 0, "0.01");
    shootPage(other, QStringLiteral("other-api598-measured"));
    other->findChild<ListRow *>(QStringLiteral("ListWorking"))->clicked();
    shootPage(other, QStringLiteral("other-api598-working"));
    other->tabControl()->setCurrentIndex(0);
    otherStandard(3, 0, QStringLiteral("NPS 48"), 0, QStringLiteral("other-mss-sp61-largest"));
    otherStandard(1, 0, QStringLiteral("NPS 2"), 1, QStringLiteral("other-api598-resilient"));
    other->hide();

    Iec60534Window *iec = program.iec60534Window();
    iec->tabControl()->setAnimated(false);
    iec->show();
    shoot(iec, QStringLiteral("iec60534-cases"));
    const auto iec60534 = [&](int index, const char *pin, const char *pout, const char *kv,
                              const char *seat, int unit, const QString &name) {
        // Each case activates the chosen class, then enters every field as a user leaving it
        // would. XT and FL are the same for all cases.
        control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->setCurrentIndex(index);
        control<QPushButton>(iec, QStringLiteral("BActivateLeakClass"))->click();
        enter(control<PopupComboBox>(iec, QStringLiteral("EClass1PIN"))->lineEdit(), typed(pin));
        enter(control<NumberField>(iec, QStringLiteral("EClass1POUT")), typed(pout));
        enter(control<PopupComboBox>(iec, QStringLiteral("EClass1KVS"))->lineEdit(), typed(kv));
        enter(control<NumberField>(iec, QStringLiteral("EClass1Seat")), typed(seat));
        enter(control<PopupComboBox>(iec, QStringLiteral("CBClass1XT"))->lineEdit(),
              typed("0.555555"));
        enter(control<PopupComboBox>(iec, QStringLiteral("CBClass1FL"))->lineEdit(),
              typed("0.987654"));
        control<PopupComboBox>(iec, QStringLiteral("CBClass1ConversionFactor"))
            ->setCurrentIndex(unit);
        control<QPushButton>(iec, QStringLiteral("BClass1Calculate"))->click();
        shoot(iec, name);
    };
    iec60534(6, "3.5", "0", "10", "50", 4, QStringLiteral("iec60534-gas-vi"));
    measure(iec, 11, "3");
    shootPage(iec, QStringLiteral("iec60534-verdict-pass"));
    // Scrolled to the bottom with the wheel, then the Time field clicked: the page stays put.
    {
        auto *box = iec->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
        // Twenty notches of -120 sent to the viewport scroll it down, towards the user, to the
        // bottom.
        for (int notch = 0; notch < 20; ++notch) {
            const QPointF centre = QRectF(box->viewport()->rect()).center();
            QWheelEvent wheel(centre, box->viewport()->mapToGlobal(centre), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(box->viewport(), &wheel);
        }
        auto *seconds = control<NumberField>(iec, QStringLiteral("ESeconds"));
        const QPointF inside(10, seconds->height() / 2);
        // A press and a release at 10 px in, at half height. The release's button state is
        // NoButton, because no button is held after it.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, inside, seconds->mapToGlobal(inside), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(seconds, &event);
        }
        shoot(iec, QStringLiteral("iec60534-scrolled-click"));
    }
    // The save-record row opens the record form, whose tag and operator are filled in before the
    // shot.
    iec->findChild<ListRow *>(QStringLiteral("ListSaveRecord"))->clicked();
    control<QLineEdit>(iec, QStringLiteral("EValveTag"))->setText(QStringLiteral("FV-2024-0815-A"));
    control<QLineEdit>(iec, QStringLiteral("EOperator"))->setText(QStringLiteral("Jürgen Weiß"));
    shootPage(iec, QStringLiteral("iec60534-record"));
    // Saved, as are the next case's: the records below are made by the calculator.
    control<QPushButton>(iec, QStringLiteral("BSaveRecord"))->click();
    iec60534(1, "3.5", "0", "10", "100", 1, QStringLiteral("iec60534-gas"));
    iec->findChild<ListRow *>(QStringLiteral("ListWorking"))->clicked();
    shootPage(iec, QStringLiteral("iec60534-working"));
    measure(iec, 4, "120");
    iec->findChild<ListRow *>(QStringLiteral("ListSaveRecord"))->clicked();
    control<QLineEdit>(iec, QStringLiteral("EValveTag"))->setText(QStringLiteral("FV-2024-0816"));
    control<QPushButton>(iec, QStringLiteral("BSaveRecord"))->click();
    iec60534(7, "3.5", "0", "10", "100", 1, QStringLiteral("iec60534-liquid"));
    iec60534(5, "3.5", "0", "10", "100", 1, QStringLiteral("iec60534-gas-v"));
    // The same largest inputs with unit index 0 and then index 7.
    iec60534(0, "1000.125", "12.34567", "4000.125", "100", 0, QStringLiteral("iec60534-largest"));
    iec60534(0, "1000.125", "12.34567", "4000.125", "100", 7,
             QStringLiteral("iec60534-largest-mm3s"));
    iec60534(7, "1000.125", "12.34567", "4000.125", "1000.125", 4,
             QStringLiteral("iec60534-largest-liquid"));
    // Beyond what the fields are made for: the start of each number and "…".
    iec60534(0, "12345678.12345", "0", "1.2345678912345", "100", 7,
             QStringLiteral("iec60534-overlong"));
    iec->hide();

    // The records: an everyday one, and one with the longest texts and numbers there are.
    TestRecord everyday;
    everyday.createdAt = "2026-12-12 08:05:41";
    everyday.standard = "IEC 60534-4";
    everyday.choice = "Gas - Leak Class IV";
    everyday.inputs = {{"P in", "3.5", "bar"}, {"P out", "0", "bar"}, {"Kv", "10", "m³/h"}};
    everyday.settings = {{"Pamb", "1.01325", "bar"}, {"T1", "288.6", "K"}, {"M", "28.97", ""}};
    everyday.steps = {{"Q", "118.7654321", "m³/h"}, {"Leak limit", "0.01187654321", "m³/h"}};
    everyday.limitCubicMetresPerHour = "0.01187654321";
    everyday.limit = "197.9423868";
    everyday.unit = "ml/min";
    everyday.measurement = "3 bubbles in 60 s";
    everyday.measuredCubicMetresPerHour = "0.000027";
    everyday.verdict = Judgement::Pass;
    everyday.percent = "0.227";
    everyday.valveTag = "V-101";
    everyday.serialNumber = "SN 2026/0042";
    everyday.operatorName = "Jürgen Müller-Lüdenscheidt";
    TestRecord largest = everyday;
    largest.createdAt = "2026-12-24 23:59:59";
    largest.standard = "EN 12266";
    largest.choice = "Leakage Rate G - Gas";
    largest.valveTag = "PLANT-7/UNIT-03/LINE-0815-HEAVY-CRUDE/FV-2026-00123456 (Überströmventil)";
    largest.serialNumber = "1234567890123456-ÄÖÜ-ß";
    largest.operatorName = "Maximiliane Größenwahn-Überschwänglich von Hohenzollern-Sigmaringen";
    largest.inputs = {{"DN", "4000", "mm"}, {"Test medium", "Gas", ""}};
    largest.steps = {{"Leak limit", "1234567890.123456", "mm³/s"},
                     {"Converted", "1234567890123456", "Bubbles/min"}};
    largest.limitCubicMetresPerHour = "4444.444444444444";
    largest.limit = "1234567890123456";
    largest.unit = "mm³/s";
    largest.measurement = "1234567890.123456 ml/min";
    largest.measuredCubicMetresPerHour = "74.07407407407407";
    largest.verdict = Judgement::Fail;
    largest.percent = "1250";
    RecordStore *store = program.settingsStore()->records();
    (void)store->add(everyday);
    // Six more records tagged V-102 to V-107. The verdict cycles with i % 3: i=0 Pass, i=1 Fail,
    // i=2 NotJudged, and so on.
    for (int i = 0; i < 6; ++i) {
        TestRecord more = everyday;
        more.valveTag = "V-" + std::to_string(102 + i);
        more.verdict = i % 3 == 1   ? Judgement::Fail
                       : i % 3 == 2 ? Judgement::NotJudged
                                    : Judgement::Pass;
        (void)store->add(more);
    }
    // The largest record's id is kept so that it can be fetched again for the exports.
    const std::int64_t largestId = store->add(largest).value();
    RecordsWindow *records = program.recordsWindow();
    records->tabControl()->setAnimated(false);
    shoot(records, QStringLiteral("records"));
    auto *grid = control<QTableView>(records, QStringLiteral("RecordsGrid"));
    // The list shows the newest record first, so row 0 is the largest record, which was added
    // last.
    grid->selectRow(0);
    shoot(records, QStringLiteral("records-selected"));
    auto *showRecord = control<ListRow>(records, QStringLiteral("ListShowRecord"));
    showRecord->clicked();
    shoot(records, QStringLiteral("record-largest"));
    control<QPushButton>(records, QStringLiteral("BBack2"))->click();
    // The last row is the oldest record.
    grid->selectRow(grid->model()->rowCount() - 1);
    showRecord->clicked();
    shoot(records, QStringLiteral("record"));
    // The same sheet further down: the settings and the working with its formulas.
    QScrollBar *sheetScroll =
        control<QTextBrowser>(records, QStringLiteral("RecordText"))->verticalScrollBar();
    // Half of the scroll range and then all of it bring the working and the result into view.
    sheetScroll->setValue(sheetScroll->maximum() / 2);
    shoot(records, QStringLiteral("record-working"));
    sheetScroll->setValue(sheetScroll->maximum());
    shoot(records, QStringLiteral("record-result"));
    sheetScroll->setValue(0);
    // back() is the oldest record in the store, the first one the calculator saved.
    const std::vector<TestRecord> sheets = {store->get(largestId).value(),
                                            store->list().value().back()};
    (void)writeTestSheets(
        output.filePath(QStringLiteral("records") + suffix + QStringLiteral(".pdf")), sheets,
        german ? Language::German : Language::English,
        german ? QStringLiteral(",") : QStringLiteral("."));
    (void)writeRecordsWorkbook(
        output.filePath(QStringLiteral("records") + suffix + QStringLiteral(".xlsx")), sheets,
        german ? Language::German : Language::English);
    // The two records the calculator saved, oldest first.
    std::vector<TestRecord> calculated = store->list().value();
    // The list is newest first: the largest record, six more, everyday, then the calculator's two.
    // The last two are kept and reversed, so the first one saved comes first.
    calculated.erase(calculated.begin(), calculated.end() - 2);
    std::reverse(calculated.begin(), calculated.end());
    (void)writeTestSheets(
        output.filePath(QStringLiteral("records-calculated") + suffix + QStringLiteral(".pdf")),
        calculated, german ? Language::German : Language::English,
        german ? QStringLiteral(",") : QStringLiteral("."));
    // The limits table of each calculator's choice, its PDF page and its workbook.
    LimitsTableWindow *limits = program.limitsTableWindow();
    limits->setSavePathAsker(
        [&](QWidget *, const QString &, const QString &suggested, const QString &) {
            return output.filePath(QFileInfo(suggested).completeBaseName() + suffix +
                                   QStringLiteral(".") + QFileInfo(suggested).suffix());
        });
    en->show();
    control<PopupComboBox>(en, QStringLiteral("CBLeakClass"))->setCurrentIndex(3);
    control<PopupComboBox>(en, QStringLiteral("CBTestMedium"))->setCurrentIndex(0);
    control<PopupComboBox>(en, QStringLiteral("CBConversionFactor"))->setCurrentIndex(4);
    en->findChild<ListRow *>(QStringLiteral("ListLimitsTable"))->clicked();
    shoot(limits, QStringLiteral("limits-en12266"));
    // Both exports go through the asker above, so the files land in the output folder.
    control<QPushButton>(limits, QStringLiteral("BLimitsPdf"))->click();
    control<QPushButton>(limits, QStringLiteral("BLimitsXlsx"))->click();
    // An export that cannot be written, into a deep folder that is not there: which file, why.
    limits->setSavePathAsker([](QWidget *, const QString &, const QString &, const QString &) {
        return QStringLiteral("/media/operator/USB-STICK/Prüfstand 3/Grenzwerttabellen 2026/"
                              "Dezember/EN 12266 Leckage Klasse D/limits.csv");
    });
    QTimer::singleShot(300, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            box->grab().save(
                output.filePath(QStringLiteral("export-failed") + suffix + QStringLiteral(".png")));
            box->close();
        }
    });
    // Returns after the timer has closed the failure message.
    control<QPushButton>(limits, QStringLiteral("BLimitsCsv"))->click();
    limits->hide();
    en->hide();
    iec->show();
    control<PopupComboBox>(iec, QStringLiteral("CBLeakClass"))->setCurrentIndex(6);
    // Class index 6 is activated before its limits table is opened.
    control<QPushButton>(iec, QStringLiteral("BActivateLeakClass"))->click();
    iec->findChild<ListRow *>(QStringLiteral("ListLimitsTable"))->clicked();
    shoot(limits, QStringLiteral("limits-iec60534"));
    // The other standards: API 598 metal gas over its NPS series, and a record of NPS 48 with
    // its sheet.
    other->show();
    // Standard, choice and medium are set by index, with no calculation, for the limits table.
    control<PopupComboBox>(other, QStringLiteral("CBStandard"))->setCurrentIndex(1);
    control<PopupComboBox>(other, QStringLiteral("CBSizedChoice"))->setCurrentIndex(1);
    control<PopupComboBox>(other, QStringLiteral("CBTestMedium"))->setCurrentIndex(1);
    other->findChild<ListRow *>(QStringLiteral("ListLimitsTable"))->clicked();
    shoot(limits, QStringLiteral("limits-api598"));
    other->show();
    auto *otherSizes = control<PopupComboBox>(other, QStringLiteral("CBSize"));
    otherSizes->setCurrentIndex(otherSizes->findText(QStringLiteral("NPS 48")));
    control<QPushButton>(other, QStringLiteral("BCalculate"))->click();
    measure(other, 11, "190");
    other->findChild<ListRow *>(QStringLiteral("ListSaveRecord"))->clicked();
    control<QLineEdit>(other, QStringLiteral("EValveTag"))->setText(QStringLiteral("BV-48"));
    control<QPushButton>(other, QStringLiteral("BSaveRecord"))->click();
    // front() is the newest record, the one saved just above.
    const std::vector<TestRecord> otherRecord = {store->list().value().front()};
    (void)writeTestSheets(
        output.filePath(QStringLiteral("records-other") + suffix + QStringLiteral(".pdf")),
        otherRecord, german ? Language::German : Language::English,
        german ? QStringLiteral(",") : QStringLiteral("."));
    // Ends without entering the application's event loop; every step above ran through
    // processEvents, local event loops or modal loops.
    return 0;
}
