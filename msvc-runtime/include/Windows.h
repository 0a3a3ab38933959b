// Microsoft's sources include <Windows.h>; Wine names it windows.h, and file names
// are case-sensitive here.
#pragma once
#include <windows.h>
