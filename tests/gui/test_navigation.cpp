// At the bench, with a real mouse and keyboard: a scrolled page stays where it was put, a result
// of older inputs looks stale, the keyboard reaches every page, and the record form asks before
// it saves a record that names no valve or judges nothing.
#include <QAbstractItemView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTextBrowser>
#include <QtTest>

#include "gui/windows/calculatorwindow.h"
#include "gui/widgets/listrow.h"
#include "gui/windows/mainwindow.h"
#include "gui/windows/settingswindow.h"
#include "gui/widgets/slidingpages.h"
#include "guitest.h"

using namespace kalvor;
using namespace kalvortest;

namespace {

QLineEdit *fieldOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

QScrollBar *scrollBarOf(QWidget *window)
{
    return window->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"))->verticalScrollBar();
}

// The control's rectangle lies whole inside the scroll box's view.
bool inView(QWidget *control)
{
    auto *box = control->window()->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
    QWidget *viewport = box->viewport();
    const QRect place(control->mapTo(viewport, QPoint(0, 0)), control->size());
    return control->isVisible() && viewport->rect().contains(place);
}

// The text colour a field is drawn in, as the style sheet gives it.
QColor textColour(QWidget *field)
{
    return field->palette().color(QPalette::Active, QPalette::Text);
}

} // namespace

class NavigationTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    QWidget *m_window = nullptr;

    QWidget *find(const QString &name) { return findControl(m_window, name); }
    QComboBox *list(const QString &name) { return control<QComboBox>(m_window, name); }
    void enter(const QString &name, const QString &text)
    {
        typeInto(find(name), text);
        press(Qt::Key_Tab);
    }
    int scrolled() { return scrollBarOf(m_window)->value(); }
    // Wheel notches over the page until it is at its bottom.
    void wheelToBottom()
    {
        QScrollBar *bar = scrollBarOf(m_window);
        QWidget *viewport = m_window->findChild<QScrollArea *>()->viewport();
        for (int i = 0; i < 40 && bar->value() < bar->maximum(); ++i)
            turnWheel(viewport, -1);
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }
    // IEC 60534-4 gas class VI, P in 3.5, P out 0, seat 50 mm, calculated: the longest page.
    void calculateGasClassVi()
    {
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        choose(list(QStringLiteral("CBLeakClass")), 6);
        enter(QStringLiteral("EClass1PIN"), QStringLiteral("3.5"));
        enter(QStringLiteral("EClass1POUT"), QStringLiteral("0"));
        enter(QStringLiteral("EClass1Seat"), QStringLiteral("50"));
        click(find(QStringLiteral("BClass1Calculate")));
    }
    void calculateRate(const QString &rate, const QString &dn)
    {
        m_window = openFromMenu(QStringLiteral("BStandard12266"));
        choose(list(QStringLiteral("CBLeakClass")), rate);
        enter(QStringLiteral("EDN"), dn);
        choose(list(QStringLiteral("CBTestMedium")), 0);
        click(find(QStringLiteral("BCalculate")));
    }

    // Tab until the focus is on the named control (by object or accessible name).
    static void tabTo(QWidget *window, const QString &name)
    {
        for (int i = 0; i < 60; ++i) {
            QWidget *focused = QApplication::focusWidget();
            if (focused && focused->window() == window &&
                (focused->objectName() == name || focused->accessibleName() == name))
                return;
            press(Qt::Key_Tab);
        }
        QTest::qFail(qPrintable(QStringLiteral("Tab never reaches '%1'").arg(name)), __FILE__,
                     __LINE__);
    }
    static QWidget *openedWindow(const QString &objectName)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == objectName && window->isVisible())
                return window;
        return nullptr;
    }
    // From the main menu by keyboard: Tab to the button, Enter.
    QWidget *openByKeyboard(const QString &button, const QString &window)
    {
        QWidget *menu = m_program->mainWindow();
        activate(menu);
        tabTo(menu, button);
        press(Qt::Key_Return);
        QWidget *opened = openedWindow(window);
        if (!opened) {
            QTest::qFail("Enter opened nothing", __FILE__, __LINE__);
            return nullptr;
        }
        activate(opened);
        return opened;
    }

    // Every control of the window's current page can be brought into the window: the window
    // lies on the screen, and each control is inside it or scrolls into the view.
    static void checkReachable(QWidget *window)
    {
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()), qPrintable(window->objectName()));
        QCOMPARE(window->width(), 320);
        auto *box = window->findChild<QScrollArea *>(QStringLiteral("VertScrollBox"));
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus) ||
                control->objectName() == QLatin1String("OverlayScrollBar"))
                continue;
            if (box && box->widget()->isAncestorOf(control)) {
                control->setFocus(Qt::TabFocusReason);
                QVERIFY2(inView(control), qPrintable(control->objectName()));
            } else {
                const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
                QVERIFY2(window->rect().contains(place), qPrintable(control->objectName()));
            }
        }
    }

private slots:
    void initTestCase() { QApplication::setDoubleClickInterval(100); }
    void init() { begin(); }
    void cleanup()
    {
        m_window = nullptr;
        end();
    }

    // A click low on a scrolled page lands, and the page stays; a page opened from there and
    // left again, a message box and the other window leave it where it was.
    void scrolledPageStaysWhereItWasPut_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("back"); // what brings the user back to the page
        QTest::newRow("Working row, then Back") << "Working"
                                                << "BWorkingBack";
        QTest::newRow("Save Record row, then Back") << "Save Record"
                                                    << "BRecordBack";
        QTest::newRow("Limits Table row, then its window's Back") << "Limits Table"
                                                                  << "BLimitsBack";
        QTest::newRow("Time field") << "Time [s]"
                                    << "";
        QTest::newRow("Measured Leak field") << "Measured Leak"
                                             << "";
        QTest::newRow("Convert To list") << "Convert To"
                                         << "";
        QTest::newRow("Verdict field") << "Verdict"
                                       << "";
    }
    void scrolledPageStaysWhereItWasPut()
    {
        QFETCH(QString, control);
        QFETCH(QString, back);
        startAsUser();
        calculateGasClassVi();
        choose(list(QStringLiteral("Measured In")), QStringLiteral("Bubbles counted"));
        wheelToBottom();
        const int position = scrolled();
        QWidget *clicked = find(control);
        QVERIFY(inView(clicked));
        if (auto *combo = qobject_cast<QComboBox *>(clicked))
            QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(10, combo->height() / 2));
        else
            click(fieldOf(clicked) ? fieldOf(clicked) : clicked);
        if (qobject_cast<QComboBox *>(clicked))
            press(Qt::Key_Escape); // the list that opened
        QApplication::processEvents();
        if (!back.isEmpty()) {
            // Another page (or window) came up; back from it, the page is where it was.
            QWidget *other = QApplication::activeWindow() ? QApplication::activeWindow() : m_window;
            QWidget *backButton = findControl(other, back);
            QVERIFY(backButton->isVisible());
            activate(other);
            click(backButton);
            activate(m_window);
        }
        QTRY_COMPARE(scrolled(), position);
        QVERIFY(inView(find(control)));

        // Typed into, a measurement that fails: still where it was.
        if (control == QLatin1String("Time [s]")) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30"));
            QCOMPARE(scrolled(), position);
        }
    }

    // A message box (Save Record before Calculate) and the saved note: the page stays, and the
    // note shows in the view.
    void messageBoxAndSavedNoteKeepThePlace()
    {
        startAsUser();
        calculateGasClassVi();
        enter(QStringLiteral("Measured Leak"), QStringLiteral("0.1"));
        enter(QStringLiteral("P out"), QStringLiteral("0.5")); // the limit is now stale
        wheelToBottom();
        const int position = scrolled();
        click(find(QStringLiteral("Save Record")));
        QTRY_COMPARE(m_dialogs->seen().size(), 1);
        QVERIFY(m_dialogs->seen().first().startsWith(QStringLiteral("Calculate first")));
        m_dialogs->clear();
        QCOMPARE(scrolled(), position);

        // Calculate: the button is high on the page; clicked after scrolling to it.
        QWidget *calculate = find(QStringLiteral("BClass1Calculate"));
        scrollBarOf(m_window)->setValue(
            calculate->mapTo(m_window->findChild<QScrollArea *>()->widget(), QPoint(0, 0)).y());
        click(calculate);
        wheelToBottom();
        click(find(QStringLiteral("Save Record")));
        typeInto(find(QStringLiteral("Valve Tag")), QStringLiteral("V-7"));
        click(find(QStringLiteral("BSaveRecord")));
        auto *note = m_window->findChild<QLabel *>(QStringLiteral("LRecordSaved"));
        QTRY_VERIFY(note->isVisible());
        QVERIFY(inView(note));
        QVERIFY(inView(find(QStringLiteral("Save Record"))));
    }

    // A control half out of the view, clicked: the click lands, and then the control's row is
    // shown whole. Tab reaches a control out of the view and brings it in.
    void focusShowsTheControlWholeWithoutJumping()
    {
        startAsUser();
        calculateGasClassVi();
        QScrollBar *bar = scrollBarOf(m_window);
        auto *row = m_window->findChild<ListRow *>(QStringLiteral("ListSaveRecord"));
        QWidget *content = m_window->findChild<QScrollArea *>()->widget();
        const int viewHeight = m_window->findChild<QScrollArea *>()->viewport()->height();
        // The row's top 20 px in view at the bottom edge.
        bar->setValue(row->mapTo(content, QPoint(0, 0)).y() + 20 - viewHeight);
        QVERIFY(!inView(row));
        click(find(QStringLiteral("Save Record")));
        QTRY_VERIFY(find(QStringLiteral("BRecordBack"))->isVisible()); // the click landed
        QCOMPARE(bar->maximum(), 0); // the short form does not scroll on into emptiness
        click(find(QStringLiteral("BRecordBack")));
        QTRY_VERIFY(inView(row));

        // Tab from the top of the page down: each control it reaches is brought into view, and
        // on round to Back, its tool bar whole.
        bar->setValue(0);
        click(fieldOf(find(QStringLiteral("P out"))));
        int furthest = 0;
        for (int i = 0; i < 12; ++i) {
            press(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY2(inView(focused), qPrintable(focused->objectName()));
            furthest = std::max(furthest, bar->value());
            if (focused->objectName() == QLatin1String("BBack1"))
                QCOMPARE(bar->value(), 0);
        }
        QVERIFY(furthest > 0);
    }

    // Each kind of change leaves the last results readable but dimmed, described as of the
    // previous inputs, until Calculate.
    void staleResults_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a choice: rate F") << "rate";
        QTest::newRow("an input: DN 60") << "dn";
        QTest::newRow("a setting: inch") << "inch";
    }
    void staleResults()
    {
        QFETCH(QString, change);
        startAsUser();
        calculateRate(QStringLiteral("A"), QStringLiteral("50"));
        auto *limit = fieldOf(find(QStringLiteral("Leak Limit")));
        auto *converted = fieldOf(find(QStringLiteral("Converted Leak")));
        auto *note = m_window->findChild<QLabel *>(QStringLiteral("LNoVisibleLeakage"));
        const QColor current = textColour(limit);
        QCOMPARE(limit->text(), QStringLiteral("0"));
        QVERIFY(note->isVisible());
        QVERIFY(limit->accessibleDescription().isEmpty());

        if (change == QLatin1String("rate")) {
            choose(list(QStringLiteral("Leak Class")), QStringLiteral("F"));
        } else if (change == QLatin1String("dn")) {
            enter(QStringLiteral("DN"), QStringLiteral("60"));
        } else {
            activate(m_window);
            press(Qt::Key_Escape); // leaves the calculator
            QVERIFY(!m_window->isVisible());
            QWidget *settings = openFromMenu(QStringLiteral("BSettings"));
            click(findControl(settings, QStringLiteral("Use INCH")));
            click(findControl(settings, QStringLiteral("BSave")));
            m_window = openFromMenu(QStringLiteral("BStandard12266"));
        }
        const QString verdict = fieldOf(find(QStringLiteral("Verdict")))->text();
        QCOMPARE(verdict, QStringLiteral("Calculate first"));
        for (QWidget *stale : {static_cast<QWidget *>(limit), static_cast<QWidget *>(converted),
                               static_cast<QWidget *>(note)}) {
            QVERIFY2(stale->isVisible(), qPrintable(stale->objectName()));
            QCOMPARE(stale->accessibleDescription(), QStringLiteral("for the previous inputs"));
        }
        QCOMPARE(limit->text(), QStringLiteral("0"));
        QVERIFY2(textColour(limit).lightness() > current.lightness() + 60,
                 qPrintable(textColour(limit).name()));
        QVERIFY(textColour(converted).lightness() > current.lightness() + 60);

        click(find(QStringLiteral("BCalculate")));
        QVERIFY(limit->accessibleDescription().isEmpty());
        QVERIFY(converted->accessibleDescription().isEmpty());
        QCOMPARE(textColour(limit), current);
    }

    // Every page by keyboard alone: Tab reaches each control (never a value on the Working
    // page), Enter and Space press buttons and open rows, Escape goes back and leaves.
    void everyPageByKeyboardAlone()
    {
        startAsUser();
        // EN 12266: rate D, DN 100, the liquid, calculated; the working and back.
        m_window =
            openByKeyboard(QStringLiteral("BStandard12266"), QStringLiteral("FormStandard12266"));
        QVERIFY(m_window);
        tabTo(m_window, QStringLiteral("Leak Class"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("D"));
        tabTo(m_window, QStringLiteral("DN"));
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
        tabTo(m_window, QStringLiteral("Test Medium"));
        press(Qt::Key_Down);
        tabTo(m_window, QStringLiteral("BCalculate"));
        press(Qt::Key_Return);
        QVERIFY(!fieldOf(find(QStringLiteral("Leak Limit")))->text().isEmpty());
        QCOMPARE(fieldOf(find(QStringLiteral("Leak Limit")))->property("stale").toBool(), false);
        tabTo(m_window, QStringLiteral("Working"));
        QVERIFY(inView(QApplication::focusWidget()));
        // The focused row is marked: drawn unlike the row below it.
        const auto rowColour = [this](const QString &row) {
            QWidget *shown = find(row);
            return shown->grab().toImage().pixelColor(4, shown->height() / 2);
        };
        QVERIFY(rowColour(QStringLiteral("Working")) != rowColour(QStringLiteral("Limits Table")));
        press(Qt::Key_Return);
        QWidget *workingBack = find(QStringLiteral("BWorkingBack"));
        QVERIFY(workingBack->isVisible());
        for (int i = 0; i < 8; ++i) {
            press(Qt::Key_Tab);
            auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY2(!field || !field->isReadOnly(), "Tab stopped in a value of the working");
        }
        press(Qt::Key_Escape);
        QVERIFY(!workingBack->isVisible());
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Working"));
        press(Qt::Key_Space); // Space opens a row as Enter does
        QVERIFY(workingBack->isVisible());
        press(Qt::Key_Escape);
        // The record form: typed into, saved with Enter on Save, the question answered.
        tabTo(m_window, QStringLiteral("Save Record"));
        press(Qt::Key_Return);
        // Opened on its first field: typing goes into the tag with no Tab.
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Valve Tag"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("V-9"));
        tabTo(m_window, QStringLiteral("BSaveRecord"));
        m_dialogs->expect(QMessageBox::Yes);
        press(Qt::Key_Return);
        QCOMPARE(m_dialogs->seen(), QStringList{"Save without a measurement?"});
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT ValveTag FROM records")).toString(),
                 QStringLiteral("V-9"));
        activate(m_window);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Save Record"));
        press(Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());

        // IEC 60534-4: a case chosen and opened, back to the list, and out.
        m_window = openByKeyboard(QStringLiteral("BStandard60534_4"),
                                  QStringLiteral("FormStandard60534_4"));
        tabTo(m_window, QStringLiteral("CBLeakClass"));
        press(Qt::Key_Down);
        tabTo(m_window, QStringLiteral("BActivateLeakClass"));
        press(Qt::Key_Return);
        QVERIFY(find(QStringLiteral("BBack1"))->isVisible());
        tabTo(m_window, QStringLiteral("P in"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.5"));
        tabTo(m_window, QStringLiteral("KVS"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
        tabTo(m_window, QStringLiteral("BClass1Calculate"));
        press(Qt::Key_Space);
        QVERIFY(!fieldOf(find(QStringLiteral("Leak Limit")))->text().isEmpty());
        press(Qt::Key_Escape);
        QVERIFY(find(QStringLiteral("BCancelMain"))->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());

        // Settings: a page of it opened with Enter and left with Escape; Escape cancels.
        QWidget *settings =
            openByKeyboard(QStringLiteral("BSettings"), QStringLiteral("FormSettings"));
        QVERIFY(settings);
        tabTo(settings, QStringLiteral("ListLiquid"));
        press(Qt::Key_Return);
        QVERIFY(!settings->findChild<QWidget *>(QStringLiteral("BCancel"))->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(findControl(settings, QStringLiteral("BCancel"))->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!settings->isVisible());
    }

    // The records by keyboard: the row Tab lands on chosen and opened with Enter; the sheet
    // scrolled with the arrows, Page Down, End and Home; Escape back to the list and out.
    void recordsByKeyboardAlone()
    {
        startAsUser();
        calculateRate(QStringLiteral("D"), QStringLiteral("100"));
        enter(QStringLiteral("Measured Leak"), QStringLiteral("0.5"));
        click(find(QStringLiteral("Save Record")));
        typeInto(find(QStringLiteral("Valve Tag")), QStringLiteral("V-1"));
        click(find(QStringLiteral("BSaveRecord")));
        m_window->hide();

        QWidget *records = openByKeyboard(QStringLiteral("BRecords"), QStringLiteral("Records"));
        tabTo(records, QStringLiteral("RecordsGrid"));
        // Reached with Tab, the row the keyboard is on is chosen: marked, and the actions act.
        QVERIFY(findControl(records, QStringLiteral("ListShowRecord"))->isEnabled());
        press(Qt::Key_Return);
        auto *sheet = records->findChild<QTextBrowser *>(QStringLiteral("RecordText"));
        QVERIFY(sheet->isVisible());
        QCOMPARE(QApplication::focusWidget(), sheet); // no Tab needed before the arrows
        QScrollBar *bar = sheet->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "the sheet fits: nothing to scroll");
        press(Qt::Key_Down);
        QVERIFY(bar->value() > 0);
        press(Qt::Key_PageDown);
        const int paged = bar->value();
        QVERIFY(paged > 0);
        press(Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        press(Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());
        press(Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        press(Qt::Key_Escape);
        QVERIFY(!sheet->isVisible());
        QVERIFY(findControl(records, QStringLiteral("RecordsGrid"))->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!records->isVisible());
    }

    // The limits table: opened from its row with Enter, printed from the keyboard with the PDF
    // export's margins (whatever the printer offers), left with Escape.
    void limitsTableByKeyboardAndPrinted()
    {
        startAsUser();
        calculateRate(QStringLiteral("D"), QStringLiteral("100"));
        activate(m_window);
        tabTo(m_window, QStringLiteral("Limits Table"));
        press(Qt::Key_Return);
        QWidget *table = openedWindow(QStringLiteral("FormLimitsTable"));
        QVERIFY(table);
        activate(table);

        const QString pdf = m_folder->filePath(QStringLiteral("printed.pdf"));
        QMarginsF offered;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            offered = dialog->printer()->pageLayout().margins(QPageLayout::Millimeter);
            // A printer's own narrow margins, as a driver may set them, then Print.
            dialog->printer()->setPageMargins(QMarginsF(4.5, 4.5, 4.5, 4.5),
                                              QPageLayout::Millimeter);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            dialog->done(QDialog::Accepted); // as set here, not as the dialog's fields say
        });
        answer.start();
        tabTo(table, QStringLiteral("BLimitsPrint"));
        press(Qt::Key_Return);
        QCOMPARE(offered, QMarginsF(20, 15, 15, 15));
        QVERIFY(QFile::exists(pdf));
        // Where the first word stands on the page, in points: at least 20 mm from the left and
        // 15 mm from the top.
        QProcess words;
        words.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY2(words.waitForFinished(), "pdftotext (poppler-utils) is needed");
        const QString boxes = QString::fromUtf8(words.readAllStandardOutput());
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\""));
        const QRegularExpressionMatch first = word.match(boxes);
        QVERIFY2(first.hasMatch(), qPrintable(boxes.left(400)));
        const double mm = 72 / 25.4;
        QVERIFY2(first.captured(1).toDouble() >= 20 * mm - 0.5, qPrintable(first.captured(1)));
        QVERIFY2(first.captured(2).toDouble() >= 15 * mm - 0.5, qPrintable(first.captured(2)));

        activate(table);
        press(Qt::Key_Escape);
        QVERIFY(!table->isVisible());
        QVERIFY(m_window->isVisible());
    }

    // On a screen shorter than the window (run at scale factor 2 on a 1920 × 1080 screen as
    // well), each window fits the screen, keeps its width and scrolls to every control.
    void everyControlReachableOnTheScreen()
    {
        startAsUser();
        QWidget *menu = m_program->mainWindow();
        checkReachable(menu);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        checkReachable(m_window);
        calculateGasClassVi();
        choose(list(QStringLiteral("Measured In")), QStringLiteral("Bubbles counted"));
        checkReachable(m_window);
        click(find(QStringLiteral("Limits Table")));
        QWidget *table = openedWindow(QStringLiteral("FormLimitsTable"));
        QVERIFY(table);
        checkReachable(table);
        table->hide();
        m_window->hide();
        checkReachable(openFromMenu(QStringLiteral("BSettings")));
        m_program->settingsWindow()->hide();
        checkReachable(openFromMenu(QStringLiteral("BRecords")));
        if (menu->screen()->availableGeometry().height() < 548)
            QVERIFY(menu->height() < 548); // cut indeed
    }

    // Every leak case's name is drawn whole in the closed case list, in both languages: a name
    // clipped at the list's edge leaves ink in the last columns of its area, one that fits not.
    void caseNamesDrawnWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("German") << QStringLiteral("Deutsch");
    }
    void caseNamesDrawnWhole()
    {
        QFETCH(QString, language);
        startAsUser(QStringLiteral("."), language);
        m_window = openFromMenu(QStringLiteral("BStandard60534_4"));
        tabTo(m_window, QStringLiteral("CBLeakClass"));
        auto *cases = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(cases);
        QStyleOptionComboBox option;
        option.initFrom(cases);
        option.subControls = QStyle::SC_All;
        const QRect area = cases->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, cases);
        for (int entry = 0; entry < cases->count(); ++entry) {
            QCOMPARE(cases->currentIndex(), entry);
            const QImage drawn = cases->grab().toImage();
            for (int x = area.right() - 1; x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y)
                    QVERIFY2(drawn.pixelColor(x, y).lightness() > 160,
                             qPrintable(cases->currentText() + QStringLiteral(" is cut")));
            press(Qt::Key_Down);
        }
    }

    // The share beside the verdict never contradicts it and is always drawn whole: the fail
    // just over the limit, the limit itself, shares too small or too large to write out.
    void percentagesTellTheTruth_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("measured"); // ml/min, against 0.6 ml/min (EN 12266 D, DN 100)
        QTest::addColumn<QString>("verdict");
        const auto row = [](const char *name, bool german, const char *measured,
                            const char *verdict) {
            QTest::newRow(name) << german << QString::fromUtf8(measured)
                                << QString::fromUtf8(verdict);
        };
        row("just over the limit", false, "0.6004", "Fail · 100.07 %");
        row("just over the limit, German", true, "0,6004", "Nicht bestanden · 100,07 %");
        row("over by the most decimals shown, German", true, "0,600006",
            "Nicht bestanden · 100,001 %");
        row("a hair over the limit, German", true, "0,6000001", "Nicht bestanden · > 100 %");
        row("the limit itself", false, "0.6", "Pass · 100 %");
        row("half", true, "0,3", "Bestanden · 50 %");
        row("too small to write out", false, "0.000001", "Pass · < 0.001 %");
        row("too small to write out, German", true, "0,000001", "Bestanden · < 0,001 %");
        row("the largest written out", false, "5999.994", "Fail · 999999 %");
        row("a power of ten", false, "7740000", "Fail · 1.29\u202F×\u202F10⁹ %");
        row("a power of ten, German", true, "7740000", "Nicht bestanden · 1,29\u202F×\u202F10⁹ %");
        row("a two-digit power, German", true, "7740000000",
            "Nicht bestanden · 1,29\u202F×\u202F10¹² %");
    }
    void percentagesTellTheTruth()
    {
        QFETCH(bool, german);
        QFETCH(QString, measured);
        QFETCH(QString, verdict);
        startAsUser(german ? QStringLiteral(",") : QStringLiteral("."),
                    german ? QStringLiteral("Deutsch") : QStringLiteral("English"));
        m_window = openFromMenu(QStringLiteral("BStandard12266"));
        choose(list(german ? QStringLiteral("Leckage Klasse") : QStringLiteral("Leak Class")),
               QStringLiteral("D"));
        enter(QStringLiteral("DN"), QStringLiteral("100"));
        choose(list(german ? QStringLiteral("Prüfmedium") : QStringLiteral("Test Medium")), 0);
        click(find(QStringLiteral("BCalculate")));
        enter(german ? QStringLiteral("Messwert") : QStringLiteral("Measured Leak"), measured);
        auto *shown =
            fieldOf(find(german ? QStringLiteral("Ergebnis") : QStringLiteral("Verdict")));
        QCOMPARE(shown->text(), verdict);
        QCOMPARE(shownProblem(shown), QString());
    }

    // The record form: a record without a tag or a measurement is asked about; after a save
    // the tag and serial number are cleared for the next valve and the operator stays; the
    // delete question names the record.
    void recordForm_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QStringList>("questions"); // no tag and no measurement, one, the other
        QTest::newRow("English") << false
                                 << QStringList{"Save without a valve tag and without a "
                                                "measurement?",
                                                "Save without a measurement?",
                                                "Save without a valve tag?"};
        QTest::newRow("German") << true
                                << QStringList{"Ohne Armaturen-Nr. und ohne Messwert speichern?",
                                               "Ohne Messwert speichern?",
                                               "Ohne Armaturen-Nr. speichern?"};
    }
    void recordForm()
    {
        QFETCH(bool, german);
        QFETCH(QStringList, questions);
        startAsUser(german ? QStringLiteral(",") : QStringLiteral("."),
                    german ? QStringLiteral("Deutsch") : QStringLiteral("English"));
        calculateRate(QStringLiteral("D"), QStringLiteral("100"));
        const auto count = [this] {
            return fileValue(path(), QStringLiteral("SELECT count(*) FROM records")).toInt();
        };
        click(find(QStringLiteral("ListSaveRecord")));
        typeInto(find(QStringLiteral("EOperator")), QStringLiteral("Meier"));
        m_dialogs->expect(QMessageBox::No);
        click(find(QStringLiteral("BSaveRecord")));
        QCOMPARE(m_dialogs->seen(), QStringList{questions[0]});
        QCOMPARE(count(), 0);
        QVERIFY(find(QStringLiteral("BSaveRecord"))->isVisible()); // still on the form

        typeInto(find(QStringLiteral("EValveTag")), QStringLiteral("V-101"));
        typeInto(find(QStringLiteral("ESerialNumber")), QStringLiteral("SN-1"));
        m_dialogs->clear();
        m_dialogs->expect(QMessageBox::Yes);
        click(find(QStringLiteral("BSaveRecord")));
        QCOMPARE(m_dialogs->seen(), QStringList{questions[1]});
        QCOMPARE(count(), 1);

        click(find(QStringLiteral("ListSaveRecord")));
        QCOMPARE(fieldOf(find(QStringLiteral("EValveTag")))->text(), QString());
        QCOMPARE(fieldOf(find(QStringLiteral("ESerialNumber")))->text(), QString());
        QCOMPARE(fieldOf(find(QStringLiteral("EOperator")))->text(), QStringLiteral("Meier"));
        activate(m_window);
        press(Qt::Key_Escape);
        enter(QStringLiteral("EMeasured"), german ? QStringLiteral("0,5") : QStringLiteral("0.5"));
        click(find(QStringLiteral("ListSaveRecord")));
        m_dialogs->clear();
        m_dialogs->expect(QMessageBox::Yes);
        click(find(QStringLiteral("BSaveRecord")));
        QCOMPARE(m_dialogs->seen(), QStringList{questions[2]});
        QCOMPARE(count(), 2);

        // Deleting the first: the question says which.
        QWidget *records = openFromMenu(QStringLiteral("BRecords"));
        auto *grid = control<QAbstractItemView>(records, QStringLiteral("RecordsGrid"));
        const QModelIndex oldest = grid->model()->index(1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(oldest).center());
        click(findControl(records, QStringLiteral("ListShowRecord")));
        m_dialogs->clear();
        m_dialogs->expect(QMessageBox::No);
        click(findControl(records, QStringLiteral("BDelete")));
        QCOMPARE(m_dialogs->seen().size(), 1);
        const QString question = m_dialogs->seen().first();
        QVERIFY2(question.contains(QStringLiteral("V-101")) &&
                     question.contains(QStringLiteral("SN-1")) &&
                     question.contains(QDate::currentDate().toString(QStringLiteral("yyyy"))),
                 qPrintable(question));
        QCOMPARE(count(), 2);
    }
};

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
