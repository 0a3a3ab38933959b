// Counting heap allocations inside the benchmark binary: every global operator
// new, and every block Dear ImGui asks its allocator for.
#pragma once

#include <cstddef>

// Allocations made through operator new since the program started.
std::size_t operatorNewCount();

// Allocations made through Dear ImGui's allocator since countImGuiAllocations().
std::size_t imguiAllocationCount();

// Routes Dear ImGui's allocations through a counter; call before creating a context.
void countImGuiAllocations();
