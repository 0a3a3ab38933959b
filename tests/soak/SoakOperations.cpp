// The operations of the soak and the random words they are made of.
#include "tests/soak/SoakOperations.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "tests/soak/SoakText.h"

using namespace gorvane;

namespace {

using Effect = std::function<void(SoakModel&, StepExpectation&)>;

// One console statement and what it must do.
struct ConsoleStatement {
    // What is typed, joined as is into the console line; it may hold quotes, control bytes or a
    // NUL.
    std::string text;
    // Run on the model only after the host has executed the whole line, so it must carry copies of
    // what it needs.
    Effect effect;
};

// A slot as typed at the console, and the slot the command must read from it.
struct SlotWord {
    std::string typed;
    // Empty when no slot can be read from the word; the statement must then change nothing and
    // print nothing.
    std::optional<std::int32_t> slot;
};

// An item-mod code as typed at the console, and the code the command must receive.
struct CodeWord {
    std::string typed;
    std::string code;
};

// Words without a number, with a doubled sign, or just past the 32-bit range: 2147483648 is one
// above the largest slot, -2147483649 one below the smallest.
const std::vector<std::string> kNotSlots = {
    "abc", "-", "+", "\"\"", "\" \"", "x7", "+-1", "--1", "2147483648", "-2147483649", "99999999999",
};
// Tails that end a number without spoiling it: "5.9" must be read as slot 5, neither refused nor
// rounded.
const std::vector<std::string> kTextAfterNumber = {"x", ".9", "abc", "_1"};
// At the largest slot the panel's number is 2147483648, which no longer fits the slot's own type;
// the model therefore counts it as text.
const std::vector<std::int32_t> kFarSlots = {std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max(), 1000000};
// Both sides of the field's range 1 to 50, with its nearest neighbours 0 and 51; the model expects
// 1 or 50 after each.
const std::vector<int> kPresetNumbersOutOfRange = {-7, -1, 0, 51, 60, 100, 999};

// No blank, quote or ';' is among these, so a token can be typed without quotes, and a code built
// from tokens is held back only if codeWord adds such a byte.
constexpr std::string_view kTokenCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.:/";
// What the player types: mostly letters, and often the bytes that matter (blanks,
// the console's ';' and '"', a format's '%').
constexpr std::string_view kTypedCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789    ;;\"\"%%#\\";

// Repeats in the set act as weights: a blank stands four times in kTypedCharacters and a letter
// once. The set must not be empty, and a length of 0 gives empty text.
std::string randomText(SoakRandom& random, std::string_view characters, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += characters[static_cast<std::size_t>(random.below(static_cast<int>(characters.size())))];
    }
    return text;
}

std::string token(SoakRandom& random, int length) {
    return randomText(random, kTokenCharacters, length);
}

std::string token(SoakRandom& random) {
    return token(random, random.between(1, 12));
}

// The result can be blanks alone. Add Binding must then store nothing, and Save must leave the old
// code in place.
std::string typedText(SoakRandom& random) {
    const int length = random.percent(85) ? random.between(1, 16) : random.between(30, 80);
    return randomText(random, kTypedCharacters, length);
}

std::vector<std::int32_t> boundSlots(const SoakModel& model, std::optional<std::int32_t> except = std::nullopt) {
    std::vector<std::int32_t> slots;
    for (const auto& binding : model.bindings) {
        // A slot compared with an empty optional counts as different, so without an exception
        // every bound slot is kept.
        if (binding.first != except) {
            slots.push_back(binding.first);
        }
    }
    return slots;
}

// Mostly the game's presets and the numbered commands' slots, sometimes negative
// or far slots, and with the given chance one that is bound.
std::int32_t someSlot(SoakRandom& random, const SoakModel& model, int boundPercent) {
    // The test for an empty table comes first, so that pick is not handed an empty list.
    if (!model.bindings.empty() && random.percent(boundPercent)) {
        return random.pick(boundSlots(model));
    }
    // Of 100 rolls, 60 give slots 0 to 11, 18 give 12 to 55, 14 give -3 to -1 and 8 a far slot.
    // The panel's form can add only slots 0 to 49, so the rest reach the table through the console
    // alone.
    const int roll = random.below(100);
    if (roll < 60) {
        return random.between(0, 11);
    }
    if (roll < 78) {
        return random.between(12, 55);
    }
    if (roll < 92) {
        return random.between(-3, -1);
    }
    return random.pick(kFarSlots);
}

// Half of the rolls (6 to 11) give the plain number, the others a spelling that tests how the
// command reads it. The returned slot is what must be read, which is not always the slot passed
// in.
SlotWord slotWord(SoakRandom& random, std::int32_t slot) {
    const std::string number = std::to_string(slot);
    switch (random.below(12)) {
    case 0:
        // A negative slot falls through to the plain form, because "+-3" is not a number.
        if (slot >= 0) {
            return {"+" + number, slot};
        }
        break;
    case 1:
        return {number + random.pick(kTextAfterNumber), slot};
    case 2:
        // White space inside the quotes comes before the digits and must be skipped: the word " 7"
        // is slot 7.
        return {std::string("\"") + (random.percent(50) ? " " : "\t") + number + "\"", slot};
    case 3:
        // Zeros in front must not turn the number octal: "0010" is slot 10. A negative slot is
        // left plain, since "00-3" would be read as 0.
        if (slot >= 0) {
            return {"00" + number, slot};
        }
        break;
    case 4:
        return {"0x" + number, 0}; // decimal only: the number ends at the x
    case 5:
        // The slot passed in is dropped here; only the bad word counts.
        return {random.pick(kNotSlots), std::nullopt};
    default:
        break;
    }
    return {number, slot};
}

// The quotes belong to the typed word, not to the code. The code itself must hold no quote, as
// that would end the word early.
CodeWord quoted(const std::string& code) {
    return {"\"" + code + "\"", code};
}

// Rolls 0 to 11 each give one special kind of code, and the other 10 of the 22 a plain token.
CodeWord codeWord(SoakRandom& random) {
    switch (random.below(22)) {
    case 0:
        // The double blank must be stored as typed, not shrunk to one.
        return quoted(token(random) + "  " + token(random) + " " + token(random));
    case 1:
        // Stored with its leading blanks, but the file does not give them back: "  ab" becomes
        // "ab" after a reload, and the model follows.
        return quoted(std::string(static_cast<std::size_t>(random.between(1, 3)), ' ') + token(random));
    case 2:
        // Refused as white space only, since the file line would read back as no binding.
        return quoted(std::string(static_cast<std::size_t>(random.between(1, 3)), ' '));
    case 3:
        return quoted("");
    case 4:
        // Inside quotes the ';' does not end the statement. The code is stored with a notice and
        // is not sent when applied.
        return quoted(token(random) + ";" + token(random));
    case 5:
        // A tab within the code survives a reload, yet as a control byte it keeps the code from
        // being sent.
        return quoted(token(random) + "\t" + token(random));
    case 6:
        // This code changes its nature on reload: "\vab" is stored but held back from sending, and
        // once the file has dropped the leading blank, "ab" can be sent.
        return quoted(std::string(random.percent(50) ? "\v" : "\f") + token(random));
    case 7:
        // Refused, because the line break would cut the code's line in the binding file.
        return quoted(token(random) + "\n" + token(random));
    case 8:
        return quoted(token(random) + (random.percent(50) ? "\r" : "\r\n") + token(random));
    case 9: {
        // The NUL is built with a count, since a plain "\0" literal would be taken as an empty
        // string and add nothing.
        const std::string code = token(random) + std::string(1, '\0') + token(random);
        return {code, code};
    }
    case 10: {
        // Format marks and a two-byte UTF-8 letter must pass through unchanged; neither is among
        // the held-back bytes, so this code is both stored and sent.
        const std::string code = token(random) + "%s%d\xC3\xA9" + token(random);
        return {code, code};
    }
    case 11: {
        // Long enough to show any fixed-size buffer on the way: the whole code must be stored and
        // sent, not a cut one.
        const std::string code = token(random, random.between(41, 600));
        return {code, code};
    }
    default: {
        const std::string code = token(random);
        return {code, code};
    }
    }
}

// For statements that must have no effect at all. Since nothing is added to the step, any line
// printed or file written shows as a disagreement.
void nothing(SoakModel&, StepExpectation&) {}

ConsoleStatement bindStatement(SoakRandom& random, const SoakModel& model) {
    const SlotWord slot = slotWord(random, someSlot(random, model, 30));
    const CodeWord code = codeWord(random);
    // Form 0 leaves out the code, form 1 leaves out both words, form 2 adds a word too many; the
    // other seven are well formed.
    const int form = random.below(10);
    if (form == 0) {
        return {"gv_bind " + slot.typed, nothing};
    }
    if (form == 1) {
        return {"gv_bind", nothing};
    }
    // Words after the code are not part of it.
    const std::string extra = form == 2 ? " " + token(random) : "";
    // Slot and code are captured by copy because the effect runs after this function has returned.
    // With no readable slot nothing is expected, not even a complaint about a bad code.
    return {"gv_bind " + slot.typed + " " + code.typed + extra, [slot, code](SoakModel& m, StepExpectation& s) {
                if (slot.slot) {
                    expectBind(m, *slot.slot, code.code, s);
                }
            }};
}

ConsoleStatement unbindStatement(SoakRandom& random, const SoakModel& model) {
    // Bound slots are favoured so that removals really happen; unbinding a slot without a binding
    // must not rewrite the file.
    const SlotWord slot = slotWord(random, someSlot(random, model, 70));
    if (random.percent(10)) {
        return {"gv_unbind", nothing};
    }
    const std::string extra = random.percent(10) ? " " + token(random) : "";
    return {"gv_unbind " + slot.typed + extra, [slot](SoakModel& m, StepExpectation& s) {
                if (slot.slot) {
                    expectUnbind(m, *slot.slot, s);
                }
            }};
}

ConsoleStatement listStatement(SoakRandom& random) {
    // Words after the name change nothing.
    const std::string extra = random.percent(20) ? " " + token(random) + " " + token(random) : "";
    // The lines are worked out when the effect runs, not when the statement is built, so in
    // "gv_unbind 3;gv_list" the list is already without slot 3.
    return {"gv_list" + extra, [](SoakModel& m, StepExpectation& s) {
                const std::vector<std::string> lines = listLines(m.bindings);
                s.console.insert(s.console.end(), lines.begin(), lines.end());
            }};
}

ConsoleStatement applyStatement(SoakRandom& random, const SoakModel& model) {
    const SlotWord slot = slotWord(random, someSlot(random, model, 60));
    if (random.percent(10)) {
        return {"gv_apply", nothing};
    }
    // Applying by hand does not depend on the enabled switch, and a slot without a binding gives
    // no output.
    return {"gv_apply " + slot.typed, [slot](SoakModel& m, StepExpectation& s) {
                if (slot.slot) {
                    expectApplySlot(m, *slot.slot, s);
                }
            }};
}

ConsoleStatement applyNumberedStatement(SoakRandom& random) {
    if (random.percent(5)) {
        // There are numbered commands for 1 to 10 only.
        const std::string name = random.percent(50) ? "gv_apply_0" : "gv_apply_11";
        return {name, [name](SoakModel&, StepExpectation& s) { s.console.push_back("Unknown command: " + name); }};
    }
    const std::int32_t slot = random.between(1, 10);
    // A number after the name must be ignored: "gv_apply_3 7" applies slot 3.
    const std::string extra = random.percent(20) ? " " + std::to_string(random.between(0, 20)) : "";
    return {"gv_apply_" + std::to_string(slot) + extra,
            [slot](SoakModel& m, StepExpectation& s) { expectApplySlot(m, slot, s); }};
}

ConsoleStatement enabledStatement(SoakRandom& random) {
    const bool value = random.percent(50);
    return {std::string("gv_enabled ") + (value ? "1" : "0"),
            [value](SoakModel& m, StepExpectation&) { expectEnabledSet(m, value); }};
}

ConsoleStatement equipStatement(SoakRandom& random, const SoakModel& model) {
    // An equip without parameters must leave even the equipped slot as it was.
    if (random.percent(15)) {
        return {"garage_equip_null", nothing};
    }
    const std::int32_t slot = someSlot(random, model, 50);
    return {"garage_equip " + std::to_string(slot),
            [slot](SoakModel& m, StepExpectation& s) { expectEquip(m, slot, s); }};
}

ConsoleStatement randomStatement(SoakRandom& random, const SoakModel& model) {
    // The shares out of 20 are bind 6, unbind 3, list 1, apply 3, numbered apply 3, enabled 1 and
    // equip 3.
    const int roll = random.below(20);
    if (roll < 6) {
        return bindStatement(random, model);
    }
    if (roll < 9) {
        return unbindStatement(random, model);
    }
    if (roll < 10) {
        return listStatement(random);
    }
    if (roll < 13) {
        return applyStatement(random, model);
    }
    if (roll < 16) {
        return applyNumberedStatement(random);
    }
    if (roll < 17) {
        return enabledStatement(random);
    }
    return equipStatement(random, model);
}

using Outcome = std::optional<std::string>; // what was done, or nothing when the operation cannot run now

// One console line: mostly one statement, sometimes two joined by ';'.
Outcome consoleLine(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation& step) {
    // Both statements are drawn from the model as it stands before the line, so the second may
    // name a slot that the first has just unbound.
    std::vector<ConsoleStatement> statements = {randomStatement(random, model)};
    if (random.percent(15)) {
        statements.push_back(randomStatement(random, model));
    }
    std::string line;
    for (const ConsoleStatement& statement : statements) {
        line += (line.empty() ? "" : ";") + statement.text;
    }
    session.host.execute(line);
    // Effects run in the order of the statements, because the second must see what the first did
    // to the model.
    for (const ConsoleStatement& statement : statements) {
        statement.effect(model, step);
    }
    return "console " + shown(line);
}

Outcome equipThroughGarage(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation& step) {
    if (random.percent(10)) {
        // Nothing is added to the model or the step: this call must pass without a trace.
        session.host.equipPresetWithoutParameters();
        return std::string("garage equips with no parameter block");
    }
    const std::int32_t slot = someSlot(random, model, 50);
    session.host.equipPreset(slot);
    expectEquip(model, slot, step);
    return "garage equips index " + std::to_string(slot);
}

// What a player does to a code field: the text there kept, replaced or cleared,
// and new text typed or pasted.
struct FieldChange {
    FieldEdit edit;
    FieldInput input;
    std::string text;
};

FieldChange randomFieldChange(SoakRandom& random) {
    // Six rolls in ten append, three replace and one clears.
    const int roll = random.below(10);
    if (roll == 9) {
        return {FieldEdit::Clear, FieldInput::Typed, ""};
    }
    const FieldEdit edit = roll < 6 ? FieldEdit::Append : FieldEdit::Replace;
    if (random.percent(70)) {
        return {edit, FieldInput::Typed, typedText(random)};
    }
    // Codes are copied whole from elsewhere, often longer than a fixed field would hold.
    const int length = random.percent(50) ? random.between(1, 40) : random.between(400, 900);
    return {edit, FieldInput::Pasted, randomText(random, kTypedCharacters, length)};
}

// The field's text after the change: each field holds text of any length.
std::string fieldAfterChange(const std::string& old, const FieldChange& change) {
    // Replace and Clear both start from nothing, and Clear brings no text, so it ends empty. With
    // "ab" in the field, appending "c" gives "abc" and replacing gives "c".
    return (change.edit == FieldEdit::Append ? old : std::string()) + change.text;
}

std::string describe(const FieldChange& change) {
    if (change.edit == FieldEdit::Clear) {
        return "clear";
    }
    return std::string(change.edit == FieldEdit::Append ? "append, " : "replace, ") +
           (change.input == FieldInput::Pasted ? "paste " : "type ") + shown(change.text);
}

Outcome typeNewCode(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation&) {
    const FieldChange change = randomFieldChange(random);
    // In Dear ImGui the part of a label from "##" on is not drawn but still identifies the widget,
    // so the field is found by it.
    session.editField("##newcode", {}, change.edit, change.input, change.text);
    model.newCode = fieldAfterChange(model.newCode, change);
    return "panel: code field, " + describe(change);
}

Outcome setPresetNumber(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation&) {
    if (random.percent(50)) {
        const int typed = random.percent(30) ? random.pick(kPresetNumbersOutOfRange) : random.between(1, 50);
        session.typePresetNumber(std::to_string(typed));
        model.newPresetNumber = clampedPresetNumber(typed);
        return "panel: preset number, type " + std::to_string(typed);
    }
    const bool up = random.percent(50);
    const bool fast = random.percent(20);
    session.stepPresetNumber(up ? "+" : "-", fast);
    // A fast step of 100 is wider than the whole range, so it always lands on an end: 20 becomes
    // 120 and then 50, or -80 and then 1.
    const int change = (fast ? 100 : 1) * (up ? 1 : -1);
    model.newPresetNumber = clampedPresetNumber(static_cast<long long>(model.newPresetNumber) + change);
    return std::string("panel: preset number, ") + (fast ? "Ctrl+" : "") + (up ? "\"+\"" : "\"-\"");
}

Outcome pressAdd(SoakRandom&, SoakSession& session, SoakModel& model, StepExpectation& step) {
    // The button is pressed whatever the code field holds. With blanks only, the model expects no
    // save and the field's text kept.
    session.click("Add Binding");
    expectAddPressed(model, step);
    return std::string("panel: Add Binding");
}

void clickHeader(SoakSession& session, SoakModel& model, std::int32_t slot) {
    // The label must match the one on screen, so it is built from the equipped slot as it is now.
    // Dear ImGui derives the header's identity from it, which is why the model keys open headers
    // by the same two facts.
    session.click(headerLabel(slot, slot == model.equippedSlot).c_str(), inBinding(slot));
    toggleHeader(model, slot);
}

void openHeader(SoakSession& session, SoakModel& model, std::int32_t slot) {
    // A click on a header that is already open would close it and hide the buttons the caller
    // needs.
    if (!headerOpen(model, slot)) {
        clickHeader(session, model, slot);
    }
}

Outcome toggleRandomHeader(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation&) {
    if (model.bindings.empty()) {
        return std::nullopt;
    }
    const std::int32_t slot = random.pick(boundSlots(model));
    clickHeader(session, model, slot);
    return "panel: header of slot " + std::to_string(slot);
}

// A binding shown in its view form, with "Edit" and "Remove": one not in edit
// mode, its header opened first.
std::optional<std::int32_t> openViewForm(SoakRandom& random, SoakSession& session, SoakModel& model) {
    // The binding in edit mode shows Save and Cancel instead, so it is left out; if it is the only
    // one, there is nothing to press.
    const std::vector<std::int32_t> slots = boundSlots(model, model.editingSlot);
    if (slots.empty()) {
        return std::nullopt;
    }
    const std::int32_t slot = random.pick(slots);
    openHeader(session, model, slot);
    return slot;
}

Outcome pressEdit(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation&) {
    const std::optional<std::int32_t> slot = openViewForm(random, session, model);
    if (!slot) {
        return std::nullopt;
    }
    session.click("Edit", inBinding(*slot));
    // If another slot was in edit mode, the edit moves here and its unsaved text is replaced by
    // this binding's code.
    expectEditPressed(model, *slot);
    return "panel: Edit on slot " + std::to_string(*slot);
}

Outcome pressRemove(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation& step) {
    const std::optional<std::int32_t> slot = openViewForm(random, session, model);
    if (!slot) {
        return std::nullopt;
    }
    session.click("Remove", inBinding(*slot));
    // The slot being edited is not among those offered, so an edit in progress goes on
    // undisturbed.
    expectRemovePressed(model, *slot, step);
    return "panel: Remove on slot " + std::to_string(*slot);
}

// The edit form shows only while the slot in edit mode has a binding; its header is opened first.
bool openEditForm(SoakSession& session, SoakModel& model) {
    // A console unbind can take the binding away while its slot stays in edit mode. The form is
    // then gone, and comes back if the slot is bound again.
    if (!model.editingSlot || model.bindings.count(*model.editingSlot) == 0) {
        return false;
    }
    openHeader(session, model, *model.editingSlot);
    return true;
}

Outcome typeEditCode(SoakRandom& random, SoakSession& session, SoakModel& model, StepExpectation&) {
    if (!openEditForm(session, model)) {
        return std::nullopt;
    }
    const FieldChange change = randomFieldChange(random);
    session.editField("##editcode", inBinding(*model.editingSlot), change.edit, change.input, change.text);
    model.editCode = fieldAfterChange(model.editCode, change);
    return "panel: edit field of slot " + std::to_string(*model.editingSlot) + ", " + describe(change);
}

Outcome pressSave(SoakRandom&, SoakSession& session, SoakModel& model, StepExpectation& step) {
    if (!openEditForm(session, model)) {
        return std::nullopt;
    }
    // Copied first, because the save ends edit mode and the account below still needs the slot.
    const std::int32_t slot = *model.editingSlot;
    session.click("Save", inBinding(slot));
    expectSavePressed(model, step);
    return "panel: Save on slot " + std::to_string(slot);
}

Outcome pressCancel(SoakRandom&, SoakSession& session, SoakModel& model, StepExpectation&) {
    if (!openEditForm(session, model)) {
        return std::nullopt;
    }
    const std::int32_t slot = *model.editingSlot;
    session.click("Cancel", inBinding(slot));
    // Only edit mode ends: no save is expected, and the edit text stays in the model until the
    // next Edit overwrites it.
    model.editingSlot.reset();
    return "panel: Cancel on slot " + std::to_string(slot);
}

Outcome clickCheckbox(SoakRandom&, SoakSession& session, SoakModel& model, StepExpectation&) {
    session.click("Enable automatic preset switching");
    expectCheckboxClicked(model);
    return std::string("panel: enable checkbox");
}

Outcome reloadPlugin(SoakRandom&, SoakSession& session, SoakModel& model, StepExpectation& step) {
    // Whether the library really left the process decides what must be forgotten: the preset
    // number goes back to 1 only if it did, while the other fields are reset either way.
    const bool unloaded = session.reload();
    expectReload(model, unloaded, step);
    return std::string(unloaded ? "host: unload and load (library left the process)"
                                : "host: unload and load (library stayed mapped)");
}

struct Operation {
    const char* kind;
    // A share of the sum of all weights, which is 105 here, not a percentage.
    int weight;
    // Must act on both the session and the model, or return nothing before touching either, since
    // the caller then tries another operation with the same step.
    Outcome (*perform)(SoakRandom&, SoakSession&, SoakModel&, StepExpectation&);
};

// The console entry must stay: it can always run, and it is what ends the search for a possible
// operation.
const Operation kOperations[] = {
    {"console", 50, consoleLine},   {"garage", 10, equipThroughGarage},
    {"code field", 6, typeNewCode}, {"preset number", 5, setPresetNumber},
    {"Add Binding", 6, pressAdd},   {"header", 4, toggleRandomHeader},
    {"Edit", 5, pressEdit},         {"edit field", 4, typeEditCode},
    {"Save", 4, pressSave},         {"Cancel", 2, pressCancel},
    {"Remove", 4, pressRemove},     {"checkbox", 3, clickCheckbox},
    {"reload", 2, reloadPlugin},
};

const Operation& pickOperation(SoakRandom& random) {
    int totalWeight = 0;
    for (const Operation& operation : kOperations) {
        totalWeight += operation.weight;
    }
    // The roll is used up entry by entry: 62 passes "console" (62 - 50 = 12) and "garage" (12 - 10
    // = 2), and 2 is below 6, so "code field" is picked.
    int roll = random.below(totalWeight);
    for (const Operation& operation : kOperations) {
        if (roll < operation.weight) {
            return operation;
        }
        roll -= operation.weight;
    }
    // Not reached while the roll is below the total; it gives the function a result on every path.
    return kOperations[0];
}

} // namespace

PerformedOperation performRandomOperation(SoakRandom& random, SoakSession& session, SoakModel& model,
                                          StepExpectation& step) {
    // An operation that cannot run now (no binding to edit, say) gives way to another pick;
    // the console line always can.
    for (;;) {
        const Operation& operation = pickOperation(random);
        // On success the product and the model have both moved on, and the step holds what the
        // checker must find.
        if (Outcome account = operation.perform(random, session, model, step)) {
            return {operation.kind, *account};
        }
    }
}
