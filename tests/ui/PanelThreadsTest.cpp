// The plug-in on the loader's two threads: the page drawn and driven by real
// input on this thread (the drawing thread) while console lines and equips reach
// the plug-in on the sandbox's game thread, sent from a second test thread. Each
// stream keeps to its own slots, so whatever the interleaving, the end state is
// what each stream's own rules give; the tsan build reports any data race.
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "tests/ui/PanelTest.h"
#include "tests/support/Watchdog.h"

namespace {

using Table = std::map<std::int32_t, std::string>;

constexpr std::chrono::seconds kDeadlockLimit(60);
// A few applies on one thread, which take milliseconds even under ThreadSanitizer.
constexpr std::chrono::seconds kReentryLimit(10);

// The page's stream keeps to slots 0 to 4, whose headers stay in view at the top
// of the list; the console's stream to slots 25 to 49, below them. Slot -1, bound
// before both start, keeps the list from ever being empty: an empty list is one
// line high, and the form under it would move between a frame and its click.
// An equip brings its header into view, so the console equips only slot -1, the
// list's first (which leaves the list at its top), and slots nobody binds.
constexpr std::int32_t kKeptSlot = -1;
constexpr const char* kKeptCode = "kept";
constexpr std::int32_t kPageSlots = 5;
constexpr int kPageRounds = 24;
constexpr std::int32_t kConsoleFirstSlot = 25;
constexpr std::int32_t kConsoleSlots = 25;
constexpr int kConsoleSteps = 300;
constexpr std::int32_t kNeverBoundFirstSlot = 50;

constexpr const char* kEnableSwitch = "Enable automatic preset switching";

// The binding file of a table: "slot code" and CR LF per binding, by slot.
std::string fileOf(const Table& table) {
    std::string bytes;
    for (const auto& [slot, code] : table) {
        bytes += std::to_string(slot) + " " + code + "\r\n";
    }
    return bytes;
}

// gv_list's answer for a table.
std::vector<std::string> listOf(const Table& table) {
    if (table.empty()) {
        return {"No bindings."};
    }
    std::vector<std::string> lines;
    for (const auto& [slot, code] : table) {
        lines.push_back("Slot " + std::to_string(slot) + " -> " + code);
    }
    return lines;
}

// Console lines on slots 25 to 49 and equips, with what they must leave behind:
// the bindings, and the lines sent to the game, in order (switching stays on).
struct ConsoleStream {
    Table bindings;
    std::vector<std::string> sent;

    void run(sandbox::PluginHost& host) {
        for (int step = 0; step < kConsoleSteps; ++step) {
            const std::int32_t slot = kConsoleFirstSlot + (step * 7) % kConsoleSlots;
            const std::string slotText = std::to_string(slot);
            switch (step % 6) {
            case 0:
            case 1: {
                const std::string code = "console" + std::to_string(step);
                host.execute("gv_bind " + slotText + " " + code);
                bindings[slot] = code;
                break;
            }
            case 2:
                host.equipPreset(kKeptSlot);
                expectSent(kKeptCode);
                break;
            case 4:
                host.equipPreset(kNeverBoundFirstSlot + slot - kConsoleFirstSlot); // applies nothing
                break;
            case 3:
                host.execute("gv_unbind " + slotText);
                bindings.erase(slot);
                break;
            case 5:
                host.execute("gv_apply " + slotText);
                expectApplied(slot);
                break;
            }
        }
    }

    void expectApplied(std::int32_t slot) {
        const auto binding = bindings.find(slot);
        if (binding != bindings.end()) {
            expectSent(binding->second);
        }
    }

    void expectSent(const std::string& code) {
        sent.push_back("cl_itemmod_code " + code);
        sent.push_back("cl_itemmod_enabled 1");
    }
};

class PanelThreads : public PanelTest {
protected:
    // Runs `stream` on this thread while `other` runs on a second one, and joins
    // the second even when this one's stream throws.
    template <typename Stream, typename Other>
    static void runBeside(Stream&& stream, Other&& other) {
        std::thread second(std::forward<Other>(other));
        try {
            stream();
        } catch (...) {
            second.join();
            throw;
        }
        second.join();
    }

    // Opens or closes a binding's header, whichever it is not.
    void setHeaderOpen(std::int32_t slot, bool open) {
        const std::string header = "Preset " + std::to_string(slot + 1);
        if (driver.item(header.c_str(), inBinding(slot)).opened() != open) {
            driver.click(header.c_str(), inBinding(slot));
            driver.frame();
        }
    }

    void add(std::int32_t slot, const std::string& code) {
        driver.click("##newslot"); // the field selects all of its text on activation
        driver.type(std::to_string(slot + 1));
        driver.press(ImGuiKey_Enter);
        driver.click("##newcode");
        driver.type(code);
        driver.click("Add Binding");
        driver.frame();
        // Dear ImGui remembers a header that was open when its binding went.
        setHeaderOpen(slot, false);
    }

    void edit(std::int32_t slot, const std::string& code) {
        setHeaderOpen(slot, true);
        driver.click("Edit", inBinding(slot));
        driver.frame();
        replaceFieldText(code.c_str());
        driver.click("Save", inBinding(slot));
        driver.frame();
        setHeaderOpen(slot, false);
    }

    void remove(std::int32_t slot) {
        setHeaderOpen(slot, true);
        driver.click("Remove", inBinding(slot));
        driver.frame();
    }

    // Adds, edits and removes on slots 0 to 4 through the page; what it leaves.
    Table runPageStream() {
        Table bindings;
        for (int round = 0; round < kPageRounds; ++round) {
            const std::int32_t slot = round % kPageSlots;
            const std::string code = "page" + std::to_string(round);
            if (bindings.count(slot) == 0 || round % 3 == 0) {
                add(slot, code);
                bindings[slot] = code;
            } else if (round % 3 == 1) {
                edit(slot, code);
                bindings[slot] = code;
            } else {
                remove(slot);
                bindings.erase(slot);
            }
        }
        return bindings;
    }
};

} // namespace

TEST_F(PanelThreads, PageAndConsoleOnTwoThreadsEachLeaveWhatTheirOwnRulesGive) {
    const Watchdog watchdog("the page and the console on two threads", kDeadlockLimit);
    run({"gv_bind " + std::to_string(kKeptSlot) + " " + kKeptCode});
    driver.frame();
    ConsoleStream console;
    Table page;
    runBeside([&] { page = runPageStream(); }, [&] { console.run(host); });

    Table expected = page;
    expected[kKeptSlot] = kKeptCode;
    expected.insert(console.bindings.begin(), console.bindings.end());
    host.clearConsoleOutput();
    EXPECT_EQ(run({"gv_list"}), listOf(expected));
    EXPECT_EQ(bindingFileBytes(), fileOf(expected)) << "the last save wrote the table's last state";
    EXPECT_EQ(host.gameCommands(), console.sent) << "the page never applies; each apply sends its two lines";
    driver.frame();
    EXPECT_NE(driver.findText("Total bindings: " + std::to_string(expected.size())), nullptr);
}

// Each click's setValue runs gv_enabled's change callback on this thread, inside
// the page's call into the host; the console sets the variable on the game thread.
TEST_F(PanelThreads, TheCheckboxAndGvEnabledEndInAgreement) {
    const Watchdog watchdog("the checkbox and gv_enabled on two threads", kDeadlockLimit);
    run({"gv_bind 3 abc"});
    runBeside(
        [&] {
            for (int click = 0; click < 15; ++click) {
                driver.click(kEnableSwitch);
            }
        },
        [&] {
            for (int step = 0; step < 40; ++step) {
                host.execute(step % 2 == 0 ? "gv_enabled 0" : "gv_enabled 1");
            }
        });
    driver.frame();

    const bool shown = driver.item(kEnableSwitch).checked();
    EXPECT_EQ(run({"gv_enabled"}), std::vector<std::string>{shown ? "gv_enabled = 1" : "gv_enabled = 0"});
    host.clearGameCommands();
    host.equipPreset(3);
    EXPECT_EQ(host.gameCommands().size(), shown ? 2U : 0U) << "an equip follows what the checkbox shows";
}

// The game side runs a console command while it takes the code an apply sent: the
// command reaches the plug-in inside the plug-in's own apply, on the game thread.
// Every way of applying lets go of the plug-in's lock before it sends: an equip,
// gv_apply and gv_apply_N. One that sent with it held would wait on itself here,
// and the watchdog would end the run within seconds.
TEST_F(PanelThreads, ACommandRunFromInsideAnApplyAnswersAndNothingIsAppliedTwice) {
    run({"gv_bind 3 abc"});
    host.setItemModListener([this](const std::string&) { host.execute("gv_list"); });
    const std::pair<const char*, std::function<void()>> applies[] = {
        {"equip", [this] { host.equipPreset(3); }},
        {"gv_apply 3", [this] { host.execute("gv_apply 3"); }},
        {"gv_apply_3", [this] { host.execute("gv_apply_3"); }},
    };
    for (const auto& [name, apply] : applies) {
        const Watchdog watchdog(std::string("a command inside an apply asked by ") + name, kReentryLimit);
        host.clearConsoleOutput();
        host.clearGameCommands();
        apply();
        EXPECT_EQ(host.consoleOutput(),
                  (std::vector<std::string>{"Item Mod code set: abc", "Slot 3 -> abc", "Item Mod enabled"}))
            << name;
        EXPECT_EQ(host.gameCommands(), (std::vector<std::string>{"cl_itemmod_code abc", "cl_itemmod_enabled 1"}))
            << name;
    }
}
