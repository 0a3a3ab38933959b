// What each operation must do to the model; see SoakModel.h.
#include "tests/soak/SoakModel.h"

#include <algorithm>
#include <sstream>
#include <string_view>

using namespace gorvane;

namespace {

bool isFileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// A code that the file would not give back at the next load.
bool vanishesOnReload(const std::string& code) {
    return reloadedBindings({{0, code}}).empty();
}

// Why a code must not be stored, or null: a line break or NUL would cut its file
// line (the first of them names the reason), and a code that vanishes on reload
// would be lost without a word.
const char* unstorableReason(const std::string& code) {
    if (code.empty()) {
        return "it is empty";
    }
    constexpr std::string_view kLineCutters("\r\n\0", 3);
    const std::size_t cut = code.find_first_of(kLineCutters);
    if (cut != std::string::npos) {
        return code[cut] == '\0' ? "it contains a NUL byte" : "it contains a line break";
    }
    return vanishesOnReload(code) ? "it holds only white space" : nullptr;
}

// The bytes that could make the console run more than the one item-mod command:
// ';' ends a statement, '"' groups words, and a control byte may end or bend the line.
std::string heldBackBytes() {
    std::string bytes = ";\"\x7F";
    for (int control = 0x00; control <= 0x1F; ++control) {
        bytes += static_cast<char>(control);
    }
    return bytes;
}

// Why a code must not be sent, or null: the first held-back byte it holds names it.
const char* unsendableReason(std::string_view code) {
    static const std::string kHeldBack = heldBackBytes();
    const std::size_t first = code.find_first_of(kHeldBack);
    if (first == std::string_view::npos) {
        return nullptr;
    }
    switch (code[first]) {
    case ';':
        return "it contains ';'";
    case '"':
        return "it contains '\"'";
    default:
        return "it contains a control character";
    }
}

void expectSave(SoakModel& model, StepExpectation& step) {
    model.savedBindings = model.bindings;
    step.fileWritten = true;
}

// The two commands reach the sandbox's game, which answers each on the console.
void expectApply(const std::string& code, StepExpectation& step) {
    if (const char* reason = unsendableReason(code)) {
        step.console.push_back(std::string("Item-mod code not applied: ") + reason);
        return;
    }
    step.game.push_back("cl_itemmod_code " + code);
    const std::size_t shown = code.find_first_not_of(' ');
    step.console.push_back(shown == std::string::npos ? "Usage: cl_itemmod_code CODE"
                                                      : "Item Mod code set: " + code.substr(shown));
    step.game.push_back("cl_itemmod_enabled 1");
    step.console.push_back("Item Mod enabled");
}

} // namespace

BindingTable reloadedBindings(const BindingTable& saved) {
    BindingTable loaded;
    for (const auto& [slot, code] : saved) {
        std::size_t start = 0;
        while (start < code.size() && isFileBlank(code[start])) {
            ++start;
        }
        if (start < code.size()) {
            loaded[slot] = code.substr(start);
        }
    }
    return loaded;
}

std::vector<std::string> listLines(const BindingTable& bindings) {
    if (bindings.empty()) {
        return {"No bindings."};
    }
    std::vector<std::string> lines;
    for (const auto& [slot, code] : bindings) {
        lines.push_back("Slot " + std::to_string(slot) + " -> " + code);
    }
    return lines;
}

std::string fileBytes(const BindingTable& bindings) {
    std::ostringstream bytes;
    for (const auto& [slot, code] : bindings) {
        bytes << slot << ' ' << code << "\r\n";
    }
    return bytes.str();
}

// Counted on the decimal text, as on paper: a slot of 0 or more has its magnitude
// raised by one (carrying past nines), a negative one has it lowered by one
// (borrowing past zeros).
std::string presetNumberText(std::int32_t slot) {
    std::string digits = std::to_string(slot);
    const bool negative = digits[0] == '-';
    if (negative) {
        digits.erase(0, 1);
    }
    const char passed = negative ? '0' : '9';
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == passed) {
        digits[at - 1] = negative ? '9' : '0';
        --at;
    }
    if (at == 0) {
        digits.insert(0, "1"); // 9...9 + 1; a negative magnitude is never all zeros
    } else {
        digits[at - 1] = static_cast<char>(digits[at - 1] + (negative ? -1 : 1));
    }
    const std::size_t significant = digits.find_first_not_of('0');
    if (significant == std::string::npos) {
        return "0"; // slot -1
    }
    return (negative ? "-" : "") + digits.substr(significant);
}

std::string headerLabel(std::int32_t slot, bool equipped) {
    return "Preset " + presetNumberText(slot) + (equipped ? " (Equipped)" : "");
}

bool headerOpen(const SoakModel& model, std::int32_t slot) {
    return model.openHeaders.count({slot, slot == model.equippedSlot}) != 0;
}

void toggleHeader(SoakModel& model, std::int32_t slot) {
    const std::pair<std::int32_t, bool> key{slot, slot == model.equippedSlot};
    if (!model.openHeaders.erase(key)) {
        model.openHeaders.insert(key);
    }
}

void expectBind(SoakModel& model, std::int32_t slot, const std::string& code, StepExpectation& step) {
    if (const char* reason = unstorableReason(code)) {
        step.console.push_back(std::string("Binding not stored: ") + reason);
        return;
    }
    model.bindings[slot] = code;
    // Stored all the same, but said at once: the send would hold it back.
    if (const char* reason = unsendableReason(code)) {
        step.console.push_back(std::string("Binding stored, but it will not be applied: ") + reason);
    }
    expectSave(model, step);
}

void expectUnbind(SoakModel& model, std::int32_t slot, StepExpectation& step) {
    if (model.bindings.erase(slot) > 0) {
        expectSave(model, step);
    }
}

void expectApplySlot(const SoakModel& model, std::int32_t slot, StepExpectation& step) {
    const auto binding = model.bindings.find(slot);
    if (binding != model.bindings.end()) {
        expectApply(binding->second, step);
    }
}

void expectEnabledSet(SoakModel& model, bool value) {
    model.enabled = value;
}

// Every equip is seen; only switched on does it apply.
void expectEquip(SoakModel& model, std::int32_t slot, StepExpectation& step) {
    model.equippedSlot = slot;
    if (model.enabled) {
        expectApplySlot(model, slot, step);
    }
}

void expectAddPressed(SoakModel& model, StepExpectation& step) {
    if (vanishesOnReload(model.newCode)) {
        return;
    }
    model.bindings[model.newPresetNumber - 1] = model.newCode;
    expectSave(model, step);
    model.newCode.clear();
}

void expectEditPressed(SoakModel& model, std::int32_t slot) {
    model.editingSlot = slot;
    model.editCode = model.bindings.at(slot); // the fields hold a code of any length
}

void expectSavePressed(SoakModel& model, StepExpectation& step) {
    if (!vanishesOnReload(model.editCode)) {
        model.bindings[*model.editingSlot] = model.editCode;
        expectSave(model, step);
    }
    model.editingSlot.reset();
}

void expectRemovePressed(SoakModel& model, std::int32_t slot, StepExpectation& step) {
    model.bindings.erase(slot);
    expectSave(model, step);
    if (model.editingSlot == slot) {
        model.editingSlot.reset();
    }
}

void expectCheckboxClicked(SoakModel& model) {
    model.enabled = !model.enabled;
}

int clampedPresetNumber(long long typed) {
    return static_cast<int>(std::clamp(typed, 1LL, 50LL));
}

void expectReload(SoakModel& model, bool libraryWasUnloaded, StepExpectation& step) {
    expectSave(model, step); // onUnload writes the table once more
    model.bindings = reloadedBindings(*model.savedBindings);
    model.equippedSlot.reset();
    model.editingSlot.reset();
    model.enabled = true;
    model.newCode.clear();
    model.editCode.clear();
    if (libraryWasUnloaded) {
        model.newPresetNumber = 1;
    }
    step.console.push_back("Hooking preset change event...");
    step.console.push_back("Gorvane loaded!");
}
