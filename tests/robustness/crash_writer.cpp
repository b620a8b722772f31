// Saves set A and set B of crashsets.h in turn into the settings file of the folder given on the
// command line, the way the windows save: one row at a time through the data module, until it
// is killed. Writes "ready" on standard output once the file is open.
#include <cstdio>
#include <span>

#include <unistd.h>

#include "crashsets.h"
#include "data/FData.h"

namespace {

bool save(kalvor::Table *table, std::span<const crashtest::SetColumn> set, bool setA)
{
    table->first();
    table->edit();
    for (const crashtest::SetColumn &column : set)
        table->setValue(QString::fromLatin1(column.name), setA ? column.a : column.b);
    return table->post();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_writer FOLDER\n");
        return 2;
    }
    QStringList problems;
    kalvor::TDMData data(QString::fromLocal8Bit(argv[1]), QStringLiteral("."),
                         [&problems](const kalvor::DataProblem &problem) {
                             problems << problem.text(kalvor::Language::English);
                         });
    if (!problems.isEmpty() || data.usesFactoryFallback()) {
        std::fprintf(stderr, "crash_writer: %s\n", qPrintable(problems.join(u'\n')));
        return 1;
    }
    if (write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 1;
    for (bool setA = true;; setA = !setA) {
        if (!save(data.TableSettings(), crashtest::kSettingsSet, setA) ||
            !save(data.TableUserValues(), crashtest::kUserValuesSet, setA)) {
            std::fprintf(stderr, "crash_writer: a save failed: %s / %s\n",
                         qPrintable(data.TableSettings()->lastError()),
                         qPrintable(data.TableUserValues()->lastError()));
            return 3;
        }
    }
}
