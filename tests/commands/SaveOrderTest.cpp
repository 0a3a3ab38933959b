// Two saves on two threads, their steps ordered by the test through the save's
// listener: the first is held after it has made its bytes, the second is started,
// and the test lets the first go only once the second says where it is: waiting
// for its turn (it has not formatted yet) or, where saves are not kept in turn,
// already formatted. The file must end holding the table's last state.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/PluginFields.h"
#include "sandbox/program/PluginHost.h"
#include "tests/support/TempFolder.h"

using namespace gorvane;

namespace {

// Holds the first save that reaches Formatted until released; records every step.
class SaveOrder : public SaveSteps {
public:
    void reached(SaveStep step) override {
        std::unique_lock<std::mutex> lock(mutex);
        steps.emplace_back(std::this_thread::get_id(), step);
        changed.notify_all();
        if (step == SaveStep::Formatted && !holding) {
            holding = true;
            changed.wait(lock, [&] { return released; });
        }
    }

    // Waits until the thread has reached one of the two steps; returns which.
    SaveStep waitForEither(std::thread::id thread, SaveStep one, SaveStep other) {
        std::unique_lock<std::mutex> lock(mutex);
        SaveStep found = one;
        changed.wait(lock, [&] {
            for (const auto& [who, step] : steps) {
                if (who == thread && (step == one || step == other)) {
                    found = step;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    void release() {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::thread::id, SaveStep>> steps;
    bool holding = false;
    bool released = false;
};

TEST(SaveOrder, ASecondSaveFormatsOnlyAfterTheFirstHasWritten) {
    TempFolder folder;
    // Each console line runs on the thread that types it, as the loader's two
    // threads may both run commands.
    sandbox::PluginHost host(folder.path(), sandbox::Threading::CallerThread);
    ASSERT_TRUE(host.loadPlugin(GORVANE_PLUGIN_PATH));
    SaveOrder order;
    PluginFieldAccess::listenToSaves(host.settingsWindow(), &order);

    std::thread first([&] { host.execute("gv_bind 1 first"); });
    order.waitForEither(first.get_id(), SaveStep::Formatted, SaveStep::Formatted);
    std::thread second([&] { host.execute("gv_bind 1 second"); });
    const SaveStep secondAt = order.waitForEither(second.get_id(), SaveStep::WaitingForTurn, SaveStep::Formatted);
    order.release();
    first.join();
    second.join();
    PluginFieldAccess::listenToSaves(host.settingsWindow(), nullptr);

    EXPECT_EQ(secondAt, SaveStep::WaitingForTurn) << "the second save made its bytes while the first held its own";
    EXPECT_EQ(fieldsOf(host.settingsWindow()).bindings, (BindingTable{{1, "second"}}));
    EXPECT_EQ(readFileBytes(folder.path() / "preset_bindings.cfg"), "1 second\r\n")
        << "the file holds the table's last state";
}

} // namespace
