// Fuzz target: no line of the binding file is lost at load. Each non-blank line of
// any input is either the line of a binding that the next save writes, or one of the
// lines the load gives back to be copied beside the file, byte for byte and in order;
// a line a later line of its slot replaces is given back too.
// The oracle reads the lines by the file's rules as written down for players, apart
// from the product's parser: lines end at LF, the CR of a CR LF pair is no part of
// the line, a byte-order mark at the very start belongs to no line; blanks, an
// optional sign, decimal digits within the 32-bit range, blanks, then a code that
// is not empty.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/BindingFile.h"
#include "tests/fuzz/FuzzCheck.h"

using namespace gorvane;

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

struct OracleLine {
    std::string_view raw;  // as the file holds it, line end included
    std::string_view text; // without its line end
    std::optional<long long> slot;
    std::string_view code;
};

OracleLine readLine(std::string_view raw) {
    OracleLine line{raw, raw, std::nullopt, {}};
    if (!line.text.empty() && line.text.back() == '\n') {
        line.text.remove_suffix(1);
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.remove_suffix(1);
        }
    }
    std::size_t at = 0;
    while (at < line.text.size() && blank(line.text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < line.text.size() && (line.text[at] == '-' || line.text[at] == '+')) {
        negative = line.text[at] == '-';
        ++at;
    }
    const std::size_t digits = at;
    long long value = 0;
    bool tooLarge = false;
    for (; at < line.text.size() && line.text[at] >= '0' && line.text[at] <= '9'; ++at) {
        value = value * 10 + (line.text[at] - '0');
        if (value > 2147483648LL) {
            tooLarge = true;
            value = 2147483649LL; // stays out of range without overflowing
        }
    }
    if (negative) {
        value = -value;
    }
    if (at == digits || tooLarge || value < -2147483648LL || value > 2147483647LL) {
        return line;
    }
    while (at < line.text.size() && blank(line.text[at])) {
        ++at;
    }
    if (at == line.text.size()) {
        return line;
    }
    line.slot = value;
    line.code = line.text.substr(at);
    return line;
}

std::vector<OracleLine> oracleLines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    std::vector<OracleLine> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::size_t length = lf == std::string_view::npos ? bytes.size() : lf + 1;
        lines.push_back(readLine(bytes.substr(0, length)));
        bytes.remove_prefix(length);
    }
    return lines;
}

bool blankLine(std::string_view text) {
    for (const char c : text) {
        if (!blank(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<OracleLine> lines = oracleLines(bytes);
    // The last line of each slot is the one whose binding stays.
    std::map<long long, std::size_t> lastOfSlot;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].slot) {
            lastOfSlot[*lines[i].slot] = i;
        }
    }
    std::string copied;
    std::size_t copiedCount = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool bindingStays = lines[i].slot && lastOfSlot[*lines[i].slot] == i;
        if (!bindingStays && !blankLine(lines[i].text)) {
            copied += lines[i].raw;
            ++copiedCount;
        }
    }
    std::string saved;
    for (const auto& [slot, line] : lastOfSlot) {
        saved += std::to_string(slot) + " " + std::string(lines[line].code) + "\r\n";
    }

    BindingTable table;
    const UnreadLines unread = parseBindings(bytes, table);
    fuzzCheck(unread.bytes == copied, "the lines given back are every other non-blank line, byte for byte, in order");
    fuzzCheck(unread.count == copiedCount, "the count of lines given back is the number of those lines");
    fuzzCheck(formatBindings(table) == saved, "the next save writes each binding line that stays");
    return 0;
}
