#pragma once

#include <QStringList>

#include "core/standards/en12266.h"
#include "gui/models/calculatormodel.h"

namespace kalvor {

// The EN 12266 calculator without its window: a leakage rate, the nominal size as typed and the
// test medium give the limit. The size is in millimetres or, with the settings' inch switch as
// it was when the window came up, in inches. The inputs are kept in the shared row of user
// values.
class En12266Model : public CalculatorModel
{
    Q_OBJECT

public:
    En12266Model(SettingsStore *data, LiveSettingsSource settings, const QString &decimalSeparator,
                 QObject *parent = nullptr);

    // "A" to "G".
    static QStringList rates();

    int rate() const { return m_rate; }
    void setRate(int index);
    QString dn() const { return m_dn; }
    void setDn(const QString &text);
    // The test liquid (0) or gas (1), or -1 for none.
    int medium() const { return m_medium; }
    void setMedium(int index);

    // The size unit follows the settings as they stand when the window comes up.
    void takeSizeUnitFromSettings();
    bool usesMillimetres() const { return m_useMm; }
    // "mm" or "inch".
    QString sizeUnit() const;

    LimitRows limitRows() override;

protected:
    Run run() override;
    double limit() const override { return m_limit; }
    QStringList inputState() const override;
    TestRecord recordOfInputs() const override;
    void loadInputs() override;
    void storeInputs() override;

private:
    int m_rate = 0;
    QString m_dn;
    int m_medium = en12266::kNoMedium;
    bool m_useMm = true;
    // The limit of the last run that gave one, in m³/h.
    double m_limit = 0;
};

} // namespace kalvor
