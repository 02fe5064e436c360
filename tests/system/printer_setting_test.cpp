/*
 * Checks how the printer destination is chosen: the environment variable first, then a setting
 * file in the user's configuration folder, and otherwise no value, which leaves the default to the
 * caller. The text parser and the path rule are tested on plain strings, and the choice itself on
 * real files and an injected read fault.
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

TEST(PrinterSettingText, TheFirstLineThatIsNeitherEmptyNorACommentNamesTheDestination) {
    struct Case {
        const char* rule;
        std::string_view text;
        std::optional<std::string> destination;
    };
    // The comment-only case also ends in a bare CR LF line, which must count as empty: the CR has
    // to go before the line is judged, or it would be taken as a destination.
    const Case cases[] = {
        {"empty file names nothing", "", std::nullopt},
        {"only comments and empty lines name nothing", "# a comment\n\n#/dev/usb/lp0\r\n\r\n", std::nullopt},
        {"the first setting line wins", "# printer\n/dev/usb/lp0\n|lp -d epson -o raw\n", "/dev/usb/lp0"},
        {"a CR LF line end is not part of it", "#x\r\n|lp -d epson -o raw\r\n", "|lp -d epson -o raw"},
        {"the last line needs no line end", "\n\n/dev/lp0", "/dev/lp0"},
        {"blanks are kept: a line starting with one is no comment", "  # spaced\n", "  # spaced"},
        {"a command keeps its pipes and quotes", "|escp-render --table 1252 --pdf - | lp -d 'Office Laser'\n",
         "|escp-render --table 1252 --pdf - | lp -d 'Office Laser'"},
    };
    for (const Case& c : cases) EXPECT_EQ(printerSettingFromText(c.text), c.destination) << c.rule;
}

TEST(PrinterSettingPath, IsInTheUsersConfigurationFolder) {
    EXPECT_EQ(printerSettingPath("/x/config", "/home/ann"), "/x/config/invoice-desk/printer");
    // An unset, empty or relative XDG_CONFIG_HOME means ~/.config.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "config"}) {
        // The relative "config" is ignored rather than resolved against the current directory.
        EXPECT_EQ(printerSettingPath(xdg, "/home/ann"), "/home/ann/.config/invoice-desk/printer");
    }
    // With no home folder either, the path is empty, which the lookup further down accepts as
    // having no file.
    EXPECT_EQ(printerSettingPath(nullptr, nullptr), "");
    EXPECT_EQ(printerSettingPath(nullptr, ""), "");
}

class PrinterDestinationSettingTest : public TempDirTest {
protected:
    std::string settingPath() const { return (dir_ / "printer").string(); }
};

TEST_F(PrinterDestinationSettingTest, TheVariableWinsWheneverItIsSetEvenEmpty) {
    writeFile("printer", "/dev/usb/lp0\n");
    EXPECT_EQ(printerDestinationSetting("|lp -d epson -o raw", settingPath(), fileSystem_),
              "|lp -d epson -o raw");
    // An empty variable gives an empty string, not a missing value, so the file's /dev/usb/lp0 is
    // not used.
    EXPECT_EQ(printerDestinationSetting("", settingPath(), fileSystem_), "");
}

TEST_F(PrinterDestinationSettingTest, WithoutTheVariableTheFileNamesTheDestination) {
    writeFile("printer", "# Invoice Desk's printer\n|lp -d epson -o raw\n");
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), fileSystem_), "|lp -d epson -o raw");
}

TEST_F(PrinterDestinationSettingTest, AFileThatIsMissingUnreadableOrNamesNothingGivesTheDefault) {
    // This must come before the first writeFile, while the fresh directory still has no setting
    // file.
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), fileSystem_), std::nullopt);
    EXPECT_EQ(printerDestinationSetting(nullptr, "", fileSystem_), std::nullopt);

    writeFile("printer", "#/dev/usb/lp0\n");
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), fileSystem_), std::nullopt);

    // The file now holds a valid destination, so only the failed read can explain the missing
    // value.
    writeFile("printer", "/dev/usb/lp0\n");
    FaultyFileSystem faulty(fileSystem_);
    faulty.failAt(FaultyFileSystem::Operation::Read, 1, EIO);
    EXPECT_EQ(printerDestinationSetting(nullptr, settingPath(), faulty), std::nullopt);
}

}  // namespace
}  // namespace invoicedesk::testing
