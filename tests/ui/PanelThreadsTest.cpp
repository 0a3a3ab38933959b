// The plug-in on the loader's two threads: the page drawn and driven by real
// input on this thread (the drawing thread) while console lines, equips and
// garage changes reach the plug-in on the sandbox's game thread, sent from a
// second test thread. Each
// stream keeps to its own slots, so whatever the interleaving, the end state is
// what each stream's own rules give; the tsan build reports any data race.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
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

// The garage's stream on the game thread: console binds on presets, and garage
// changes each followed by an equip of the index the change touched, whose read
// of the list the rules take in full (the count or the name there differs). The
// names never repeat, so each change is one step with one explanation, and a
// bound preset is known by its identity in the sandbox's garage.
constexpr std::int32_t kFirstPresets = 8;
constexpr std::int32_t kFewestPresets = 5;
constexpr std::int32_t kMostPresets = 12;
constexpr int kGarageSteps = 160;
// The page's Add form stays on Preset 41, outside every list the garage stream
// makes: what the page binds, and each set-aside code it binds again, lands there,
// is never named and never moves, and the game stream never equips it.
constexpr std::int32_t kPageFormSlot = 40;
constexpr int kGaragePageRounds = 60;
// Set-aside entries are numbered from 0 for the session; far fewer are made here.
constexpr int kMostAsideSerials = 1000;

struct GarageStream {
    explicit GarageStream(sandbox::PluginHost& gameHost) : host(gameHost) {}

    sandbox::PluginHost& host;
    // The console's live code per preset, by the preset's identity.
    std::map<sandbox::PresetId, std::string> codeOf;
    // Codes whose preset was deleted while bound: the rules set them aside.
    std::set<std::string> goneCodes;
    // Codes an equip of their preset did not apply: only a Remove on the page may
    // have taken them, which the test's end checks.
    std::set<std::string> unappliedCodes;
    std::vector<std::string> faults;

    std::int32_t count() const { return host.garage().count(); }
    sandbox::PresetId idAt(std::int32_t index) const { return host.garage().presetAt(index)->id; }

    void run() {
        for (int step = 0; step < kGarageSteps; ++step) {
            const std::int32_t at = step % count();
            switch (step % 8) {
            case 0:
            case 7:
                bind((step / 8 * 3 + step) % count(), "c" + std::to_string(step));
                break;
            case 1:
                equipAndCheck(at);
                break;
            case 2:
                if (count() > kFewestPresets) {
                    remove(at);
                } else {
                    add(step, at);
                }
                break;
            case 3:
                if (count() < kMostPresets) {
                    add(step, at);
                } else {
                    remove(at);
                }
                break;
            case 4:
                change("garage_rename " + std::to_string(at) + " r" + std::to_string(step), at);
                break;
            case 5:
                change("garage_swap " + std::to_string(at) + " " + std::to_string((at + 2) % count()), at);
                break;
            case 6:
                change("garage_move " + std::to_string(at) + " " + std::to_string((at + 3) % count()), at);
                break;
            }
        }
    }

    void bind(std::int32_t index, const std::string& code) {
        host.execute("gv_bind " + std::to_string(index) + " " + code);
        codeOf[idAt(index)] = code;
    }

    void remove(std::int32_t index) {
        const auto bound = codeOf.find(idAt(index));
        if (bound != codeOf.end()) {
            goneCodes.insert(bound->second);
            codeOf.erase(bound);
        }
        change("garage_delete " + std::to_string(index), std::min(index, count() - 2));
    }

    void add(int step, std::int32_t index) {
        change("garage_add n" + std::to_string(step) + " " + std::to_string(index), index);
    }

    void change(const std::string& line, std::int32_t equipAt) {
        host.execute(line);
        equipAndCheck(equipAt);
    }

    // An equip applies the console's code of the preset at that index, by identity,
    // or nothing when the page took it away; never another preset's code, never a
    // code that was set aside.
    void equipAndCheck(std::int32_t index) {
        const sandbox::PresetId id = idAt(index);
        const std::size_t before = host.gameCommands().size();
        host.equipPreset(index);
        const std::vector<std::string> all = host.gameCommands();
        const std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        const auto bound = codeOf.find(id);
        if (sent.empty()) {
            if (bound != codeOf.end()) {
                unappliedCodes.insert(bound->second);
                codeOf.erase(bound);
            }
            return;
        }
        const std::vector<std::string> expected{"cl_itemmod_code " + (bound == codeOf.end() ? "" : bound->second),
                                                "cl_itemmod_enabled 1"};
        if (bound == codeOf.end() || sent != expected) {
            faults.push_back("equip of index " + std::to_string(index) + " sent \"" + sent.front() + "\", expected " +
                             (bound == codeOf.end() ? std::string("nothing") : bound->second));
        }
    }
};

// One line of the names file, read by its grammar: `preset INDEX NAME`,
// `bound SLOT NAME CODE` or `aside SLOT REASON NAME CODE`, names and codes in
// double quotes with \\, \" and \xHH, CR LF at each end.
struct NamesLine {
    std::string kind;
    std::int32_t number = 0;
    std::string reason;
    std::string name;
    std::string code;
};

std::optional<std::string> quotedBytes(std::istream& in) {
    if (in.get() != '"') {
        return std::nullopt;
    }
    std::string bytes;
    for (int c = in.get(); c != '"'; c = in.get()) {
        if (c == EOF) {
            return std::nullopt;
        }
        if (c == '\\') {
            const int escaped = in.get();
            if (escaped == 'x') {
                char hex[3] = {};
                if (!in.read(hex, 2) || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                    !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
                    return std::nullopt;
                }
                c = static_cast<int>(std::stoul(hex, nullptr, 16));
            } else if (escaped == '\\' || escaped == '"') {
                c = escaped;
            } else {
                return std::nullopt;
            }
        }
        bytes += static_cast<char>(c);
    }
    return bytes;
}

std::optional<std::vector<NamesLine>> parseNamesFile(const std::string& bytes) {
    std::vector<NamesLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        std::istringstream in(bytes.substr(start, end - start));
        start = end + 2;
        NamesLine line;
        in >> line.kind >> line.number;
        if (in.get() != ' ') {
            return std::nullopt;
        }
        if (line.kind == "aside" && (!(in >> line.reason) || in.get() != ' ')) {
            return std::nullopt;
        }
        const auto name = quotedBytes(in);
        if (!name || (line.kind != "preset" && line.kind != "bound" && line.kind != "aside")) {
            return std::nullopt;
        }
        line.name = *name;
        if (line.kind != "preset") {
            const auto code = in.get() == ' ' ? quotedBytes(in) : std::nullopt;
            if (!code) {
                return std::nullopt;
            }
            line.code = *code;
        }
        if (in.peek() != EOF) {
            return std::nullopt;
        }
        lines.push_back(line);
    }
    return lines;
}

// The binding file by its grammar: `SLOT CODE` and CR LF per binding.
std::optional<Table> parseBindingFile(const std::string& bytes) {
    Table table;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::size_t space = bytes.find(' ', start);
        if (end == std::string::npos || space >= end) {
            return std::nullopt;
        }
        table[std::stoi(bytes.substr(start, space - start))] = bytes.substr(space + 1, end - space - 1);
        start = end + 2;
    }
    return table;
}

// A page code per round, in letters only: typed into the number field by a click
// that missed, it would change nothing there.
std::string pageCode(int round) {
    std::string code = "pg";
    for (int rest = round + 1; rest > 0; rest /= 26) {
        code += static_cast<char>('a' + rest % 26);
    }
    return code;
}

bool isPageCode(const std::string& code) {
    return code.rfind("pg", 0) == 0;
}

class PanelThreads : public PanelTest {
protected:
    PanelThreads() = default;
    explicit PanelThreads(const ImVec2& displaySize) : PanelTest(displaySize) {}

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

    // The scope of the first set-aside entry the last frame drew: its PushID is the
    // entry's serial number, which only the plug-in knows.
    std::optional<IdScope> firstAsideEntry(const std::string& bindLabel) const {
        for (const UiItem& item : driver.items()) {
            if (item.label != bindLabel) {
                continue;
            }
            for (int serial = 0; serial < kMostAsideSerials; ++serial) {
                IdScope scope;
                scope.push(serial);
                if (scope.idOf(bindLabel.c_str(), item.windowId) == item.id) {
                    return scope;
                }
            }
        }
        return std::nullopt;
    }

    // Adds on the form's preset, presses the set-aside entries' two buttons and
    // dismisses the garage's notes while the garage stream moves all of them. The
    // layout changes between a frame and its click, so a press may miss or land
    // on a neighbour: what the stream's checks accept covers both.
    // It keeps on until the garage stream is done, then for kGaragePageRounds
    // more, which press what is still set aside.
    void runGaragePageStream(const std::atomic<bool>& garageDone) {
        const std::string bindLabel = "Bind to Preset " + std::to_string(kPageFormSlot + 1);
        int roundsAfter = 0;
        for (int round = 0; roundsAfter < kGaragePageRounds; ++round) {
            if (garageDone.load()) {
                ++roundsAfter;
            }
            driver.frame();
            switch (round % 4) {
            case 0:
                clickIfInView("##newcode");
                driver.type(pageCode(round));
                clickIfInView("Add Binding");
                break;
            case 1:
            case 2:
                if (const auto entry = firstAsideEntry(bindLabel)) {
                    clickIfInView(round % 4 == 1 ? bindLabel.c_str() : "Remove", *entry);
                }
                break;
            case 3:
                if (driver.find("Dismiss") != nullptr) {
                    clickIfInView("Dismiss");
                }
                break;
            }
            shutOpenedHeaders();
        }
    }

    // Below the window's bottom for now, an item is left alone: the next rounds
    // try again.
    void clickIfInView(const char* label, const IdScope& scope = {}) {
        try {
            driver.click(label, scope);
        } catch (const std::runtime_error& outOfView) {
            if (std::string(outOfView.what()).find("out of view") == std::string::npos) {
                throw;
            }
        }
    }

    // A header opened by a missed click shows a Remove that the next miss may
    // press, so it is shut again at once. A header opens on a press and release
    // that both land on it, so the last frame of that click shows it open.
    void shutOpenedHeaders() {
        std::vector<std::int32_t> opened;
        for (const UiItem& item : driver.items()) {
            if (item.opened() && item.label.rfind("Preset ", 0) == 0) {
                opened.push_back(std::stoi(item.label.substr(7)) - 1);
            }
        }
        for (const std::int32_t slot : opened) {
            pageOpenedAHeader = true;
            clickIfInView(("Preset " + std::to_string(slot + 1)).c_str(), inBinding(slot));
        }
    }

    bool pageOpenedAHeader = false;
};

// Tall enough that the Add form stays in view below a garage's worth of
// bindings, the reads' notes and every set-aside entry.
class PanelGarageThreads : public PanelThreads {
protected:
    PanelGarageThreads() : PanelThreads(ImVec2(1280, 4000)) {}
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

// The garage changes on the game thread between equips and console binds while
// the page draws and presses. At the end, what the rules give whatever the
// interleaving: equips applied each console code to its own preset only; both
// files read by their grammar; the names file holds the final garage and names
// every binding on it; what is set aside is out of the table and was set aside
// because its preset went; and no game function ran off the game thread.
TEST_F(PanelGarageThreads, GarageChangesEquipsAndPagePressesKeepEachCodeOnItsPreset) {
    const Watchdog watchdog("the garage, the console and the page on two threads", kDeadlockLimit);
    std::vector<std::string> firstNames;
    for (std::int32_t index = 0; index < kFirstPresets; ++index) {
        firstNames.push_back("g" + std::to_string(index));
    }
    host.garage().setPresets(firstNames);
    driver.click("##newslot");
    driver.type(std::to_string(kPageFormSlot + 1));
    driver.press(ImGuiKey_Enter);
    GarageStream garage(host);
    host.equipPreset(0); // the first read learns the list
    settle();

    std::atomic<bool> garageDone(false);
    runBeside([&] { runGaragePageStream(garageDone); },
              [&] {
                  garage.run();
                  garageDone.store(true);
              });
    settle();
    // Last, a change that leaves the table as it is: only the names file takes it.
    garage.change("garage_rename 0 last", 0);
    for (std::int32_t index = 0; index < garage.count(); ++index) {
        garage.equipAndCheck(index);
    }
    settle();
    driver.frame();

    EXPECT_EQ(garage.faults, std::vector<std::string>{});
    EXPECT_EQ(host.offGameThreadCallCount(), 0U) << ::testing::PrintToString(host.offGameThreadCalls());
    EXPECT_EQ(driver.textWithin(driver.item("##newslot").rect), std::to_string(kPageFormSlot + 1))
        << "a missed click changed the form's preset: the page's codes may have reached the garage's presets";

    const Table table = plugin().bindings;
    const auto fileTable = parseBindingFile(bindingFileBytes());
    ASSERT_TRUE(fileTable.has_value()) << bindingFileBytes();
    EXPECT_EQ(*fileTable, table) << "the last save wrote the table's last state";

    const std::vector<sandbox::GaragePreset> presets = host.garage().presets();
    const auto inList = [&](std::int32_t slot) {
        return slot >= 0 && slot < static_cast<std::int32_t>(presets.size());
    };
    std::map<std::int32_t, std::pair<std::string, std::string>> expectedBound;
    for (const auto& [slot, code] : table) {
        if (inList(slot)) {
            const auto bound = garage.codeOf.find(presets[static_cast<std::size_t>(slot)].id);
            EXPECT_TRUE(bound != garage.codeOf.end() && bound->second == code)
                << code << " is on Preset " << slot + 1 << ", whose console code it is not";
            expectedBound[slot] = {presets[static_cast<std::size_t>(slot)].name, code};
        } else {
            EXPECT_EQ(slot, kPageFormSlot) << "only the page binds outside the garage's list";
            EXPECT_TRUE(isPageCode(code) || garage.goneCodes.count(code) != 0) << code;
        }
        EXPECT_EQ(garage.unappliedCodes.count(code), 0U)
            << code << " was bound, yet its preset's equip applied nothing";
    }
    if (!pageOpenedAHeader) {
        EXPECT_EQ(garage.unappliedCodes, std::set<std::string>{})
            << "with every header shut, nothing but the garage took a console code away";
    }

    const std::string namesBytes = readFileBytes(folder.path() / "preset_bindings.names.cfg");
    const auto names = parseNamesFile(namesBytes);
    ASSERT_TRUE(names.has_value()) << namesBytes;
    std::vector<std::string> listed;
    std::map<std::int32_t, std::pair<std::string, std::string>> bound;
    for (const NamesLine& line : *names) {
        if (line.kind == "preset") {
            EXPECT_EQ(line.number, static_cast<std::int32_t>(listed.size())) << "preset lines by index, each once";
            listed.push_back(line.name);
        } else if (line.kind == "bound") {
            bound[line.number] = {line.name, line.code};
        } else {
            EXPECT_EQ(line.reason, "gone") << "one change at a time, each explained one way: " << line.code;
            EXPECT_EQ(garage.goneCodes.count(line.code), 1U) << line.code << " set aside, though its preset stayed";
            for (const auto& [slot, code] : table) {
                EXPECT_NE(code, line.code) << "set aside and still in the table at slot " << slot;
            }
        }
    }
    std::vector<std::string> finalNames;
    for (const sandbox::GaragePreset& preset : presets) {
        finalNames.push_back(preset.name);
    }
    EXPECT_EQ(listed, finalNames) << "the names file holds the garage as last read";
    EXPECT_EQ(bound, expectedBound) << "every binding on the garage's list is named, with its preset's name";
}
