// What the binding file gives back for a table: the loader skips the blanks between
// the slot and the code (LF never gets there, it ends the line) and drops a line
// with no code left, so a code's leading blanks are lost and an empty code is dropped.
#pragma once

#include <string>

#include "bindings/BindingTable.h"

inline gorvane::BindingTable asStored(const gorvane::BindingTable& table) {
    gorvane::BindingTable stored;
    for (const auto& [slot, code] : table) {
        const std::size_t codeStart = code.find_first_not_of(" \t\v\f\r");
        if (codeStart != std::string::npos) {
            stored[slot] = code.substr(codeStart);
        }
    }
    return stored;
}
