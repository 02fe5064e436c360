// The command-line manners of the programs: --help to standard output with
// status 0, --version with the package's version, a wrong option to standard
// error with the usage and status 2. invoice-desk answers before Qt starts,
// without a display.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

// The status of a finished run is 0 to 255, so the initial -1 can match no status a test expects.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test gets a temporary directory; run() leaves the two output streams there as files and
// hands back copies of them, so one Outcome stays valid after the next run.
class CommandLineMannersTest : public TempDirTest {
protected:
    // Runs `program` with `arguments` in the test's directory, without a
    // display or a Qt platform. The launcher is a shell script as the build
    // configures it (made executable when it is installed).
    Outcome run(const std::string& program, const std::string& arguments) {
        // program is a std::string, so this compares the text of the paths and not two pointers.
        // The prefix ends in a space to stand before the quoted path.
        const std::string shell = program == INVOICE_DESK_LAUNCH ? "sh " : "";
        // The quotes let the path hold spaces, but not a single quote. The arguments stay unquoted
        // so that the shell splits them: "--pdf a.pdf --png page" arrives as four words. Input
        // from /dev/null gives a program that reads it an immediate end of file.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + shell + "'" +
                                    program + "' " + arguments + " </dev/null >stdout.txt 2>stderr.txt";
        // std::system returns a wait status and not the exit code itself, hence the two macros
        // below.
        const int status = std::system(command.c_str());
        Outcome result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Both files are overwritten by the next run, so they are read before returning.
        result.out = readFile("stdout.txt");
        result.err = readFile("stderr.txt");
        return result;
    }
};

TEST_F(CommandLineMannersTest, EveryProgramAnswersHelpVersionAndAWrongOptionAlike) {
    struct Program {
        const char* name;
        std::string path;
    };
    const Program programs[] = {
        {"invoice-desk", INVOICE_DESK},
        {"escp-render", ESCP_RENDER},
        {"invoice-desk-export", INVOICE_DESK_EXPORT},
        {"invoice-desk-launch", INVOICE_DESK_LAUNCH},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        // The space at the end matters: without it "Usage: invoice-desk" would also match the
        // usage of invoice-desk-export.
        const std::string usage = std::string("Usage: ") + program.name + " ";

        const Outcome help = run(program.path, "--help");
        EXPECT_EQ(help.status, 0);
        // rfind with position 0 looks at the start of the text alone, so the result is 0 only if
        // the output begins with the usage.
        EXPECT_EQ(help.out.rfind(usage, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");

        const Outcome version = run(program.path, "--version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, std::string(program.name) + " " + PACKAGE_VERSION + "\n");
        EXPECT_EQ(version.err, "");

        const Outcome wrong = run(program.path, "--colour");
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        // The length includes the line break. With no line break at all, npos + 1 wraps to 0 and
        // the empty text fails the comparison.
        EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n') + 1),
                  std::string(program.name) + ": unknown option '--colour'\n");
        EXPECT_NE(wrong.err.find(usage), std::string::npos) << wrong.err;
    }
}

TEST_F(CommandLineMannersTest, EachProgramRefusesWhatItDoesNotTake) {
    struct Case {
        const char* rule;
        std::string program;
        const char* arguments;
        const char* firstLine;
    };
    // Each first line is compared whole, with its line break. The "--version -x" case also shows
    // that the later arguments are checked before the version is printed, since standard output
    // must stay empty.
    const Case cases[] = {
        {"invoice-desk takes no argument", INVOICE_DESK, "books",
         "invoice-desk: unexpected argument 'books'\n"},
        {"invoice-desk takes nothing after --version", INVOICE_DESK, "--version -x",
         "invoice-desk: unknown option '-x'\n"},
        {"the launcher takes nothing after --export", INVOICE_DESK_LAUNCH, "--export now",
         "invoice-desk-launch: unknown option 'now'\n"},
        {"escp-render needs one output", ESCP_RENDER, "page.prn",
         "escp-render: give one of --pdf, --png, --pdf-dir and --print-to\n"},
        {"escp-render takes one output only", ESCP_RENDER, "--pdf a.pdf --png page",
         "escp-render: give one of --pdf, --png, --pdf-dir and --print-to\n"},
        {"escp-render knows three papers and auto", ESCP_RENDER, "--paper a5 --pdf -",
         "escp-render: the paper 'a5' is not letter, a4, legal or auto\n"},
        {"escp-render's option needs its value", ESCP_RENDER, "--print-to",
         "escp-render: option '--print-to' needs a value\n"},
        {"escp-render's resolution is a whole number", ESCP_RENDER, "--png p --dpi=9x",
         "escp-render: '9x' is not a resolution (a whole number above 0)\n"},
        {"escp-render's table is one of three", ESCP_RENDER, "--table 850 --pdf -",
         "escp-render: the table '850' is not pc437, italic or 1252\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Outcome wrong = run(c.program, c.arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n') + 1), c.firstLine);
    }
    // The paper's name in any case; what escp-render is given is drawn.
    writeFile("page.prn", "\x1b@Hello\r\n\f");
    // Both names are relative, so they mean the directory that writeFile and readFile use.
    const Outcome drawn = run(ESCP_RENDER, "--paper=A4 --pdf page.pdf page.prn");
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    // A PDF file begins with these five characters; a shorter or missing header fails here.
    EXPECT_EQ(readFile("page.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace invoicedesk::testing
