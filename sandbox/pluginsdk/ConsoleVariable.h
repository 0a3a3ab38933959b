// A console variable: its value, default, bounds and change callbacks, and the
// rules for turning a typed value into the stored one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/CVarWrapper.h"
#include "sandbox/pluginsdk/ConsoleLine.h"

namespace sandbox {

// Who made a registration: the sandbox itself or one loaded plug-in.
using OwnerId = std::uint32_t;
constexpr OwnerId kSandboxOwner = 0;

// Removes from a list of registrations (change listeners, event hooks) those the
// owner made, the rest kept in order.
template <typename Registration>
void dropOwnedBy(std::vector<Registration>& registrations, OwnerId owner) {
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [owner](const Registration& made) { return made.owner == owner; }),
                        registrations.end());
}

using ChangeCallback = std::function<void(std::string, CVarWrapper)>;

struct ChangeListener {
    OwnerId owner;
    ChangeCallback callback;
};

struct ConsoleVariable {
    OwnerId owner = kSandboxOwner;
    std::string name;
    std::string value;
    std::string defaultValue;
    std::string description;
    bool hasMin = false;
    float min = 0.0f;
    bool hasMax = false;
    float max = 0.0f;
    std::vector<ChangeListener> listeners;
    // How a console line naming the variable is taken, for a variable the game
    // reads its own way (the whole rest of the line, its own answers). Empty for
    // the usual: the name alone prints the value, the first word after it sets it.
    // Set only at registration, so it is read without the console's lock.
    std::function<void(const Statement&)> takeLine;
};

// The whole text as a number, or nothing when it is not one.
std::optional<float> parseNumber(const std::string& text);

// What the variable stores for a typed value: numbers are clamped to the bounds;
// a bounded variable holds numbers only, so other text gives nothing.
std::optional<std::string> valueToStore(const ConsoleVariable& variable, const std::string& text);

} // namespace sandbox
