/*
 * Translates the terms of calculation steps and records, which are kept as keys, into English or
 * German. A key is either one term, such as "iec.Flow", or several parts joined by '|'. A term
 * with numbered placeholders takes the parts after it as its fillings, and those parts may be
 * terms themselves. termText first checks through firstTerm that the first part is a known term.
 * It then reads the parts with readPart, which recurses through the fillings. Any key that does
 * not read exactly is returned unchanged.
 */
#include "catalogue.h"

#include <algorithm>
#include <vector>

namespace kalvor {

namespace {

// Keys are compared whole, exactly and case-sensitively. The number of fillings a term takes is
// counted in its English text, so a German placeholder numbered higher than any English one is
// copied literally.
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
    // The words of the IEC 60534-4 formulas that no input or setting names.
    {"word.XUsed", "x used", "x verw."},
    {"word.DeltaPChoked", "Δp choked", "Δp verbl."},
    {"word.DeltaPUsed", "Δp used", "Δp verw."},
    // The standards held as data: their editions, rates and seat types, units and working.
    {"sized.edition.iso5208", "ISO 5208:2015 (values as in 2008)",
     "ISO 5208:2015 (Werte wie 2008)"},
    {"sized.edition.api598", "API 598, 9th edition (2009) and later",
     "API 598, 9. Ausgabe (2009) und später"},
    {"sized.edition.api6d", "API 6D, 25th edition (2021)", "API 6D, 25. Ausgabe (2021)"},
    {"sized.edition.mss-sp61", "MSS SP-61 (2019)", "MSS SP-61 (2019)"},
    {"sized.Rate", "Rate %1", "Leckrate %1"},
    {"sized.Resilient", "Resilient-seated", "Weichdichtend"},
    {"sized.Metal", "Metal-seated", "Metallisch dichtend"},
    {"sized.MetalCheck", "Metal-seated check valve", "Metallisch dichtende Rückschlagarmatur"},
    {"sized.Soft", "Soft-seated", "Weichdichtend"},
    {"sized.AllValves", "All valves", "Alle Armaturen"},
    {"sized.RuleOf", "%1 %2", "%1 %2"}, // another standard's row: "ISO 5208 Rate D"
    {"sized.VolumeFactor", "Volume factor [%1/%2]", "Volumenfaktor [%1/%2]"},
    {"sized.CountFactor", "Count factor [%1/%2]", "Zählfaktor [%1/%2]"},
    {"sized.InchNps", "inch NPS", "Zoll NPS"},
    {"sized.LeakLimit", "Leak limit", "Max. Leckage"},
    {"sized.CountLimit", "Count limit", "Max. Anzahl"},
    {"sized.NoVisibleLeakage", "No visible leakage", "Keine sichtbare Leckage"},
    {"sized.Counting", "Counting", "Zählung"},
    {"sized.AtBubbleMl", "at %1 ml per bubble", "bei %1 ml je Blase"},
    {"sized.AtDropMl", "at %1 ml per drop", "bei %1 ml je Tropfen"},
    {"sized.AtDropsPerMl", "at %1 drops per ml (the standard's own)",
     "bei %1 Tropfen je ml (nach der Norm)"},
    {"unit.inch", "inch", "Zoll"},
    {"unit.dropsPerSecond", "drops/s", "Tropfen/s"},
    {"unit.dropsPerMinute", "drops/min", "Tropfen/min"},
    {"unit.bubblesPerSecond", "bubbles/s", "Blasen/s"},
    {"unit.bubblesPerMinute", "bubbles/min", "Blasen/min"},
};

// The highest placeholder of a text: 2 for "Volume factor [%1/%2]".
size_t placeholderCount(std::string_view text)
{
    size_t count = 0;
    // The loop stops one short of the end, so a trailing '%' is ignored; "%0" and "%a" count as
    // nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // The result is the highest digit, not the number of placeholders: "%2" alone counts 2,
        // and "%1 %1" counts 1.
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            count = std::max(count, size_t(text[i + 1] - '0'));
    }
    return count;
}

// Splits a key at each '|'. "a|b" gives "a" and "b", "a||b" gives an empty middle part, and a key
// without '|' gives one part, the whole key. The views point into key, so they live only as long
// as its text.
std::vector<std::string_view> keyParts(std::string_view key)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t bar = key.find('|', start);
        // When bar is npos, bar - start is huge, and substr clamps it to take the rest of the key.
        parts.push_back(key.substr(start, bar - start));
        if (bar == std::string_view::npos)
            return parts;
        start = bar + 1;
    }
}

// The part at `at` in words, with the parts its placeholders take; `at` moves past them. False
// when parts are missing.
bool readPart(std::span<const std::string_view> parts, size_t &at, Language language,
              std::string &text)
{
    // Running out of parts means a term wanted more fillings than the key holds.
    if (at >= parts.size())
        return false;
    const std::string_view part = parts[at++];
    const StepTerm *term = findStepTerm(part);
    // A part that is no term, such as a value "3.5" or a name, is taken literally. There is no
    // shape check here as in firstTerm, so any later part equal to a key is translated.
    if (!term) {
        text = part;
        return true;
    }
    // Each filling takes the following parts in order, recursively. "sized.RuleOf|ISO
    // 5208|sized.Rate|D" reads "ISO 5208" for %1 and "sized.Rate|D" for %2, giving "ISO 5208 Rate
    // D" in English and "ISO 5208 Leckrate D" in German.
    std::vector<std::string> fillings(placeholderCount(term->english));
    for (std::string &filling : fillings) {
        if (!readPart(parts, at, language, filling))
            return false;
    }
    const std::string_view shape = term->text(language);
    // The output is built by appending, so any earlier content of text is dropped first.
    text.clear();
    for (size_t i = 0; i < shape.size(); ++i) {
        // A placeholder is replaced only when its digit lies from 1 to the number of fillings;
        // "%0", or a number above the English count, is copied as it is.
        if (shape[i] == '%' && i + 1 < shape.size() && shape[i + 1] >= '1' &&
            size_t(shape[i + 1] - '0') <= fillings.size()) {
            // The digit '1' maps to filling index 0.
            text += fillings[size_t(shape[i + 1] - '1')];
            ++i;
        } else {
            text += shape[i];
        }
    }
    return true;
}

} // namespace

const std::span<const StepTerm> kStepTerms{kEntries};

// An exact, case-sensitive linear search. The first entry with the key wins, and the result is
// null when none matches.
const StepTerm *findStepTerm(std::string_view key)
{
    for (const StepTerm &term : kStepTerms) {
        if (term.key == key)
            return &term;
    }
    return nullptr;
}

namespace {

// The term of a key's first part. Every term's key is a lower-case word, a dot and a name: most
// values and units of a record ("3.5", "bar") are told apart without a look-up.
const StepTerm *firstTerm(std::string_view key)
{
    // Only the part before the first '|' is checked. With no '|', find gives npos and substr takes
    // the whole key.
    const std::string_view first = key.substr(0, key.find('|'));
    if (first.empty() || first[0] < 'a' || first[0] > 'z' ||
        first.find('.') == std::string_view::npos)
        return nullptr;
    return findStepTerm(first);
}

} // namespace

// True when the first part is a known term, even if the rest of the key would not read; termText
// returns such a key unchanged.
bool isTermKey(std::string_view text)
{
    return firstTerm(text) != nullptr;
}

std::string termText(std::string_view key, Language language)
{
    const StepTerm *term = firstTerm(key);
    // A key whose first part is not a term, such as "bar", comes back as it is in every language.
    if (!term)
        return std::string(key);
    if (key.find('|') == std::string_view::npos) {
        // Most keys: a term without placeholders, read at once.
        return placeholderCount(term->english) == 0 ? std::string(term->text(language))
                                                    : std::string(key);
    }
    const std::vector<std::string_view> parts = keyParts(key);
    size_t at = 0;
    std::string text;
    // A key with parts missing or left over is shown as it is kept.
    if (!readPart(parts, at, language, text) || at != parts.size())
        return std::string(key);
    return text;
}

} // namespace kalvor
