/*
 * Works out which printer destination the user has chosen, from an environment value or else from
 * a small text file. The path of that file is computed separately and passed in by the caller. The
 * file's text is read in chunks, searched line by line for the first usable setting, and a leading
 * home mark is then expanded. An environment value takes the same trimming and expansion but skips
 * the file. Nothing is kept between calls.
 */
#include "system/printer_setting.h"

namespace invoicedesk {
namespace {

constexpr std::string_view SettingFile = "invoice-desk/printer";
constexpr std::string_view DefaultConfigFolder = "/.config/";
constexpr char CommentMark = '#';
constexpr std::string_view Blanks = " \t\r\v\f";
constexpr std::string_view HomePrefix = "~/";
constexpr std::size_t ReadChunk = 4096;
// A setting file is a few lines; a longer one is read no further.
constexpr std::size_t LongestSettingFile = 64 * 1024;

// The file's first bytes, up to LongestSettingFile; none when it cannot be read.
std::optional<std::string> readSmallFile(FileSystem& fileSystem, const std::string& path) {
    FileHandle handle;
    if (fileSystem.openRead(path, handle) != 0) return std::nullopt;
    std::string text;
    char buffer[ReadChunk];
    std::size_t got = 0;
    int error = 0;
    while (text.size() < LongestSettingFile &&
           (error = fileSystem.read(handle.id(), buffer, sizeof buffer, got)) == 0 && got > 0) {
        text.append(buffer, got);
    }
    // A read that fails midway drops the text already gathered, so a half-read line cannot be
    // taken for a destination.
    if (error != 0) return std::nullopt;
    return text;
}

// `setting` with a leading "~/" made the home folder.
std::string withHomeFolder(std::string_view setting, const char* home) {
    if (!setting.starts_with(HomePrefix) || home == nullptr || *home == '\0') return std::string(setting);
    std::string_view folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    // Only the "~" is cut, so its slash joins the two parts: "~/out.prn" with home "/home/u/"
    // gives "/home/u/out.prn".
    return std::string(folder) + std::string(setting.substr(1));
}

}  // namespace

std::string_view trimmedSetting(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    // A non-blank exists here, so the last search succeeds: " ab " has first 1 and last 2, giving
    // length 2.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string printerSettingPath(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/" + std::string(SettingFile);
    }
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + std::string(DefaultConfigFolder) + std::string(SettingFile);
    return {};
}

std::optional<std::string> printerSettingFromText(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmedSetting(text.substr(0, end));
        // Without a newline the rest was the last line; emptying `text` ends the loop, and `end +
        // 1` would wrap to 0.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.front() != CommentMark) return std::string(line);
    }
    return std::nullopt;
}

std::optional<std::string> printerDestinationSetting(const char* variable, const std::string& settingPath,
                                                     const char* home, FileSystem& fileSystem) {
    // A blank variable returns an empty string, not nullopt, so the setting file is not consulted.
    if (variable != nullptr) return withHomeFolder(trimmedSetting(variable), home);
    if (settingPath.empty()) return std::nullopt;
    const std::optional<std::string> text = readSmallFile(fileSystem, settingPath);
    if (!text) return std::nullopt;
    const std::optional<std::string> setting = printerSettingFromText(*text);
    if (!setting) return std::nullopt;
    return withHomeFolder(*setting, home);
}

}  // namespace invoicedesk
