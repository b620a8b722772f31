#include "catalogue.h"

namespace kalvor {

namespace {

constexpr StepTerm kEntries[] = {
    {"iec.PConvert", "bar per PSI", "bar je PSI"},
    {"iec.P1", "P in (absolute) P1", "P ein (absolut) P1"},
    {"iec.P2", "P out (absolute) P2", "P aus (absolut) P2"},
    {"iec.DeltaP", "Pressure drop Δp", "Differenzdruck Δp"},
    {"iec.ChiValue", "Pressure-drop ratio x", "Druckverhältnis x"},
    {"iec.XT", "xT", "xT"},
    {"iec.ChiSizing", "x used (at most xT)", "Verwendetes x (höchstens xT)"},
    {"iec.Choked", "Choked flow", "Verblockte Strömung"},
    {"iec.YValue", "Expansion factor Y", "Expansionsfaktor Y"},
    {"iec.FF", "Critical pressure ratio factor FF", "Faktor des kritischen Druckverhältnisses FF"},
    {"iec.DeltaPChocked", "Choked Δp", "Δp bei Verblockung"},
    {"iec.DeltaPSizing", "Δp used", "Verwendetes Δp"},
    {"iec.KVSConvert", "Kv per Cv", "Kv je Cv"},
    {"iec.KVSValue", "Flow capacity Kv", "Kv-Wert"},
    {"iec.Flow", "Flow Q", "Durchfluss Q"},
    {"iec.LConvert", "mm per inch", "mm je Zoll"},
    {"iec.SeatDia", "Seat diameter D", "Sitzdurchmesser D"},
    {"iec.Factor", "Class factor f", "Klassenfaktor f"},
    {"iec.SeatFactor", "Seat table factor F at D", "Faktor der Sitztabelle F bei D"},
    {"iec.LeakMlMin", "Leak limit in ml/min", "Max. Leckage in ml/min"},
    {"iec.Leak", "Leak limit L", "Max. Leckage L"},
    {"en.DN", "DN", "DN"},
    {"en.Factor", "Rate factor f", "Leckagefaktor f"},
    {"en.Leak", "Leak limit L", "Max. Leckage L"},
};

} // namespace

const std::span<const StepTerm> kStepTerms{kEntries};

const StepTerm *findStepTerm(std::string_view key)
{
    for (const StepTerm &term : kStepTerms) {
        if (term.key == key)
            return &term;
    }
    return nullptr;
}

} // namespace kalvor
