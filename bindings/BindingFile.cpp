// Parsing and formatting the binding file's bytes.
#include "bindings/BindingFile.h"

#include <algorithm>
#include <vector>

#include "bindings/SlotText.h"

namespace gorvane {

std::optional<BindingLine> parseBindingLine(std::string_view line) {
    const std::optional<SlotPrefix> prefix = parseSlotPrefix(line);
    if (!prefix) {
        return std::nullopt;
    }
    std::size_t codeStart = prefix->end;
    while (codeStart < line.size() && isBlank(line[codeStart])) {
        ++codeStart;
    }
    if (codeStart == line.size()) {
        return std::nullopt;
    }
    return BindingLine{prefix->slot, line.substr(codeStart)};
}

namespace {

// A non-blank line of the file: where it lies in the file's bytes, line end
// included, and the slot it set in the table, if it set one.
struct FileLine {
    std::size_t start;
    std::size_t end;
    std::optional<std::int32_t> slot;
};

bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isBlank);
}

// Takes the slot back from every line that a later line of the same slot replaced.
void forgetReplacedLines(std::vector<FileLine>& lines) {
    std::vector<std::size_t> setters;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].slot) {
            setters.push_back(i);
        }
    }
    // By slot, and within a slot in the file's order: the last of each run stays.
    std::stable_sort(setters.begin(), setters.end(),
                     [&](std::size_t a, std::size_t b) { return *lines[a].slot < *lines[b].slot; });
    for (std::size_t i = 0; i + 1 < setters.size(); ++i) {
        if (*lines[setters[i]].slot == *lines[setters[i + 1]].slot) {
            lines[setters[i]].slot.reset();
        }
    }
}

} // namespace

UnreadLines parseBindings(std::string_view bytes, BindingTable& table, const SlotSet& overridden) {
    // Windows editors often start a UTF-8 file with a byte-order mark; it belongs to
    // no line, and read as part of the first it would cost that line its binding.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::vector<FileLine> lines;
    bool anyReplaced = false;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lineEnd = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, lineEnd - start);
        const std::size_t next = lineEnd == bytes.size() ? lineEnd : lineEnd + 1;
        // The CR of a CR LF pair; a lone CR elsewhere belongs to the line.
        if (lineEnd != bytes.size() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!isBlankLine(line)) {
            FileLine& fileLine = lines.emplace_back(FileLine{start, next, std::nullopt});
            const std::optional<BindingLine> binding = parseBindingLine(line);
            if (binding && overridden.count(binding->slot) == 0) {
                // The file is written in ascending order, so the end is almost always
                // the right place and the insert costs no search. A table that does
                // not grow had the slot already, from this file or from before it.
                const std::size_t size = table.size();
                table.insert_or_assign(table.end(), binding->slot, std::string(binding->code));
                anyReplaced = anyReplaced || table.size() == size;
                fileLine.slot = binding->slot;
            }
        }
        start = next;
    }
    if (anyReplaced) {
        forgetReplacedLines(lines);
    }
    UnreadLines unread;
    for (const FileLine& line : lines) {
        if (!line.slot) {
            unread.bytes.append(bytes.substr(line.start, line.end - line.start));
            ++unread.count;
        }
    }
    return unread;
}

std::string formatBindings(const BindingTable& table) {
    std::string bytes;
    for (const auto& [slot, code] : table) {
        bytes += std::to_string(slot);
        bytes += ' ';
        bytes += code;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace gorvane
