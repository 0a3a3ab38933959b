// gv_verbose: at 1 every command answers in one line what it did or why it did
// nothing, and every apply names the slot whose code it sent or held back; at 0
// the console prints only what it always prints. One table holds both columns, so
// each case shows the two settings side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SandboxSession.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kApplyAbc = {"cl_itemmod_code abc", "cl_itemmod_enabled 1"};
const Lines kApplyTwo = {"cl_itemmod_code two", "cl_itemmod_enabled 1"};
// What the sandbox's Item Mod prints as the two commands reach it.
const Lines kItemModAbc = {"Item Mod code set: abc", "Item Mod enabled"};
const Lines kItemModTwo = {"Item Mod code set: two", "Item Mod enabled"};

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct VerboseCase {
    std::string line;
    Lines atOne;  // printed at gv_verbose 1
    Lines atZero; // printed at gv_verbose 0
    Lines sent;   // the game's commands, the same at either setting
    // Lines run before the line, whose output is not checked (unbinds that leave
    // fewer bindings).
    Lines before = {};
    // Before the line, the binding file's name is taken by a folder, which even
    // root cannot read as a file.
    bool fileUnreadable = false;
};

const std::string kSemicolonHeldBack = "Item-mod code not applied: it contains ';'";
const std::string kNotLoaded = "Bindings not loaded: preset_bindings.cfg could not be read";
const std::string kSameCodeSlot3 = "Nothing bound: slot 3 (Preset 4) already holds the code worn now. To bind a new "
                                   "look to it, equip Preset 4 first, then change the look in Item Mod, then bind "
                                   "again.";

const VerboseCase kCases[] = {
    {"gv_bind", {"Usage: gv_bind SLOT CODE (the slot counts from 0)"}, {}, {}},
    {"gv_bind 3", {"Usage: gv_bind SLOT CODE (the slot counts from 0)"}, {}, {}},
    {"gv_bind three X", {"Not a slot number: three"}, {}, {}},
    {"gv_bind 4 new", {"Bound slot 4 (Preset 5) to new"}, {}, {}},
    {"gv_bind 3 xyz", {"Bound slot 3 (Preset 4) to xyz, replacing abc"}, {}, {}},
    {"gv_bind -1 neg", {"Bound slot -1 (Preset 0) to neg"}, {}, {}},
    {"gv_bind 5 \"a;b\"",
     {"Bound slot 5 (Preset 6) to a;b", "Binding stored, but it will not be applied: it contains ';'"},
     {"Binding stored, but it will not be applied: it contains ';'"},
     {}},
    {"gv_bind 5 \"\"", {"Binding not stored: it is empty"}, {"Binding not stored: it is empty"}, {}},
    // The console groups words by double quotes only: a code cut at its first blank
    // is stored as cut, and the answer says how to keep the blanks.
    {"gv_bind 9 'Dominus Gold'",
     {"Bound slot 9 (Preset 10) to 'Dominus. The console keeps blanks in a code only inside double quotes: "
      "gv_bind 9 \"Dominus Gold\""},
     {},
     {}},
    {"gv_bind 9 DominusGold extra words",
     {"Bound slot 9 (Preset 10) to DominusGold. The console keeps blanks in a code only inside double quotes: "
      "gv_bind 9 \"DominusGold extra words\""},
     {},
     {}},
    {"gv_bind 3 'Dominus'",
     {"Bound slot 3 (Preset 4) to 'Dominus', replacing abc. The console keeps blanks in a code only inside double "
      "quotes: gv_bind 3 \"Dominus\""},
     {},
     {}},
    {"gv_bind 9 \"Dominus Gold\" x",
     {"Bound slot 9 (Preset 10) to Dominus Gold. The console keeps blanks in a code only inside double quotes: "
      "gv_bind 9 \"Dominus Gold x\""},
     {},
     {}},
    {"gv_bind 9 don't", {"Bound slot 9 (Preset 10) to don't"}, {}, {}},
    {"gv_bind 5 \"\" extra", {"Binding not stored: it is empty"}, {"Binding not stored: it is empty"}, {}},
    {"gv_unbind", {"Usage: gv_unbind SLOT (the slot counts from 0)"}, {}, {}},
    {"gv_unbind x", {"Not a slot number: x"}, {}, {}},
    {"gv_unbind 42", {"Nothing to unbind: slot 42 (Preset 43) has no binding"}, {}, {}},
    {"gv_unbind 3", {"Unbound slot 3 (Preset 4)"}, {}, {}},
    {"gv_list",
     {"Slot 1 -> a;b", "Slot 2 -> two", "Slot 3 -> abc"},
     {"Slot 1 -> a;b", "Slot 2 -> two", "Slot 3 -> abc"},
     {}},
    {"gv_apply", {"Usage: gv_apply SLOT (the slot counts from 0)"}, {}, {}},
    {"gv_apply x", {"Not a slot number: x"}, {}, {}},
    {"gv_apply 7", {"Nothing applied: slot 7 (Preset 8) has no binding"}, {}, {}},
    {"gv_apply 3", kItemModAbc + Lines{"Applied the code of slot 3 (Preset 4): abc"}, kItemModAbc, kApplyAbc},
    {"gv_apply 1", {"Item-mod code of slot 1 (Preset 2) not applied: it contains ';'"}, {kSemicolonHeldBack}, {}},
    {"gv_apply_2", kItemModTwo + Lines{"Applied the code of slot 2 (Preset 3): two"}, kItemModTwo, kApplyTwo},
    {"gv_apply_1", {"Item-mod code of slot 1 (Preset 2) not applied: it contains ';'"}, {kSemicolonHeldBack}, {}},
    {"gv_apply_4", {"Nothing applied: slot 4 (Preset 5) has no binding"}, {}, {}},
    // Equips are applies too; an unbound preset applies nothing, and says nothing.
    {"garage_equip 3", kItemModAbc + Lines{"Applied the code of slot 3 (Preset 4): abc"}, kItemModAbc, kApplyAbc},
    {"garage_equip 1", {"Item-mod code of slot 1 (Preset 2) not applied: it contains ';'"}, {kSemicolonHeldBack}, {}},
    {"garage_equip 9", {}, {}, {}},
    {"gv_bind_current three", {"Not a slot number: three"}, {}, {}},
    {"gv_bind_current 6",
     {"Nothing bound: Item Mod wears no code now"},
     {"Nothing bound: Item Mod wears no code now"},
     {}},
    {"cl_itemmod_code worn;gv_bind_current 6",
     {"Item Mod code set: worn", "Bound slot 6 (Preset 7) to worn"},
     {"Item Mod code set: worn"},
     {"cl_itemmod_code worn"}},
    {"cl_itemmod_code worn;gv_bind_current 3",
     {"Item Mod code set: worn", "Bound slot 3 (Preset 4) to worn, replacing abc"},
     {"Item Mod code set: worn"},
     {"cl_itemmod_code worn"}},
    // The look worn is slot 3's code already: nothing is bound, and the line says
    // how a new look is bound.
    {"cl_itemmod_code abc;gv_bind_current 3",
     {"Item Mod code set: abc", kSameCodeSlot3},
     {"Item Mod code set: abc", kSameCodeSlot3},
     {"cl_itemmod_code abc"}},
    {"gv_reload", {"Loaded preset_bindings.cfg again: 3 bindings"}, {}, {}},
    {"gv_reload", {"Loaded preset_bindings.cfg again: 1 binding"}, {}, {}, {"gv_unbind 1", "gv_unbind 2"}},
    {"gv_reload",
     {"Loaded preset_bindings.cfg again: 0 bindings"},
     {},
     {},
     {"gv_unbind 1", "gv_unbind 2", "gv_unbind 3"}},
    // A file still unread has said so, and says nothing of a load.
    {"gv_reload", {kNotLoaded}, {kNotLoaded}, {}, {}, true},
};

// Each case in a fresh session holding slots 1 to 3, gv_verbose set as typed.
Lines answer(const VerboseCase& c, const char* verbose, Lines& sent) {
    SandboxSession session;
    session.load();
    session.run({"gv_bind 1 \"a;b\"", "gv_bind 2 two", "gv_bind 3 abc", std::string("gv_verbose ") + verbose});
    session.run(c.before);
    if (c.fileUnreadable) {
        std::filesystem::remove(session.bindingFile());
        std::filesystem::create_directory(session.bindingFile());
    }
    session.host.clearGameCommands();
    const Lines output = session.run({c.line});
    sent = session.host.gameCommands();
    return output;
}

// The case as a failure names it: what ran before the line, and the line.
std::string describe(const VerboseCase& c) {
    std::string text;
    for (const std::string& line : c.before) {
        text += line + "; ";
    }
    return text + (c.fileUnreadable ? "(the file unreadable) " : "") + c.line;
}

TEST(VerboseAnswers, AtOneEachCommandSaysWhatItDid) {
    for (const VerboseCase& c : kCases) {
        Lines sent;
        EXPECT_EQ(answer(c, "1", sent), c.atOne) << describe(c);
        EXPECT_EQ(sent, c.sent) << describe(c);
    }
}

TEST(VerboseAnswers, AtZeroOnlyTheLinesThatAreAlwaysSaid) {
    for (const VerboseCase& c : kCases) {
        Lines sent;
        EXPECT_EQ(answer(c, "0", sent), c.atZero) << describe(c);
        EXPECT_EQ(sent, c.sent) << describe(c);
    }
}

TEST(VerboseAnswers, StartsAtZeroAndTheConsoleSwitchesIt) {
    SandboxSession session;
    session.load();
    EXPECT_EQ(session.run({"gv_verbose"}), Lines{"gv_verbose = 0"});
    EXPECT_EQ(session.run({"gv_unbind 4"}), Lines{});
    session.run({"gv_verbose 1"});
    EXPECT_EQ(session.run({"gv_unbind 4"}), Lines{"Nothing to unbind: slot 4 (Preset 5) has no binding"});
    session.run({"gv_verbose 0"});
    EXPECT_EQ(session.run({"gv_unbind 4"}), Lines{});
}

// The host restores a saved value as it registers the variable, without a change
// notification: a saved 1 answers from the first command on.
TEST(VerboseAnswers, ASavedOneIsHonouredAtLoad) {
    struct Case {
        const char* saved; // null: nothing saved
        bool answers;
    };
    const Case cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"7", true}};
    for (const Case& c : cases) {
        const std::string label = c.saved ? std::string("saved ") + c.saved : "nothing saved";
        SandboxSession session;
        if (c.saved) {
            session.host.setSavedValue("gv_verbose", c.saved);
        }
        session.load();
        EXPECT_EQ(session.run({"gv_unbind 4"}),
                  c.answers ? Lines{"Nothing to unbind: slot 4 (Preset 5) has no binding"} : Lines{})
            << label;
        EXPECT_EQ(session.run({"gv_verbose"}), Lines{std::string("gv_verbose = ") + (c.answers ? "1" : "0")}) << label;
    }
}

} // namespace
