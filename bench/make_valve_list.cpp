// Writes a valve list for leakcalc batch to standard output: the benchmark's input, made afresh
// rather than kept in the repository.
//
//   make_valve_list en12266|iec60534-gas ROWS [SEED]
//
// EN 12266 rows: every rate and medium over the preferred DN sizes, a tenth in inches, in the
// bench's usual units, half of them with a measured leak. IEC 60534-4 gas rows: the five flow
// cases (the costly ones) over random pressures and Kv values, half with a bubble count.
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

} // namespace

int main(int argc, char **argv)
{
    const std::string_view kind = argc > 1 ? argv[1] : "";
    const long long rows = argc > 2 ? std::atoll(argv[2]) : 0;
    if ((kind != "en12266" && kind != "iec60534-gas") || rows <= 0) {
        std::fputs("usage: make_valve_list en12266|iec60534-gas ROWS [SEED]\n", stderr);
        return 2;
    }
    Random random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    const bool en = kind == "en12266";
    std::string out = en ? "tag,standard,rate,dn,medium,inch,unit,measured,measured_unit\n"
                         : "tag,standard,case,pin,pout,kv,unit,count,seconds,counted\n";
    for (long long row = 0; row < rows; ++row) {
        out += "V-";
        out += std::to_string(row + 1);
        if (en) {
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
