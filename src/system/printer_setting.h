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

// The destination the setting file's text names: its first line that is
// neither empty nor starts with '#', without its line end (LF or CR LF), in
// the syntax of INVOICE_DESK_PRINTER. None when there is no such line.
std::optional<std::string> printerSettingFromText(std::string_view text);

// The setting that names the printer destination: the environment variable
// whenever it is set (empty included), otherwise what the setting file at
// `settingPath` names, read through `fileSystem`. A setting file that is
// missing or cannot be read names nothing, and so does an empty path. None
// means the default destination.
std::optional<std::string> printerDestinationSetting(const char* variable, const std::string& settingPath,
                                                     FileSystem& fileSystem);

}  // namespace invoicedesk
