// Build tool: writes the settings file that is delivered with the program.
#include <cstdio>

#include <QFile>
#include <QString>

#include "data/settingsfile.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: makedb FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile::remove(path);
    if (const kalvor::DataResult made = kalvor::createFactoryFile(path); !made.ok()) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(made.error()));
        return 1;
    }
    return 0;
}
