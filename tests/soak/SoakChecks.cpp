// The comparisons of SoakChecker.
#include "tests/soak/SoakChecks.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include "bindings/BindingFileIO.h"
#include "tests/soak/SoakText.h"

using namespace gorvane;

namespace {

namespace fs = std::filesystem;

// The describe overloads let compareValue print whatever type it compares. They stand above that
// template because lookup for built-in and standard types finds just those declared before it.
// Pass text as std::string: a bare char pointer would convert to bool and print "true".
std::string describe(const std::string& text) {
    return shown(text);
}
std::string describe(const std::vector<std::string>& lines) {
    return shown(lines);
}
std::string describe(const BindingTable& table) {
    return shown(listLines(table));
}
std::string describe(bool value) {
    return value ? "true" : "false";
}
std::string describe(long long value) {
    return std::to_string(value);
}
// An empty slot prints as "none", which keeps it apart from slot 0.
std::string describe(const std::optional<std::int32_t>& slot) {
    return slot ? std::to_string(*slot) : "none";
}

// Both values must have the same type, as T is deduced from each. A difference begins with the
// given name, and SoakCheckTest looks for these names, so rewording one means changing its table
// too.
template <class T>
void compareValue(const char* what, const T& expected, const T& actual, std::vector<std::string>& differences) {
    if (!(expected == actual)) {
        differences.push_back(std::string(what) + ": expected " + describe(expected) + ", got " + describe(actual));
    }
}

// Clearing first leaves just this command's lines in the result, but it also discards what the
// step printed. Compare the step's own output before calling this.
std::vector<std::string> consoleAnswer(sandbox::PluginHost& host, const std::string& line) {
    host.clearConsoleOutput();
    host.execute(line);
    return host.consoleOutput();
}

// Reads the plug-in's state directly, which catches what the page does not show: a negative
// equipped slot has no status line, and an editing slot under a closed header has no form.
void compareFields(const PluginFields& plugin, const SoakModel& model, std::vector<std::string>& differences) {
    compareValue("equippedSlot", model.equippedSlot, plugin.equippedSlot, differences);
    compareValue("editingSlot", model.editingSlot, plugin.editingSlot, differences);
    compareValue("enabled", model.enabled, plugin.enabled, differences);
    compareValue("newCodeBuffer", model.newCode, plugin.newCodeBuffer, differences);
    compareValue("editCodeBuffer", model.editCode, plugin.editCodeBuffer, differences);
}

bool startsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Checks the list both ways: the count exposes surplus headers, and the walk over the model's
// bindings exposes missing ones.
void compareBindingsList(const UiDriver& driver, const SoakModel& model, std::vector<std::string>& differences) {
    if (model.bindings.empty()) {
        compareValue("\"No bindings yet. Add one below!\" shown", true,
                     driver.findText("No bindings yet. Add one below!") != nullptr, differences);
    }
    long long headers = 0;
    for (const UiItem& item : driver.items()) {
        if (item.windowName.find("BindingsList") != std::string::npos && startsWith(item.label, "Preset ")) {
            ++headers;
        }
    }
    // The size is cast because describe has no overload for size_t, and its conversions to bool
    // and long long would be ambiguous.
    compareValue<long long>("headers in the list", static_cast<long long>(model.bindings.size()), headers, differences);
    for (const auto& binding : model.bindings) {
        const std::int32_t slot = binding.first;
        // Comparing a slot with an empty optional gives false, so with nothing equipped the plain
        // label is expected. A wrong equipped mark therefore surfaces as a missing header: the
        // page has "Preset 4 (Equipped)" while "Preset 4" is sought.
        const std::string label = headerLabel(slot, slot == model.equippedSlot);
        const UiItem* header = driver.find(label.c_str(), inBinding(slot));
        if (header == nullptr) {
            differences.push_back("no header " + shown(label) + " for slot " + std::to_string(slot));
            continue;
        }
        const bool open = headerOpen(model, slot);
        compareValue(("header " + label + " open").c_str(), open, header->opened(), differences);
        // The forms are looked for just under open headers. Both are checked, so drawing the two
        // together or neither is reported.
        if (open) {
            const bool editing = slot == model.editingSlot;
            compareValue(("edit form under " + label).c_str(), editing,
                         driver.find("##editcode", inBinding(slot)) != nullptr, differences);
            compareValue(("view form under " + label).c_str(), !editing,
                         driver.find("Edit", inBinding(slot)) != nullptr, differences);
        }
    }
}

void comparePanel(const UiDriver& driver, const SoakModel& model, std::vector<std::string>& differences) {
    const UiItem* checkbox = driver.find("Enable automatic preset switching");
    if (checkbox == nullptr) {
        differences.push_back("no enable checkbox");
    } else {
        compareValue("checkbox checked", model.enabled, checkbox->checked(), differences);
    }
    const UiItem* number = driver.find("##newslot");
    if (number == nullptr) {
        differences.push_back("no preset number field");
    } else {
        // The number is compared as the text drawn inside the field's rectangle, hence the
        // conversion of the model's value to a string.
        compareValue("preset number shown", std::to_string(model.newPresetNumber), driver.textWithin(number->rect),
                     differences);
    }
    const std::string total = "Total bindings: " + std::to_string(model.bindings.size());
    compareValue(("\"" + total + "\" shown").c_str(), true, driver.findText(total) != nullptr, differences);

    // Stays empty when no such line is drawn, which is what the model expects for no equipped slot
    // or a negative one.
    std::string equipped;
    for (const DrawnText& text : driver.texts()) {
        if (startsWith(text.text, "Currently equipped:")) {
            equipped = text.text;
        }
    }
    const std::string expectedEquipped = model.equippedSlot && *model.equippedSlot >= 0
                                             ? "Currently equipped: Preset " + presetNumberText(*model.equippedSlot)
                                             : "";
    compareValue("equipped status line", expectedEquipped, equipped, differences);
    compareBindingsList(driver, model, differences);
}

} // namespace

// Call this before the operations of a step, so that compare sees their output alone. It leaves
// the file mark as it is, since compare renews that at its end.
void SoakChecker::beginStep() {
    session.host.clearConsoleOutput();
    session.host.clearGameCommands();
}

// An empty result means agreement. The order matters: the frame comes first so that the page
// reflects the step, and the step's output is compared before the gv_list and gv_enabled queries
// overwrite it.
std::vector<std::string> SoakChecker::compare(const SoakModel& model, const StepExpectation& step) {
    std::vector<std::string> differences;
    session.driver.frame();
    sandbox::PluginHost& host = session.host;
    compareValue("console output", step.console, host.consoleOutput(), differences);
    compareValue("game commands", step.game, host.gameCommands(), differences);
    compareValue("gv_list", listLines(model.bindings), consoleAnswer(host, "gv_list"), differences);
    compareValue("gv_enabled", std::vector<std::string>{std::string("gv_enabled = ") + (model.enabled ? "1" : "0")},
                 consoleAnswer(host, "gv_enabled"), differences);
    compareFields(session.plugin(), model, differences);
    comparePanel(session.driver, model, differences);
    // The file is compared before it is marked again, because marking changes the very time that
    // reveals a write.
    compareFile(model, step, differences);
    markFile();
    return differences;
}

void SoakChecker::compareFile(const SoakModel& model, const StepExpectation& step,
                              std::vector<std::string>& differences) {
    const fs::path file = session.bindingFile();
    std::error_code error;
    const bool exists = fs::exists(file, error);
    compareValue("binding file exists", model.savedBindings.has_value(), exists, differences);
    // A disagreement about existence is already reported, and without both sides there is no
    // content to compare.
    if (!exists || !model.savedBindings) {
        return;
    }
    compareValue("binding file bytes", fileBytes(*model.savedBindings), readFileBytes(file), differences);
    BindingTable readBack;
    loadBindingFile(file, readBack);
    // Besides the bytes, the table the loader builds from the file is checked, against the saved
    // bindings as passed through reloadedBindings.
    compareValue("binding file read back", reloadedBindings(*model.savedBindings), readBack, differences);
    // Without a mark the file did not exist at the last compare, or there was none, so its
    // presence counts as a write. Otherwise any time other than the marked one does.
    const bool written = !markedTime || fs::last_write_time(file, error) != *markedTime;
    compareValue("binding file written in this step", step.fileWritten, written, differences);
}

void SoakChecker::markFile() {
    const fs::path file = session.bindingFile();
    std::error_code error;
    if (!fs::exists(file, error)) {
        // Dropping the mark makes a file that appears later count as written in that step.
        markedTime.reset();
        return;
    }
    // Sets the file's time a day back. A write made within the same clock tick as the mark would
    // leave an equal time, whereas one made now differs from the mark by about 24 hours, however
    // coarse the file system's times are.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24), error);
    // Read back: the file system may keep a coarser time than was set.
    markedTime = fs::last_write_time(file, error);
}
