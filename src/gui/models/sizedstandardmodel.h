#pragma once

#include <string>
#include <vector>

#include <QStringList>

#include "core/standards/sizestandard.h"
#include "data/keptchoices.h"
#include "gui/models/calculatormodel.h"

namespace kalvor {

// The calculator of every standard held as data (sizestd::sizeStandards()) without its window:
// the standard, its rate or seat type, a nominal size of its own series (DN or NPS, the other
// one worked out beside it) and the test medium give the limit in the standard's own quantity
// and in m³/h. A count is judged against the count the standard prints, where it prints one.
// The picks are kept in the settings file between runs.
class SizedStandardModel : public CalculatorModel
{
    Q_OBJECT

public:
    SizedStandardModel(SettingsStore *data, LiveSettingsSource settings,
                       const QString &decimalSeparator, QObject *parent = nullptr);

    // "ISO 5208", "API 598", …
    static QStringList standards();
    int standard() const { return m_standard; }
    // Another standard: the choice goes back to its first, the size to the same valve in the
    // new standard's series where it has it.
    void setStandard(int index);

    // The standard's rates or seat types in a language; one entry for a standard without.
    QStringList choices(Language language) const;
    int choice() const { return m_choice; }
    void setChoice(int index);

    // The standard's size series as it states sizes: "DN 100", "NPS 1¼".
    QStringList sizes() const;
    int size() const { return m_size; }
    void setSize(int index);
    // The chosen size in the other basis: "NPS 4" beside DN 100; empty for none.
    QString otherSize() const;

    // The test liquid (0) or gas (1), or -1 for none.
    int medium() const { return m_medium; }
    void setMedium(int index);

    // "ISO 5208:2015 (values as in 2008)".
    QString edition(Language language) const;
    // The current limit as the standard prints it: a volume ("2230 mm³/s") and a count
    // ("34.07 bubbles/s"), each empty where the standard prints none, while there is no current
    // limit and for no visible leakage.
    struct Printed
    {
        QString volume;
        QString count;
    };
    Printed printedLimit(Language language) const;
    // What the current limit rests on: "at 0.15 ml per bubble"; empty for nothing assumed.
    QString limitAssumption(Language language) const;

    LimitRows limitRows() override;
    // What the last limits table's limits rest on, as limitAssumption says it.
    QString tableAssumption(Language language) const;
    std::string_view stepName(const WorkingStep &step, Language language) const override;
    std::string_view stepUnit(const WorkingStep &step, Language language) const override;
    std::vector<std::string> workingNotes(Language language) const override;

protected:
    Run run() override;
    double limit() const override { return m_result.limit; }
    std::optional<std::string> limitInUnit(int unit, std::string_view separator) const override;
    Judged judge(double measuredCubicMetresPerHour,
                 const std::optional<Counted> &counted) const override;
    QStringList inputState() const override;
    TestRecord recordOfInputs() const override;
    // The picks as kept in the settings file, each checked against the standards; what is not
    // theirs stays as made.
    void loadInputs() override;
    // The picks into the settings file, when changed since kept.
    void storeInputs() override;

private:
    const sizestd::SizeStandard &current() const;
    sizestd::Inputs inputs() const;

    int m_standard = 0;
    int m_choice = 0;
    int m_size;
    int m_medium = -1;
    // The result of the last run that gave a limit.
    sizestd::Result m_result;
    struct Assumption
    {
        std::optional<double> bubbleMl;
        std::optional<double> dropMl;
        double dropsPerMl = 0;
    };
    Assumption m_tableAssumption;
    // The picks by their stable names, and those last read or kept: unchanged, nothing written.
    KeptChoices keptChoices() const;
    std::optional<KeptChoices> m_kept;
};

} // namespace kalvor
