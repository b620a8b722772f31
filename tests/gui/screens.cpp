// Writes a picture of every window and page into a folder, for looking at them as a user does:
//   screens OUTPUT_FOLDER [DE]
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/FMain.h"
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
        shoot(settings, QString::fromLatin1(pages[page]));
    }
    settings->hide();
    shoot(program.FormStandard12266(), QStringLiteral("en12266"));
    for (int page = 0; page < program.FormStandard60534_4()->tabControl()->count(); ++page) {
        program.FormStandard60534_4()->tabControl()->setCurrentIndex(page);
        shoot(program.FormStandard60534_4(), QStringLiteral("iec60534-%1").arg(page));
    }
    return 0;
}
