// A player's session with the Windows build under the sandbox host: bind, list,
// equip, apply at the console, and the binding file on disk with CR LF line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host.h"
#include "TempFolder.h"
#include "WindowsPaths.h"

namespace {

using Lines = std::vector<std::string>;

// Output is cleared first, so the lines returned come from this batch alone.
Lines run(sandbox::Host& host, const Lines& lines) {
    host.clearConsoleOutput();
    for (const std::string& line : lines) {
        host.execute(line);
    }
    return host.consoleOutput();
}

TEST(WindowsSession, BindListEquipApplyThenTheFileOnDisk) {
    TempFolder folder;
    {
        // The inner block destroys the host before the file is read, while the folder outlives
        // both.
        sandbox::Host host(folder.path());
        ASSERT_TRUE(host.loadPlugin(pluginPath()));
        // Slot 2 is bound first but -1 is listed first, since the list goes by slot number. The
        // quotes keep "x y" together as one argument and are not stored.
        EXPECT_EQ(run(host, {"gv_bind 2 abc", "gv_bind -1 \"x y\"", "gv_list"}),
                  (Lines{"Slot -1 -> x y", "Slot 2 -> abc"}));

        host.clearGameCommands();
        host.equipPreset(2);
        EXPECT_EQ(host.gameCommands(), (Lines{"cl_itemmod_code abc", "cl_itemmod_enabled 1"}));

        // Cleared again so that the equip's two commands are not counted with those of gv_apply.
        host.clearGameCommands();
        run(host, {"gv_apply -1"});
        EXPECT_EQ(host.gameCommands(), (Lines{"cl_itemmod_code x y", "cl_itemmod_enabled 1"}));
        EXPECT_EQ(host.itemMod().code, "x y");
    }
    EXPECT_EQ(readFileBytes(folder.path() / "preset_bindings.cfg"), "-1 x y\r\n2 abc\r\n");
}

TEST(WindowsSession, FileWithCrLfLineEndsLoads) {
    TempFolder folder;
    // Written before the plug-in loads and deliberately out of slot order: 7 precedes -3 here,
    // while the list and the file read after unloading put -3 first.
    writeFileBytes(folder.path() / "preset_bindings.cfg", "7 seven\r\n-3 minus three\r\n");
    sandbox::Host host(folder.path());
    ASSERT_TRUE(host.loadPlugin(pluginPath()));
    EXPECT_EQ(run(host, {"gv_list"}), (Lines{"Slot -3 -> minus three", "Slot 7 -> seven"}));
    host.unloadPlugin();
    EXPECT_EQ(readFileBytes(folder.path() / "preset_bindings.cfg"), "-3 minus three\r\n7 seven\r\n");
}

} // namespace
