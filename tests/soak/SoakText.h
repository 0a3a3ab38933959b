// How the soak writes bytes into its reports: quoted, with control bytes escaped,
// so that a code holding a line break or a NUL reads as what it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string shown(std::string_view text);
std::string shown(const std::vector<std::string>& lines);
