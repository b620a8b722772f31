// Writes a valve list for leakcalc batch to standard output: the benchmark's input, made afresh
// rather than kept in the repository.
//
//   make_valve_list en12266|iec60534-gas|mixed ROWS [SEED]
//
// EN 12266 rows: every rate and medium over the preferred DN sizes, a tenth in inches, in the
// bench's usual units, half of them with a measured leak. IEC 60534-4 gas rows: the five flow
// cases (the costly ones) over random pressures and Kv values, half with a bubble count.
// Mixed rows: both standards, every leak case and unit, settings switches, measured leaks and
// counts that pass and fail, and rows that are refused or have a problem, for comparing two
// builds of leakcalc row by row.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A small generator with a fixed sequence for a seed (xorshift64*).
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed * 2 + 1) {}
    std::uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1DULL;
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t m_state;
};

constexpr std::string_view kDn[] = {"10",  "15",  "20",  "25",  "32",  "40",   "50",   "65",  "80",
                                    "100", "125", "150", "200", "250", "300",  "350",  "400", "450",
                                    "500", "600", "700", "800", "900", "1000", "1100", "1200"};
constexpr std::string_view kInches[] = {"0.5", "0.75", "1", "1.5", "2", "3", "4", "6", "8", "12"};
constexpr std::string_view kUnits[] = {"m3/h", "l/h", "l/min", "ml/min", "Bubbles/min"};
constexpr std::string_view kGasCases[] = {"gas-flow-q", "gas-ii", "gas-iii", "gas-iv", "gas-iv-s1"};

// A number with one or two decimals, as typed: 0 to bound / 100.
void appendHundredths(std::string &out, int hundredths)
{
    char text[16];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, hundredths / 100);
    out.append(text, end);
    if (hundredths % 100 != 0) {
        out += '.';
        out += static_cast<char>('0' + hundredths % 100 / 10);
        if (hundredths % 10 != 0)
            out += static_cast<char>('0' + hundredths % 10);
    }
}

template <size_t N> std::string_view pick(Random &random, const std::string_view (&list)[N])
{
    return list[random.below(static_cast<int>(N))];
}

constexpr std::string_view kAllUnits[] = {"m³/h",        "m3/h",  "l/h",    "l/min",   "l/sec",
                                          "ml/min",      "sccm",  "ml/sec", "mm³/sec", "mm3/sec",
                                          "Bubbles/min", "gal/h", "gal/min"};
constexpr std::string_view kAllCases[] = {
    "gas-flow-q",    "gas-ii",    "gas-iii",    "gas-iv",    "gas-iv-s1",    "gas-v",   "gas-vi",
    "liquid-flow-q", "liquid-ii", "liquid-iii", "liquid-iv", "liquid-iv-s1", "liquid-v"};
constexpr std::string_view kOutlet[] = {"0.5", "1", "2.5"};
constexpr std::string_view kXt[] = {"0.5", "0.72", "0.9"};
constexpr std::string_view kFl[] = {"0.6", "0.85", "0.98"};
constexpr std::string_view kCounted[] = {"bubbles", "drops", "ml"};
// Now and then a text that a row refuses or reports.
constexpr std::string_view kOddNumbers[] = {"",  "\"3,5\"", "-1",
                                            "0", "1e3",     "99999999999999999999"};

// A decimal number from 0.0000001 to 99999.9, spread over its orders of magnitude.
void appendSpread(std::string &out, Random &random)
{
    std::string digits = std::to_string(1 + random.below(99999));
    const int point = random.below(13) - 7; // places of the point from the digits' end
    if (point >= 0) {
        out += digits;
        return;
    }
    const size_t decimals = static_cast<size_t>(-point);
    if (digits.size() <= decimals)
        digits.insert(0, decimals - digits.size() + 1, '0');
    digits.insert(digits.size() - decimals, 1, '.');
    out += digits;
}

void appendNumberOrOdd(std::string &out, Random &random)
{
    if (random.below(40) == 0)
        out += pick(random, kOddNumbers);
    else
        appendSpread(out, random);
}

// One row of the mixed list, after its tag.
void appendMixedRow(std::string &out, Random &random)
{
    const bool en = random.below(2) == 0;
    std::string_view leakCase;
    out += en ? ",en12266," : ",iec60534,";
    if (en) {
        const bool inch = random.below(5) == 0;
        out += "ABCDEFG"[random.below(7)];
        out += ',';
        if (random.below(40) == 0)
            out += pick(random, kOddNumbers);
        else
            out += inch ? pick(random, kInches) : pick(random, kDn);
        out += random.below(2) ? ",liquid," : ",gas,";
        out += inch ? "1," : ",";
        out += ",,,,,,,,,"; // case to cv
    } else {
        leakCase = pick(random, kAllCases);
        const bool seated = leakCase.ends_with("-v") || leakCase.ends_with("-vi");
        out += ",,,,"; // rate to inch
        out += leakCase;
        out += ',';
        appendNumberOrOdd(out, random);
        out += ',';
        const int outlet = random.below(5);
        if (outlet < 2)
            out += '0';
        else if (outlet < 4)
            out += pick(random, kOutlet);
        else
            appendNumberOrOdd(out, random);
        out += ',';
        if (!seated)
            appendNumberOrOdd(out, random);
        out += ',';
        if (seated) // the seat table runs from 25 to 400 mm: a few fall outside
            out += std::to_string(10 + random.below(420));
        out += ',';
        if (random.below(4) == 0)
            out += pick(random, kXt);
        out += ',';
        if (random.below(4) == 0)
            out += pick(random, kFl);
        out += random.below(5) == 0 ? ",1," : ",,";
        out += random.below(5) == 0 ? "1," : ",";
    }
    out += pick(random, kAllUnits);
    switch (random.below(3)) {
    case 0: // no measurement: the limit alone
        out += ",,,,,\n";
        break;
    case 1:
        out += ',';
        appendNumberOrOdd(out, random);
        out += ',';
        out += pick(random, kAllUnits);
        out += ",,,\n";
        break;
    default:
        out += ",,,";
        out += std::to_string(random.below(400));
        out += ',';
        out += std::to_string(random.below(20) == 0 ? 0 : 1 + random.below(600));
        out += ',';
        out += pick(random, kCounted);
        out += '\n';
        break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view kind = argc > 1 ? argv[1] : "";
    const long long rows = argc > 2 ? std::atoll(argv[2]) : 0;
    if ((kind != "en12266" && kind != "iec60534-gas" && kind != "mixed") || rows <= 0) {
        std::fputs("usage: make_valve_list en12266|iec60534-gas|mixed ROWS [SEED]\n", stderr);
        return 2;
    }
    Random random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    const bool en = kind == "en12266";
    const bool mixed = kind == "mixed";
    std::string out = mixed ? "tag,standard,rate,dn,medium,inch,case,pin,pout,kv,seat,xt,fl,psi,cv,"
                              "unit,measured,measured_unit,count,seconds,counted\n"
                      : en  ? "tag,standard,rate,dn,medium,inch,unit,measured,measured_unit\n"
                            : "tag,standard,case,pin,pout,kv,unit,count,seconds,counted\n";
    for (long long row = 0; row < rows; ++row) {
        out += "V-";
        out += std::to_string(row + 1);
        if (mixed) {
            appendMixedRow(out, random);
        } else if (en) {
            const bool inch = random.below(10) == 0;
            out += ",en12266,";
            out += "ABCDEFG"[random.below(7)];
            out += ',';
            out += inch ? pick(random, kInches) : pick(random, kDn);
            out += random.below(2) ? ",liquid," : ",gas,";
            out += inch ? "1," : ",";
            out += pick(random, kUnits);
            if (random.below(2)) {
                out += ',';
                appendHundredths(out, random.below(100000));
                out += ",ml/min\n";
            } else {
                out += ",,\n";
            }
        } else {
            out += ",iec60534,";
            out += pick(random, kGasCases);
            out += ',';
            appendHundredths(out, 100 + random.below(4000));
            out += ',';
            appendHundredths(out, random.below(100));
            out += ',';
            appendHundredths(out, 10 + random.below(50000));
            out += ',';
            out += pick(random, kUnits);
            if (random.below(2)) {
                out += ',';
                out += std::to_string(random.below(200));
                out += ",60,bubbles\n";
            } else {
                out += ",,,\n";
            }
        }
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
