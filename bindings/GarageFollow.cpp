// One read of the garage applied to the table and the memory.
#include "bindings/GarageFollow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "bindings/GarageChange.h"
#include "bindings/GarageTexts.h"

namespace gorvane {

namespace {

// A told line with the old slot that orders it.
struct Event {
    std::int32_t slot;
    ToldLine line;
};

// A named binding carried to another slot.
struct Move {
    std::int32_t from;
    std::int32_t to;
    // Held here while the table has the code at neither slot.
    NamedBinding binding;
};

bool insideList(const std::vector<std::string>& list, std::int32_t slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < list.size();
}

// Works through one read of the garage: carry, when it is needed, then learn, then outcome once,
// as outcome moves the lines out. carry has to come first because learn overwrites the remembered
// list and names that it starts from.
class Follower {
public:
    Follower(BindingTable& bindings, GarageMemory& remembered) : table(bindings), memory(remembered) {}

    // Step 2: carries the named bindings from the remembered list to `read`.
    void carry(const std::vector<std::string>& read) {
        // Needs a remembered list, which followGarage checks. The reference stays good throughout,
        // as only learn replaces the list.
        const std::vector<std::string>& before = *memory.list;
        // Copies, taken before the table changes: each entry is judged against the untouched
        // table, and memory.named stays whole for learn to compare with.
        std::vector<std::pair<std::int32_t, NamedBinding>> named;
        for (const auto& [slot, entry] : memory.named) {
            if (namedEntryCounts(memory, table, slot)) {
                named.emplace_back(slot, entry);
            }
        }
        const std::vector<PresetFate> fates = followPresets(before, read);
        std::vector<Move> moves;
        for (auto& [slot, binding] : named) {
            const PresetFate fate = fates[static_cast<std::size_t>(slot)];
            const std::int32_t to = static_cast<std::int32_t>(fate.index);
            // The kind is tested first because a gone or unclear fate also has index 0, which
            // would look like slot 0.
            if (fate.kind == PresetFate::Kind::At && to == slot) {
                const std::string& newName = read[fate.index];
                if (newName != binding.name) {
                    tell(slot, presetRenamedText(slot, binding.name, newName), true);
                }
                continue;
            }
            // Every binding that leaves its slot is taken out before one is put back. When presets
            // 0 and 1 swap, both slots are then free; placing the first at once would collide with
            // the second.
            table.erase(slot);
            if (fate.kind == PresetFate::Kind::At) {
                moves.push_back(Move{slot, to, std::move(binding)});
            } else {
                const AsideReason reason = fate.kind == PresetFate::Kind::Gone ? AsideReason::Gone
                                           : fate.sameName                     ? AsideReason::SameName
                                                                               : AsideReason::Unexplained;
                setAside(slot, reason, std::move(binding.name), std::move(binding.code), true, slot);
            }
        }
        // Every binding still in the table on a target stays without being named: the
        // named ones that stay keep slots no fate takes another binding to.
        for (Move& move : moves) {
            // With the old list A, B and an unnamed binding on slot 2, a preset inserted in front
            // sends B's binding from 1 to 2, where it meets the unnamed one. Neither wins: both
            // leave the table and are set aside with their codes.
            const auto occupant = table.find(move.to);
            if (occupant == table.end()) {
                tell(move.from, presetMovedText(move.binding.name, move.from, move.to), false);
                table.emplace(move.to, std::move(move.binding.code));
                continue;
            }
            // This name is kept in the record only; the told line leaves it out, since the binding
            // was not followed by name.
            std::string nameThere = insideList(before, move.to) ? before[static_cast<std::size_t>(move.to)] : "";
            setAside(move.to, AsideReason::Collision, std::move(nameThere), std::move(occupant->second), false,
                     move.to);
            table.erase(occupant);
            setAside(move.from, AsideReason::Collision, std::move(move.binding.name), std::move(move.binding.code),
                     true, move.to);
        }
        // Set aside in the order they are told, numbered in that order.
        std::stable_sort(newAside.begin(), newAside.end(),
                         [](const AsideBinding& a, const AsideBinding& b) { return a.slot < b.slot; });
        // If the next id is 7 and slots 4 and 1 were set aside, slot 1 gets 7 and slot 4 gets 8.
        // Moving the entries out leaves newAside's size as it was, which the line below and learn
        // still read.
        for (AsideBinding& entry : newAside) {
            entry.id = memory.nextAsideId++;
            memory.aside.push_back(std::move(entry));
        }
        tableChanged = !moves.empty() || !newAside.empty();
    }

    // Steps 3 to 5.
    void learn(const std::vector<std::string>& read) {
        // Built afresh from the table, so bindings just carried or newly made get the name now at
        // their slot. A binding past the list's end stays in the table without a name.
        std::map<std::int32_t, NamedBinding> named;
        for (const auto& [slot, code] : table) {
            if (insideList(read, slot)) {
                named.emplace_hint(named.end(), slot, NamedBinding{read[static_cast<std::size_t>(slot)], code});
            }
        }
        const bool firstList = !memory.list;
        // Compared before the two assignments below, which would hide the difference. firstList
        // stands ahead of the dereference, so an absent list is not read.
        memoryChanged = !newAside.empty() || firstList || *memory.list != read || named != memory.named;
        memory.named = std::move(named);
        memory.list = read;
        if (firstList && !memory.named.empty()) {
            learnedLine = ToldLine{namesLearnedText(read.size()), true};
        }
    }

    GarageFollowOutcome outcome() {
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.slot < b.slot; });
        GarageFollowOutcome result;
        for (Event& event : events) {
            result.told.push_back(std::move(event.line));
        }
        // Never joins lines from carry: this one needs a memory without a list, carry one with a
        // list.
        if (learnedLine) {
            result.told.push_back(std::move(*learnedLine));
        }
        result.tableChanged = tableChanged;
        result.memoryChanged = memoryChanged;
        return result;
    }

private:
    BindingTable& table;
    GarageMemory& memory;
    std::vector<Event> events;
    std::optional<ToldLine> learnedLine;
    std::vector<AsideBinding> newAside;
    bool tableChanged = false;
    bool memoryChanged = false;

    void tell(std::int32_t slot, std::string text, bool verboseOnly) {
        events.push_back(Event{slot, ToldLine{std::move(text), verboseOnly}});
    }

    void setAside(std::int32_t slot, AsideReason reason, std::string name, std::string code, bool named,
                  std::int32_t target) {
        // The text is made before the name is moved into the record, as it views the same string.
        tell(slot, setAsideText(named ? std::optional<std::string_view>(name) : std::nullopt, slot, reason, target),
             false);
        // The id stays 0 until carry has sorted the entries.
        newAside.push_back(AsideBinding{slot, reason, std::move(name), std::move(code), 0});
    }
};

} // namespace

// With follow off the bindings keep their slots, but the new list is still learnt. Switching it on
// later therefore follows changes from the latest read on and does not replay earlier ones.
GarageFollowOutcome followGarage(BindingTable& table, GarageMemory& memory, const std::vector<std::string>& read,
                                 bool follow) {
    Follower follower(table, memory);
    if (memory.list && follow && *memory.list != read) {
        follower.carry(read);
    }
    // Runs even when the list is unchanged, because the table may have gained or lost bindings
    // since the last read.
    follower.learn(read);
    return follower.outcome();
}

} // namespace gorvane
