#pragma once

// The two complete sets of values that the crash writer saves in turn. Every column holds a
// different value in set A, in set B and in the factory file, so that a row made of parts of
// two saves is told apart from each of the three.

#include <array>

#include <QString>
#include <QVariant>

namespace crashtest {

struct SetColumn
{
    const char *name;
    QVariant a;
    QVariant b;
};

inline const std::array<SetColumn, 6> kSettingsSet = {{
    {"LiquidPc", 101.25, 202.5},
    {"LiquidPv", 0.125, 0.25},
    {"GasT1", 301.5, 311.5},
    {"GasM", 4.0, 32.0},
    {"OtherN9", 2601.0, 2602.0},
    {"GasName", QStringLiteral("Helium set A"), QStringLiteral("Nitrogen set B")},
}};

inline const std::array<SetColumn, 9> kUserValuesSet = {{
    {"PIN", 3.5, 6.0},
    {"POUT", 1.0, 2.0},
    {"KVS", 10.0, 16.0},
    {"SEAT", 50.0, 100.0},
    {"XT", 0.55, 0.84},
    {"FL", 0.74, 0.98},
    {"2-LeakClassIndex", qint64(3), qint64(6)},
    {"2-DN", 65.0, 150.0},
    {"2-TestMediumIndex", qint64(1), qint64(-1)},
}};

} // namespace crashtest
