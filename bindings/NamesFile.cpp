// Parsing and formatting the names file's bytes.
#include "bindings/NamesFile.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "bindings/NameText.h"
#include "bindings/SlotText.h"

namespace gorvane {

namespace {

// Reads a line's fields from left to right; every step fails on anything but the
// exact form.
class FieldReader {
public:
    // Keeps a view, not a copy: the line's bytes must outlive the reader and the words taken from
    // it.
    explicit FieldReader(std::string_view line) : rest(line) {}

    // Takes everything up to the next space or the line's end and leaves that space unread for
    // space() to check. The word is empty when the line starts with a space or is used up.
    std::string_view word() {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view taken = rest.substr(0, end);
        rest.remove_prefix(end);
        return taken;
    }

    // Exactly one space before the next field.
    bool space() {
        // Two bytes are needed because a space that ends the line has no field after it, so a
        // trailing space fails just as a double one does.
        if (rest.size() < 2 || rest[0] != ' ' || rest[1] == ' ') {
            return false;
        }
        rest.remove_prefix(1);
        return true;
    }

    // "0", or digits without a leading zero after a '-' where negative numbers are
    // allowed, within 32 bits.
    std::optional<std::int32_t> number(bool negativeAllowed) {
        const std::string_view text = word();
        const bool negative = negativeAllowed && !text.empty() && text[0] == '-';
        const std::string_view digits = text.substr(negative ? 1 : 0);
        // "0", "17" and "-3" pass; "007", "-0", "-" and an empty word do not. Without
        // `negativeAllowed` the '-' counts as a digit and fails the digit check.
        const bool decimal = !digits.empty() && (digits[0] != '0' || (digits.size() == 1 && !negative)) &&
                             std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::optional<SlotPrefix> value = decimal ? parseSlotPrefix(text) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        return value->slot;
    }

    std::optional<std::string> quoted() {
        std::optional<QuotedField> field = readQuotedField(rest);
        if (!field) {
            return std::nullopt;
        }
        // `end` counts from the start of `rest`, so the next field or the line's end comes right
        // after it.
        rest.remove_prefix(field->end);
        return std::move(field->bytes);
    }

    // Asked after the last field, so that a line with anything left over is refused whole.
    bool atEnd() const { return rest.empty(); }

private:
    std::string_view rest;
};

// Unread is both where a line starts and what a well-formed line falls back to when a later line
// replaces it or the list turns out incomplete.
enum class LineKind { Unread, Preset, Bound, Aside };

struct ParsedLine {
    // The other members mean something only once this is no longer Unread.
    LineKind kind = LineKind::Unread;
    std::int32_t number = 0; // the index or slot
    AsideReason reason = AsideReason::Gone;
    std::string name;
    std::string code;
};

// Reads the fields in the order of the line's form and fills `line` only at the end, so each early
// return hands back an Unread line with no half-read fields.
ParsedLine parseLine(std::string_view text) {
    FieldReader fields(text);
    ParsedLine line;
    const std::string_view kind = fields.word();
    const bool isPreset = kind == "preset";
    if (!isPreset && kind != "bound" && kind != "aside") {
        return line;
    }
    std::optional<std::int32_t> number;
    // The order of the tests is the order of reading: each call moves the reader on, and the first
    // failure stops the rest.
    if (!fields.space() || !(number = fields.number(!isPreset)) || !fields.space()) {
        return line;
    }
    std::optional<AsideReason> reason;
    // Only an `aside` line sets `reason`, so below a set reason is what tells Aside from Bound.
    if (kind == "aside" && (!(reason = asideReasonFromWord(fields.word())) || !fields.space())) {
        return line;
    }
    std::optional<std::string> name = fields.quoted();
    std::optional<std::string> code;
    // A `preset` line must end after its name; the other two kinds need one more space and a code.
    if (!name || (!isPreset && (!fields.space() || !(code = fields.quoted()))) || !fields.atEnd()) {
        return line;
    }
    line.kind = isPreset ? LineKind::Preset : reason ? LineKind::Aside : LineKind::Bound;
    line.number = *number;
    line.reason = reason.value_or(AsideReason::Gone);
    line.name = std::move(*name);
    line.code = std::move(code).value_or(std::string());
    return line;
}

// A non-blank line of the file: where it lies in the file's bytes, line end
// included, and what it gives the memory (Unread once it gives nothing).
struct FileLine {
    std::size_t start;
    std::size_t end;
    LineKind kind;
};

// An empty line counts as blank too, since all_of holds for no characters.
bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isBlank);
}

// Keeps the last line of each index or slot: an earlier one becomes unread.
template <typename Value>
void keepLatest(std::map<std::int32_t, std::pair<std::size_t, Value>>& latest, std::int32_t key, std::size_t line,
                Value value, std::vector<FileLine>& lines) {
    const auto [entry, inserted] = latest.try_emplace(key, line, value);
    if (!inserted) {
        lines[entry->second.first].kind = LineKind::Unread;
        entry->second = {line, std::move(value)};
    }
}

} // namespace

// Works in two stages: the loop classifies each line and records its place, then the list is
// judged as a whole. The unread lines are gathered last, because a line read well at first can
// still lose its kind to a later duplicate or to a gap in the indices.
NamesFileRead parseNames(std::string_view bytes, std::uint64_t firstAsideId) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        // Done before any offset is taken: the places in `lines` count from after the mark.
        bytes.remove_prefix(kByteOrderMark.size());
    }
    NamesFileRead read;
    read.memory.nextAsideId = firstAsideId;
    std::vector<FileLine> lines;
    std::map<std::int32_t, std::pair<std::size_t, std::string>> presets;
    std::map<std::int32_t, std::pair<std::size_t, NamedBinding>> bound;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lineEnd = std::min(bytes.find('\n', start), bytes.size());
        std::string_view text = bytes.substr(start, lineEnd - start);
        // Steps past the LF, or stops at the end when the last line has none; either way the loop
        // moves on.
        const std::size_t next = lineEnd == bytes.size() ? lineEnd : lineEnd + 1;
        // The CR of a CR LF pair; a lone CR elsewhere belongs to the line.
        if (lineEnd != bytes.size() && !text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (!isBlankLine(text)) {
            ParsedLine line = parseLine(text);
            // Added before the switch, for keepLatest refers to lines by their index here. An
            // index stays good while the vector grows; a pointer would not.
            lines.push_back(FileLine{start, next, line.kind});
            const std::size_t at = lines.size() - 1;
            switch (line.kind) {
            case LineKind::Preset:
                keepLatest(presets, line.number, at, std::move(line.name), lines);
                break;
            case LineKind::Bound:
                keepLatest(bound, line.number, at, NamedBinding{std::move(line.name), std::move(line.code)}, lines);
                break;
            case LineKind::Aside:
                // Equal `aside` lines are all kept, each with its own id: with a first id of 5,
                // two lines get 5 and 6 and the next id is 7.
                read.memory.aside.push_back(AsideBinding{line.number, line.reason, std::move(line.name),
                                                         std::move(line.code), read.memory.nextAsideId++});
                break;
            case LineKind::Unread:
                break;
            }
        }
        start = next;
    }
    // Indices are distinct and never negative, so the list is complete exactly when
    // the highest is one less than their count.
    const bool complete = !presets.empty() && static_cast<std::size_t>(presets.rbegin()->first) + 1 == presets.size();
    // Indices 0, 1, 2 give 2 + 1 == 3 and are complete; 0 and 2 give 3 against a count of 2 and
    // are not.
    if (complete) {
        std::vector<std::string>& list = read.memory.list.emplace();
        list.reserve(presets.size());
        // The map runs in ascending order, so with no gaps each name lands at its own index.
        for (auto& [index, entry] : presets) {
            list.push_back(std::move(entry.second));
        }
    } else {
        // One gap drops the whole list, since a shortened one would put names at the wrong index.
        // `list` stays unset and the lines go to the unread ones.
        for (FileLine& line : lines) {
            if (line.kind == LineKind::Preset) {
                line.kind = LineKind::Unread;
            }
        }
    }
    for (auto& [slot, entry] : bound) {
        read.memory.named.emplace_hint(read.memory.named.end(), slot, std::move(entry.second));
    }
    for (const FileLine& line : lines) {
        if (line.kind == LineKind::Unread) {
            // Copied from the file's bytes, not from the parsed fields, so the line end and odd
            // spacing survive.
            read.unread.bytes.append(bytes.substr(line.start, line.end - line.start));
            ++read.unread.count;
        }
    }
    return read;
}

// Writes the form parseLine accepts, with single spaces and quoted names and codes.
std::string formatNames(const GarageMemory& memory) {
    std::string bytes;
    // An empty list writes no lines, just as an unset one does, and both read back as unset.
    if (memory.list) {
        for (std::size_t index = 0; index < memory.list->size(); ++index) {
            bytes += "preset " + std::to_string(index) + ' ' + quotedName((*memory.list)[index]) + "\r\n";
        }
    }
    for (const auto& [slot, entry] : memory.named) {
        bytes += "bound " + std::to_string(slot) + ' ' + quotedName(entry.name) + ' ' + quotedName(entry.code) + "\r\n";
    }
    // The order matters: parseNames hands out ids by it.
    for (const AsideBinding& entry : memory.aside) {
        bytes += "aside " + std::to_string(entry.slot) + ' ' + std::string(asideReasonWord(entry.reason)) + ' ' +
                 quotedName(entry.name) + ' ' + quotedName(entry.code) + "\r\n";
    }
    return bytes;
}

} // namespace gorvane
