/*
 * Writes small account files byte by byte, runs the append, delete and lookup calls on them, and
 * compares the resulting bytes or the records read back. stored() gives the layout of one account,
 * and the tables join such pieces with line ends, stray empty lines or a byte 26 to reach the edge
 * cases. A table case writes its whole file anew, so no case depends on the one before. The
 * failure tests run a command again and again with a different file-system call failing, and
 * accept only the old file or the finished new one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/account_file.h"
#include "records_fixture.h"
#include "support/faulty_file_system.h"

namespace invoicedesk::testing {
namespace {

using AccountTest = RecordsTest;

// The numbers differ, so a lookup or delete aimed at one account cannot hit the other. NoBox has
// an empty post-office box, which puts two Fe side by side in its data line.
const AccountRecord Acme{"A1", "Acme", "PO Box 7", "1 Main St", "Springfield"};
const AccountRecord NoBox{"B2", "Bolt", "", "2 Side St", "Shelbyville"};

// An account as "dbase.yyy" holds it, the data line without its line end.
std::string stored(const AccountRecord& account) {
    // Every field of the data line is closed by Fe, the last one too. No line end follows, so a
    // caller adds CrLf wherever the file should have its last line closed: stored(Acme) is the
    // file after an append, stored(Acme) + CrLf the file after a rewrite.
    return account.accountNumber + CrLf + account.accountName + Fe + account.accountPoBox + Fe +
           account.accountAddress + Fe + account.accountCity + Fe;
}

// before and after are whole file contents; rule is the text shown when a case fails.
struct AppendCase {
    const char* rule;
    std::string before;
    AccountRecord account;
    std::string after;
};

// The line end goes in front of the new account, not behind it, and only when the bytes before it
// are not empty and do not already end in CR LF or a lone CR. A byte 26 bounds those bytes: with
// stored(Acme) + CrLf + byte 26 + "x", the account goes in before the byte 26 without another line
// end, and the byte 26 and "x" move behind it.
TEST_F(AccountTest, AppendWritesTheLineEndOnlyWhereALineIsOpen) {
    // The second case spells out the bytes of NoBox by hand instead of calling stored(), so a slip
    // in stored() cannot hide in both the input and the expected text.
    const std::vector<AppendCase> cases = {
        {"the first account starts at the first byte", "", Acme, stored(Acme)},
        {"an empty post-office box is two FieldEnds in a row", "", NoBox,
         "B2" + CrLf + "Bolt" + Fe + Fe + "2 Side St" + Fe + "Shelbyville" + Fe},
        {"a second account is preceded by CR LF", stored(Acme), NoBox, stored(Acme) + CrLf + stored(NoBox)},
        {"after a rewrite (file ending in CR LF) no empty line is made", stored(Acme) + CrLf, NoBox,
         stored(Acme) + CrLf + stored(NoBox)},
        {"a file ending in a lone CR already ends its line", stored(Acme) + "\r", NoBox,
         stored(Acme) + "\r" + stored(NoBox)},
        {"a file that begins with an empty line still gets its line end", CrLf + stored(Acme), NoBox,
         CrLf + stored(Acme) + CrLf + stored(NoBox)},
        {"a trailing byte 26 stays after the new account", stored(Acme) + "\x1A", NoBox,
         stored(Acme) + CrLf + stored(NoBox) + "\x1A"},
        {"only the bytes before the byte 26 decide the line end", stored(Acme) + CrLf + "\x1A" + "x", NoBox,
         stored(Acme) + CrLf + stored(NoBox) + "\x1A" + "x"},
        {"a file that is a byte 26 alone gets the first account", "\x1A", Acme, stored(Acme) + "\x1A"},
    };
    for (const AppendCase& c : cases) {
        writeFile(AccountsFileName, c.before);
        appendAccount(files_, c.account);
        EXPECT_EQ(readFile(AccountsFileName), c.after) << c.rule;
    }
}

// Readers stop at a byte 26. Had the account been written behind it, the append would seem to
// succeed while the list still held A1 alone.
TEST_F(AccountTest, AnAccountAddedBeforeAByte26IsFoundByEveryReader) {
    writeFile(AccountsFileName, stored(Acme) + "\x1A");
    appendAccount(files_, NoBox);
    EXPECT_EQ(listAccountNumbers(files_), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_TRUE(findAccount(files_, "B2"));
}

TEST_F(AccountTest, AppendToAMissingFileFailsWithTwoAndCreatesNothing) {
    EXPECT_EQ(failureCode([&] { appendAccount(files_, Acme); }), failure_code::FileNotFound);
    // The append must not make up a file: a plain open for appending would create an empty one
    // here.
    EXPECT_FALSE(fileExists(AccountsFileName));
}

TEST_F(AccountTest, AddedAccountsReadBackWithEveryReader) {
    // The file has to exist first, even if empty, because an append to a missing file fails.
    writeFile(AccountsFileName, "");
    appendAccount(files_, Acme);
    appendAccount(files_, NoBox);

    const std::vector<AccountRecord> accounts = readAccounts(files_);
    // ASSERT, not EXPECT, because accounts[1] is read next and would be out of range in a shorter
    // list.
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[1].accountPoBox, "");
    EXPECT_EQ(accounts[1].accountCity, "Shelbyville");
    EXPECT_EQ(listAccountNumbers(files_), (std::vector<std::string>{"A1", "B2"}));

    const auto found = findAccount(files_, "B2");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->accountName, "Bolt");
    EXPECT_EQ(found->accountPoBox, "");
    EXPECT_EQ(found->accountAddress, "2 Side St");
    EXPECT_EQ(found->accountCity, "Shelbyville");
}

TEST_F(AccountTest, LookupTakesTheFirstWholeLineThatMatchesExactly) {
    // Shares the number A1 with Acme but has another name, so the name found tells which of the
    // two was taken.
    const AccountRecord second{"A1", "Second", "", "x", "y"};
    writeFile(AccountsFileName, stored(Acme) + CrLf + stored(second));
    ASSERT_TRUE(findAccount(files_, "A1"));
    EXPECT_EQ(findAccount(files_, "A1")->accountName, "Acme");
    EXPECT_FALSE(findAccount(files_, "a1")) << "letter case counts";
    EXPECT_FALSE(findAccount(files_, "A")) << "the whole line must match";
    EXPECT_FALSE(findAccount(files_, "Z9"));
}

TEST_F(AccountTest, LookupOfAnEmptyNumberOpensNoFile) {
    EXPECT_FALSE(findAccount(files_, ""));  // no "dbase.yyy" here: not opened
}

// numbers and names run in parallel, one entry for each account in file order.
struct ReadCase {
    const char* rule;
    std::string content;
    std::vector<std::string> numbers;
    std::vector<std::string> names;
};

// Whether an empty line counts depends on the line after it. Before "B2" it is stray and is
// skipped; before the data line "Nameless"... it is the number line of an account whose number is
// empty. Skipping every empty line would lose that account and pair the lines after it wrongly.
TEST_F(AccountTest, ReadersPassOverStrayEmptyLinesOnly) {
    // With an empty number, stored(blank) begins with CrLf, so its number line is an empty line.
    const AccountRecord blank{"", "Nameless", "", "a", "c"};
    const std::vector<ReadCase> cases = {
        {"an empty file is one account with every field empty", "", {""}, {""}},
        {"two accounts", stored(Acme) + CrLf + stored(NoBox), {"A1", "B2"}, {"Acme", "Bolt"}},
        {"an empty line before a number line (old add after a rewrite) is passed over",
         stored(Acme) + CrLf + CrLf + stored(NoBox),
         {"A1", "B2"},
         {"Acme", "Bolt"}},
        {"an empty line before a data line is an account with an empty number",
         stored(blank) + CrLf + stored(NoBox),
         {"", "B2"},
         {"Nameless", "Bolt"}},
        {"a rewritten file ending in CR LF has no extra account", stored(Acme) + CrLf, {"A1"}, {"Acme"}},
    };
    for (const ReadCase& c : cases) {
        writeFile(AccountsFileName, c.content);
        EXPECT_EQ(listAccountNumbers(files_), c.numbers) << c.rule;
        // The same expected numbers are held against readAccounts() as well, so the list of
        // numbers and the full reader cannot drift apart on which lines make an account.
        std::vector<std::string> numbers;
        std::vector<std::string> names;
        for (const AccountRecord& account : readAccounts(files_)) {
            numbers.push_back(account.accountNumber);
            names.push_back(account.accountName);
        }
        EXPECT_EQ(numbers, c.numbers) << c.rule;
        EXPECT_EQ(names, c.names) << c.rule;
    }
}

struct DeleteCase {
    const char* rule;
    std::string before;
    std::string key;
    std::string after;
};

// A delete rewrites the whole file and closes every kept line with CR LF, even when nothing
// matches: stored(Acme) with the key "Z9" becomes stored(Acme) + CrLf. Stray empty lines are lost
// on the way. With the empty key, the empty line before "B2" must not be taken for an account, or
// B2 would lose its number line.
TEST_F(AccountTest, DeleteDropsTheNumberLineAndTheLineAfterIt) {
    // Same number as Acme and placed after NoBox, to show that the delete goes on past its first
    // match.
    const AccountRecord twin{"A1", "Twin", "", "x", "y"};
    const AccountRecord blank{"", "Nameless", "", "a", "c"};
    const std::string acme = stored(Acme) + CrLf;
    const std::string noBox = stored(NoBox) + CrLf;
    const std::vector<DeleteCase> cases = {
        {"the account goes, every kept line ends with CR LF", stored(Acme) + CrLf + stored(NoBox), "A1",
         noBox},
        {"the last account goes", stored(Acme) + CrLf + stored(NoBox), "B2", acme},
        {"every account with the number goes", stored(Acme) + CrLf + stored(NoBox) + CrLf + stored(twin),
         "A1", noBox},
        {"no match rewrites the file with line ends", stored(Acme), "Z9", acme},
        {"a stray empty line is dropped", stored(Acme) + CrLf + CrLf + stored(NoBox), "Z9", acme + noBox},
        {"an account with an empty number can be deleted", stored(Acme) + CrLf + stored(blank), "", acme},
        {"an empty number never takes a stray empty line and the next number",
         stored(Acme) + CrLf + CrLf + stored(NoBox), "", acme + noBox},
        {"deleting the only account leaves an empty file", stored(Acme), "A1", ""},
    };
    for (const DeleteCase& c : cases) {
        writeFile(AccountsFileName, c.before);
        deleteAccount(files_, c.key);
        EXPECT_EQ(readFile(AccountsFileName), c.after) << c.rule;
    }
}

// A rewrite of a file not in the program's own form drops what no reader
// saw: the old file is copied to the backup folder first, never over an
// earlier copy. A file in the program's own form gets no copy.
TEST_F(AccountTest, ARewriteOfAFileNotInTheProgramsOwnFormKeepsACopyFirst) {
    struct Case {
        const char* rule;
        std::string before;
        bool copied;
    };
    // The limit is tried from both sides: a line of 255 bytes needs no copy, one of 256 does.
    // Stray empty lines are dropped by the rewrite too, but they do not call for a copy.
    const std::vector<Case> cases = {
        {"a byte 26 in the middle", stored(Acme) + CrLf + "\x1A" + stored(NoBox), true},
        {"LF line ends",
         "A1\nAcme\xFA\xFA"
         "a\xFA"
         "c\xFA\n",
         true},
        {"a line over 255 bytes", stored(Acme) + CrLf + "B2" + CrLf + std::string(256, 'n'), true},
        {"a line of 255 bytes is the program's own",
         stored(Acme) + CrLf + "B2" + CrLf + std::string(255, 'n'), false},
        {"stray empty lines are the program's own", stored(Acme) + CrLf + CrLf + stored(NoBox), false},
    };
    // Gives the 090501 in the names of the copies below. The clock is not moved between the two
    // rounds, so both copies ask for the same name.
    clock_.setTime(9, 5, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Copies left by the case before would take the names expected here, and would fail the
        // check that no backup folder is made.
        std::filesystem::remove_all(dir_ / "backup");
        writeFile(AccountsFileName, c.before);
        for (int round = 0; round < 2; ++round) {
            // The first delete has changed the file, so the old bytes are put back. Otherwise the
            // second round would find a file in the program's own form and make no copy, and the
            // name ending in -1 would never be tried.
            writeFile(AccountsFileName, c.before);
            deleteAccount(files_, "A1");
        }
        if (c.copied) {
            EXPECT_EQ(readFile("backup/dbase-19940307-090501.yyy"), c.before);
            EXPECT_EQ(readFile("backup/dbase-19940307-090501-1.yyy"), c.before)
                << "never over an earlier copy";
        } else {
            EXPECT_FALSE(fileExists("backup"));
        }
    }
}

// Whatever call fails, the rewrite happens only after a whole copy: the file
// is old with no copy or a whole copy, or new with a whole copy.
TEST_F(AccountTest, NoFailureRewritesAFileNotInOwnFormWithoutAWholeCopy) {
    const std::string before =
        "A1\nAcme\xFA\xFA"
        "a\xFA"
        "c\xFA\n";
    FaultyFileSystem faulty(fileSystem_);
    DataFiles files(faulty, printer_, clock_);
    writeFile(AccountsFileName, before);
    // Calls are counted from 1, so 0 lets this run go through without a failure. It yields the
    // number of calls to fail one by one and the bytes of a finished rewrite.
    faulty.failAt(0);
    deleteAccount(files, "A1");
    const int calls = faulty.calls();
    const std::string after = readFile(AccountsFileName);
    // If the rewrite left the bytes as they were, the checks below could not tell an old file from
    // a new one.
    ASSERT_NE(after, before);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        std::filesystem::remove_all(dir_ / "backup");
        writeFile(AccountsFileName, before);
        faulty.failAt(n, ENOSPC);
        // A throw is allowed but not demanded, since a command may finish in spite of one failed
        // call. What counts is the state of the files afterwards.
        try {
            deleteAccount(files, "A1");
        } catch (const FileFailure&) {
        }
        std::vector<std::string> copies;
        if (std::filesystem::exists(dir_ / "backup")) {
            for (const auto& entry : std::filesystem::directory_iterator(dir_ / "backup"))
                copies.push_back(readFile("backup/" + entry.path().filename().string()));
        }
        const std::string now = readFile(AccountsFileName);
        EXPECT_TRUE(copies.empty() || copies == std::vector<std::string>{before}) << faulty.logText();
        // An old file beside a whole copy is fine: the failure came between the copy and the
        // rewrite. A new file without its copy is the one pairing that loses data.
        EXPECT_TRUE(now == before || (now == after && copies.size() == 1)) << faulty.logText();
        EXPECT_EQ(stagingFilesLeft(), 0) << faulty.logText();
    }
}

// The delete leaves stored(Acme) + CrLf, a file whose last line is closed, so the append adds no
// line end of its own and the file is byte for byte what it was at the start.
TEST_F(AccountTest, AnAccountAddedAfterADeleteLeavesNoEmptyLine) {
    writeFile(AccountsFileName, stored(Acme) + CrLf + stored(NoBox));
    deleteAccount(files_, "B2");
    appendAccount(files_, NoBox);
    EXPECT_EQ(readFile(AccountsFileName), stored(Acme) + CrLf + stored(NoBox));
}

TEST_F(AccountTest, DeleteOfAMissingFileFailsWithTwo) {
    EXPECT_EQ(failureCode([&] { deleteAccount(files_, "A1"); }), failure_code::FileNotFound);
    EXPECT_FALSE(fileExists(AccountsFileName));
}

TEST_F(AccountTest, AppendAndDeleteLeaveTheOldOrTheNewFileWhateverCallFails) {
    const FileSet before = {{std::string(AccountsFileName), {stored(Acme)}}};
    expectOldOrNewAfterEachFailure(before, [](DataFiles& files) { appendAccount(files, NoBox); });
    expectOldOrNewAfterEachFailure(before, [](DataFiles& files) { deleteAccount(files, "A1"); });
}

}  // namespace
}  // namespace invoicedesk::testing
