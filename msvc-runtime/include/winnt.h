// Wine's winnt.h defines _InterlockedCompareExchange128 as an inline function for
// compilers other than MSVC; clang-cl has it built in and refuses a definition.
// Wine's copy is read under another name, and the name stays clang's.
#pragma once

#define _InterlockedCompareExchange128 __wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128
