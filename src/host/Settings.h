#pragma once
// Program settings: settings.ini in the program folder ("key = value" lines,
// '#' comments), overridden by QEV_<KEY> in the environment. Keys are case
// insensitive. The file is read once on first use; reloadSettings() reads it
// again (tests change QEV_HOME or the environment between cases). It is read
// only when it is a regular file, and a line over 8192 bytes is skipped. At
// most its first MiB is read and 1000 keys kept; what is left unread is
// logged, and the program starts with what was read.
#include <string>

namespace host {

// The value of a setting, or def when neither the environment nor the file
// has it. Leading and trailing blanks of the value are removed.
std::string setting(const std::string& key, const std::string& def = "");
// The value as an integer; def when absent or not a whole number.
long long settingInt(const std::string& key, long long def);
// True when the setting is present in the environment or the file.
bool hasSetting(const std::string& key);
// Forget what was read so that the next query reads the file again.
void reloadSettings();

}  // namespace host
