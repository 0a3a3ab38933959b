// The garage memory's reason words and the rule of which named entries count.
#include "bindings/GarageMemory.h"

namespace gorvane {

namespace {

// Translates set-aside reasons to and from their written words through one table, and judges which
// remembered names still hold. namedEntryCounts is the one test: forgetStaleNames erases what
// fails it, and equipCheckOf reports a bound slot of the list that fails it as still to learn.
// listReadNeeded then weighs that snapshot against the garage's present count and name.
struct ReasonWord {
    AsideReason reason;
    std::string_view word;
};

constexpr ReasonWord kReasonWords[] = {
    {AsideReason::Gone, "gone"},
    {AsideReason::SameName, "same-name"},
    {AsideReason::Unexplained, "unexplained"},
    {AsideReason::Collision, "collision"},
};

} // namespace

std::string_view asideReasonWord(AsideReason reason) {
    for (const ReasonWord& entry : kReasonWords) {
        if (entry.reason == reason) {
            return entry.word;
        }
    }
    // A value outside the table gives an empty view.
    return {};
}

std::optional<AsideReason> asideReasonFromWord(std::string_view word) {
    for (const ReasonWord& entry : kReasonWords) {
        if (entry.word == word) {
            return entry.reason;
        }
    }
    return std::nullopt;
}

bool namedEntryCounts(const GarageMemory& memory, const BindingTable& table, std::int32_t slot) {
    const auto entry = memory.named.find(slot);
    const std::string* const code = boundCode(table, slot);
    // The missing-entry and null-code tests come first because the comparison after them
    // dereferences both.
    if (entry == memory.named.end() || code == nullptr || *code != entry->second.code || !memory.list) {
        return false;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return slot >= 0 && static_cast<std::size_t>(slot) < memory.list->size() &&
           (*memory.list)[static_cast<std::size_t>(slot)] == entry->second.name;
}

bool forgetStaleNames(GarageMemory& memory, const BindingTable& table) {
    bool dropped = false;
    for (auto entry = memory.named.begin(); entry != memory.named.end();) {
        if (namedEntryCounts(memory, table, entry->first)) {
            ++entry;
        } else {
            // erase returns the next entry, so the loop must not also increment here.
            entry = memory.named.erase(entry);
            dropped = true;
        }
    }
    return dropped;
}

EquipCheck equipCheckOf(const GarageMemory& memory, const BindingTable& table, std::int32_t slot) {
    EquipCheck check;
    if (!memory.list) {
        return check;
    }
    const std::vector<std::string>& list = *memory.list;
    check.length = list.size();
    if (slot >= 0 && static_cast<std::size_t>(slot) < list.size()) {
        check.name = list[static_cast<std::size_t>(slot)];
    }
    // The table is ordered by slot: the slots of the list come from 0 up.
    for (auto binding = table.lower_bound(0);
         binding != table.end() && static_cast<std::size_t>(binding->first) < list.size(); ++binding) {
        // With a list of 3 names and bindings on slots 1 and 5, only slot 1 is tested.
        if (!namedEntryCounts(memory, table, binding->first)) {
            check.toLearn = true;
            break;
        }
    }
    return check;
}

bool listReadNeeded(const EquipCheck& check, std::int32_t count, const std::optional<std::string>& name) {
    // Two absent names compare equal, so a slot outside the list on both sides forces no read.
    return !check.length || static_cast<std::size_t>(count) != *check.length || name != check.name || check.toLearn;
}

} // namespace gorvane
