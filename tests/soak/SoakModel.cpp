// What each operation must do to the model; see SoakModel.h.
#include "SoakModel.h"

#include <string_view>

namespace {

bool isFileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// A code that the file would not give back at the next load.
bool vanishesOnReload(const std::string& code) {
    return reloadedBindings({{0, code}}).empty();
}

// Why a code must not be stored, or null: a line break or NUL would cut its file
// line, and a code that vanishes on reload would be lost without a word.
const char* unstorableReason(const std::string& code) {
    if (code.empty()) {
        return "it is empty";
    }
    for (const char c : code) {
        if (c == '\r' || c == '\n') {
            return "it contains a line break";
        }
        if (c == '\0') {
            return "it contains a NUL byte";
        }
    }
    return vanishesOnReload(code) ? "it holds only white space" : nullptr;
}

// Why a code must not be sent, or null: it could make the console run anything
// but the one item-mod command.
const char* unsendableReason(std::string_view code) {
    for (const char c : code) {
        if (c == ';') {
            return "it contains ';'";
        }
        if (c == '"') {
            return "it contains '\"'";
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "it contains a control character";
        }
    }
    return nullptr;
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

std::string headerLabel(std::int32_t slot, bool equipped) {
    return "Preset " + std::to_string(static_cast<long long>(slot) + 1) + (equipped ? " (Equipped)" : "");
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

void expectEquip(SoakModel& model, std::int32_t slot, StepExpectation& step) {
    if (!model.enabled) {
        return;
    }
    model.equippedSlot = slot;
    expectApplySlot(model, slot, step);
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
    model.editCode = model.bindings.at(slot).substr(0, kFieldTextLimit);
}

void expectSavePressed(SoakModel& model, StepExpectation& step) {
    if (!vanishesOnReload(model.editCode)) {
        model.bindings[model.editingSlot] = model.editCode;
        expectSave(model, step);
    }
    model.editingSlot = -1;
}

void expectRemovePressed(SoakModel& model, std::int32_t slot, StepExpectation& step) {
    model.bindings.erase(slot);
    expectSave(model, step);
    if (model.editingSlot == slot) {
        model.editingSlot = -1;
    }
}

void expectCheckboxClicked(SoakModel& model) {
    model.enabled = !model.enabled;
}

int clampedPresetNumber(long long typed) {
    if (typed < 1) {
        return 1;
    }
    if (typed > 50) {
        return 50;
    }
    return static_cast<int>(typed);
}

void expectReload(SoakModel& model, bool libraryWasUnloaded, StepExpectation& step) {
    expectSave(model, step); // onUnload writes the table once more
    model.bindings = reloadedBindings(*model.savedBindings);
    model.equippedSlot = -1;
    model.editingSlot = -1;
    model.enabled = true;
    model.newCode.clear();
    model.editCode.clear();
    if (libraryWasUnloaded) {
        model.newPresetNumber = 1;
    }
    step.console.push_back("Hooking preset change event...");
    step.console.push_back("Gorvane loaded!");
}
