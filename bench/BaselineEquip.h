// The least a plug-in must do to apply a binding when a preset is equipped: the
// baseline the equip hook is measured against.
#pragma once

#include <string>

#include "ActorWrapper.h"
#include "BindingTable.h"
#include "CVarManagerWrapper.h"

// Takes the same arguments as the equip hook, looks the slot up once and, when it
// is bound, sends the two item-mod command lines through `console`.
void applyByLookup(const BindingTable& bindings, CVarManagerWrapper& console, ActorWrapper caller, void* parameters,
                   std::string eventName);
