/*
 * These tests run the export program as a user would, through a shell, and judge it by exit
 * status, output text and the files it leaves. The base fixture lays a sound set of books in
 * "books/", and each test passes arguments to a run and compares the outcome. Status 0 stands for
 * a full export, 1 for one that left out damaged records, and 2 for a refused command or unusable
 * books. Paths in the arguments are relative, so the tests rely on the process standing in the
 * test's directory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export_fixture.h"

namespace invoicedesk::testing {
namespace {

// A status of -1 can't be mistaken for an exit status, which lies in 0 to 255.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class CommandLineTest : public ExportTest {
protected:
    // Runs the program in the test's directory.
    Outcome run(const std::string& arguments) {
        // Only the program's path is quoted. The shell splits the arguments at spaces, so a value
        // that holds a space or a shell character needs its own quotes.
        const std::string command =
            std::string("'") + INVOICE_DESK_EXPORT + "' " + arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        Outcome result;
        // The wait status packs more than the exit code, so it is unpacked first. An end by
        // signal, or a shell that could not be started, gives -1 and fails each status check.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile("stdout.txt");
        result.err = readFile("stderr.txt");
        return result;
    }
};

TEST_F(CommandLineTest, HelpAndWrongOptionsBehaveAsCommandLineUsersExpect) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(help.out.rfind("Usage: invoice-desk-export [--books DIR]", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    struct Case {
        const char* arguments;
        const char* firstLine;
    };
    const Case cases[] = {
        {"--colour", "invoice-desk-export: unknown option '--colour'\n"},
        {"--books", "invoice-desk-export: option '--books' needs a value\n"},
        {"--books books --out out --from 1994-02-30",
         "invoice-desk-export: '1994-02-30' is not a date YYYY-MM-DD\n"},
        {"--to=3/7/1994", "invoice-desk-export: '3/7/1994' is not a date YYYY-MM-DD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome wrong = run(c.arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        // Cuts after the first line end, keeping it. Without a line end, npos + 1 wraps to 0 and
        // the empty text fails the comparison.
        EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n') + 1), c.firstLine);
        EXPECT_NE(wrong.err.find("Usage: invoice-desk-export"), std::string::npos);
    }
    // Dates in the wrong order are one line, not an empty export.
    const Outcome reversed = run("--books books --out out --from 2026-12-31 --to 2026-10-01");
    // The whole of stderr is compared here, so usage text after the message would fail the test.
    EXPECT_EQ(reversed.status, 2);
    EXPECT_EQ(reversed.err,
              "invoice-desk-export: --from 2026-12-31 is after --to 2026-10-01: no day lies between them\n");
    // The fixture makes "out" only in runExport, which is not called here, so a folder found now
    // would come from the refused run.
    EXPECT_FALSE(fileExists("out"));
    // Both ends of the range count: the same day twice is a range of one day.
    EXPECT_EQ(run("--books books --out out --from 2026-10-01 --to 2026-10-01").status, 0);
}

TEST_F(CommandLineTest, AnOutputFolderInsideTheBooksIsRefusedAndNothingMade) {
    // The last case names no output folder, so the refusal has to cover the default one as well.
    for (const char* arguments :
         {"--books books --out books/export", "--books books --out books", "--books ."}) {
        SCOPED_TRACE(arguments);
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("lies inside the books folder"), std::string::npos) << refused.err;
        EXPECT_FALSE(fileExists("books/export"));
        EXPECT_FALSE(fileExists("books/invoices.csv"));
        EXPECT_FALSE(fileExists("invoices.csv"));
    }
}

// A second path to the books (a bind mount, made in a mount namespace of the
// test's own) is the books: the folders are told apart by identity.
TEST_F(CommandLineTest, AnOutputFolderInsideTheBooksThroughABindMountIsRefused) {
    // A bind mount needs an existing folder to lie on.
    std::filesystem::create_directory(dir_ / "mirror");
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace here";
    for (const char* arguments : {"--books books --out mirror/export", "--books mirror --out books/export",
                                  "--books mirror --out books"}) {
        SCOPED_TRACE(arguments);
        // The path after the script becomes $0 and the arguments become $@, so exec runs the
        // program in the shell's place and its exit status comes through. If the mount fails the
        // program never starts, and the message check below fails. The mount ends with its
        // namespace, so each case finds "mirror" empty again.
        const std::string command =
            std::string("unshare -m sh -c 'mount --bind books mirror && exec \"$0\" \"$@\"' '") +
            INVOICE_DESK_EXPORT + "' " + arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
        EXPECT_NE(readFile("stderr.txt").find("lies inside the books folder"), std::string::npos)
            << readFile("stderr.txt");
        EXPECT_FALSE(fileExists("books/export"));
        EXPECT_FALSE(fileExists("books/invoices.csv"));
    }
}

TEST_F(CommandLineTest, TheOutputFolderIsMadeWhereTheCommandStartedAndTheExitStatusTellsOfDamage) {
    const Outcome done = run("--books books --out exports/today");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, "");
    for (std::string_view name : {InvoicesCsvName, InvoiceLinesCsvName, AccountsCsvName, ProductsCsvName})
        EXPECT_TRUE(fileExists("exports/today/" + std::string(name))) << name;

    // Invoice 7 goes last so that shortening the archive damages its record and leaves invoice 9
    // whole.
    std::string archive = archiveOf({invoiceNine(), invoiceSeven()});
    archive.resize(archive.size() - 8);  // into invoice 7's last item line
    writeBooks(archive);
    // This run also covers the "--option=value" form and an output folder that already exists.
    const Outcome damaged = run("--books=books --out=exports/today");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("left out: the record is cut off before its end mark"), std::string::npos)
        << damaged.err;

    // The folder itself remains, so this message differs from the one for a books folder that
    // isn't there.
    std::filesystem::remove(dir_ / "books/aa22.yyy");
    const Outcome missing = run("--books books --out exports/today");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "invoice-desk-export: books holds no aa22.yyy: is it a folder of books?\n");

    const Outcome noBooks = run("--books nowhere --out exports/today");
    EXPECT_EQ(noBooks.status, 2);
    EXPECT_EQ(noBooks.err, "invoice-desk-export: there is no books folder nowhere\n");
}

}  // namespace
}  // namespace invoicedesk::testing
