// Players' scenarios for "the file is the player's", each played twice: typed at
// the sandbox console, and pressed on the page in real Dear ImGui frames, with the
// binding file on the real file system. Each checks the file's bytes and the files
// beside it, the lines sent to the game at a following equip, and what the player
// is told. Side by side, the same steps meet a plain rewrite (a save writes the
// table over the file; a reload keeps the table's bindings over the file's) on a
// twin folder: no binding or line of the player's that the plain rewrite keeps may
// be missing from Gorvane's file or the copies beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bindings/BindingFile.h"
#include "bindings/BindingTable.h"
#include "sandbox/program/PluginHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiDriver.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using gorvane::BindingTable;

enum class Front { Console, Page };

// What the player (or the game, or another program) does, in order.
enum class Act { Type, Bind, Remove, BindCurrent, Reload, Unload, LoadAgain, Disk };

struct Step {
    Act act = Act::Type;
    std::string text;      // Type: the console line; Bind, BindCurrent: the code; Disk: what is done
    std::int32_t slot = 0; // Bind, Remove; BindCurrent: the slot the player means to bind
    bool binds = true;     // BindCurrent: false when the press is meant to bind nothing
    std::function<bool(const fs::path& data)> disk; // Disk: done to the data folder
    std::optional<std::string> writes;              // Disk: the file the player wrote; none: not the player's word
};

Step step(Act act, std::string text = "", std::int32_t slot = 0) {
    Step made;
    made.act = act;
    made.text = std::move(text);
    made.slot = slot;
    return made;
}
Step typed(std::string line) {
    return step(Act::Type, std::move(line));
}
Step bind(std::int32_t slot, std::string code) {
    return step(Act::Bind, std::move(code), slot);
}
Step removeBinding(std::int32_t slot) {
    return step(Act::Remove, "", slot);
}
Step bindCurrent(std::int32_t slot, std::string worn) {
    return step(Act::BindCurrent, std::move(worn), slot);
}
Step bindCurrentBindsNothing() {
    Step press = step(Act::BindCurrent);
    press.binds = false;
    return press;
}
Step reload() {
    return step(Act::Reload);
}
Step unload() {
    return step(Act::Unload);
}
Step loadAgain() {
    return step(Act::LoadAgain);
}
Step onDisk(std::string what, std::function<bool(const fs::path& data)> disk) {
    Step done = step(Act::Disk, std::move(what));
    done.disk = std::move(disk);
    return done;
}
// The player writes the whole file: a hand edit in an editor, or a backup copied back.
Step playerWrites(std::string bytes) {
    Step written = onDisk("the player writes the file", [bytes](const fs::path& data) {
        return writeFileBytes(data / gorvane::kBindingFileName, bytes);
    });
    written.writes = std::move(bytes);
    return written;
}

struct Row {
    const char* name;
    bool asNobody;                                      // played by the user nobody, for whom permissions hold
    std::string file;                                   // the binding file the player has before the load
    std::function<bool(const fs::path& data)> alsoMade; // more in the folder before the load; null: nothing
    std::vector<Step> steps;
    std::string fileAfter;
    std::map<std::string, std::string> newCopies; // files that came beside the binding file: name, bytes
    std::int32_t equip;                           // the following equip
    Lines sent;                                   // the lines it sends to the game
    // What the console says from the load on ("{dir}" stands for the data folder);
    // the page's presses say some of it on the page instead (saidWithPage).
    Lines said;
    std::optional<Lines> saidWithPage;
    Lines shown; // drawn on the page at the end, each whole in its own run or wrapped at blanks
    // What the plain rewrite's file ends without of the player's word, and holds
    // against it: the situation is the one named.
    std::set<std::string> plainLoses;
    std::set<std::string> plainBringsBack;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Lines kLoaded = {"Hooking preset change event...", "Gorvane loaded!"};

Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Lines applied(const std::string& code) {
    return {"cl_itemmod_code " + code, "cl_itemmod_enabled 1"};
}

std::string withFolder(std::string text, const fs::path& data) {
    const std::string marker = "{dir}";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        text.replace(at, marker.size(), data.u8string());
    }
    return text;
}

// The file's lines without their line ends, blank ones aside.
std::set<std::string> linesOf(const std::string& bytes) {
    std::set<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end;
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.insert(line);
        }
        start = end + 1;
    }
    return lines;
}

// Every file in the folder but the binding file, with its bytes.
std::map<std::string, std::string> besideTheFile(const fs::path& data) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().u8string();
        if (name != gorvane::kBindingFileName) {
            files[name] = entry.is_directory() ? "(a folder)" : readFileBytes(entry.path());
        }
    }
    return files;
}

// The player's last word on each slot, by a change in Gorvane or a file they wrote,
// and every line of theirs that binds nothing: what must never be lost.
class PlayersWord {
public:
    void wrote(const std::string& bytes) {
        bindings.clear();
        lines.clear();
        const gorvane::UnreadLines unread = gorvane::parseBindings(bytes, bindings);
        for (const std::string& line : linesOf(unread.bytes)) {
            if (!gorvane::parseBindingLine(line)) {
                lines.insert(line);
            }
        }
    }
    void bound(std::int32_t slot, const std::string& code) { bindings[slot] = code; }
    void removed(std::int32_t slot) { bindings.erase(slot); }

    // As the file's lines say them.
    std::set<std::string> all() const {
        std::set<std::string> word = linesOf(gorvane::formatBindings(bindings));
        word.insert(lines.begin(), lines.end());
        return word;
    }

private:
    BindingTable bindings;
    std::set<std::string> lines;
};

// The plain rewrite the scenarios are measured against, on a folder of its own.
class PlainRewrite {
public:
    explicit PlainRewrite(fs::path at) : file(std::move(at)) {}

    void load() {
        table.clear();
        gorvane::parseBindings(readFileBytes(file), table);
    }
    // The table over whatever the file holds; a file it cannot open stays.
    void save() const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << gorvane::formatBindings(table);
    }
    void reload() {
        BindingTable fromFile;
        gorvane::parseBindings(readFileBytes(file), fromFile);
        for (const auto& binding : table) {
            fromFile[binding.first] = binding.second;
        }
        table = std::move(fromFile);
        save();
    }

    fs::path file;
    BindingTable table;
};

// The front door the player uses: the console, or the page drawn in real frames
// (whose host is also where the game's events and typed lines arrive).
class Player {
public:
    Player(Front door, const fs::path& data, fs::path built, sandbox::Threading threading)
        : front(door), library(std::move(built)), host(data, threading) {
        if (front == Front::Page) {
            driver = std::make_unique<UiDriver>(
                [this] {
                    host.drawSettingsPage(reinterpret_cast<std::uintptr_t>(driver->context()),
                                          [](BakkesMod::Plugin::PluginSettingsWindow& page) { page.drawSettings(); });
                },
                ImVec2(1920, 1080));
        }
    }

    testing::AssertionResult load() {
        if (!host.loadPlugin(library)) {
            return testing::AssertionFailure() << "the plug-in did not load";
        }
        frame();
        return testing::AssertionSuccess();
    }

    testing::AssertionResult act(const Step& step) {
        switch (step.act) {
        case Act::Type:
            host.execute(step.text);
            break;
        case Act::Bind:
            front == Front::Console ? host.execute("gv_bind " + std::to_string(step.slot) + " " + step.text)
                                    : addOnPage(step.slot, step.text);
            break;
        case Act::Remove:
            front == Front::Console ? host.execute("gv_unbind " + std::to_string(step.slot)) : removeOnPage(step.slot);
            break;
        case Act::BindCurrent:
            front == Front::Console ? host.execute("gv_bind_current") : pressBindCurrent();
            break;
        case Act::Reload:
            front == Front::Console ? host.execute("gv_reload") : driver->click("Load the file again");
            break;
        case Act::Unload:
            host.unloadPlugin();
            break;
        case Act::LoadAgain:
            return load();
        case Act::Disk:
            if (!step.disk(host.dataFolder())) {
                return testing::AssertionFailure() << "could not do on disk: " << step.text;
            }
            break;
        }
        frame();
        return testing::AssertionSuccess();
    }

    // Everything the last frame drew, in draw order; a wrapped line's runs joined
    // by the blank the wrap took.
    std::string drawn() const {
        std::string text;
        for (const DrawnText& run : driver->texts()) {
            text += run.text + " ";
        }
        return text;
    }

    const Front front;
    const fs::path library;
    sandbox::PluginHost host;
    std::unique_ptr<UiDriver> driver; // the page's; none at the console

private:
    void frame() {
        if (driver) {
            driver->frame();
        }
    }

    void addOnPage(std::int32_t slot, const std::string& code) {
        driver->click("##newslot"); // the field selects its text on activation
        driver->type(std::to_string(slot + 1));
        driver->press(ImGuiKey_Enter);
        driver->click("##newcode");
        driver->holdCtrl(true);
        driver->press(ImGuiKey_A);
        driver->holdCtrl(false);
        driver->type(code);
        driver->click("Add Binding");
    }

    void removeOnPage(std::int32_t slot) {
        const IdScope binding = IdScope().push(slot);
        if (driver->find("Remove", binding) == nullptr) {
            const std::string header = "Preset " + std::to_string(slot + 1);
            const std::string equipped = header + " (Equipped)";
            driver->click(driver->find(header.c_str(), binding) ? header.c_str() : equipped.c_str(), binding);
            driver->frame();
        }
        driver->click("Remove", binding);
    }

    void pressBindCurrent() {
        for (const UiItem& item : driver->items()) {
            if (item.label.rfind("Bind current look to Preset ", 0) == 0) {
                const std::string label = item.label;
                driver->click(label.c_str());
                return;
            }
        }
        ADD_FAILURE() << "no \"Bind current look\" button on the page";
    }
};

// Plays the row at this front door in `data`, the plain rewrite in `plainData`.
void play(const Row& row, Front front, const fs::path& data, const fs::path& plainData, const fs::path& library,
          sandbox::Threading threading) {
    for (const fs::path& folder : {data, plainData}) {
        ASSERT_TRUE(writeFileBytes(folder / gorvane::kBindingFileName, row.file));
        if (row.alsoMade) {
            ASSERT_TRUE(row.alsoMade(folder)) << "making the folder";
        }
    }
    std::map<std::string, std::string> beside = besideTheFile(data);
    PlayersWord word;
    word.wrote(row.file);
    PlainRewrite plain(plainData / gorvane::kBindingFileName);
    plain.load();

    Player player(front, data, library, threading);
    ASSERT_TRUE(player.load());
    for (const Step& step : row.steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE(player.act(step));
        switch (step.act) {
        case Act::Bind:
        case Act::BindCurrent:
            if (step.binds) {
                word.bound(step.slot, step.text);
                plain.table[step.slot] = step.text;
                plain.save();
            }
            break;
        case Act::Remove:
            word.removed(step.slot);
            plain.table.erase(step.slot);
            plain.save();
            break;
        case Act::Reload:
            plain.reload();
            break;
        case Act::Unload:
            plain.save();
            break;
        case Act::LoadAgain:
            plain.load();
            break;
        case Act::Disk:
            ASSERT_TRUE(step.disk(plainData));
            if (step.writes) {
                word.wrote(*step.writes);
            }
            break;
        case Act::Type:
            break;
        }
    }

    const std::string file = readFileBytes(data / gorvane::kBindingFileName);
    EXPECT_EQ(file, row.fileAfter);
    for (const auto& copy : row.newCopies) {
        beside[copy.first] = copy.second;
    }
    EXPECT_EQ(besideTheFile(data), beside) << "the files beside the binding file";

    const Lines& said = front == Front::Page && row.saidWithPage ? *row.saidWithPage : row.said;
    Lines expected;
    for (const std::string& line : said) {
        expected.push_back(withFolder(line, data));
    }
    EXPECT_EQ(player.host.consoleOutput(), expected) << "what the console said";
    if (front == Front::Page) {
        const std::string drawn = player.drawn();
        for (const std::string& line : row.shown) {
            EXPECT_NE(drawn.find(withFolder(line, data)), std::string::npos)
                << "not on the page: " << withFolder(line, data) << "\nthe page: " << drawn;
        }
    }

    player.host.clearGameCommands();
    player.host.execute("garage_equip " + std::to_string(row.equip));
    EXPECT_EQ(player.host.gameCommands(), row.sent) << "sent at the following equip";

    // Side by side: what the plain rewrite kept of the player's, Gorvane keeps too.
    const std::set<std::string> players = word.all();
    const std::set<std::string> plainKept = linesOf(readFileBytes(plain.file));
    std::set<std::string> lost;
    std::set<std::string> broughtBack;
    std::set_difference(players.begin(), players.end(), plainKept.begin(), plainKept.end(),
                        std::inserter(lost, lost.end()));
    std::set_difference(plainKept.begin(), plainKept.end(), players.begin(), players.end(),
                        std::inserter(broughtBack, broughtBack.end()));
    EXPECT_EQ(lost, row.plainLoses) << "the player's lines the plain rewrite loses";
    EXPECT_EQ(broughtBack, row.plainBringsBack) << "lines the plain rewrite holds against the player's word";
    std::set<std::string> kept = linesOf(file);
    for (const auto& copy : row.newCopies) {
        const std::set<std::string> copied = linesOf(readFileBytes(data / copy.first));
        kept.insert(copied.begin(), copied.end());
    }
    for (const std::string& line : plainKept) {
        if (players.count(line) != 0) {
            EXPECT_EQ(kept.count(line), 1u)
                << "the plain rewrite keeps the player's \"" << line << "\", Gorvane does not";
        }
    }
    player.host.unloadPlugin();
    EXPECT_EQ(player.host.offGameThreadCallCount(), 0u);
}

bool chmodded(const fs::path& path, mode_t mode) {
    return chmod(path.c_str(), mode) == 0;
}

// 100 copies of other lines, made earlier, on every copy name.
bool everyCopyNameTaken(const fs::path& data) {
    for (int number = 1; number <= 100; ++number) {
        const std::string name =
            number == 1 ? "preset_bindings.unread.txt" : "preset_bindings.unread." + std::to_string(number) + ".txt";
        if (!writeFileBytes(data / name, "earlier " + std::to_string(number) + "\r\n")) {
            return false;
        }
    }
    return true;
}

const std::string kKeptInFirstCopy = "1 line of preset_bindings.cfg was not loaded; it is kept in "
                                     "{dir}/preset_bindings.unread.txt";

std::string heldInTheFile(const std::string& copy, const std::string& reason) {
    return "1 line of preset_bindings.cfg was not loaded and could not be copied to {dir}/" + copy + " (" + reason +
           "): it stays at the top of preset_bindings.cfg, where loads skip it. To get them out, let Gorvane create "
           "files in {dir} or move old preset_bindings.unread files out of it, then type gv_reload; each save tries "
           "again";
}

const std::string kSameCodeSlot2 = "Nothing bound: slot 2 (Preset 3) already holds the code worn now. To bind a new "
                                   "look to it, equip Preset 3 first, then change the look in Item Mod, then bind "
                                   "again.";

const std::string kChangedOutside =
    "preset_bindings.cfg was changed outside Gorvane: it was loaded again before saving";

const Row kRows[] = {
    {"BindCurrentAfterAnEquipWhileSwitchingIsOff",
     false,
     "2 WhiteFennecCode\r\n",
     nullptr,
     {typed("garage_equip 2"), typed("gv_enabled 0"), typed("garage_equip 5"), typed("cl_itemmod_code RedMerc"),
      bindCurrent(5, "RedMerc"), typed("gv_enabled 1")},
     "2 WhiteFennecCode\r\n5 RedMerc\r\n",
     {},
     5,
     applied("RedMerc"),
     joined({kLoaded, {"Item Mod code set: WhiteFennecCode", "Item Mod enabled", "Item Mod code set: RedMerc"}}),
     std::nullopt,
     {"Bound slot 5 (Preset 6) to RedMerc"},
     {},
     {}},
    {"BindCurrentOnABoundPreset",
     false,
     "2 WhiteFennecCode\r\n",
     nullptr,
     {typed("cl_itemmod_code RedMerc"), typed("garage_equip 2"), bindCurrentBindsNothing()},
     "2 WhiteFennecCode\r\n",
     {},
     2,
     applied("WhiteFennecCode"),
     joined({kLoaded,
             {"Item Mod code set: RedMerc", "Item Mod code set: WhiteFennecCode", "Item Mod enabled", kSameCodeSlot2}}),
     joined({kLoaded, {"Item Mod code set: RedMerc", "Item Mod code set: WhiteFennecCode", "Item Mod enabled"}}),
     {kSameCodeSlot2},
     {},
     {}},
    {"HandEditThenReload",
     false,
     "1 a\r\n2 old\r\n",
     nullptr,
     {playerWrites("1 a\r\n2 edited\r\n3 added\r\n"), reload()},
     "1 a\r\n2 edited\r\n3 added\r\n",
     {},
     2,
     applied("edited"),
     kLoaded,
     std::nullopt,
     {"Total bindings: 3"},
     {"2 edited"},
     {"2 old"}},
    {"BackupRestoredThenReload",
     false,
     "1 backupA\r\n4 backupB\r\n",
     nullptr,
     {bind(1, "newer"), removeBinding(4), bind(6, "extra"), playerWrites("1 backupA\r\n4 backupB\r\n"), reload()},
     "1 backupA\r\n4 backupB\r\n",
     {},
     1,
     applied("backupA"),
     kLoaded,
     std::nullopt,
     {"Total bindings: 2"},
     {"1 backupA"},
     {"1 newer", "6 extra"}},
    {"BackupRestoredThenUnload",
     false,
     "1 backupA\r\n4 backupB\r\n",
     nullptr,
     {bind(1, "newer"), removeBinding(4), bind(6, "extra"), playerWrites("1 backupA\r\n4 backupB\r\n"), unload(),
      loadAgain()},
     "1 backupA\r\n4 backupB\r\n",
     {},
     4,
     applied("backupB"),
     joined({kLoaded, {kChangedOutside}, kLoaded}),
     std::nullopt,
     {"Total bindings: 2"},
     {"1 backupA", "4 backupB"},
     {"1 newer", "6 extra"}},
    {"ChangeInGorvaneAndHandEditOfAnotherSlotBeforeReload",
     false,
     "1 a\r\n2 b\r\n",
     nullptr,
     {playerWrites("1 a\r\n2 b\r\n5 hand\r\n"), bind(3, "made"), reload()},
     "1 a\r\n2 b\r\n3 made\r\n5 hand\r\n",
     {},
     5,
     applied("hand"),
     joined({kLoaded,
             {kChangedOutside, "Kept the binding of slot 3 (Preset 4) made in Gorvane: made (the file has none)"}}),
     std::nullopt,
     {"Total bindings: 4"},
     {"5 hand"},
     {}},
    {"RemovalWhileSavesFailedThenReload",
     true,
     "1 a\r\n4 b\r\n",
     [](const fs::path& data) { return chmodded(data / gorvane::kBindingFileName, 0444) && chmodded(data, 0555); },
     {removeBinding(4),
      onDisk("the player lets the file be written",
             [](const fs::path& data) {
                 return chmodded(data, 0755) && chmodded(data / gorvane::kBindingFileName, 0644);
             }),
      reload()},
     "1 a\r\n",
     {{"preset_bindings.unread.txt", "4 b\r\n"}},
     4,
     {},
     joined({kLoaded,
             {"Bindings not saved: could not write {dir}/preset_bindings.cfg (Permission denied)",
              "Kept the removal of slot 4 (Preset 5) made in Gorvane (the file has b)", kKeptInFirstCopy}}),
     std::nullopt,
     {kKeptInFirstCopy, "Total bindings: 1"},
     {},
     {"4 b"}},
    {"FileDeletedWhileLoadedThenSave",
     false,
     "1 a\r\n2 b\r\n",
     nullptr,
     {onDisk("another program moves the file away",
             [](const fs::path& data) { return fs::remove(data / gorvane::kBindingFileName); }),
      bind(3, "c")},
     "1 a\r\n2 b\r\n3 c\r\n",
     {},
     2,
     applied("b"),
     joined({kLoaded, {"preset_bindings.cfg was missing: Gorvane's 3 bindings were written to it again"}}),
     std::nullopt,
     {"Total bindings: 3"},
     {},
     {}},
    {"FileTruncatedToEmptyWhileLoadedThenSave",
     false,
     "1 a\r\n2 b\r\n",
     nullptr,
     {onDisk("an editor truncates the file before it writes",
             [](const fs::path& data) { return writeFileBytes(data / gorvane::kBindingFileName, ""); }),
      bind(3, "c")},
     "1 a\r\n2 b\r\n3 c\r\n",
     {},
     1,
     applied("a"),
     joined({kLoaded, {"preset_bindings.cfg was empty: Gorvane's 3 bindings were written to it again"}}),
     std::nullopt,
     {"Total bindings: 3"},
     {},
     {}},
    {"LeftOutLineAndFiveReloads",
     false,
     "junk line\r\n1 a\r\n",
     nullptr,
     {reload(), reload(), reload(), reload(), reload()},
     "1 a\r\n",
     {{"preset_bindings.unread.txt", "junk line\r\n"}},
     1,
     applied("a"),
     joined({{kKeptInFirstCopy}, kLoaded}),
     std::nullopt,
     {"Total bindings: 1"},
     {"junk line"},
     {}},
    {"EveryCopyNameTaken",
     false,
     "junk\r\n1 a\r\n",
     everyCopyNameTaken,
     {bind(2, "b"), unload(), loadAgain()},
     "junk\r\n1 a\r\n2 b\r\n",
     {},
     2,
     applied("b"),
     joined({{heldInTheFile("preset_bindings.unread.100.txt", "File exists")},
             kLoaded,
             {heldInTheFile("preset_bindings.unread.100.txt", "File exists"),
              heldInTheFile("preset_bindings.unread.100.txt", "File exists"),
              heldInTheFile("preset_bindings.unread.100.txt", "File exists")},
             kLoaded}),
     std::nullopt,
     {heldInTheFile("preset_bindings.unread.100.txt", "File exists"), "Total bindings: 2"},
     {"junk"},
     {}},
    {"FolderTakesNoNewFileButTheFileIsWritable",
     true,
     "junk\r\n1 a\r\n",
     [](const fs::path& data) { return chmodded(data, 0555); },
     {bind(2, "b"), unload(), loadAgain()},
     "junk\r\n1 a\r\n2 b\r\n",
     {},
     2,
     applied("b"),
     joined({{heldInTheFile("preset_bindings.unread.txt", "Permission denied")},
             kLoaded,
             {heldInTheFile("preset_bindings.unread.txt", "Permission denied"),
              heldInTheFile("preset_bindings.unread.txt", "Permission denied"),
              heldInTheFile("preset_bindings.unread.txt", "Permission denied")},
             kLoaded}),
     std::nullopt,
     {heldInTheFile("preset_bindings.unread.txt", "Permission denied"), "Total bindings: 2"},
     {"junk"},
     {}},
};

class PlayerScenario : public testing::TestWithParam<std::tuple<Row, Front>> {};

TEST_P(PlayerScenario, KeepsThePlayersWordAndSaysWhatItDid) {
    const Row& row = std::get<0>(GetParam());
    const Front front = std::get<1>(GetParam());
    const fs::path built = front == Front::Console ? GORVANE_PLUGIN_PATH : GORVANE_UITEST_PLUGIN_PATH;
    TempFolder data;
    TempFolder plainData;
    if (!row.asNobody) {
        play(row, front, data.path(), plainData.path(), built, sandbox::Threading::GameThread);
        return;
    }
    const LibraryForNobody library(built);
    for (const TempFolder* folder : {&data, &plainData}) {
        ASSERT_EQ(chown(folder->path().c_str(), kNobody, kNobody), 0);
    }
    // The whole row in a child of its own, on one thread: a forked child starts none.
    const ChildOutcome child = runAsNobody([&] {
        play(row, front, data.path(), plainData.path(), library.path, sandbox::Threading::CallerThread);
        return !testing::Test::HasFailure();
    });
    ASSERT_TRUE(child.dropped) << "cannot run as the user nobody, so permissions cannot be shown";
    EXPECT_TRUE(child.passed) << "see the child's failures above";
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayerScenario,
                         testing::Combine(testing::ValuesIn(kRows), testing::Values(Front::Console, Front::Page)),
                         [](const testing::TestParamInfo<std::tuple<Row, Front>>& played) {
                             return std::string(std::get<0>(played.param).name) +
                                    (std::get<1>(played.param) == Front::Console ? "_Console" : "_Page");
                         });

} // namespace
