// The host's two threads, as the game's loader has them: the console, the garage,
// the hooks, load and unload on the game thread; the settings page on the thread
// that draws frames; a variable's callbacks on the thread that changed it; work
// handed over with GameWrapper::Execute on the game thread after the task
// running now. The recorder fixture logs each call; an output listener notes the
// thread each line was printed on. A watchdog turns a deadlock into a failure.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sandbox/program/PluginLibrary.h"
#include "tests/support/SandboxSession.h"
#include "tests/support/Watchdog.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kEquipEvent = "Function TAGame.GFxData_LoadoutSets_TA.EquipPreset";

struct Printed {
    std::string line;
    std::thread::id thread;
    bool operator==(const Printed& other) const { return line == other.line && thread == other.thread; }
};

void PrintTo(const Printed& printed, std::ostream* out) {
    *out << '"' << printed.line << "\" on " << printed.thread;
}

// Every line the host prints, with the thread it was printed on.
class PrintedLines {
public:
    explicit PrintedLines(sandbox::PluginHost& printingHost) : host(printingHost) {
        host.setOutputListener([this](const std::string& line) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                lines.push_back(Printed{line, std::this_thread::get_id()});
            }
            changed.notify_all();
        });
    }
    ~PrintedLines() { host.setOutputListener(nullptr); }
    PrintedLines(const PrintedLines&) = delete;
    PrintedLines& operator=(const PrintedLines&) = delete;

    void waitFor(const std::string& line) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] {
            for (const Printed& printed : lines) {
                if (printed.line == line) {
                    return true;
                }
            }
            return false;
        });
    }

    // The lines printed since the last take.
    std::vector<Printed> take() {
        const std::lock_guard<std::mutex> guard(lock);
        return std::exchange(lines, {});
    }

private:
    sandbox::PluginHost& host;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Printed> lines;
};

class HostThreads : public ::testing::Test, public SandboxSession {
protected:
    HostThreads() : SandboxSession(FIXTURE_RECORDER_PATH) {}

    void SetUp() override {
        ASSERT_TRUE(host.loadPlugin(library));
        printed.take();
    }

    // One frame of the page on this thread, as the sandbox window draws it.
    bool drawPage() {
        return host.drawSettingsPage(0, [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); });
    }

    Watchdog watchdog{"a test of the host's threads", 30s};
    PrintedLines printed{host};
    const std::thread::id drawing = std::this_thread::get_id();
};

TEST_F(HostThreads, GameCallsRunOnTheGameThreadAndThePageOnTheDrawingThread) {
    const std::thread::id game = host.gameThreadId();
    ASSERT_NE(game, drawing);
    ASSERT_NE(game, std::thread::id());

    host.execute("rec a; rec_set 1");
    host.equipPreset(3);
    host.execute("page_set 0");
    EXPECT_TRUE(drawPage());
    EXPECT_EQ(printed.take(), (std::vector<Printed>{
                                  {"[rec] [a]", game},
                                  {"rec_number changed from 0.5 to 1", game},
                                  {std::string("equip 3 bytes 03 00 00 00 caller ") + kEquipEvent, game},
                                  {"page frame", drawing},
                                  {"rec_number changed from 1 to 0", drawing},
                              }));

    host.unloadPlugin();
    ASSERT_TRUE(host.loadPlugin(library));
    const std::vector<Printed> reload = printed.take();
    ASSERT_FALSE(reload.empty());
    for (const Printed& line : reload) {
        EXPECT_EQ(line.thread, game) << line.line;
    }
}

TEST_F(HostThreads, ExecuteRunsOnTheGameThreadAfterTheTaskRunningNow) {
    const std::thread::id game = host.gameThreadId();
    host.execute("rec_execute; rec a");
    EXPECT_EQ(printed.take(), (std::vector<Printed>{
                                  {"rec_execute handed work to the game thread", game},
                                  {"[rec] [a]", game},
                                  {"executed from rec_execute", game},
                              }));

    // Handed over from the page: the next console line runs after it.
    host.execute("page_execute");
    EXPECT_TRUE(drawPage());
    host.execute("rec b");
    EXPECT_EQ(printed.take(), (std::vector<Printed>{
                                  {"page frame", drawing},
                                  {"page handed work to the game thread", drawing},
                                  {"executed from page", game},
                                  {"[rec] [b]", game},
                              }));
}

TEST_F(HostThreads, WorkHandedOverIsDroppedWhenThePluginIsUnloadedFirst) {
    host.execute("rec_execute; plugin unload");
    const std::vector<Printed> lines = printed.take();
    for (const Printed& line : lines) {
        EXPECT_NE(line.line, "executed from rec_execute");
    }
    EXPECT_FALSE(host.pluginLoaded());
}

// The page holds its frame until the test releases it; meanwhile the console's
// `plugin unload` comes from another thread: the page's frame does not count as
// a plug-in call of that thread, and unload waits for the frame, calls onUnload
// after it, and no frame draws the page after.
TEST_F(HostThreads, UnloadWaitsForThePageFrameAndNoFrameDrawsThePageAfter) {
    sandbox::PluginLibrary fixture;
    std::string error;
    ASSERT_TRUE(fixture.open(library, error)) << error;
    const auto releasePage = reinterpret_cast<void (*)()>(fixture.symbol("recorderReleasePage"));
    ASSERT_NE(releasePage, nullptr);

    host.execute("page_hold");
    std::thread frame([this] { EXPECT_TRUE(drawPage()); });
    printed.waitFor("page frame held");
    std::thread console([this] { host.execute("plugin unload"); });
    releasePage();
    console.join();
    frame.join();
    EXPECT_FALSE(drawPage());

    std::vector<std::string> lines;
    for (const Printed& line : printed.take()) {
        lines.push_back(line.line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"page frame", "page frame held", "page frame released", "onUnload",
                                               "destroyed", "Plug-in unloaded: " + library.u8string()}));
}

TEST_F(HostThreads, TheItemModListenerMayRunAConsoleLineInsideAnApply) {
    const std::thread::id game = host.gameThreadId();
    host.setItemModListener([this](const std::string& code) { host.execute("rec listener " + code); });
    host.execute("rec_exec \"cl_itemmod_code abc\"");
    EXPECT_EQ(printed.take(), (std::vector<Printed>{
                                  {"Item Mod code set: abc", game},
                                  {"[rec] [listener] [abc]", game},
                              }));
    EXPECT_EQ(host.gameCommands(), std::vector<std::string>{"cl_itemmod_code abc"});
}

// Item Mod's variables set by a line from another thread, as its commands were:
// the game's handling, the change callbacks and a plug-in reading the value all
// run on the game thread.
TEST_F(HostThreads, ItemModVariablesAreSetOnTheGameThread) {
    const std::thread::id game = host.gameThreadId();
    ASSERT_NE(game, std::this_thread::get_id());
    std::thread::id listenedOn;
    host.setItemModListener([&listenedOn](const std::string&) { listenedOn = std::this_thread::get_id(); });
    host.execute("rec_watch cl_itemmod_code; rec_watch cl_itemmod_enabled");
    host.execute("cl_itemmod_code a b; cl_itemmod_enabled 1; rec_read cl_itemmod_code");
    EXPECT_EQ(printed.take(), (std::vector<Printed>{
                                  {"cl_itemmod_code changed from [] to [a b]", game},
                                  {"Item Mod code set: a b", game},
                                  {"cl_itemmod_enabled changed from [0] to [1]", game},
                                  {"Item Mod enabled", game},
                                  {"cl_itemmod_code: [a b]", game},
                              }));
    EXPECT_EQ(listenedOn, game);
    EXPECT_EQ(host.gameCommands(), (std::vector<std::string>{"cl_itemmod_code a b", "cl_itemmod_enabled 1"}));
}

TEST(HostOnOneThread, RunsEverythingOnTheCallersThreadAndExecuteAfterTheTask) {
    const Watchdog watchdog("the host on one thread", 30s);
    TempFolder folder;
    sandbox::PluginHost host(folder.path(), sandbox::Threading::CallerThread);
    PrintedLines printed(host);
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_TRUE(host.loadPlugin(FIXTURE_RECORDER_PATH));
    printed.take();

    host.execute("rec_execute; rec a");
    host.equipPresetWithoutParameters();
    host.execute("page_set 1");
    EXPECT_TRUE(host.drawSettingsPage(0, [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); }));
    EXPECT_EQ(printed.take(), (std::vector<Printed>{
                                  {"rec_execute handed work to the game thread", caller},
                                  {"[rec] [a]", caller},
                                  {"executed from rec_execute", caller},
                                  {"equip null", caller},
                                  {"page frame", caller},
                                  {"rec_number changed from 0.5 to 1", caller},
                              }));
}

} // namespace
