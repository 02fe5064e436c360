/*
 * Pins how the printer's destination is chosen, from three functions: one picks the setting line
 * out of a file's text, one builds that file's path, and one combines them with the environment
 * variable. A variable that is set wins, even when blank; otherwise the file is read. An empty
 * string means the variable asked for the default destination, while nullopt means that nothing
 * named one.
 */
#include "system/printer_setting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

TEST(PrinterSettingText, TheFirstTrimmedLineThatIsNeitherEmptyNorACommentNamesTheDestination) {
    struct Case {
        const char* rule;
        std::string_view text;
        std::optional<std::string> destination;
    };
    // Trimming has to come before the tests for an empty line and for '#': "  # spaced" counts as
    // a comment, and " \t \r" as empty. Only the ends are trimmed, so blanks, pipes and quotes
    // inside a line survive.
    const Case cases[] = {
        {"empty file names nothing", "", std::nullopt},
        {"only comments and empty lines name nothing", "# a comment\n\n#/dev/usb/lp0\r\n\r\n", std::nullopt},
        {"the first setting line wins", "# printer\n/dev/usb/lp0\n|lp -d epson -o raw\n", "/dev/usb/lp0"},
        {"a CR LF line end is not part of it", "#x\r\n|lp -d epson -o raw\r\n", "|lp -d epson -o raw"},
        {"the last line needs no line end", "\n\n/dev/lp0", "/dev/lp0"},
        {"a line of blanks is passed over like an empty one", "   \n\t \r\n/dev/usb/lp0\n", "/dev/usb/lp0"},
        {"blanks around a command are trimmed", " |lp -d epson -o raw \t\r\n", "|lp -d epson -o raw"},
        {"a comment may start after blanks", "  # spaced\n/dev/lp0\n", "/dev/lp0"},
        {"blanks inside the line stay", "\t/home/ann/my printer.prn  \n", "/home/ann/my printer.prn"},
        {"a command keeps its pipes and quotes", "|escp-render --table 1252 --pdf - | lp -d 'Office Laser'\n",
         "|escp-render --table 1252 --pdf - | lp -d 'Office Laser'"},
    };
    for (const Case& c : cases) EXPECT_EQ(printerSettingFromText(c.text), c.destination) << c.rule;
}

TEST(PrinterSettingPath, IsInTheUsersConfigurationFolder) {
    // With an absolute configuration folder the home folder plays no part in the result.
    EXPECT_EQ(printerSettingPath("/x/config", "/home/ann"), "/x/config/invoice-desk/printer");
    // An unset, empty or relative XDG_CONFIG_HOME means ~/.config.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "config"}) {
        EXPECT_EQ(printerSettingPath(xdg, "/home/ann"), "/home/ann/.config/invoice-desk/printer");
    }
    // Without a home folder the path is empty, not one that starts at the root;
    // printerDestinationSetting accepts that empty path and finds no setting.
    EXPECT_EQ(printerSettingPath(nullptr, nullptr), "");
    EXPECT_EQ(printerSettingPath(nullptr, ""), "");
}

class PrinterDestinationSettingTest : public TempDirTest {
protected:
    // Names the same file that writeFile("printer", ...) creates, since the temporary directory is
    // current.
    std::string settingPath() const { return (dir_ / "printer").string(); }
};

TEST_F(PrinterDestinationSettingTest, TheVariableWinsWheneverItIsSetEvenBlankAndIsTrimmed) {
    // The file names a destination that no row below expects, so falling back to it would fail the
    // row.
    writeFile("printer", "/dev/usb/lp0\n");
    struct Case {
        const char* rule;
        const char* variable;
        // Compared with an optional, so the rows expecting "" demand a value that is present and
        // empty; nullopt would not match.
        std::string destination;
    };
    const Case cases[] = {
        {"a command as it is", "|lp -d epson -o raw", "|lp -d epson -o raw"},
        {"blanks around it trimmed", "  |lp -d epson -o raw\t", "|lp -d epson -o raw"},
        {"empty: the default destination", "", ""},
        {"blank: the default destination too", "   ", ""},
        {"a leading ~/ is the home folder", " ~/printed/LPT1.prn", "/home/ann/printed/LPT1.prn"},
        {"a ~ elsewhere stays", "/srv/~/x", "/srv/~/x"},
        {"a command's ~ is the shell's", "|cat >~/x", "|cat >~/x"},
    };
    for (const Case& c : cases) {
        // The home folder has a trailing slash here and none in the next test; both must join to
        // the rest of the path with a single slash. The row " ~/printed/LPT1.prn" also needs its
        // blank trimmed before the ~ is looked for.
        EXPECT_EQ(printerDestinationSetting(c.variable, settingPath(), "/home/ann/", fileSystem_),
                  c.destination)
            << c.rule;
    }
    // Without a home folder "~/" is left as it is.
    EXPECT_EQ(printerDestinationSetting("~/x", settingPath(), nullptr, fileSystem_), "~/x");
}

TEST_F(PrinterDestinationSettingTest, WithoutTheVariableTheFileNamesTheDestination) {
    writeFile("printer", "# Invoice Desk's printer\n  \n|lp -d epson -o raw\n");
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), "/home/ann", fileSystem_),
              "|lp -d epson -o raw");
    // A path from the file gets the same home folder expansion as one from the variable, again
    // after trimming.
    writeFile("printer", "  ~/printer.prn \n");
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), "/home/ann", fileSystem_),
              "/home/ann/printer.prn");
}

TEST_F(PrinterDestinationSettingTest, AFileThatIsMissingUnreadableOrNamesNothingGivesTheDefault) {
    // Has to run before the first writeFile below, while the fresh directory still holds no
    // setting file.
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), "/home/ann", fileSystem_), std::nullopt);
    EXPECT_EQ(printerDestinationSetting(nullptr, "", "/home/ann", fileSystem_), std::nullopt);

    writeFile("printer", "#/dev/usb/lp0\n");
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), "/home/ann", fileSystem_), std::nullopt);

    writeFile("printer", "/dev/usb/lp0\n");
    FaultyFileSystem faulty(fileSystem_);
    // The file now holds a valid setting, so nullopt can come only from the failed read, which is
    // treated as no setting and not thrown to the caller.
    faulty.failAt(FaultyFileSystem::Operation::Read, 1, EIO);
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), "/home/ann", faulty), std::nullopt);
}

}  // namespace
}  // namespace invoicedesk::testing
