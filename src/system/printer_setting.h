#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/file_system.h"

namespace invoicedesk {

// The printer setting of a desktop user, who has no place to set
// INVOICE_DESK_PRINTER: the file "invoice-desk/printer" in the user's
// configuration folder ($XDG_CONFIG_HOME when it is an absolute path,
// otherwise $HOME/.config). Empty when neither is set.
std::string printerSettingPath(const char* xdgConfigHome, const char* home);

// A setting as it is read: without the blanks (spaces, tabs, CR) around it.
std::string_view trimmedSetting(std::string_view text);

// The destination the setting file's text names: its first line that, with
// its blanks trimmed, is neither empty nor starts with '#', trimmed, in the
// syntax of INVOICE_DESK_PRINTER. None when there is no such line.
std::optional<std::string> printerSettingFromText(std::string_view text);

// The setting that names the printer destination: the environment variable
// whenever it is set (empty or blank included: the default destination),
// trimmed, otherwise what the setting file at `settingPath` names, read
// through `fileSystem`. In either, a leading "~/" stands for the home folder
// `home` (when it is set and not empty). A setting file that is missing or
// cannot be read names nothing, and so does an empty path. None means the
// default destination.
std::optional<std::string> printerDestinationSetting(const char* variable, const std::string& settingPath,
                                                     const char* home, FileSystem& fileSystem);

}  // namespace invoicedesk
