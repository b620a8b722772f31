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
    QString error;
    if (!kalvor::createFactoryFile(path, error)) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
