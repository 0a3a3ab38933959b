// The least a plug-in must do to apply a binding when a preset is equipped: the
// baseline the equip hook is measured against.
#pragma once

#include <string>

#include "host/ActorWrapper.h"
#include "bindings/BindingTable.h"
#include "host/CVarManagerWrapper.h"

// Takes the same arguments as the equip hook, looks the slot up once and, when it
// is bound, sends the two item-mod command lines through `console`.
void applyByLookup(const gorvane::BindingTable& bindings, CVarManagerWrapper& console, ActorWrapper caller,
                   void* parameters, std::string eventName);
