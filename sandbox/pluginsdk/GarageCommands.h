// The console commands that change the garage between equips, as a player does
// in the game's menus: list, add, delete, rename, swap and move presets, and make
// the garage unreadable for plug-ins. Each prints one line, or its usage.
#pragma once

#include <string>

#include "sandbox/pluginsdk/Console.h"
#include "sandbox/pluginsdk/Garage.h"

namespace sandbox {

void addGarageCommands(Console& console, Garage& garage);

// A preset's name as the console shows it: in double quotes, with a backslash, a
// double quote and each control byte escaped (\\, \", \xHH), so it stays one line.
std::string quotedPresetName(const std::string& name);

} // namespace sandbox
