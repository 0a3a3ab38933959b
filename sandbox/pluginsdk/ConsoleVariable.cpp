// Value rules of console variables.
#include "sandbox/pluginsdk/ConsoleVariable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sandbox {

// Checks typed text against a variable's bounds: valueToStore uses parseNumber only when a bound
// exists, and otherwise passes the text through.
std::optional<float> parseNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const float number = std::strtof(begin, &end);
    if (end != begin + text.size() || errno == ERANGE || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> valueToStore(const ConsoleVariable& variable, const std::string& text) {
    if (!variable.hasMin && !variable.hasMax) {
        return text;
    }
    const std::optional<float> number = parseNumber(text);
    if (!number) {
        return std::nullopt;
    }
    float bound;
    if (variable.hasMin && *number < variable.min) {
        bound = variable.min;
    } else if (variable.hasMax && *number > variable.max) {
        bound = variable.max;
    } else {
        // Within bounds the typed spelling is kept: with 0..1, "0.50" stays "0.50", while "2"
        // becomes "1".
        return text;
    }
    std::ostringstream formatted;
    formatted << bound;
    return formatted.str();
}

} // namespace sandbox
