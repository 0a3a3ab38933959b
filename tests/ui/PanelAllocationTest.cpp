// The panel allocates nothing on the heap in a steady frame. This program replaces
// the global operator new (AllocationCounter.cpp); the loaded plug-in's calls
// reach it too, and only those made while the plug-in draws its page are counted.
#include <cstddef>

#include "AllocationCounter.h"
#include "PanelTest.h"

class PanelAllocations : public PanelTest {
protected:
    void drawPage() override {
        const std::size_t before = operatorNewCount();
        window->drawSettings();
        pageAllocations += operatorNewCount() - before;
    }

    std::size_t pageAllocations = 0;
};

TEST_F(PanelAllocations, SteadyFramesAllocateNothingAnAddDoes) {
    // A few bindings, every kind of form open: a long code cut for showing, the
    // equipped header in edit mode, a closed header, the help text, a tooltip
    // under the mouse.
    console({"gv_bind 1 " + std::string(60, 'L'), "gv_bind 2 short", "gv_bind 3 third", "garage_equip 2"});
    openBinding(1, "Preset 2");
    openBinding(2, "Preset 3 (Equipped)");
    driver.click("Edit", inBinding(2));
    driver.click("Help");
    ASSERT_NE(driver.find("##editcode", inBinding(2)), nullptr);
    driver.hover(*driver.findText(std::string(37, 'L') + "..."));
    ASSERT_NE(driver.findText(std::string(60, 'L'), "##Tooltip"), nullptr);

    // The driver's own records allocate inside the page's frame; turn them off.
    driver.setRecording(false);
    driver.frame();
    pageAllocations = 0;
    for (int frame = 0; frame < 20; ++frame) {
        driver.frame();
    }
    EXPECT_EQ(pageAllocations, 0u);
    EXPECT_NE(driver.findText(std::string(60, 'L'), "##Tooltip"), nullptr) << "still the same steady page";

    // The count does see the plug-in: an add builds a code and a table entry.
    driver.setRecording(true);
    driver.frame();
    driver.click("##newcode");
    driver.type("a code too long for a small string buffer");
    driver.setRecording(false);
    pageAllocations = 0;
    driver.click("Add Binding");
    EXPECT_GT(pageAllocations, 0u);
    EXPECT_NE(driver.findText("Total bindings: 4"), nullptr);
}
