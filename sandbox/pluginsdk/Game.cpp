// The game side: item-mod commands and the garage's equip-preset event.
#include "sandbox/pluginsdk/Game.h"

#include <charconv>

namespace sandbox {

namespace {

// The game's parameter block holds more than the preset index.
constexpr std::size_t kParameterBlockSize = 24;
constexpr unsigned char kUnreadFiller = 0xA5;

// Stands for the garage object that calls the event.
const char garageObject = 0;

} // namespace

Game::Game(Console& gameConsole) : console(gameConsole) {
    console.addCommand(kSandboxOwner, "cl_itemmod_code", "Set the Item Mod code: cl_itemmod_code CODE",
                       [this](const Statement& statement) { setItemModCode(statement); });
    console.addCommand(kSandboxOwner, "cl_itemmod_enabled", "Switch Item Mod on or off: cl_itemmod_enabled 0|1",
                       [this](const Statement& statement) { setItemModEnabled(statement); });
    console.addCommand(kSandboxOwner, "garage_equip", "Equip the garage preset at a 0-based index: garage_equip N",
                       [this](const Statement& statement) { equipFromConsole(statement); });
    console.addCommand(kSandboxOwner, "garage_equip_null", "Fire the equip-preset event without its parameter block",
                       [this](const Statement&) { equipPresetWithoutParameters(); });
}

void Game::addHook(OwnerId owner, const std::string& eventName, HookCallback callback) {
    const std::lock_guard<std::mutex> guard(lock);
    hooks[eventName].push_back(EventHook{owner, std::move(callback)});
}

ItemModState Game::itemMod() const {
    const std::lock_guard<std::mutex> guard(lock);
    return itemModState;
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
    // The block starts one byte past an aligned address, as nothing promises its
    // alignment, and ends where the allocation ends, so a read past it is caught.
    std::vector<unsigned char> storage(1 + kParameterBlockSize, kUnreadFiller);
    unsigned char* block = storage.data() + 1;
    const auto bits = static_cast<std::uint32_t>(index);
    for (int byte = 0; byte < 4; ++byte) {
        block[byte] = static_cast<unsigned char>(bits >> (8 * byte));
    }
    fire(kEquipPresetEvent, block);
}

bool Game::parsePresetIndex(const std::string& text, std::int32_t& index) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, index);
    return result.ec == std::errc() && result.ptr == end;
}

void Game::equipPresetWithoutParameters() {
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
        called = found->second;
    }
    const ActorWrapper caller(reinterpret_cast<std::uintptr_t>(&garageObject));
    for (const EventHook& hook : called) {
        console.runCallback(hook.owner, eventName + " hook", [&] { hook.callback(caller, parameters, eventName); });
    }
}

void Game::setItemModCode(const Statement& statement) {
    std::unique_lock<std::mutex> guard(lock);
    received.push_back(statement.text);
    if (statement.rest.empty()) {
        guard.unlock();
        console.print("Usage: cl_itemmod_code CODE");
        return;
    }
    itemModState.code = statement.rest;
    const ItemModListener listener = itemModListener;
    guard.unlock();
    console.print("Item Mod code set: " + statement.rest);
    if (listener) {
        listener(statement.rest);
    }
}

void Game::setItemModEnabled(const Statement& statement) {
    std::unique_lock<std::mutex> guard(lock);
    received.push_back(statement.text);
    if (statement.words.size() != 2 || (statement.words[1] != "0" && statement.words[1] != "1")) {
        guard.unlock();
        console.print("Usage: cl_itemmod_enabled 0|1");
        return;
    }
    const bool enabled = statement.words[1] == "1";
    itemModState.enabled = enabled;
    guard.unlock();
    console.print(enabled ? "Item Mod enabled" : "Item Mod disabled");
}

void Game::equipFromConsole(const Statement& statement) {
    std::int32_t index = 0;
    if (statement.words.size() != 2 || !parsePresetIndex(statement.words[1], index)) {
        console.print("Usage: garage_equip N (the preset's 0-based index, a 32-bit signed integer)");
        return;
    }
    equipPreset(index);
}

} // namespace sandbox
