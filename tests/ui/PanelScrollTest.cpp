// A long list of bindings: the list is 200 pixels high, so with dozens of bindings
// most headers are out of sight. An equip brings its header into view by the
// second frame; after that the list stays where the player scrolls it.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/PanelTest.h"

namespace {

class PanelScroll : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        std::vector<std::string> lines;
        for (int slot = 0; slot < 60; ++slot) {
            lines.push_back("gv_bind " + std::to_string(slot) + " code" + std::to_string(slot));
        }
        console(lines);
    }

    // Whether the header lies wholly inside the part of the list the player sees.
    bool inView(std::int32_t slot, const char* header) const {
        const UiItem& item = driver.item(header, inBinding(slot));
        return item.rect.Min.y >= item.clipRect.Min.y && item.rect.Max.y <= item.clipRect.Max.y;
    }

    // The equip arrives between frames, as the game thread delivers it; the page
    // draws one frame, then the second.
    void equipAndDrawTwoFrames(std::int32_t index) {
        console({"garage_equip " + std::to_string(index)});
        driver.frame();
    }
};

TEST_F(PanelScroll, EquippedHeaderIsInViewByTheSecondFrame) {
    // Down the list, back up, to its end, into its middle: one page, in this order.
    struct Case {
        std::int32_t index;
        const char* header;
        const char* equippedHeader;
    };
    const Case cases[] = {
        {40, "Preset 41", "Preset 41 (Equipped)"},
        {3, "Preset 4", "Preset 4 (Equipped)"},
        {59, "Preset 60", "Preset 60 (Equipped)"},
        {20, "Preset 21", "Preset 21 (Equipped)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ASSERT_FALSE(inView(c.index, c.header)) << "out of sight before the equip";
        equipAndDrawTwoFrames(c.index);
        EXPECT_TRUE(inView(c.index, c.equippedHeader));
    }
}

TEST_F(PanelScroll, ListStaysWhereThePlayerScrollsItUntilTheNextEquip) {
    equipAndDrawTwoFrames(40);
    ASSERT_TRUE(inView(40, "Preset 41 (Equipped)"));

    // The wheel over the list, up to its top.
    driver.moveMouse(driver.item("Preset 41 (Equipped)", inBinding(40)).rect.GetCenter());
    for (int notch = 0; notch < 30; ++notch) {
        driver.wheel(1.0f);
    }
    ASSERT_TRUE(inView(0, "Preset 1"));
    for (int frame = 0; frame < 5; ++frame) {
        driver.frame();
        EXPECT_FALSE(inView(40, "Preset 41 (Equipped)")) << "frame " << frame << " after the scroll";
    }

    // A preset without a binding has no header to show: the list stays.
    equipAndDrawTwoFrames(70);
    EXPECT_TRUE(inView(0, "Preset 1"));
    equipAndDrawTwoFrames(40);
    EXPECT_TRUE(inView(40, "Preset 41 (Equipped)"));
}

} // namespace
