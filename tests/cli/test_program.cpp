// leakcalc as a program where the platform shows: arguments and file names in UTF-8, a batch's
// bytes passed exactly in and out, and output that cannot be written. Runs LEAKCALC_COMMAND (the
// Linux leakcalc, or leakcalc.exe under Wine); what the library answers in process is the
// expectation.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "leakcalcprogram.h"

namespace {

struct Answer
{
    int code = -1;
    std::string out;
    std::string err;
};

Answer asProgram(const std::vector<std::string_view> &args, std::string_view input = {})
{
    Answer answer;
    answer.code = kalvortest::runProgram(args, input, answer.out, answer.err);
    return answer;
}

Answer inProcess(const std::vector<std::string_view> &args, std::string_view input = {})
{
    kalvor::cli::StringStreams streams(input);
    Answer answer;
    answer.code = kalvor::cli::run(args, streams);
    answer.out = streams.out;
    answer.err = streams.err;
    return answer;
}

void expectSame(const Answer &program, const Answer &library, std::string_view what)
{
    EXPECT_EQ(program.code, library.code) << what;
    EXPECT_TRUE(program.out == library.out) << what << "\n" << program.out;
    EXPECT_EQ(program.err, library.err) << what;
}

// A folder of the test's own, removed with what it holds.
class Folder
{
public:
    Folder()
    {
        char pattern[] = "/tmp/kalvor-program-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~Folder()
    {
        for (const std::string &file : m_files)
            std::remove(file.c_str());
        rmdir(m_path.c_str());
    }
    std::string write(const std::string &name, std::string_view bytes)
    {
        const std::string file = m_path + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        m_files.push_back(file);
        return file;
    }
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

// A valve list with what text mode would change: CRLF and LF line ends, a line end and a CR
// inside quotes, a Ctrl-Z (end of file to a Windows text stream), UTF-8 and no last line end.
const std::string kValves = "tag,standard,rate,dn,medium,unit,count,seconds,counted\r\n"
                            "Prüfstand 3 – V-1,en12266,D,100,liquid,ml/min,9,60,drops\r\n"
                            "\"V-2\nzweite Zeile\",en12266,B,50,gas,Bubbles/min,1,60,bubbles\n"
                            "\"V-3 \x1a\r\",en12266,A,25,gas,mm³/sec,0,30,ml\r\n"
                            "V-4,en12266,,25,gas,,,,";

} // namespace

TEST(Program, ReadsABatchFromAFileWithAUtf8Name)
{
    Folder folder;
    for (const std::string name : {"valves.csv", "Prüfstand Ventile €.csv", "Liste 😀 ☃.csv"}) {
        const std::string file = folder.write(name, kValves);
        expectSame(asProgram({"batch", file}), inProcess({"batch"}, kValves), name);
    }
    const std::string missing = folder.path() + "/Fehlt-äöü.csv";
    const Answer answer = asProgram({"batch", missing});
    EXPECT_EQ(answer.code, 1);
    EXPECT_EQ(answer.err, "leakcalc: cannot read '" + missing + "': No such file or directory\n");
}

TEST(Program, PassesABatchsBytesExactly)
{
    const Answer piped = asProgram({"batch"}, kValves);
    expectSame(piped, inProcess({"batch"}, kValves), "standard input");
    EXPECT_NE(piped.out.find("\"V-2\nzweite Zeile\""), std::string::npos) << piped.out;
    EXPECT_NE(piped.out.find("\x1a\r\""), std::string::npos) << piped.out;
    // A table's CSV too: CRLF line ends, nothing added.
    expectSame(
        asProgram({"table", "en12266", "--rate", "D", "--medium", "gas", "--unit", "mm3/sec"}),
        inProcess({"table", "en12266", "--rate", "D", "--medium", "gas", "--unit", "mm3/sec"}),
        "table");
}

TEST(Program, TakesUtf8Arguments)
{
    const std::vector<std::vector<std::string_view>> commands = {
        {"iec60534", "--case", "gas-ii", "--pin", "3", "--pout", "0", "--kv", "1", "--set",
         "GasName=Prüfgas – N₂ €", "--json"},
        {"en12266", "--rate", "D", "--dn", "5ä", "--medium", "gas"},
        {"en12266", "--rate", "D", "--dn", "50", "--medium", "gas", "--unit", "mm³/sec"},
        {"convert", "--leak", "1", "--unit", "m³/h"},
        {"en12266", "--rate", "D", "--dn", "50", "--medium", "gas", "--unit", "µl/min"},
    };
    for (const auto &args : commands)
        expectSame(asProgram(args), inProcess(args), args[args.size() - 2]);
}

// A full disk or an output that cannot be written to is a failure with a message, for text and
// for CSV alike.
TEST(Program, FailsWhenTheOutputCannotBeWritten)
{
    const char *commands[] = {"convert --leak 1 --unit l/h", "table en12266 --rate D --medium gas",
                              "batch -"};
    const char *targets[] = {">/dev/full", "1</dev/null", ">&-"};
    for (const char *command : commands) {
        for (const char *target : targets) {
            std::string out, err;
            const std::string line =
                kalvortest::leakcalcCommandLine("") + " " + command + " " + target;
            const int code =
                kalvortest::runCommand({"sh", "-c", line}, "standard\nen12266\n", out, err);
            SCOPED_TRACE(line);
            EXPECT_EQ(code, 1);
            EXPECT_EQ(out, "");
            EXPECT_EQ(kalvortest::linuxLineEnds(err).rfind("leakcalc: the output could not be "
                                                           "written: ",
                                                           0),
                      0u)
                << err;
        }
    }
}

// On a terminal (a Windows console under Wine) the units are shown as they are.
TEST(Program, ShowsUtf8OnATerminal)
{
    std::string out, err;
    const std::string line = kalvortest::leakcalcCommandLine("") + " units";
    ASSERT_EQ(kalvortest::runCommand({"script", "-qec", line, "/dev/null"}, {}, out, err), 0)
        << err;
    std::erase(out, '\r');
    EXPECT_NE(out.find("m³/h\nl/h\n"), std::string::npos) << out;
    EXPECT_NE(out.find("mm³/sec\n"), std::string::npos) << out;
}
