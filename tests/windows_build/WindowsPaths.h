// Where the built Gorvane.dll lies, as a Windows path (drive letter, backslashes).
#pragma once

#include <filesystem>

inline std::filesystem::path pluginPath() {
    return std::filesystem::absolute(GORVANE_PLUGIN_PATH).make_preferred();
}
