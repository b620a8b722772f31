// Program start on a settings folder: a missing file is created, a file that cannot be used is
// reported and left alone, the main menu and the first-run language chooser.
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "app/FMain.h"
#include "app/slidingpages.h"
#include "app/switch.h"
#include "data/FData.h"
#include "en12266/FStndard12266.h"
#include "guitest.h"
#include "i18n/FSelectLanguage.h"
#include "iec60534/FStndard60534_4.h"
#include "settings/FSettings.h"

using namespace kalvor;
using namespace kalvortest;

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

class StartupTest : public QObject
{
    Q_OBJECT

private:
    QString path() const { return m_folder->filePath(QStringLiteral("KalvorCalc.db")); }
    void start() { m_program = std::make_unique<Program>(m_folder->path(), QStringLiteral(".")); }
    void writeFile(const QByteArray &bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<DialogAnswerer> m_dialogs;

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<DialogAnswerer>();
    }
    void cleanup()
    {
        m_program.reset();
        QCOMPARE(m_dialogs->unexpected(), 0);
        m_dialogs.reset();
        m_folder.reset();
    }

    void missingFileIsCreatedWithTheFactoryDefaults()
    {
        start();
        QVERIFY(QFile::exists(path()));
        QVERIFY(!m_program->DMData()->usesFactoryFallback());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT count(*) FROM seat")).toInt(), 12);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 1);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT XT FROM uservalues")).toDouble(), 0.7);
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FL FROM uservalues")).toDouble(), 0.9);
        QCOMPARE(m_program->FormSettings()->ELiquidPv->text(), QStringLiteral("0.0234"));
        QVERIFY(m_dialogs->seen().isEmpty());
    }

    void unusableFilesAreReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        QByteArray noise(4096, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = static_cast<char>((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << noise << QString() << QStringLiteral("not a database");
        QTest::newRow("empty file") << QByteArray() << QString()
                                    << QStringLiteral("no table \"Settings\"");
        QTest::newRow("another program's database")
            << QByteArray() << QStringLiteral("CREATE TABLE notes (text TEXT)")
            << QStringLiteral("no table \"Settings\"");
        QTest::newRow("missing table") << QByteArray() << QStringLiteral("DROP TABLE seat")
                                       << QStringLiteral("no table \"seat\"");
        QTest::newRow("missing column")
            << QByteArray() << QStringLiteral("ALTER TABLE Settings DROP COLUMN GasT1")
            << QStringLiteral("no column \"GasT1\"");
    }
    void unusableFilesAreReportedAndLeftAlone()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        if (!sql.isEmpty()) {
            if (sql.startsWith(QLatin1String("CREATE"))) {
                writeFile({});
            } else {
                start(); // a good file first
                m_program.reset();
            }
            fileExec(path(), sql);
        } else {
            writeFile(contents);
        }
        const QByteArray before = fileBytes(path());

        m_dialogs->expect(QMessageBox::Ok);
        start();
        QCOMPARE(m_dialogs->seen().size(), 1);
        const QString shown = m_dialogs->seen().first();
        QVERIFY2(shown.contains(QDir::toNativeSeparators(path())), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(m_program->DMData()->usesFactoryFallback());

        // The program works on the factory settings and never writes the file.
        QCOMPARE(m_program->FormSettings()->EGasM->text(), QStringLiteral("28.97"));
        m_program->FormMain()->BSettingsClick();
        m_program->FormSettings()->SwitchPSI->click();
        m_program->FormSettings()->BSaveClick();
        m_program->FormSelectLanguage()->ListBoxItemEnglishClick();
        m_program.reset();
        QCOMPARE(fileBytes(path()), before);
    }

    void theChooserComesBackUntilALanguageIsPicked()
    {
        start();
        m_program->FormMain()->show();
        QVERIFY(m_program->FormSelectLanguage()->isVisible());
        QVERIFY(m_program->FormSelectLanguage()->windowFlags() & Qt::WindowStaysOnTopHint);
        m_program->FormSelectLanguage()->hide();
        m_program->FormMain()->FormActivate();
        QVERIFY(m_program->FormSelectLanguage()->isVisible());

        QTest::mouseClick(m_program->FormSelectLanguage()->ListBoxItemDeutsch, Qt::LeftButton);
        QVERIFY(!m_program->FormSelectLanguage()->isVisible());
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT LanguageID FROM Settings")).toString(),
                 QStringLiteral("DE"));
        QCOMPARE(fileValue(path(), QStringLiteral("SELECT FirstRun FROM Settings")).toInt(), 0);
        QCOMPARE(m_program->FormMain()->LSelectStandard->text(), QStringLiteral("Norm wählen"));
        m_program->FormMain()->FormActivate();
        QVERIFY(!m_program->FormSelectLanguage()->isVisible());

        m_program.reset();
        start();
        m_program->FormMain()->show();
        QVERIFY(!m_program->FormSelectLanguage()->isVisible());
        QCOMPARE(m_program->FormMain()->LName->text(), QStringLiteral("Leckage Rechner"));
    }

    void theMenuOpensTheWindows()
    {
        start();
        TFormMain *main = m_program->FormMain();
        main->show();
        m_program->FormSelectLanguage()->ListBoxItemEnglishClick();

        QTest::mouseClick(main->BStandard12266, Qt::LeftButton);
        QVERIFY(m_program->FormStandard12266()->isVisible());
        m_program->FormStandard12266()->BBack->click();
        QVERIFY(!m_program->FormStandard12266()->isVisible());

        m_program->FormStandard60534_4()->tabControl()->setCurrentIndex(1);
        QTest::mouseClick(main->BStandard60534_4, Qt::LeftButton);
        QVERIFY(m_program->FormStandard60534_4()->isVisible());
        QCOMPARE(m_program->FormStandard60534_4()->tabControl()->currentIndex(), 0);
        m_program->FormStandard60534_4()->close(); // the frame's close button only hides
        QVERIFY(!m_program->FormStandard60534_4()->isVisible());

        auto *gear = main->findChild<QWidget *>(QStringLiteral("BSettings"));
        QCOMPARE(gear->accessibleName(), QStringLiteral("Settings"));
        QTest::mouseClick(gear, Qt::LeftButton);
        QVERIFY(m_program->FormSettings()->isVisible());
        QCOMPARE(m_program->DMData()->TableSettings()->state(), Table::State::Edit);
        for (QWidget *window : {static_cast<QWidget *>(main),
                                static_cast<QWidget *>(m_program->FormSettings()),
                                static_cast<QWidget *>(m_program->FormSelectLanguage())})
            QCOMPARE(window->size(), QSize(320, 548));
    }

    void theLogoAndTheBottomPanelOpenTheMakersSite()
    {
        start();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        TFormMain *main = m_program->FormMain();
        main->show();
        auto *logo = main->findChild<QWidget *>(QStringLiteral("ImageLogo"));
        auto *panel = main->findChild<QWidget *>(QStringLiteral("PanelBottom"));
        QCOMPARE(logo->accessibleName(), QStringLiteral("Kalvor GmbH"));
        QTest::mouseClick(logo, Qt::LeftButton);
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(90, 30));
        QTest::mouseClick(main->findChild<QWidget *>(QStringLiteral("BSettings")), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(QString::fromLatin1(kMakerSite)),
                                            QUrl(QString::fromLatin1(kMakerSite))}));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
