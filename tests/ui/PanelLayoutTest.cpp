// The page read from top to bottom: every text it drew, in its colour, whether it
// shares its line with the one before, and the separators between them, for a few
// states of the page, in the sandbox's settings pane and in a wide window. This is
// the layout check; the rules behind the texts (labels, cut codes, preset numbers)
// are tabled once in PanelTextTest.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "DrawnLines.h"
#include "PanelTest.h"

namespace {

constexpr const char* kSeparator = "----";

// One thing the page shows, as a player reads it.
struct PageEntry {
    std::string text; // kSeparator for a separator
    ImU32 colour = 0;
    bool sameLine = false; // on the line of the entry before it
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

Part operator+(Part a, const Part& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const ImU32 kTitle = packed(0.4f, 0.8f, 1.0f, 1.0f);
const ImU32 kListHeading = packed(1.0f, 0.8f, 0.2f, 1.0f);
const ImU32 kCode = packed(0.3f, 1.0f, 0.3f, 1.0f);
const ImU32 kFormHeading = packed(0.2f, 1.0f, 0.4f, 1.0f);
const ImU32 kWarning = packed(1.0f, 0.3f, 0.3f, 1.0f);

Part top(const Colours& c) {
    return {
        line("Gorvane", kTitle),
        line("Bind BakkesMod item codes to garage presets", c.text),
        line(kSeparator, c.separator),
        line("Enable automatic preset switching", c.text),
        line(kSeparator, c.separator),
        line("Your Bindings", kListHeading),
        line("Manage your preset bindings below", c.text),
    };
}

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

Part helpAndAbout(const Colours& c, bool helpOpen) {
    Part part = {line(kSeparator, c.separator), line("Help", c.text)};
    if (helpOpen) {
        part = part + Part{
                          line("How to use:", c.text),
                          line("1. Create a custom preset in BakkesMod's Item Mod menu", c.text),
                          line("2. Copy the preset code", c.text),
                          line("3. Enter the preset number (1-50) matching your garage preset", c.text),
                          line("4. Paste the code and click 'Add Binding'", c.text),
                          line("5. When you switch to that garage preset, the Item Mod will auto-apply!", c.text),
                      };
    }
    return part + Part{line("Gorvane 1.1.1", c.disabled)};
}

// The list of three bindings, Preset 3 equipped, with what shows under the header of Preset 1.
Part threeBindings(const Colours& c, const Part& underPreset1) {
    return Part{line("Preset 1", c.text)} + underPreset1 +
           Part{line("Preset 3 (Equipped)", c.text), line("Preset 5", c.text)};
}

Part threeBindingsStatus(const Colours& c) {
    return {line("Total bindings: 3", c.text), line("Currently equipped: Preset 3", c.text)};
}

class PanelLayout;

// A state of the page: how a player gets there, and the page it shows.
struct PageState {
    const char* name;
    std::function<void(PanelLayout&)> setUp;
    std::function<Part(const Colours&)> page;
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
    void bindThreeAndEquipOne() {
        console({"gv_bind 0 first", "gv_bind 2 second", "gv_bind 4 third", "garage_equip 2"});
    }
    void openFirst() { openBinding(0, "Preset 1"); }
    void pressEditOnFirst() {
        driver.click("Edit", inBinding(0));
        driver.frame();
    }
    void openHelp() {
        driver.click("Help");
        driver.frame();
    }
    // A folder where the binding file should be: it exists but cannot be read.
    void makeTheBindingFileUnreadable() {
        host.unloadPlugin(); // which writes the empty table
        std::filesystem::remove(bindingFile());
        std::filesystem::create_directory(bindingFile());
        loadPluginAgain();
    }
};

const PageState kStates[] = {
    {"EmptyTable", [](PanelLayout&) {},
     [](const Colours& c) {
         return top(c) + Part{line("No bindings yet. Add one below!", c.disabled)} + newBindingForm(c) +
                Part{line("Total bindings: 0", c.text)} + helpAndAbout(c, false);
     }},
    {"ThreeBindingsOneEquipped", [](PanelLayout& t) { t.bindThreeAndEquipOne(); },
     [](const Colours& c) {
         return top(c) + threeBindings(c, {}) + newBindingForm(c) + threeBindingsStatus(c) + helpAndAbout(c, false);
     }},
    {"OneOpenInViewMode",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.openFirst();
     },
     [](const Colours& c) {
         const Part viewForm = {
             line("BakkesMod Code:", c.text),
             on("first", kCode),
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
     [](const Colours& c) {
         const Part editForm = {
             line("Edit BakkesMod Code:", c.text),
             line("first", c.text), // in the edit field
             line("Save", c.text),
             on("Cancel", c.text),
         };
         return top(c) + threeBindings(c, editForm) + newBindingForm(c) + threeBindingsStatus(c) +
                helpAndAbout(c, false);
     }},
    {"HelpOpen",
     [](PanelLayout& t) {
         t.bindThreeAndEquipOne();
         t.openHelp();
     },
     [](const Colours& c) {
         return top(c) + threeBindings(c, {}) + newBindingForm(c) + threeBindingsStatus(c) + helpAndAbout(c, true);
     }},
    {"UnreadFileWarning", [](PanelLayout& t) { t.makeTheBindingFileUnreadable(); },
     [](const Colours& c) {
         return top(c) + Part{line("No bindings yet. Add one below!", c.disabled)} + newBindingForm(c) +
                Part{
                    line("Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded", kWarning),
                    line("Total bindings: 0", c.text),
                } +
                helpAndAbout(c, false);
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
    EXPECT_EQ(listed(readPage(driver)), listed(state.page(colours)));
}

INSTANTIATE_TEST_SUITE_P(States, PanelLayout,
                         ::testing::Combine(::testing::ValuesIn(kHostWindows), ::testing::ValuesIn(kStates)),
                         stateAndWindow);
