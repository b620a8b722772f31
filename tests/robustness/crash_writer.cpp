// Saves set A and set B of crashsets.h in turn into the settings file of the folder given on the
// command line, the way the windows save: one row at a time through the data module, until it
// is killed. Writes "ready" on standard output once the file is open, and a dot after each set.
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "crashsets.h"
#include "data/settingsstore.h"

namespace {

int columnNamed(const kalvor::Table *table, std::string_view name)
{
    for (int i = 0; i < table->columnCount(); ++i) {
        if (table->column(i).name == name)
            return i;
    }
    return -1;
}

kalvor::DataResult save(kalvor::Table *table, std::span<const crashtest::SetColumn> set, bool setA)
{
    table->first();
    table->edit();
    for (const crashtest::SetColumn &column : set)
        table->setValueAt(columnNamed(table, column.name), setA ? column.a : column.b);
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
    kalvor::SettingsStore data(QString::fromLocal8Bit(argv[1]), QStringLiteral("."),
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
        for (const auto &[table, set] :
             {std::pair{data.settingsTable(),
                        std::span<const crashtest::SetColumn>(crashtest::kSettingsSet)},
              std::pair{data.userValuesTable(),
                        std::span<const crashtest::SetColumn>(crashtest::kUserValuesSet)}}) {
            if (const kalvor::DataResult saved = save(table, set, setA); !saved.ok()) {
                std::fprintf(stderr, "crash_writer: a save failed: %s\n",
                             qPrintable(saved.error()));
                return 3;
            }
        }
        // One dot per set saved whole: the test can wait for the saves it wants to interrupt.
        if (write(STDOUT_FILENO, ".", 1) != 1)
            return 1;
    }
}
