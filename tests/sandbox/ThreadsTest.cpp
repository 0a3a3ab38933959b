// The host's two threads, as the game's loader has them: the console, the garage,
// the hooks, load and unload on the game thread; the settings page on the thread
// that draws frames; a variable's callbacks on the thread that changed it; work
// handed over with GameWrapper::Execute on the game thread after the task
// running now; a game function called from any other thread told, counted and
// failing its session. The recorder fixture logs each call; an output listener
// notes the thread each line was printed on. A watchdog turns a deadlock into a
// failure.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest-spi.h>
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

TEST_F(HostThreads, ExecutedWorkRunsInTheOrderItWasHandedOver) {
    host.execute("rec_execute a; rec_execute b; rec c");
    std::vector<std::string> lines;
    for (const Printed& line : printed.take()) {
        lines.push_back(line.line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a handed work to the game thread", "b handed work to the game thread",
                                               "[rec] [c]", "executed from a", "executed from b"}));
}

// The sandbox drops the work an unloaded plug-in left; a loader that does not
// drop it runs it after the plug-in is gone, before its library is closed. On
// either thread arrangement.
TEST(WorkLeftAtUnload, IsDroppedUnlessTheHostKeepsIt) {
    const Watchdog watchdog("work left at an unload", 30s);
    const std::vector<std::string> handed = {"handed work that holds the console handle", "onUnload", "destroyed"};
    for (const sandbox::Threading threading : {sandbox::Threading::GameThread, sandbox::Threading::CallerThread}) {
        for (const bool keep : {false, true}) {
            TempFolder folder;
            sandbox::PluginHost host(folder.path(), threading);
            host.keepPostedWorkAfterUnload(keep);
            ASSERT_TRUE(host.loadPlugin(FIXTURE_RECORDER_PATH));
            host.clearConsoleOutput();
            host.execute("rec_execute_held; plugin unload");
            std::vector<std::string> expected = handed;
            if (keep) {
                expected.push_back("held work ran");
            }
            expected.push_back(std::string("Plug-in unloaded: ") + FIXTURE_RECORDER_PATH);
            EXPECT_EQ(host.consoleOutput(), expected)
                << (threading == sandbox::Threading::GameThread ? "game thread, " : "one thread, ")
                << (keep ? "kept" : "dropped");
        }
    }
}

// The garage read on the game thread, from a console line and from Execute's
// work handed over by the page, is no fault.
TEST_F(HostThreads, GameFunctionsOnTheGameThreadAreNoFault) {
    host.execute("rec_garage; rec_garage_execute");
    host.execute("page_execute");
    EXPECT_TRUE(drawPage());
    host.execute("rec a");
    EXPECT_EQ(host.offGameThreadCallCount(), 0u);
}

// Planted faults: the recorder reads the garage on a thread of its own, or its
// page reads it on the drawing thread. Each call is told and recorded as it is
// made, and the session fails when it ends, naming the calls.
struct OffThreadRead {
    const char* name;
    std::function<void(SandboxSession&)> act;
    std::vector<std::string> before; // printed before the told calls
    std::string logged;              // what the recorder logs after them
};

TEST(GameThreadCheck, APlantedOffThreadCallFailsItsSession) {
    const Watchdog watchdog("off-thread game calls", 30s);
    const std::vector<std::string> calls = {
        "GetUserLoadoutSave",
        "LoadoutSaveWrapper::IsNull",
        "LoadoutSaveWrapper::GetPresets",
        "ArrayWrapper<LoadoutSetWrapper>::IsNull",
        "ArrayWrapper<LoadoutSetWrapper>::Count",
        "ArrayWrapper<LoadoutSetWrapper>::Get",
        "LoadoutSetWrapper::IsNull",
        "LoadoutSetWrapper::GetName",
        "LoadoutSaveWrapper::GetIndex",
        "LoadoutSaveWrapper::GetEquippedLoadout",
        "LoadoutSetWrapper::IsNull",
    };
    std::string fault = "game functions called off the game thread in this session: 11 (";
    std::vector<std::string> told;
    for (std::size_t index = 0; index < calls.size(); ++index) {
        fault += (index == 0 ? "" : ", ") + calls[index];
        told.push_back("sandbox: game function " + calls[index] + " called off the game thread");
    }
    fault += ")";
    const std::string read = "garage: 1 presets: [a]@0; equipped none";
    const OffThreadRead cases[] = {
        {"a thread of the plug-in's own",
         [](SandboxSession& session) { session.host.execute("rec_garage_off"); },
         {},
         read},
        {"the page",
         [](SandboxSession& session) {
             session.host.execute("page_garage");
             session.host.drawSettingsPage(0,
                                           [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); });
         },
         {"page frame"},
         "page read " + read},
    };
    for (const OffThreadRead& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> output;
        std::vector<sandbox::HostCall> recorded;
        const auto session = [&] {
            SandboxSession planted(FIXTURE_RECORDER_PATH);
            planted.load();
            planted.host.garage().setPresets({"a"});
            planted.host.clearHostCalls();
            c.act(planted);
            output = planted.host.consoleOutput();
            recorded = planted.host.hostCalls();
        };
        EXPECT_NONFATAL_FAILURE(session(), fault);

        std::vector<std::string> expected = c.before;
        expected.insert(expected.end(), told.begin(), told.end());
        expected.push_back(c.logged);
        EXPECT_EQ(output, expected);
        const sandbox::HostCall marked{"off the game thread", "GetUserLoadoutSave"};
        const auto found = std::find(recorded.begin(), recorded.end(), marked);
        ASSERT_TRUE(found != recorded.end() && found + 1 != recorded.end());
        EXPECT_EQ(found[1], (sandbox::HostCall{"GetUserLoadoutSave", ""}));
    }
}

// On one thread, the thread that made the host is the game thread, the page's
// included.
TEST(HostOnOneThread, ThePageMayCallGameFunctions) {
    const Watchdog watchdog("the host on one thread", 30s);
    TempFolder folder;
    sandbox::PluginHost host(folder.path(), sandbox::Threading::CallerThread);
    ASSERT_TRUE(host.loadPlugin(FIXTURE_RECORDER_PATH));
    host.execute("page_garage; rec_garage_execute");
    EXPECT_TRUE(host.drawSettingsPage(0, [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); }));
    EXPECT_EQ(host.offGameThreadCallCount(), 0u);
    EXPECT_EQ(host.consoleOutput().back().compare(0, 18, "page read garage: "), 0) << host.consoleOutput().back();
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
