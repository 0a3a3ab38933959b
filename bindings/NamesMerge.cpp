// The names file taken by the player's-file rule.
#include "bindings/NamesMerge.h"

#include <algorithm>
#include <cstdint>

#include "bindings/NameText.h"
#include "bindings/SlotText.h"

namespace gorvane {

namespace {

bool sameAside(const AsideBinding& a, const AsideBinding& b) {
    return a.slot == b.slot && a.reason == b.reason && a.name == b.name && a.code == b.code;
}

bool holds(const std::vector<AsideBinding>& entries, const AsideBinding& entry) {
    return std::any_of(entries.begin(), entries.end(), [&](const AsideBinding& e) { return sameAside(e, entry); });
}

std::string asideWho(const AsideBinding& entry) {
    return quotedName(entry.name) + " (was Preset " + std::to_string(presetNumber(entry.slot)) + ")";
}

} // namespace

TakenNames takeChangedNames(const GarageMemory& saved, const GarageMemory& current, const GarageMemory& file) {
    TakenNames taken;
    GarageMemory& memory = taken.memory;
    // A list a read changed since is Gorvane's word. The names of the bindings go
    // with the list they were learned against.
    memory.list = current.list != saved.list ? current.list : file.list;
    memory.named = memory.list == current.list ? current.named : file.named;
    if (current.list != saved.list && file.list != current.list) {
        taken.kept.push_back(std::string(kKeptOverNamesFile) + "the garage's list as Gorvane read it last");
    }
    // The file's entries, each with the id Gorvane gave it if it has one, less those
    // Gorvane took out since; then those Gorvane set aside since.
    std::uint64_t nextId = current.nextAsideId;
    for (const AsideBinding& entry : file.aside) {
        const bool removedHere = holds(saved.aside, entry) && !holds(current.aside, entry);
        if (removedHere) {
            taken.kept.push_back(std::string(kKeptOverNamesFile) + asideWho(entry) + " no longer set aside");
            continue;
        }
        if (holds(memory.aside, entry)) {
            continue;
        }
        const auto mine = std::find_if(current.aside.begin(), current.aside.end(),
                                       [&](const AsideBinding& e) { return sameAside(e, entry); });
        AsideBinding kept = entry;
        kept.id = mine != current.aside.end() ? mine->id : nextId++;
        memory.aside.push_back(kept);
    }
    for (const AsideBinding& entry : current.aside) {
        if (!holds(saved.aside, entry) && !holds(memory.aside, entry)) {
            memory.aside.push_back(entry);
            taken.kept.push_back(std::string(kKeptOverNamesFile) + asideWho(entry) + " set aside");
        }
    }
    memory.nextAsideId = nextId;
    return taken;
}

} // namespace gorvane
