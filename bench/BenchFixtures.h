// What the benchmarks work on: binding tables of a chosen size.
#pragma once

#include <cstddef>

#include "bindings/BindingTable.h"

// `count` bindings under slots 0 to count - 1, each with an item-mod code of 24
// to 88 bytes (56 on average) drawn from the code alphabet. The same bindings
// every run.
gorvane::BindingTable makeBindingTable(std::size_t count);

// Table sizes: a player's dozens (10), the most the settings page makes (50), far
// more than anyone keeps (1 000), and 100 000 only to see that cost grows linearly.
inline constexpr std::size_t kTableSizes[] = {10, 50, 1000};
inline constexpr std::size_t kGrowthCheckSize = 100000;
