/*
 * Settles what is loaded from a binding file that may differ from the table in memory, and which
 * unused lines go back into it. A load compares the file with the table only at the slots in the
 * change map, and memory wins where they disagree. Once a save is done, the changes it wrote are
 * dropped from that map, so later loads take the file's word there.
 */
#include "bindings/PlayersFile.h"

#include <iterator>
#include <utility>

#include "bindings/SlotText.h"

namespace gorvane {

namespace {

// "Kept the binding of slot 2 (Preset 3) made in Gorvane: RedMerc (the file has
// WhiteFennecCode)", or its removal, or "the file has none".
std::string keptChangeLine(std::int32_t slot, const std::string* ours, const std::string* files) {
    // A null `ours` means the slot was unbound in Gorvane, a null `files` that the file does not
    // bind it.
    std::string line = ours ? "Kept the binding of " + slotName(slot) + " made in Gorvane: " + *ours
                            : "Kept the removal of " + slotName(slot) + " made in Gorvane";
    line += files ? " (the file has " + *files + ")" : " (the file has none)";
    return line;
}

} // namespace

// With `written` 6, a slot last changed as number 5 is forgotten and one changed again as number 8
// stays.
void forgetSavedChanges(PlayerChanges& changes, std::uint64_t written) {
    for (auto change = changes.begin(); change != changes.end();) {
        change = change->second <= written ? changes.erase(change) : std::next(change);
    }
}

TakenFile takePlayersFile(std::string_view bytes, const BindingTable& table, const PlayerChanges& changes) {
    TakenFile taken;
    // What the file says for each slot, to find the changes it holds otherwise.
    BindingTable inFile;
    // This first pass only serves the comparison; its left-out lines are not used.
    parseBindings(bytes, inFile);
    SlotSet overridden;
    for (const auto& change : changes) {
        const std::int32_t slot = change.first;
        const std::string* ours = boundCode(table, slot);
        const std::string* files = boundCode(inFile, slot);
        // A removal conflicts only if the file still binds the slot; a binding conflicts if the
        // file lacks it or has another code. Where both agree, the file's own line is loaded.
        if (ours == nullptr ? files != nullptr : files == nullptr || *files != *ours) {
            overridden.insert(slot);
            taken.kept.push_back(keptChangeLine(slot, ours, files));
        }
    }
    // The second pass skips the overridden slots, so their lines end up among the left-out ones.
    taken.leftOut = parseBindings(bytes, taken.table, overridden);
    for (const std::int32_t slot : overridden) {
        // A removed slot has no code here and so stays out of the table.
        if (const std::string* ours = boundCode(table, slot)) {
            taken.table[slot] = *ours;
        }
    }
    return taken;
}

// False when nothing was read or written before, or when that was already empty: then there is
// nothing to lose.
bool fileVanished(bool missing, std::string_view bytes, const std::optional<std::string>& known) {
    return (missing || bytes.empty()) && known && !known->empty();
}

std::string vanishedFileLine(bool missing, std::size_t bindings) {
    return std::string(kBindingFileName) + (missing ? " was missing" : " was empty") + ": Gorvane's " +
           std::to_string(bindings) + (bindings == 1 ? " binding was" : " bindings were") + " written to it again";
}

UnreadLines writtenBackLines(const UnreadLines& lines, const BindingTable& table) {
    UnreadLines back;
    const std::string_view bytes = lines.bytes;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        const std::string_view whole = bytes.substr(start, end == bytes.size() ? end - start : end + 1 - start);
        start = end == bytes.size() ? end : end + 1;
        if (end != bytes.size() && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::optional<BindingLine> binding = parseBindingLine(line);
        // A line for a slot the table does hold may go back, as the table's own line for it
        // follows.
        if (binding && table.count(binding->slot) == 0) {
            continue;
        }
        back.bytes.append(whole);
        // Only the last line can lack its LF; without one, whatever is written next would join it.
        if (whole.back() != '\n') {
            back.bytes += "\r\n";
        }
        ++back.count;
    }
    return back;
}

} // namespace gorvane
