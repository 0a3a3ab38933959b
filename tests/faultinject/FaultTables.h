// The two tables of a fault run: the binding file holds the old one when the program
// starts, and the program saves the new one over it. The new file is a few hundred
// bytes, so under the tests' write limit its save takes several writes.
#pragma once

#include <string>

#include "bindings/BindingTable.h"

inline gorvane::BindingTable oldFaultTable() {
    return {{-1, "old x y"}, {2, "old abc"}};
}

inline gorvane::BindingTable newFaultTable() {
    gorvane::BindingTable table;
    for (int slot = 0; slot < 12; ++slot) {
        table[slot * 7 - 20] = "new code " + std::to_string(slot) + " with some length";
    }
    return table;
}
