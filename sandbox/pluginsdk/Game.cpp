// The game side: Item Mod's variables and the garage's equip-preset event.
#include "sandbox/pluginsdk/Game.h"

#include <charconv>
#include <utility>

#include "sandbox/pluginsdk/GarageCommands.h"

namespace sandbox {

namespace {

// The game's parameter block holds more than the preset index.
constexpr std::size_t kParameterBlockSize = 24;
// Turns console statements into game actions. The Item Mod handlers record a statement, check it
// and set a console variable, while garage_equip changes the garage and then fires the equip event
// with the index packed into a byte block. Hooks and the Item Mod listener are copied out under
// the lock and called after it is released, so they can call back into the game.
constexpr unsigned char kUnreadFiller = 0xA5;

// Stands for the garage object that calls the event.
const char garageObject = 0;

// One of Item Mod's variables: the game's own, taking its console lines its own way.
ConsoleVariable itemModVariable(const char* name, const char* defaultValue, const char* description,
                                std::function<void(const Statement&)> takeLine) {
    // The owner stays kSandboxOwner and both bounds stay off unless the caller switches them on.
    ConsoleVariable variable;
    variable.name = name;
    variable.defaultValue = defaultValue;
    variable.description = description;
    variable.takeLine = std::move(takeLine);
    return variable;
}

} // namespace

Game::Game(Console& gameConsole, ItemModPresence itemModPresence) : console(gameConsole) {
    // When Missing, both variable pointers stay null, which itemMod() tests for.
    if (itemModPresence == ItemModPresence::Registered) {
        registerItemModVariables();
    }
    console.addCommand(kSandboxOwner, "garage_equip", "Equip the garage preset at a 0-based index: garage_equip N",
                       [this](const Statement& statement) { equipFromConsole(statement); });
    console.addCommand(kSandboxOwner, "garage_equip_null", "Fire the equip-preset event without its parameter block",
                       [this](const Statement&) { equipPresetWithoutParameters(); });
    addGarageCommands(console, garage);
}

void Game::registerItemModVariables() {
    itemModCode =
        console.addVariable(itemModVariable("cl_itemmod_code", "", "Set the Item Mod code: cl_itemmod_code CODE",
                                            [this](const Statement& statement) { setItemModCode(statement); }));
    ConsoleVariable enabled =
        itemModVariable("cl_itemmod_enabled", "0", "Switch Item Mod on or off: cl_itemmod_enabled 0|1",
                        [this](const Statement& statement) { setItemModEnabled(statement); });
    // A switch: a plug-in's setValue is held to 0..1 as well.
    enabled.hasMin = true;
    // Only max needs a value, as min already defaults to 0.
    enabled.hasMax = true;
    enabled.max = 1.0f;
    itemModEnabled = console.addVariable(std::move(enabled));
}

void Game::addHook(OwnerId owner, const std::string& eventName, HookCallback callback) {
    const std::lock_guard<std::mutex> guard(lock);
    // Hooks are appended without a check for duplicates, so one added twice is called twice per
    // event, in order of registration.
    hooks[eventName].push_back(EventHook{owner, std::move(callback)});
}

ItemModState Game::itemMod() const {
    // Both variables are registered together, so testing this one covers itemModEnabled too.
    if (!itemModCode) {
        return {};
    }
    // Any non-zero number counts as on, and text that is no number counts as off. The two values
    // are read in separate calls, so another thread may change one in between.
    return ItemModState{console.valueOf(*itemModCode), parseNumber(console.valueOf(*itemModEnabled)).value_or(0) != 0};
}

std::vector<std::string> Game::receivedCommands() const {
    const std::lock_guard<std::mutex> guard(lock);
    return received;
}

void Game::clearReceivedCommands() {
    const std::lock_guard<std::mutex> guard(lock);
    received.clear();
}

void Game::setItemModListener(ItemModListener listener) {
    const std::lock_guard<std::mutex> guard(lock);
    itemModListener = std::move(listener);
}

void Game::dropRegistrations(OwnerId owner) {
    const std::lock_guard<std::mutex> guard(lock);
    for (auto& event : hooks) {
        dropOwnedBy(event.second, owner);
    }
}

void Game::equipPreset(std::int32_t index) {
    // The result is ignored on purpose of the event: an index with no preset, such as -1, leaves
    // the equipped one alone but is still fired.
    garage.equip(index);
    // The block starts one byte past an aligned address, as nothing promises its
    // alignment, and ends where the allocation ends, so a read past it is caught.
    std::vector<unsigned char> storage(1 + kParameterBlockSize, kUnreadFiller);
    unsigned char* block = storage.data() + 1;
    const auto bits = static_cast<std::uint32_t>(index);
    for (int byte = 0; byte < 4; ++byte) {
        // Written lowest byte first whatever the host's byte order: 258 becomes 02 01 00 00, and
        // -1 becomes four FF bytes. The unsigned copy keeps the shifts free of sign effects.
        block[byte] = static_cast<unsigned char>(bits >> (8 * byte));
    }
    // The block lives only until this method returns, so a hook must read what it needs during the
    // call and not keep the pointer.
    fire(kEquipPresetEvent, block);
}

bool Game::parsePresetIndex(const std::string& text, std::int32_t& index) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, index);
    // Both tests are needed: "7x" parses as 7 but stops before the end, while "2147483648" is
    // consumed whole but is out of range. Empty text, leading blanks and a plus sign fail too, and
    // a failure leaves index unchanged.
    return result.ec == std::errc() && result.ptr == end;
}

void Game::equipPresetWithoutParameters() {
    // Hooks get a null parameters pointer here, and the garage is not touched.
    fire(kEquipPresetEvent, nullptr);
}

void Game::fire(const std::string& eventName, void* parameters) {
    std::vector<EventHook> called;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto found = hooks.find(eventName);
        if (found == hooks.end()) {
            return;
        }
        // Works on a copy, so a hook may add or drop hooks while the event runs. Such a change
        // counts from the next firing.
        called = found->second;
    }
    // Each event passes the same non-null address, so hooks see one constant caller.
    const ActorWrapper caller(reinterpret_cast<std::uintptr_t>(&garageObject));
    for (const EventHook& hook : called) {
        console.runCallback(hook.owner, eventName + " hook", [&] { hook.callback(caller, parameters, eventName); });
    }
}

// The whole rest of the line is the code, blanks and quotes included, as Item Mod
// takes it.
void Game::setItemModCode(const Statement& statement) {
    // Recorded before the check, so refused statements show up in receivedCommands() as well.
    record(statement);
    if (statement.rest.empty()) {
        console.print("Usage: cl_itemmod_code CODE");
        return;
    }
    // The variable is set before the listener is told, and the listener gets the code directly
    // rather than reading it back.
    console.setVariable(itemModCode, statement.rest);
    console.print("Item Mod code set: " + statement.rest);
    ItemModListener listener;
    {
        const std::lock_guard<std::mutex> guard(lock);
        listener = itemModListener;
    }
    if (listener) {
        listener(statement.rest);
    }
}

void Game::setItemModEnabled(const Statement& statement) {
    record(statement);
    // Compares text, not numbers, so "01" and "1.0" are refused although parseNumber would accept
    // them. A third word is refused too.
    if (statement.words.size() != 2 || (statement.words[1] != "0" && statement.words[1] != "1")) {
        console.print("Usage: cl_itemmod_enabled 0|1");
        return;
    }
    console.setVariable(itemModEnabled, statement.words[1]);
    console.print(statement.words[1] == "1" ? "Item Mod enabled" : "Item Mod disabled");
}

void Game::record(const Statement& statement) {
    const std::lock_guard<std::mutex> guard(lock);
    received.push_back(statement.text);
}

void Game::equipFromConsole(const Statement& statement) {
    std::int32_t index = 0;
    // The word count is tested first, so words[1] exists when it is parsed. Range is left to the
    // garage: with five presets, garage_equip 99 passes here and still fires the event.
    if (statement.words.size() != 2 || !parsePresetIndex(statement.words[1], index)) {
        console.print("Usage: garage_equip N (the preset's 0-based index, a 32-bit signed integer)");
        return;
    }
    equipPreset(index);
}

} // namespace sandbox
