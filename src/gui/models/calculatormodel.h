#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/records/testrecord.h"
#include "core/standards/workingstep.h"
#include "core/text/messages.h"
#include "core/verdict/limitsseries.h"
#include "core/verdict/measurement.h"
#include "data/recordstore.h"
#include "gui/models/livesettings.h"

namespace kalvor {

class SettingsStore;

// What both calculators share, without a widget: the limit of the last run and its conversion
// into the unit chosen, the measured leak and its verdict, the working, the record form and the
// record it makes, and whether the limit is still that of the inputs as they stand. Inputs are
// held as typed, with the window's decimal mark; the settings are read from the live source at
// each use. Nothing is read from the store before load().
class CalculatorModel : public QObject
{
    Q_OBJECT

public:
    // What the verdict row says.
    struct VerdictState
    {
        enum class Kind {
            CalculateFirst, // the limit is not of the inputs as they stand
            Nothing,        // no measurement typed
            Refused,        // the measurement is no leak: status says why
            Judged,
        };
        Kind kind = Kind::CalculateFirst;
        CalcStatus status;
        Verdict verdict;
        std::string percent; // the share of the limit as shown, when the limit is not 0
        // The settings volumes or the standard's own drop the verdict rests on, to be said.
        std::optional<double> assumedBubbleMl;
        std::optional<double> assumedDropMl;
        double conventionDropsPerMl = 0;
    };
    // A limits table's rows, or why the current choice has none.
    struct LimitRows
    {
        CalcStatus status;
        CountVolumes volumes; // what the bubbles and drops columns count in
        std::vector<LimitRow> rows;
    };

    // formKey names the calculator's row of the stored record form.
    CalculatorModel(const QString &formKey, SettingsStore *data, LiveSettingsSource settings,
                    const QString &decimalSeparator, QObject *parent = nullptr);

    QString decimalSeparator() const { return m_separator; }
    LiveSettings settings() const { return m_settings(); }

    // The inputs and the record form as stored; called once, when the window is first made.
    void load();
    // The inputs and the record form into the store (the form only when changed).
    void store();

    // The settings another copy of the program saved meanwhile count from now on.
    void takeSettingsFromFile();
    // The settings may have changed: the verdict is judged again.
    void refresh();
    // The live settings changed: the limit may no longer be current.
    void settingsChanged() { changed(); }
    // Runs the calculation on the inputs as they stand, with the settings in the file now.
    void calculate();

    // The unit the limit is converted into (an index into kLeakUnits).
    int unit() const { return m_unit; }
    void setUnit(int index);
    // The last limit in the chosen unit again.
    void convert();

    // The measurement: "Measured In" (a unit, then bubbles, drops, ml), the number and the time.
    int measuredIn() const { return m_measuredIn; }
    void setMeasuredIn(int index);
    QString measured() const { return m_measured; }
    void setMeasured(const QString &text);
    QString seconds() const { return m_seconds; }
    void setSeconds(const QString &text);
    // A count needs the time it was counted over.
    bool needsSeconds() const;

    QString valveTag() const { return m_valveTag; }
    void setValveTag(const QString &text);
    QString serialNumber() const { return m_serialNumber; }
    void setSerialNumber(const QString &text);
    QString operatorName() const { return m_operator; }
    void setOperatorName(const QString &text);

    // The limit in m³/h as shown (it stays from the last run that gave one), and in the unit.
    QString limitText() const { return m_limitText; }
    QString convertedText() const { return m_convertedText; }
    // The last run gave a limit, and the inputs and settings it read are still as they were.
    bool isCurrent() const;
    // The current limit is 0 and means no visible leakage for the test's duration.
    bool meansNoVisibleLeakage() const { return m_noVisibleLeakage; }
    // The working of the current limit; none while there is no current limit.
    std::vector<WorkingStep> steps() const;
    VerdictState verdict() const;
    // The record of the current calculation with the measurement and the form; none without a
    // current limit.
    std::optional<TestRecord> record() const;

    // The store kept the record: said until anything it holds changes; the next valve gets its
    // own tag and serial number.
    void recordSaved();
    bool isRecordSaved() const { return m_recordSaved; }
    void forgetSavedRecord();

    // The limits of the current choice over its size range, in the unit chosen.
    virtual LimitRows limitRows() = 0;

    // A working step's name and unit in a language: a term's key as the catalogue reads it; a
    // calculator whose keys carry fillings ("sized.CountFactor|unit.dropsPerSecond|DN") reads
    // them itself.
    virtual std::string_view stepName(const WorkingStep &step, Language language) const
    {
        return step.name(language);
    }
    virtual std::string_view stepUnit(const WorkingStep &step, Language) const { return step.unit; }
    // Lines the working page shows above the steps (an edition, a counting convention).
    virtual std::vector<std::string> workingNotes(Language) const { return {}; }

signals:
    // The model changed an input itself (loaded, filled in, cleared): the window shows it again.
    void inputsChanged();
    // Anything the results block shows may have changed.
    void resultsChanged();
    // A run or a table gave nothing: why.
    void problem(const kalvor::CalcStatus &status);

protected:
    // The name of the calculator's stored rows (its record form, its kept picks).
    const QString &formKey() const { return m_formKey; }

    // The calculator's own run: the limit and its working, or the status that says why not.
    struct Run
    {
        CalcStatus status;
        bool computed = false;
        double limit = 0;
        std::vector<WorkingStep> steps;
        bool noVisibleLeakage = false;
    };
    virtual Run run() = 0;
    // A count as it was typed, for a calculator that judges counts against counts.
    struct Counted
    {
        double count = 0;
        CountedThing thing = CountedThing::Bubbles;
        double seconds = 0;
    };
    struct Judged
    {
        CalcStatus status;
        Verdict verdict;
        std::optional<double> assumedBubbleMl;
        std::optional<double> assumedDropMl;
        double conventionDropsPerMl = 0;
        // The measured leak in m³/h the record keeps, where it is not the typed one's, and the
        // settings' bubble it rests on.
        std::optional<double> measuredCubicMetresPerHour;
        std::optional<double> measuredBubbleMl;
    };
    // The verdict of a measured leak (in m³/h; a count also as counted) against the last limit;
    // by default the leak against the limit in m³/h.
    virtual Judged judge(double measuredCubicMetresPerHour,
                         const std::optional<Counted> &counted) const;
    // The limit of the last run, in m³/h.
    virtual double limit() const = 0;
    // The last limit in a unit of the list as the converted editor shows it: nothing for no
    // unit, an empty text for a value too large to show.
    virtual std::optional<std::string> limitInUnit(int unit, std::string_view separator) const;
    // What a run reads (inputs, choices, settings): the limit counts while these stand.
    virtual QStringList inputState() const = 0;
    // The standard, the choice and the inputs as a record keeps them.
    virtual TestRecord recordOfInputs() const = 0;
    virtual void loadInputs() = 0;
    virtual void storeInputs() = 0;
    // An input changed: the limit may no longer be current, and the saved record is another's.
    void inputChanged();
    // Something a run reads changed, not by the user: a record said saved stays while the limit
    // is current.
    void changed();
    // After a run or a table without a result: told, and where one input failed a check the
    // last limit is converted again.
    void reportProblem(const CalcStatus &status);
    // A typed number as the store keeps it; nothing for an empty or malformed text.
    std::optional<double> number(const QString &text) const;
    QString storedText(double value) const;

    SettingsStore *m_data;
    LiveSettingsSource m_settings;
    QString m_separator;

private:
    struct TypedMeasurement
    {
        MeasuredLeak leak;
        std::string given;                // as the record keeps it
        std::optional<RecordLine> volume; // of a bubble or drop counted
        std::optional<Counted> counted;
    };
    std::optional<TypedMeasurement> typedMeasurement() const;
    void measurementChanged();
    void setCalculated(std::optional<std::vector<WorkingStep>> steps, bool noVisibleLeakage);
    RecordForm form() const;

    QString m_formKey;
    bool m_loaded = false;
    int m_unit = 0;
    int m_measuredIn;
    QString m_measured;
    QString m_seconds = QStringLiteral("60");
    QString m_valveTag;
    QString m_serialNumber;
    QString m_operator;
    // The record form as last kept or as made: a form left so is not written again.
    RecordForm m_keptForm;
    bool m_recordSaved = false;

    QString m_limitText;
    QString m_convertedText;
    // The last limit a run gave, with the inputs it was worked out from.
    bool m_calculated = false;
    bool m_noVisibleLeakage = false;
    QStringList m_calculatedInputs;
    std::vector<WorkingStep> m_steps;
};

} // namespace kalvor
