// The garage's console commands.
#include "sandbox/pluginsdk/GarageCommands.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "sandbox/pluginsdk/Game.h"

namespace sandbox {

namespace {

// Turns a typed console line into one garage edit and one line of output. Each handler checks the
// number of words, the first being the command itself, parses any index words here, and hands them
// to the garage, which alone decides whether an index is in range. An empty optional, left by a
// wrong word count, an unparsable index or a refused edit, leads to the usage line, so a failed
// command changes nothing. The handlers keep no state of their own, and the table at the end binds
// them to the console and garage.
std::optional<std::int32_t> indexWord(const std::string& word) {
    std::int32_t index = 0;
    if (!Game::parsePresetIndex(word, index)) {
        return std::nullopt;
    }
    return index;
}

// The indices a command may name now, for its usage line.
std::string garageSize(const Garage& garage) {
    // Read once, so the number of presets and the last index in the message agree: a count of 5
    // gives indices 0 to 4.
    const std::int32_t count = garage.count();
    if (count == 0) {
        return "the garage has no presets";
    }
    if (count == 1) {
        return "the garage has 1 preset, index 0";
    }
    return "the garage has " + std::to_string(count) + " presets, indices 0 to " + std::to_string(count - 1);
}

// Works from the returned copy, so it can also show a preset that the garage no longer holds.
std::string shown(const PlacedPreset& placed) {
    return std::to_string(placed.index) + " " + quotedPresetName(placed.preset.name);
}

void listPresets(Console& console, Garage& garage, const Statement& statement) {
    if (statement.words.size() != 1) {
        console.print("Usage: garage_presets");
        return;
    }
    // The heading's count and the rows come from this one copy, so they agree even if another
    // thread edits the garage meanwhile.
    const std::vector<GaragePreset> presets = garage.presets();
    const PresetId equipped = garage.equipped();
    std::string heading = "Garage: " + std::to_string(presets.size()) + (presets.size() == 1 ? " preset" : " presets");
    switch (garage.reading()) {
    case GarageReading::Readable:
        break;
    case GarageReading::NullPresetList:
        heading += ", not readable: plug-ins get a null preset list";
        break;
    case GarageReading::NullLoadoutSave:
        heading += ", not readable: plug-ins get a null loadout save";
        break;
    }
    console.print(heading);
    for (std::size_t index = 0; index < presets.size(); ++index) {
        const GaragePreset& preset = presets[index];
        // The equipped preset is matched by id, not by position, and one row can carry both marks,
        // null first.
        console.print(std::to_string(index) + " " + quotedPresetName(preset.name) + (preset.null ? " (null)" : "") +
                      (preset.id == equipped ? " (equipped)" : ""));
    }
}

void addPreset(Console& console, Garage& garage, const Statement& statement) {
    const std::size_t words = statement.words.size();
    std::optional<PlacedPreset> added;
    if (words == 2) {
        added = garage.add(statement.words[1]);
    } else if (words == 3) {
        // An index that does not parse leaves the result empty and ends in the usage line; it does
        // not fall back to adding at the end.
        if (const auto index = indexWord(statement.words[2])) {
            added = garage.add(statement.words[1], *index);
        }
    }
    if (!added) {
        // The count itself is a valid index here, unlike in the other commands: with 5 presets,
        // index 5 adds after the last one.
        console.print("Usage: garage_add NAME [INDEX] (INDEX from 0 to " + std::to_string(garage.count()) +
                      "; at the end without it)");
        return;
    }
    console.print("Preset added at " + shown(*added));
}

void deletePreset(Console& console, Garage& garage, const Statement& statement) {
    std::optional<PlacedPreset> removed;
    if (statement.words.size() == 2) {
        if (const auto index = indexWord(statement.words[1])) {
            removed = garage.remove(*index);
        }
    }
    if (!removed) {
        console.print("Usage: garage_delete INDEX (" + garageSize(garage) + ")");
        return;
    }
    console.print("Preset deleted at " + shown(*removed));
}

void renamePreset(Console& console, Garage& garage, const Statement& statement) {
    std::optional<std::pair<std::string, PlacedPreset>> renamed;
    if (statement.words.size() == 3) {
        if (const auto index = indexWord(statement.words[1])) {
            renamed = garage.rename(*index, statement.words[2]);
        }
    }
    // Empty for a wrong word count, a bad index or an index outside the garage; garageSize then
    // reads the count afresh for the usage line.
    if (!renamed) {
        console.print("Usage: garage_rename INDEX NAME (" + garageSize(garage) + ")");
        return;
    }
    console.print("Preset renamed at " + std::to_string(renamed->second.index) + ": " +
                  quotedPresetName(renamed->first) + " -> " + quotedPresetName(renamed->second.preset.name));
}

// Two indices: `garage_swap I J`, `garage_move FROM TO`.
std::optional<std::pair<std::int32_t, std::int32_t>> indexPair(const Statement& statement) {
    // Three words are the command and its two indices. Only their form is checked here; range and
    // equality are left to the garage.
    if (statement.words.size() != 3) {
        return std::nullopt;
    }
    const auto first = indexWord(statement.words[1]);
    const auto second = indexWord(statement.words[2]);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::make_pair(*first, *second);
}

void swapPresets(Console& console, Garage& garage, const Statement& statement) {
    std::optional<std::pair<PlacedPreset, PlacedPreset>> swapped;
    if (const auto indices = indexPair(statement)) {
        swapped = garage.swap(indices->first, indices->second);
    }
    // The garage refuses one index given twice, so `garage_swap 2 2` prints the usage line too.
    if (!swapped) {
        console.print("Usage: garage_swap I J (two different indices; " + garageSize(garage) + ")");
        return;
    }
    console.print("Presets swapped: now " + shown(swapped->first) + ", " + shown(swapped->second));
}

void movePreset(Console& console, Garage& garage, const Statement& statement) {
    // Kept outside the condition because the success line needs FROM again: the moved preset
    // carries only its new index.
    const auto indices = indexPair(statement);
    std::optional<PlacedPreset> moved;
    if (indices) {
        moved = garage.move(indices->first, indices->second);
    }
    if (!moved) {
        console.print("Usage: garage_move FROM TO (two different indices; " + garageSize(garage) + ")");
        return;
    }
    console.print("Preset moved from " + std::to_string(indices->first) + " to " + shown(*moved));
}

void setReadable(Console& console, Garage& garage, const Statement& statement) {
    // The text must match exactly, so 01 or true gets the usage line and the reading stays as it
    // was.
    if (statement.words.size() != 2 || (statement.words[1] != "0" && statement.words[1] != "1")) {
        console.print("Usage: garage_readable 0|1");
        return;
    }
    if (statement.words[1] == "1") {
        garage.setReading(GarageReading::Readable);
        console.print("Garage readable");
    } else {
        // Of the two unreadable states, this command sets only the null loadout save; listPresets
        // reports either.
        garage.setReading(GarageReading::NullLoadoutSave);
        console.print("Garage not readable: plug-ins get a null loadout save");
    }
}

} // namespace

std::string quotedPresetName(const std::string& name) {
    std::string quoted = "\"";
    for (const char byte : name) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass the test below
        // 0x20; as unsigned it is 195 and is kept as it is.
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '\\' || byte == '"') {
            quoted += '\\';
            quoted += byte;
        } else if (value < 0x20 || value == 0x7F) {
            // Room for the backslash, the x, two hex digits and the terminating zero: a line feed
            // becomes \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
            quoted += escaped;
        } else {
            quoted += byte;
        }
    }
    return quoted + "\"";
}

void addGarageCommands(Console& console, Garage& garage) {
    // Handlers share one signature, so a row with a name, a description and a function is enough
    // to add a command.
    const struct {
        const char* name;
        const char* description;
        void (*run)(Console&, Garage&, const Statement&);
    } commands[] = {
        {"garage_presets", "List the garage's presets, the equipped one marked: garage_presets", listPresets},
        {"garage_add", "Add a garage preset, at the end or at a 0-based index: garage_add NAME [INDEX]", addPreset},
        {"garage_delete", "Delete the garage preset at a 0-based index: garage_delete INDEX", deletePreset},
        {"garage_rename", "Rename the garage preset at a 0-based index: garage_rename INDEX NAME", renamePreset},
        {"garage_swap", "Swap two garage presets: garage_swap I J", swapPresets},
        {"garage_move", "Move a garage preset to another 0-based index: garage_move FROM TO", movePreset},
        {"garage_readable", "Whether plug-ins can read the garage's presets: garage_readable 0|1", setReadable},
    };
    for (const auto& command : commands) {
        // The console and garage are captured by reference and must outlive the registered
        // command; the function pointer is copied, since the table is gone once this function
        // returns.
        console.addCommand(
            kSandboxOwner, command.name, command.description,
            [&console, &garage, run = command.run](const Statement& statement) { run(console, garage, statement); });
    }
}

} // namespace sandbox
