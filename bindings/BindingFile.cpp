// Parsing and formatting the binding file's bytes.
#include "bindings/BindingFile.h"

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

void parseBindings(std::string_view bytes, BindingTable& table) {
    // Windows editors often start a UTF-8 file with a byte-order mark; it belongs to
    // no line, and read as part of the first it would cost that line its binding.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n');
        std::string_view line = bytes.substr(0, lineEnd);
        if (lineEnd == std::string_view::npos) {
            bytes = {};
        } else {
            bytes.remove_prefix(lineEnd + 1);
            // The CR of a CR LF pair; a lone CR elsewhere belongs to the line.
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
        }
        if (const std::optional<BindingLine> binding = parseBindingLine(line)) {
            // The file is written in ascending order, so the end is almost always
            // the right place and the insert costs no search.
            table.insert_or_assign(table.end(), binding->slot, std::string(binding->code));
        }
    }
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
