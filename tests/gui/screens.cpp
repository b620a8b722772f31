// Writes a picture of every window and page into a folder, for looking at them as a user does:
//   screens OUTPUT_FOLDER [DE]
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "app/FMain.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/program.h"
#include "app/slidingpages.h"
#include "data/FData.h"
#include "en12266/FStndard12266.h"
#include "i18n/FKalvorTranslator.h"
#include "i18n/FSelectLanguage.h"
#include "iec60534/FStndard60534_4.h"
#include "settings/FSettings.h"

using namespace kalvor;

int main(int argc, char **argv)
{
    useOwnFontConfiguration(); // as the program does
    QApplication application(argc, argv);
    const QDir output(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const bool german = argc > 2 && QByteArray(argv[2]) == "DE";
    QTemporaryDir folder;
    Program program(folder.path(), german ? QStringLiteral(",") : QStringLiteral("."));
    program.translator()->SetLanguage(german ? QStringLiteral("DE") : QStringLiteral("EN"));
    const QString suffix = german ? QStringLiteral("-de") : QString();

    const auto shoot = [&](QWidget *window, const QString &name) {
        window->show();
        QApplication::processEvents();
        window->grab().save(output.filePath(name + suffix + QStringLiteral(".png")));
    };
    shoot(program.FormMain(), QStringLiteral("main"));
    shoot(program.FormSelectLanguage(), QStringLiteral("language"));
    program.FormSelectLanguage()->hide();
    TFormSettings *settings = program.FormSettings();
    const char *pages[] = {"settings-main", "settings-liquid", "settings-gas", "settings-other",
                           "settings-seat"};
    for (int page = 0; page < 5; ++page) {
        settings->tabControl()->setCurrentIndex(page);
        if (page == 4) { // as the seat page opens
            settings->SeatGrid->setColumnHidden(0, true);
            settings->FormResize();
        }
        shoot(settings, QString::fromLatin1(pages[page]));
    }
    // A question, as "Load Default Values" asks it: taken once it is up, then answered No.
    QTimer::singleShot(300, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            box->grab().save(output.filePath(QStringLiteral("question") + suffix +
                                             QStringLiteral(".png")));
            box->close();
        }
    });
    confirm(settings, settings->message(QStringLiteral("Message_ListSetDefaultValues")));
    settings->hide();

    // Both calculators with a result, as a user leaves them.
    TFormStandard12266 *en = program.FormStandard12266();
    en->show();
    en->CBLeakClass->setCurrentIndex(3);
    en->EDN->setEditText(QStringLiteral("50"));
    en->CBTestMedium->setCurrentIndex(1);
    en->CBConversionFactor->setCurrentIndex(2);
    en->BCalculateClick();
    shoot(en, QStringLiteral("en12266"));
    en->hide();

    TFormStandard60534_4 *iec = program.FormStandard60534_4();
    const QString separator = german ? QStringLiteral(",") : QStringLiteral(".");
    iec->show();
    shoot(iec, QStringLiteral("iec60534-cases"));
    for (const auto &[index, name] : {std::pair{1, "iec60534-gas"}, std::pair{7, "iec60534-liquid"},
                                      std::pair{5, "iec60534-gas-v"}}) {
        iec->CBLeakClass->setCurrentIndex(index);
        iec->BActivateLeakClassClick();
        iec->EClass1PIN->setEditText(QStringLiteral("3") + separator + QStringLiteral("5"));
        iec->EClass1POUT->setText(QStringLiteral("0"));
        iec->EClass1KVS->setEditText(QStringLiteral("10"));
        iec->EClass1Seat->setText(QStringLiteral("100"));
        iec->CBClass1ConversionFactor->setCurrentIndex(1);
        iec->BClass1CalculateClick();
        shoot(iec, QString::fromLatin1(name));
    }
    return 0;
}
