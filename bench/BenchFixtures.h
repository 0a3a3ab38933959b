// What the benchmarks work on: binding tables of a chosen size.
#pragma once

#include <cstddef>

#include "BindingTable.h"

// How a table's nodes lie in memory: side by side in slot order, as loading the
// file makes them in a fresh heap, or scattered, as in a heap long in use.
enum class NodeOrder { BySlot, Scattered };

// `count` bindings under slots 0 to count - 1, each with an item-mod code of 24
// to 88 bytes (56 on average) drawn from the code alphabet. The same bindings
// every run. Scattered tables are made by inserting the slots in shuffled order.
BindingTable makeBindingTable(std::size_t count, NodeOrder order = NodeOrder::BySlot);
