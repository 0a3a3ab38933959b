// Microsoft's synchapi.h can be included on its own; Wine's needs the base types
// first.
#pragma once
#include <windows.h>
#include_next <synchapi.h>
