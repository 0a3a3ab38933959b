// The lines a read of the garage tells, each built once here.
#include "bindings/GarageTexts.h"

#include "bindings/NameText.h"
#include "bindings/NamesFile.h"
#include "bindings/SlotText.h"
#include "bindings/UnreadLinesCopy.h"

namespace gorvane {

namespace {

// Builds the sentences that tell the player what became of a binding or of the names file. Slots
// go through this helper, so they appear as preset numbers, and names go through quotedName, so
// odd bytes cannot disturb the line. The functions only return text and keep no state; showing it
// is left to the caller.
std::string preset(std::int32_t slot) {
    return "Preset " + std::to_string(presetNumber(slot));
}

} // namespace

std::string presetMovedText(std::string_view name, std::int32_t fromSlot, std::int32_t toSlot) {
    return quotedName(name) + " moved from " + preset(fromSlot) + " to " + preset(toSlot) +
           "; its binding moved with it.";
}

std::string setAsideText(std::optional<std::string_view> name, std::int32_t slot, AsideReason reason,
                         std::int32_t targetSlot) {
    // Without a name the preset number alone stands for the binding, with no empty quotes or
    // brackets.
    const std::string who = name ? quotedName(*name) + " (" + preset(slot) + ")" : preset(slot);
    std::string why;
    switch (reason) {
    case AsideReason::Gone:
        // Gone returns at once because its sentence has another shape; the other reasons only fill
        // in `why` for the shared ending.
        return who + " is no longer in the garage; its binding is set aside on Gorvane's page.";
    case AsideReason::SameName:
        // A missing name would be shown here as an empty quoted one instead of failing.
        why = "two presets are named " + quotedName(name.value_or(std::string_view()));
        break;
    case AsideReason::Unexplained:
        why = "Gorvane cannot tell where it went";
        break;
    case AsideReason::Collision:
        // Only this case reads targetSlot, so its value does not matter for the other reasons.
        why = "two bindings would be on " + preset(targetSlot);
        break;
    }
    return who + " could not be followed: " + why + "; its binding is held on Gorvane's page.";
}

std::string presetRenamedText(std::int32_t slot, std::string_view oldName, std::string_view newName) {
    return preset(slot) + " was renamed from " + quotedName(oldName) + " to " + quotedName(newName) +
           "; its binding stays.";
}

std::string namesLearnedText(std::size_t presets) {
    // Only a count of exactly 1 takes the singular: 1 preset, but 0 presets and 5 presets.
    return "Learned the names of the garage's " + std::to_string(presets) + (presets == 1 ? " preset" : " presets") +
           "; bindings follow their presets from now on.";
}

std::string namesSaveFailedText(const std::string& path, const std::string& reason) {
    return "Preset names not saved: could not write " + path + " (" + reason + ")";
}

std::string nameLinesKeptText(std::size_t lines, const std::filesystem::path& copy) {
    return linesKeptText(kNamesFileName, lines, copy);
}

std::string nameLinesNotCopiedText(std::size_t lines, const std::filesystem::path& copy, const std::string& reason) {
    // u8string gives the path as UTF-8 whatever the platform's native path encoding is.
    return "Preset names not saved: " + linesNotLoadedText(kNamesFileName, lines) + " and could not be copied to " +
           copy.u8string() + " (" + reason + "); each save tries again";
}

std::string setAsideListLine(const AsideBinding& aside) {
    // Shows the stored slot beside the preset number the player knows, both for the place the
    // binding had when it was set aside.
    return "Set aside: " + quotedName(aside.name) + " (was slot " + std::to_string(aside.slot) + ", " +
           preset(aside.slot) + ") -> " + aside.code;
}

} // namespace gorvane
