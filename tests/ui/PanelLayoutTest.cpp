// The page read from top to bottom: every text it drew, in its colour, whether it
// shares its line with the one before, and the separators between them, for a few
// states of the page, in the sandbox's settings pane and in a wide window. This is
// the layout check; the rules behind the texts (labels, cut codes, preset numbers)
// are tabled once in PanelTextTest. A text that wraps at the window's edge reads
// as one entry, wherever the width of the window breaks it.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/DrawnLines.h"
#include "tests/ui/PanelTest.h"

namespace {

constexpr const char* kSeparator = "----";

// One thing the page shows, as a player reads it.
struct PageEntry {
    std::string text; // kSeparator for a separator
    ImU32 colour = 0;
    bool sameLine = false; // on the line of the entry before it
    bool wraps = false;    // expected only: a text that may be drawn on several lines
};

std::string hex(ImU32 colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned int>(colour));
    return text;
}

// The page as lines of text, one entry each, so that a failure shows the page's
// difference from the expected one.
std::string listed(const std::vector<PageEntry>& entries) {
    std::string text;
    for (const PageEntry& entry : entries) {
        text += (entry.sameLine ? "  ...same line: " : "") + entry.text + "  " + hex(entry.colour) + "\n";
    }
    return text;
}

struct Placed {
    PageEntry entry;
    float top = 0;
    float bottom = 0;
    float left = 0;
};

// The drawn texts and separators, top to bottom and, on a line, left to right. A
// text shares the line of the text before it when their lines overlap in height:
// a field's text sits a frame padding below its label's.
std::vector<PageEntry> readPage(const UiDriver& driver) {
    const float fontSize = driver.context()->FontSize;
    std::vector<Placed> placed;
    for (const DrawnText& text : driver.texts()) {
        placed.push_back({{text.text, text.colour}, text.position.y, text.position.y + fontSize, text.position.x});
    }
    for (const DrawnLine& line : readDrawnLines(driver.drawData())) {
        placed.push_back({{kSeparator, line.colour}, line.rect.Min.y, line.rect.Max.y, line.rect.Min.x});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.top < b.top; });

    auto lineStart = placed.begin();
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        const bool joins = it != placed.begin() && it->entry.text != kSeparator &&
                           lineStart->entry.text != kSeparator && it->top < lineStart->bottom;
        if (!joins) {
            lineStart = it;
        }
        it->entry.sameLine = joins;
    }
    // Within a line, left to right; the first keeps the line's start.
    for (auto begin = placed.begin(); begin != placed.end();) {
        auto end = std::next(begin);
        while (end != placed.end() && end->entry.sameLine) {
            ++end;
        }
        std::stable_sort(begin, end, [](const Placed& a, const Placed& b) { return a.left < b.left; });
        for (auto it = begin; it != end; ++it) {
            it->entry.sameLine = it != begin;
        }
        begin = end;
    }
    std::vector<PageEntry> page;
    for (const Placed& p : placed) {
        page.push_back(p.entry);
    }
    return page;
}

// How many entries from `first` on are the lines of the wrapped text: each on a
// line of its own, in its colour, together the text (a line break stands where a
// blank was, or inside a word that did not fit). None when they are not.
std::size_t linesOfWrappedText(const std::vector<PageEntry>& page, std::size_t first, const PageEntry& wrapped) {
    std::size_t read = 0; // bytes of the text read so far
    std::size_t count = 0;
    for (std::size_t at = first; at < page.size() && read < wrapped.text.size(); ++at, ++count) {
        const PageEntry& line = page[at];
        if (line.sameLine || line.colour != wrapped.colour || line.text == kSeparator) {
            break;
        }
        if (count > 0 && wrapped.text.compare(read, 1, " ") == 0) {
            ++read;
        }
        if (wrapped.text.compare(read, line.text.size(), line.text) != 0) {
            break;
        }
        read += line.text.size();
    }
    return read == wrapped.text.size() ? count : 0;
}

// The page with the lines of each expected wrapped text read as one entry.
std::vector<PageEntry> joinWrappedLines(std::vector<PageEntry> page, const std::vector<PageEntry>& expected) {
    for (const PageEntry& wrapped : expected) {
        if (!wrapped.wraps) {
            continue;
        }
        for (std::size_t first = 0; first < page.size(); ++first) {
            if (const std::size_t lines = linesOfWrappedText(page, first, wrapped)) {
                page.erase(page.begin() + static_cast<std::ptrdiff_t>(first) + 1,
                           page.begin() + static_cast<std::ptrdiff_t>(first + lines));
                page[first].text = wrapped.text;
                break;
            }
        }
    }
    return page;
}

ImU32 packed(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

// The page's colours; the style's are those of Dear ImGui's default style, which
// the host's window draws with.
struct Colours {
    ImU32 text;
    ImU32 disabled;
    ImU32 separator;
};

// The parts of the page, each as the expected entries. `on` starts an entry on
// the line of the one before.
using Part = std::vector<PageEntry>;

PageEntry line(const char* text, ImU32 colour) {
    return {text, colour, false};
}
PageEntry on(const char* text, ImU32 colour) {
    return {text, colour, true};
}
PageEntry wrapped(std::string text, ImU32 colour) {
    return {std::move(text), colour, false, true};
}

Part operator+(Part a, const Part& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ImU32 kTitle = packed(0.4f, 0.8f, 1.0f, 1.0f);
const ImU32 kListHeading = packed(1.0f, 0.8f, 0.2f, 1.0f);
const ImU32 kCode = packed(0.3f, 1.0f, 0.3f, 1.0f);
const ImU32 kFormHeading = packed(0.2f, 1.0f, 0.4f, 1.0f);
const ImU32 kWarning = packed(1.0f, 0.3f, 0.3f, 1.0f);

// The title, any warnings about the binding file right under it, the switch and
// the list's heading, and under it the list's subtitle (or what stands in its place).
Part top(const Colours& c, const Part& warnings = {}, const Part& subtitle = {}) {
    return Part{
               line("Gorvane", kTitle),
               line("Bind BakkesMod item codes to garage presets", c.text),
           } +
           warnings +
           Part{
               line(kSeparator, c.separator),
               line("Enable automatic preset switching", c.text),
               line("Answer every console command (gv_verbose)", c.text),
               line("Bindings follow their garage presets (gv_follow_presets)", c.text),
               line(kSeparator, c.separator),
               line("Your Bindings", kListHeading),
           } +
           (subtitle.empty() ? Part{line("Manage your preset bindings below", c.text)} : subtitle);
}

// The form with Preset 1 chosen and its code field empty (so no line says the add
// would replace Preset 1's code).
Part newBindingForm(const Colours& c) {
    return {
        line(kSeparator, c.separator),
        line("Add New Binding", kFormHeading),
        line("Preset Number (1-50):", c.text),
        on("1", c.text), // the number field, then its step buttons
        on("-", c.text),
        on("+", c.text),
        line("BakkesMod Code:", c.text),
        line("Add Binding", c.text), // the code field above it is empty
        line(kSeparator, c.separator),
    };
}

// Help open names the binding file.
Part helpAndAbout(const Colours& c, bool helpOpen, const std::string& bindingFile = {}) {
    Part part = {line(kSeparator, c.separator), line("Help", c.text)};
    if (helpOpen) {
        part =
            part +
            Part{
                line("How to use:", c.text),
                line("1. Create a custom preset in BakkesMod's Item Mod menu", c.text),
                line("2. Copy the preset code", c.text),
                line("3. Enter the preset number (1-50) matching your garage preset", c.text),
                line("4. Paste the code and click 'Add Binding'", c.text),
                line("5. When you switch to that garage preset, the Item Mod will auto-apply!", c.text),
                wrapped("The console counts presets from 0: Preset 1 is slot 0, so gv_bind 0 CODE binds "
                        "Preset 1.",
                        c.text),
                wrapped("'Add Binding' on a preset that has a code replaces that code.", c.text),
                wrapped("Equipping a preset without a binding leaves the current Item Mod look as it is.", c.text),
                wrapped("Your bindings are kept in the file " + bindingFile, c.text),
                wrapped("When you delete, add, move or rename garage presets, bindings follow them; the "
                        "presets' names are kept in the file " +
                            (std::filesystem::path(bindingFile).parent_path() / "preset_bindings.names.cfg").u8string(),
                        c.text),
            };
    }
    return part + Part{line("Gorvane 1.1.1", c.disabled)};
}

// The list of three bindings, Preset 3 equipped, with what shows under the header of Preset 1.
Part threeBindings(const Colours& c, const Part& underPreset1) {
    return Part{line("Preset 1", c.text)} + underPreset1 +
           Part{line("Preset 3 (Equipped)", c.text), line("Preset 5", c.text)};
}

// The equipped preset has a code: before a press, a grey line above "Bind current
// look" says the press would replace it; after one, what it did shows under it
// instead (`pressed`).
Part threeBindingsStatus(const Colours& c, const Part& pressed = {}) {
    const Part start = {line("Total bindings: 3", c.text), on("Load the file again", c.text),
                        line("Currently equipped: Preset 3", c.text), wrapped("Last applied: Preset 3", c.text)};
    if (!pressed.empty()) {
        return start + Part{line("Bind current look to Preset 3", c.text)} + pressed;
    }
    return start + Part{
                       wrapped("Preset 3 already has a code: 'Bind current look' will replace it with the look worn "
                               "now.",
                               c.disabled),
                       line("Bind current look to Preset 3", c.text),
                   };
}

class PanelLayout;

// A state of the page: how a player gets there, and the page it shows, which may
// name the binding file.
struct PageState {
    const char* name;
    std::function<void(PanelLayout&)> setUp;
    std::function<Part(const Colours&, const std::string& bindingFile)> page;
};

// The host window the page is drawn in.
struct HostWindow {
    const char* name;
    ImVec2 size;
};

void PrintTo(const PageState& state, std::ostream* out) {
    *out << state.name;
}
void PrintTo(const HostWindow& window, std::ostream* out) {
    *out << window.name;
}

class PanelLayout : public PanelTest, public ::testing::WithParamInterface<std::tuple<HostWindow, PageState>> {
protected:
    PanelLayout() : PanelTest(std::get<0>(GetParam()).size) {}

public:
    using PanelTest::console;
    using PanelTest::loadPluginWithBindingFileUnreadable;
    void bindThreeAndEquipOne() {
        console({"gv_bind 0 first", "gv_bind 2 second", "gv_bind 4 third", "garage_equip 2"});
    }
    void bindHeldBackEquipItAndSwitchOff() {
        console({"gv_bind 0 \"a;b\"", "garage_equip 0", "gv_enabled 0"});
        openBinding(0, "Preset 1 (Equipped)");
    }
    void openFirst() { openBinding(0, "Preset 1"); }
    void pressBindCurrentLook() {
        driver.click("Bind current look to Preset 3");
        driver.frame();
    }
    void removeFirst() {
        openFirst();
        driver.click("Remove", inBinding(0));
        driver.frame();
    }
    void pressEditOnFirst() {
        driver.click("Edit", inBinding(0));
        driver.frame();
    }
    void openHelp() {
        driver.click("Help");
        driver.frame();
    }
    // The binding file a link into a folder that is not there: the save of a bind fails.
    void failOneSave() {
        std::filesystem::create_symlink("missing/preset_bindings.cfg", bindingFile());
        console({"gv_bind 0 kept"});
    }
};

const PageState kStates[] = {
    {"EmptyTable", [](PanelLayout&) {},
     [](const Colours& c, const std::string&) {
         return top(c) + Part{line("No bindings yet. Add one below!", c.disabled)} + newBindingForm(c) +
                Part{line("Total bindings: 0", c.text), on("Load the file again", c.text)} + helpAndAbout(c, false);
     }},
    {"ThreeBindingsOneEquipped", [](PanelLayout& t) { t.bindThreeAndEquipOne(); },
     [](const Colours& c, const std::string&) {
         return top(c) + threeBindings(c, {}) + newBindingForm(c) + threeBindingsStatus(c) + helpAndAbout(c, false);
     }},
    {"OneOpenInViewMode",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.openFirst();
     },
     [](const Colours& c, const std::string&) {
         const Part viewForm = {
             line("BakkesMod Code:", c.text),
             on("first", kCode),
             line("Console slot: 0", c.disabled),
             line("Edit", c.text),
             on("Remove", c.text),
         };
         return top(c) + threeBindings(c, viewForm) + newBindingForm(c) + threeBindingsStatus(c) +
                helpAndAbout(c, false);
     }},
    {"OneInEditMode",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.openFirst();
         t.pressEditOnFirst();
     },
     [](const Colours& c, const std::string&) {
         const Part editForm = {
             line("Edit BakkesMod Code:", c.text),
             line("first", c.text), // in the edit field
             line("Save", c.text),
             on("Cancel", c.text),
         };
         return top(c) + threeBindings(c, editForm) + newBindingForm(c) + threeBindingsStatus(c) +
                helpAndAbout(c, false);
     }},
    // With no bindings, so that the open Help fits in the sandbox's pane too.
    {"HelpOpen", [](PanelLayout& t) { t.openHelp(); },
     [](const Colours& c, const std::string& bindingFile) {
         return top(c) + Part{line("No bindings yet. Add one below!", c.disabled)} + newBindingForm(c) +
                Part{line("Total bindings: 0", c.text), on("Load the file again", c.text)} +
                helpAndAbout(c, true, bindingFile);
     }},
    {"HeldBackAndSwitchedOff", [](PanelLayout& t) { t.bindHeldBackEquipItAndSwitchOff(); },
     [](const Colours& c, const std::string&) {
         const Part viewForm = {
             line("BakkesMod Code:", c.text),
             on("a;b", kCode),
             line("Console slot: 0", c.disabled),
             wrapped("Binding stored, but it will not be applied: it contains ';'", kWarning),
             line("Edit", c.text),
             on("Remove", c.text),
         };
         return top(c) + Part{line("Preset 1 (Equipped)", c.text)} + viewForm + newBindingForm(c) +
                Part{
                    line("Total bindings: 1", c.text),
                    on("Load the file again", c.text),
                    line("Currently equipped: Preset 1", c.text),
                    wrapped("Preset 1's code was not applied: it contains ';'", kWarning),
                    wrapped("Switching is off: equipping a preset applies nothing.", c.disabled),
                    wrapped("Preset 1 already has a code: 'Bind current look' will replace it with the look worn "
                            "now.",
                            c.disabled),
                    line("Bind current look to Preset 1", c.text),
                } +
                helpAndAbout(c, false);
     }},
    // What a press of "Bind current look" did, under it: a code bound, or, with the
    // preset's own code worn (the equip put it on), nothing bound and how to bind.
    {"BindCurrentLookBound",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.console({"cl_itemmod_code worn"});
         t.pressBindCurrentLook();
     },
     [](const Colours& c, const std::string&) {
         return top(c) + threeBindings(c, {}) + newBindingForm(c) +
                threeBindingsStatus(c, {wrapped("Bound slot 2 (Preset 3) to worn, replacing second", c.text)}) +
                helpAndAbout(c, false);
     }},
    {"BindCurrentLookRefused",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.pressBindCurrentLook();
     },
     [](const Colours& c, const std::string&) {
         return top(c) + threeBindings(c, {}) + newBindingForm(c) +
                threeBindingsStatus(c, {wrapped("Nothing bound: slot 2 (Preset 3) already holds the code worn now. "
                                                "To bind a new look to it, equip Preset 3 first, then change the "
                                                "look in Item Mod, then bind again.",
                                                kWarning)}) +
                helpAndAbout(c, false);
     }},
    // Above the list, in the subtitle's place, what "Remove" took and the button
    // that binds it back.
    {"RemovedWithUndo",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.removeFirst();
     },
     [](const Colours& c, const std::string&) {
         return top(c, {}, {line("Removed Preset 1: first", c.text), on("Undo", c.text)}) +
                Part{
                    line("Preset 3 (Equipped)", c.text),
                    line("Preset 5", c.text),
                } +
                newBindingForm(c) +
                Part{
                    line("Total bindings: 2", c.text),
                    on("Load the file again", c.text),
                    line("Currently equipped: Preset 3", c.text),
                    wrapped("Last applied: Preset 3", c.text),
                    wrapped("Preset 3 already has a code: 'Bind current look' will replace it with the look worn now.",
                            c.disabled),
                    line("Bind current look to Preset 3", c.text),
                } +
                helpAndAbout(c, false);
     }},
    {"UnreadFileWarning", [](PanelLayout& t) { t.loadPluginWithBindingFileUnreadable(); },
     [](const Colours& c, const std::string& bindingFile) {
         const Part warning = {
             line("Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded", kWarning),
             wrapped("File: " + bindingFile +
                         ". Make it readable, or close the program that has it open, then press \"Load again\" or "
                         "type gv_reload.",
                     c.text),
             line("Load again", c.text),
         };
         return top(c, warning) + Part{line("No bindings yet. Add one below!", c.disabled)} + newBindingForm(c) +
                Part{line("Total bindings: 0", c.text), on("Load the file again", c.text)} + helpAndAbout(c, false);
     }},
    {"FailedSaveWarning", [](PanelLayout& t) { t.failOneSave(); },
     [](const Colours& c, const std::string& bindingFile) {
         const Part warning = {
             wrapped("Bindings not saved: could not write " + bindingFile + " (No such file or directory)", kWarning),
             wrapped("Until a save succeeds, your changes last only until Gorvane is unloaded. Make sure the folder "
                     "exists, may be written and has room: the next change saves every binding again.",
                     c.text),
         };
         return top(c, warning) + Part{line("Preset 1", c.text)} + newBindingForm(c) +
                Part{line("Total bindings: 1", c.text), on("Load the file again", c.text)} + helpAndAbout(c, false);
     }},
};

const HostWindow kHostWindows[] = {
    {"SandboxSettingsPane", kSandboxSettingsPane},
    {"WideWindow", kWideWindow},
};

// Names such as OneInEditMode_SandboxSettingsPane.
std::string stateAndWindow(const ::testing::TestParamInfo<PanelLayout::ParamType>& param) {
    return std::string(std::get<1>(param.param).name) + "_" + std::get<0>(param.param).name;
}

} // namespace

TEST_P(PanelLayout, PageReadsTopToBottom) {
    const PageState& state = std::get<1>(GetParam());
    state.setUp(*this);
    driver.moveMouse(ImVec2(0, 0)); // off every item: no hover colours, no tooltip
    const ImVec4* style = driver.context()->Style.Colors;
    const Colours colours = {
        ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Text]),
        ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_TextDisabled]),
        ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Separator]),
    };
    const Part expected = state.page(colours, bindingFile().u8string());
    EXPECT_EQ(listed(joinWrappedLines(readPage(driver), expected)), listed(expected));
}

INSTANTIATE_TEST_SUITE_P(States, PanelLayout,
                         ::testing::Combine(::testing::ValuesIn(kHostWindows), ::testing::ValuesIn(kStates)),
                         stateAndWindow);
