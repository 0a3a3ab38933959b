// What the panel shows: texts and their colours, header labels and colours,
// shown codes and tooltips, the enable checkbox, the help header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ui/PanelTest.h"

namespace {

ImU32 packed(float r, float g, float b, float a) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

// Non-empty lines of the how-to text, as a player reads them.
std::vector<std::string> visibleLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end > start) {
            lines.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

constexpr std::string_view kHowToText =
    "How to use:\n1. Create a custom preset in BakkesMod's Item Mod menu\n2. Copy the preset code\n3. Enter the "
    "preset number (1-50) matching your garage preset\n4. Paste the code and click 'Add Binding'\n5. When you switch "
    "to that garage preset, the Item Mod will auto-apply!\n\n";

const ImU32 kWarningRed = packed(1.0f, 0.3f, 0.3f, 1.0f);

// A warning wraps at the window's edge: its runs are the red ones, in order.
std::string redTextOf(UiDriver& driver) {
    std::string joined;
    for (const DrawnText& text : driver.texts()) {
        if (text.colour == kWarningRed) {
            joined += (joined.empty() ? "" : " ") + text.text;
        }
    }
    return joined;
}

} // namespace

using PanelLook = PanelTest;

TEST_F(PanelLook, FixedTextsInTheirColours) {
    console({"gv_bind 0 abc"});
    openBinding(0, "Preset 1");
    const ImVec4* style = driver.context()->Style.Colors;
    struct Case {
        const char* text;
        ImU32 colour;
    };
    const Case cases[] = {
        {"Gorvane", packed(0.4f, 0.8f, 1.0f, 1.0f)},
        {"Bind BakkesMod item codes to garage presets", ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Text])},
        {"Your Bindings", packed(1.0f, 0.8f, 0.2f, 1.0f)},
        {"Manage your preset bindings below", ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Text])},
        {"BakkesMod Code:", ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Text])},
        {"abc", packed(0.3f, 1.0f, 0.3f, 1.0f)},
        {"Add New Binding", packed(0.2f, 1.0f, 0.4f, 1.0f)},
        {"Preset Number (1-50):", ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Text])},
        {"Total bindings: 1", ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_Text])},
        {"Gorvane 1.1.1", ImGui::ColorConvertFloat4ToU32(style[ImGuiCol_TextDisabled])},
    };
    for (const Case& c : cases) {
        const DrawnText* drawn = driver.findText(c.text);
        ASSERT_NE(drawn, nullptr) << c.text;
        EXPECT_EQ(drawn->colour, c.colour) << c.text;
    }
    EXPECT_EQ(driver.findText("BakkesMod Code:", "Host settings/BindingsList")->rect.Min.y,
              driver.findText("abc")->rect.Min.y)
        << "the code follows its label on the same line";
    EXPECT_EQ(driver.item("Enable automatic preset switching").label, "Enable automatic preset switching");
}

TEST_F(PanelLook, EquippedLineShowsTheLastPresetEquippedSwitchingOnOrOff) {
    for (const DrawnText& text : driver.texts()) {
        EXPECT_EQ(text.text.rfind("Currently equipped", 0), std::string::npos) << "nothing equipped yet";
    }
    console({"garage_equip 0"});
    EXPECT_NE(driver.findText("Currently equipped: Preset 1"), nullptr) << "also for a preset without a binding";
    console({"gv_enabled 0", "garage_equip 5"});
    EXPECT_NE(driver.findText("Currently equipped: Preset 6"), nullptr) << "switched off, the equip is still seen";
    EXPECT_EQ(driver.findText("Currently equipped: Preset 1"), nullptr);
}

TEST_F(PanelLook, EquippedHeaderIsGreenAndTheOthersBlue) {
    console({"gv_bind 1 one", "gv_bind 2 two", "garage_equip 2"});
    const UiItem& equipped = driver.item("Preset 3 (Equipped)", inBinding(2));
    const UiItem& other = driver.item("Preset 2", inBinding(1));
    EXPECT_EQ(driver.find("Preset 3", inBinding(2)), nullptr);
    EXPECT_NE(driver.findText("Currently equipped: Preset 3"), nullptr);

    EXPECT_EQ(rgba(equipped.colours[ImGuiCol_Header]), rgba(0.1f, 0.6f, 0.1f, 0.8f));
    EXPECT_EQ(rgba(equipped.colours[ImGuiCol_HeaderHovered]), rgba(0.1f, 0.7f, 0.1f, 0.9f));
    EXPECT_EQ(rgba(equipped.colours[ImGuiCol_HeaderActive]), rgba(0.1f, 0.8f, 0.1f, 1.0f));
    EXPECT_EQ(rgba(other.colours[ImGuiCol_Header]), rgba(0.1f, 0.4f, 0.7f, 0.6f));
    EXPECT_EQ(rgba(other.colours[ImGuiCol_HeaderHovered]), rgba(0.1f, 0.5f, 0.8f, 0.7f));
    EXPECT_EQ(rgba(other.colours[ImGuiCol_HeaderActive]), rgba(0.1f, 0.6f, 0.9f, 0.8f));
    EXPECT_FALSE(equipped.opened()) << "the equipped label has its own open state, closed at first";
}

// "No preset equipped" is a value no slot has: the binding of slot -1 is marked
// only once the game reports index -1. The status line keeps to slots 0 and up.
TEST_F(PanelLook, SlotMinusOneIsEquippedOnlyByAnEquipOfIndexMinusOne) {
    console({"gv_bind -1 neg", "gv_bind 0 zero"});
    EXPECT_NE(driver.find("Preset 0", inBinding(-1)), nullptr) << "nothing equipped yet";
    EXPECT_EQ(driver.find("Preset 0 (Equipped)", inBinding(-1)), nullptr);

    console({"garage_equip 0"});
    EXPECT_NE(driver.find("Preset 0", inBinding(-1)), nullptr);
    EXPECT_NE(driver.find("Preset 1 (Equipped)", inBinding(0)), nullptr);
    EXPECT_NE(driver.findText("Currently equipped: Preset 1"), nullptr);

    console({"garage_equip -1"});
    const UiItem* equipped = driver.find("Preset 0 (Equipped)", inBinding(-1));
    ASSERT_NE(equipped, nullptr);
    EXPECT_EQ(rgba(equipped->colours[ImGuiCol_Header]), rgba(0.1f, 0.6f, 0.1f, 0.8f));
    EXPECT_NE(driver.find("Preset 1", inBinding(0)), nullptr);
    EXPECT_EQ(plugin().equippedSlot, -1);
    for (const DrawnText& text : driver.texts()) {
        EXPECT_EQ(text.text.rfind("Currently equipped", 0), std::string::npos) << "shown for slots 0 and up";
    }
}

TEST_F(PanelLook, ButtonsCarryTheirOwnColoursAndTheStylesPressedColour) {
    console({"gv_bind 1 one", "gv_bind 2 two"});
    openBinding(1, "Preset 2");
    openBinding(2, "Preset 3");
    driver.click("Edit", inBinding(2));
    driver.frame();
    const ImVec4* style = driver.context()->Style.Colors;
    struct Case {
        const char* label;
        IdScope scope;
        std::array<float, 4> button;
        std::array<float, 4> hovered;
    };
    const Case cases[] = {
        {"Edit", inBinding(1), rgba(0.3f, 0.5f, 0.8f, 1.0f), rgba(0.4f, 0.6f, 0.9f, 1.0f)},
        {"Remove", inBinding(1), rgba(0.8f, 0.2f, 0.2f, 1.0f), rgba(1.0f, 0.3f, 0.3f, 1.0f)},
        {"Save", inBinding(2), rgba(0.2f, 0.7f, 0.2f, 1.0f), rgba(0.3f, 0.8f, 0.3f, 1.0f)},
        {"Cancel", inBinding(2), rgba(style[ImGuiCol_Button]), rgba(style[ImGuiCol_ButtonHovered])},
        {"Add Binding", IdScope(), rgba(0.2f, 0.7f, 0.2f, 1.0f), rgba(0.3f, 0.8f, 0.3f, 1.0f)},
    };
    for (const Case& c : cases) {
        const UiItem& button = driver.item(c.label, c.scope);
        EXPECT_EQ(rgba(button.colours[ImGuiCol_Button]), c.button) << c.label;
        EXPECT_EQ(rgba(button.colours[ImGuiCol_ButtonHovered]), c.hovered) << c.label;
        EXPECT_EQ(rgba(button.colours[ImGuiCol_ButtonActive]), rgba(style[ImGuiCol_ButtonActive])) << c.label;
    }
    EXPECT_EQ(driver.item("Add Binding").rect.GetWidth(), 150.0f);
    EXPECT_EQ(driver.item("##newcode").rect.GetWidth(), 400.0f);
}

// Where a code is cut is tabled in PanelTextTest; here, one code that is cut and
// one that fits, whose format directives must reach the screen as they are.
TEST_F(PanelLook, CodesAreShownCutAtFortyBytesAndWholeInTheirTooltip) {
    struct Case {
        std::string code;
        std::string shown;
    };
    const Case cases[] = {
        {std::string(41, 'g'), std::string(37, 'g') + "..."},
        {"%s%n%d", "%s%n%d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        console({"gv_unbind 0", "gv_bind 0 " + c.code});
        if (driver.find("Edit", inBinding(0)) == nullptr) {
            openBinding(0, "Preset 1");
        }
        const DrawnText* shown = driver.findText(c.shown, "Host settings/BindingsList");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(driver.findText(c.code, "##Tooltip"), nullptr);
        driver.hover(*shown);
        EXPECT_NE(driver.findText(c.code, "##Tooltip"), nullptr) << "the whole code, also when it fits";
        driver.moveMouse(ImVec2(0, 0));
    }
}

// A code wider than the window wraps in its tooltip, every byte of it shown: also
// past the length that Dear ImGui's formatted text would cut (3 071 bytes).
TEST_F(PanelLook, LongCodesTooltipWrapsAtTheWindowsWidthAndHoldsTheWholeCode) {
    const std::string code = longCode(3200);
    console({"gv_bind 0 " + code});
    openBinding(0, "Preset 1");
    driver.hover(*driver.findText(code.substr(0, 37) + "...", "Host settings/BindingsList"));

    std::string shown;
    int lines = 0;
    for (const DrawnText& text : driver.texts()) {
        if (text.window.rfind("##Tooltip", 0) == 0) {
            EXPECT_LE(text.rect.GetWidth(), driver.context()->IO.DisplaySize.x) << "line " << lines;
            shown += text.text;
            ++lines;
        }
    }
    EXPECT_GT(lines, 1);
    EXPECT_EQ(shown, code) << "the code has no blanks: its lines joined are the code";
}

// The number the console commands take, beside the header's preset number.
TEST_F(PanelLook, ViewFormShowsTheConsoleSlotInTheDisabledColour) {
    const ImU32 disabled = ImGui::ColorConvertFloat4ToU32(driver.context()->Style.Colors[ImGuiCol_TextDisabled]);
    struct Case {
        std::int32_t slot;
        const char* header;
        const char* line;
    };
    const Case cases[] = {
        {-1, "Preset 0", "Console slot: -1"},
        {0, "Preset 1", "Console slot: 0"},
        {2147483647, "Preset 2147483648", "Console slot: 2147483647"},
    };
    console({"gv_bind -1 a", "gv_bind 0 b", "gv_bind 2147483647 c"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        openBinding(c.slot, c.header);
        const DrawnText* line = driver.findText(c.line, "Host settings/BindingsList");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->colour, disabled);
        driver.click(c.header, inBinding(c.slot)); // closed again, so the next header stays in view
    }
}

TEST_F(PanelLook, CheckboxSetsGvEnabledAndFollowsTheConsole) {
    const char* label = "Enable automatic preset switching";
    EXPECT_TRUE(driver.item(label).checked());
    driver.click(label);
    EXPECT_FALSE(driver.item(label).checked());
    EXPECT_EQ(console({"gv_enabled"}), std::vector<std::string>{"gv_enabled = 0"});
    driver.click(label);
    EXPECT_EQ(console({"gv_enabled"}), std::vector<std::string>{"gv_enabled = 1"});

    console({"gv_enabled 0"});
    EXPECT_FALSE(driver.item(label).checked()) << "drawn unticked on the next frame";
    console({"gv_bind 3 abc", "garage_equip 3"});
    EXPECT_TRUE(host.gameCommands().empty()) << "switching is off";
}

TEST_F(PanelLook, HelpStartsClosedStaysOpenAndHoldsTheHowToText) {
    EXPECT_FALSE(driver.item("Help").opened());
    EXPECT_EQ(driver.findText("How to use:"), nullptr);
    driver.click("Help");
    for (int frame = 0; frame < 3; ++frame) {
        driver.frame();
    }
    EXPECT_TRUE(driver.item("Help").opened());

    // The runs from the first line of the how-to text up to the about text.
    const std::vector<DrawnText>& texts = driver.texts();
    auto first = texts.begin();
    while (first != texts.end() && first->text != "How to use:") {
        ++first;
    }
    auto about = first;
    while (about != texts.end() && about->text != "Gorvane 1.1.1") {
        ++about;
    }
    ASSERT_NE(about, texts.end());
    // The how-to text first, byte for byte; the lines Help adds after it are read
    // in PanelLayoutTest.
    EXPECT_EQ(kHowToText.size(), 268u);
    const std::vector<std::string> howTo = visibleLines(kHowToText);
    ASSERT_GT(about - first, static_cast<std::ptrdiff_t>(howTo.size()));
    const auto added = first + static_cast<std::ptrdiff_t>(howTo.size());
    std::vector<std::string> lines;
    for (auto it = first; it != added; ++it) {
        lines.push_back(it->text);
    }
    EXPECT_EQ(lines, howTo);

    // Six lines and the blank line the text ends with, then the spacing below
    // the text before the first added line.
    const ImGuiContext& g = *driver.context();
    EXPECT_EQ(added->position.y - first->position.y, 7 * g.FontSize + g.Style.ItemSpacing.y);
}

TEST_F(PanelLook, HighestSlotShowsAsPreset2147483648) {
    console({"gv_bind 2147483647 top", "garage_equip 2147483647"});
    EXPECT_NE(driver.find("Preset 2147483648 (Equipped)", inBinding(2147483647)), nullptr);
    EXPECT_NE(driver.findText("Currently equipped: Preset 2147483648"), nullptr);
}

// While the binding file that exists could not be read, nothing is saved, and the
// page says so in red right under the title: players who never open the console
// must see it, and it is the first thing they see. A file that is simply missing
// shows nothing.
TEST_F(PanelLook, UnreadBindingFileShowsARedWarningUnderTheTitle) {
    const std::string warning = "Bindings not saved: preset_bindings.cfg could not be read when Gorvane loaded";
    const ImU32 red = kWarningRed;
    const auto redText = [&] { return redTextOf(driver); };
    EXPECT_EQ(redText(), "") << "no warning when the file is only missing";

    loadPluginWithBindingFileUnreadable();
    EXPECT_EQ(redText(), warning);
    const DrawnText* subtitle = driver.findText("Bind BakkesMod item codes to garage presets");
    ASSERT_NE(subtitle, nullptr);
    for (const DrawnText& text : driver.texts()) {
        if (text.colour == red) {
            EXPECT_GT(text.rect.Min.y, subtitle->rect.Max.y) << "under the title";
            EXPECT_LT(text.rect.Max.y, driver.item("Enable automatic preset switching").rect.Min.y)
                << "above everything else";
        }
    }

    driver.click("##newcode");
    driver.type("abc");
    driver.click("Add Binding");
    driver.frame();
    EXPECT_EQ(
        console({"gv_list"}),
        (std::vector<std::string>{"Bindings not loaded: preset_bindings.cfg could not be read", "Slot 0 -> abc"}));
    EXPECT_TRUE(std::filesystem::is_directory(bindingFile())) << "the add was not saved over it";
    EXPECT_EQ(redText(), warning) << "the warning lasts while the file stays unread";
}

// Lines the load left out are named in red under the title, where a player who
// never opens the console looks first: how many and where they are kept, or that
// nothing is saved while they cannot be. A clean file shows nothing there.
TEST_F(PanelLook, LinesTheLoadLeftOutAreNamedInRedUnderTheTitle) {
    const ImU32 red = kWarningRed;
    const auto redText = [&] { return redTextOf(driver); };
    const auto underTheTitle = [&] {
        const float subtitle = driver.findText("Bind BakkesMod item codes to garage presets")->rect.Max.y;
        const float checkbox = driver.item("Enable automatic preset switching").rect.Min.y;
        for (const DrawnText& text : driver.texts()) {
            if (text.colour == red && (text.rect.Min.y < subtitle || text.rect.Max.y > checkbox)) {
                return false;
            }
        }
        return true;
    };
    loadPluginWithBindingFile("1 a\r\n");
    EXPECT_EQ(redText(), "") << "a clean file";

    const std::filesystem::path firstCopy = bindingFile().parent_path() / "preset_bindings.unread.txt";
    loadPluginWithBindingFile("1 a\r\njunk\r\n");
    EXPECT_EQ(redText(), "1 line of preset_bindings.cfg was not loaded; it is kept in " + firstCopy.u8string());
    EXPECT_TRUE(underTheTitle());
    EXPECT_EQ(readFileBytes(firstCopy), "junk\r\n");

    // Every other copy name taken: the copy cannot be made, so the lines are written
    // back into the file at every save, and the page says where they are.
    for (int number = 2; number <= 100; ++number) {
        std::filesystem::create_directory(bindingFile().parent_path() /
                                          ("preset_bindings.unread." + std::to_string(number) + ".txt"));
    }
    loadPluginWithBindingFile("1 a\r\nmore junk\r\n");
    const std::string held = "1 line of preset_bindings.cfg was not loaded and could not be copied to " +
                             (bindingFile().parent_path() / "preset_bindings.unread.100.txt").u8string() +
                             " (File exists): it stays at the top of preset_bindings.cfg, where loads skip it. To "
                             "get them out, let Gorvane create files in " +
                             bindingFile().parent_path().u8string() +
                             " or move old preset_bindings.unread files out of it, then type gv_reload; each save "
                             "tries again";
    EXPECT_EQ(redText(), held);
    EXPECT_TRUE(underTheTitle());
    EXPECT_EQ(console({"gv_bind 2 b"}).back(), held);
    EXPECT_EQ(bindingFileBytes(), "more junk\r\n1 a\r\n2 b\r\n") << "the bind saved, the left-out line kept";
    EXPECT_EQ(redText(), held);
}
