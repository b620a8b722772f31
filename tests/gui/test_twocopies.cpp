// Two copies of the program on one settings file, as two windows of one user or a bench PC's
// second session: what one saves counts in the other's next calculation, and the other's
// settings window says when the values it shows are older than the file's.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "gui/windows/mainwindow.h"
#include "gui/program.h"
#include "gui/windows/iec60534window.h"
#include "guitest.h"
#include "gui/windows/settingswindow.h"

using namespace kalvor;
using namespace kalvortest;

class TwoCopiesTest : public QObject, public ProgramFixture
{
    Q_OBJECT

private:
    // A copy's window, opened from that copy's own main menu (both copies have one of each).
    static QWidget *open(Program &copy, const char *button, QWidget *window)
    {
        QWidget *menu = copy.mainWindow();
        menu->show();
        activate(menu);
        click(findControl(menu, QString::fromLatin1(button)));
        if (!QTest::qWaitFor([window] { return window->isVisible(); }))
            QTest::qFail("the window did not open", __FILE__, __LINE__);
        activate(window);
        return window;
    }
    static QWidget *openSettings(Program &copy)
    {
        return open(copy, "BSettings", copy.settingsWindow());
    }
    // Pamb typed on the "Other" page and saved.
    static void savePamb(Program &copy, const QString &pamb)
    {
        QWidget *settings = openSettings(copy);
        click(findControl(settings, QStringLiteral("ListOther")));
        QWidget *editor = findControl(settings, QStringLiteral("EOtherPamb"));
        QTRY_VERIFY(editor->isVisible());
        typeInto(editor, pamb);
        press(Qt::Key_Tab);
        click(findControl(settings, QStringLiteral("BBack3")));
        QWidget *save = findControl(settings, QStringLiteral("BSave"));
        QTRY_VERIFY(save->isVisible());
        click(save);
        QTRY_VERIFY(!settings->isVisible());
    }

private slots:
    void init() { begin(); }
    void cleanup() { end(); }

    void settingsSavedByTheOtherCopyCount()
    {
        startAsUser();
        auto other = std::make_unique<Program>(m_folder->path(), QStringLiteral("."));
        QWidget *iec = open(*m_program, "BStandard60534_4", m_program->iec60534Window());
        choose(control<QComboBox>(iec, QStringLiteral("CBLeakClass")), 1); // gas class II
        for (const auto &[name, text] :
             {std::pair{"EClass1PIN", "3.5"}, std::pair{"EClass1POUT", "0"},
              std::pair{"EClass1KVS", "10"}}) {
            typeInto(findControl(iec, QString::fromLatin1(name)), QString::fromLatin1(text));
            press(Qt::Key_Tab);
        }
        const auto absoluteInletPressure = [&] {
            click(findControl(iec, QStringLiteral("BClass1Calculate")));
            click(findControl(iec, QStringLiteral("ListWorking")));
            QLineEdit *p1 =
                qobject_cast<QLineEdit *>(findControl(iec, QStringLiteral("P in (absolute) P1")));
            const QString shown = p1 ? p1->text() : QString();
            click(findControl(iec, QStringLiteral("BWorkingBack")));
            return shown;
        };
        QCOMPARE(absoluteInletPressure(), QStringLiteral("4.51325 bar"));

        // The other copy saves another ambient pressure: this copy's next run takes it.
        savePamb(*other, QStringLiteral("2"));
        activate(iec);
        QCOMPARE(absoluteInletPressure(), QStringLiteral("5.5 bar"));

        // This copy's settings window, opened now, shows the file's value and nothing older.
        QWidget *settings = openSettings(*m_program);
        auto *older = control<QLabel>(settings, QStringLiteral("LOlderThanFile"));
        QCOMPARE(control<QLineEdit>(settings, QStringLiteral("EOtherPamb"))->text(),
                 QStringLiteral("2"));
        QVERIFY(!older->isVisible());
        // While it is up, the other copy saves again: it says its values are older, in words.
        savePamb(*other, QStringLiteral("3"));
        activate(settings);
        QTRY_VERIFY(older->isVisible());
        QVERIFY(older->text().startsWith(QLatin1String("Another copy of the program")));
        // Cancel, and opened again: the file's values.
        click(findControl(settings, QStringLiteral("BCancel")));
        QTRY_VERIFY(!settings->isVisible());
        settings = openSettings(*m_program);
        QCOMPARE(control<QLineEdit>(settings, QStringLiteral("EOtherPamb"))->text(),
                 QStringLiteral("3"));
        QVERIFY(!older->isVisible());
        other.reset();
    }
};

QTEST_MAIN(TwoCopiesTest)
#include "test_twocopies.moc"
