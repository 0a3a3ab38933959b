// What Gorvane remembers of the garage beside the binding table, and what the names
// file keeps of it: the list of preset names as last read, the bindings whose
// preset's name it knows, and the bindings it set aside.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bindings/BindingTable.h"

namespace gorvane {

// Why a binding was taken out of the table: its preset is gone, or it could not be
// followed (two presets share its name, no explanation agrees where it went, or
// another binding would be on its new preset).
enum class AsideReason { Gone, SameName, Unexplained, Collision };

// The reason as the names file writes it: gone, same-name, unexplained, collision.
std::string_view asideReasonWord(AsideReason reason);
std::optional<AsideReason> asideReasonFromWord(std::string_view word);

// A binding's preset name, with the code it had when the name was learned.
struct NamedBinding {
    std::string name;
    std::string code;

    bool operator==(const NamedBinding& other) const { return name == other.name && code == other.code; }
    bool operator!=(const NamedBinding& other) const { return !(*this == other); }
};

struct AsideBinding {
    std::int32_t slot; // the slot it had when it was set aside
    AsideReason reason;
    std::string name; // its preset's name; a binding never named keeps the name its slot had
    std::string code;
    std::uint64_t id; // numbered within one session, for the page; never written

    bool operator==(const AsideBinding& other) const {
        return slot == other.slot && reason == other.reason && name == other.name && code == other.code &&
               id == other.id;
    }
    bool operator!=(const AsideBinding& other) const { return !(*this == other); }
};

struct GarageMemory {
    // Every preset's name in the garage's order, bound or not; none before the first
    // read and when the names file's list was incomplete.
    std::optional<std::vector<std::string>> list;
    // Slot to name and code; an entry counts only while namedEntryCounts says so.
    std::map<std::int32_t, NamedBinding> named;
    // Oldest first.
    std::vector<AsideBinding> aside;
    std::uint64_t nextAsideId = 1;

    bool operator==(const GarageMemory& other) const {
        return list == other.list && named == other.named && aside == other.aside && nextAsideId == other.nextAsideId;
    }
    bool operator!=(const GarageMemory& other) const { return !(*this == other); }
};

// True while the binding table holds exactly the entry's code at its slot and the
// remembered list holds the entry's name there. Any other entry is stale: its
// binding is to learn.
bool namedEntryCounts(const GarageMemory& memory, const BindingTable& table, std::int32_t slot);

// Drops every stale entry (the binding file is the authority on codes); true when
// one was dropped.
bool forgetStaleNames(GarageMemory& memory, const BindingTable& table);

// What an equip of a slot compares with the garage before it reads the whole list,
// taken from the memory while the state is held.
struct EquipCheck {
    std::optional<std::size_t> length; // none: no list remembered
    std::optional<std::string> name;   // the remembered name at the slot; none outside the list
    bool toLearn = false;              // a binding on a slot of the list is to learn
};
EquipCheck equipCheckOf(const GarageMemory& memory, const BindingTable& table, std::int32_t slot);

// Whether the garage's list must be read whole, given its count now and the name
// now at the slot (none: the slot is outside the list): when no list is
// remembered, the count or the name differs, or a binding is still to learn.
// Otherwise the list is taken as unchanged.
bool listReadNeeded(const EquipCheck& check, std::int32_t count, const std::optional<std::string>& name);

} // namespace gorvane
