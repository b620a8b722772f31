#pragma once

#include <vector>

#include "core/standards/iec60534.h"
#include "gui/models/calculatormodel.h"

namespace kalvor {

// The IEC 60534-4 calculator without its window: one of the thirteen leak cases, the pressures,
// the flow capacity, the seat and the factors as typed, and the settings as the settings editor
// shows them, give the limit. Which inputs a case takes, and their units, are those of the case
// last opened. The inputs are kept in the shared row of user values.
class Iec60534Model : public CalculatorModel
{
    Q_OBJECT

public:
    enum class Input { Pin, Pout, Kvs, Seat, Xt, Fl };

    Iec60534Model(SettingsStore *data, LiveSettingsSource settings, const QString &decimalSeparator,
                  QObject *parent = nullptr);

    // The leak case chosen (0 to 12), which a run takes.
    int leakCase() const { return m_case; }
    void setLeakCase(int index);
    QString input(Input input) const;
    void setInput(Input input, const QString &text);
    // xT 0.7 and FL 0.9, written with the decimal mark.
    void setDefaultFactors();

    // Opens the chosen case: its inputs and their units, with the unit switches as they stand
    // now. False (the units taken all the same) when no case is chosen.
    bool openCase();
    // Whether the case opened takes an input; before any, the pressures and the flow capacity.
    bool isShown(Input input) const;
    // A shown input the case does not read (the pressures of class V gas).
    bool isEnabled(Input input) const;
    QString pressureUnit() const; // "bar" or "PSI"
    QString seatUnit() const;     // "mm" or "in"
    QString kvsUnit() const;      // "m³/h" or "gal/min"
    bool kvsIsCv() const { return m_openCv; }
    // The test medium's name in the settings for the chosen case, as typed there.
    std::string mediumText() const;

    // The limits table is made for class V and VI.
    bool hasLimitsTable() const;
    LimitRows limitRows() override;

    // The working values of the last run that gave a limit.
    const iec60534::Fields &fields() const { return m_fields; }

protected:
    Run run() override;
    double limit() const override { return m_fields[iec60534::Field::Leak]; }
    QStringList inputState() const override;
    TestRecord recordOfInputs() const override;
    void loadInputs() override;
    void storeInputs() override;

private:
    // What a run reads of the settings; the seat table only where it is needed.
    iec60534::Configuration configurationFor(bool seatTable) const;
    // The inputs as typed, for the chosen case.
    iec60534::Inputs inputs() const;

    int m_case = 0;
    std::array<QString, 6> m_inputs;
    int m_openCase = -1;
    bool m_openPsi = false;
    bool m_openInch = false;
    bool m_openCv = false;
    iec60534::Fields m_fields;
    // The settings the last run read, with their values, as a record keeps them.
    std::vector<RecordLine> m_runSettings;
};

} // namespace kalvor
