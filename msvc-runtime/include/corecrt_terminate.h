// Microsoft's C runtime declares terminate() here; Wine has no such header.
#pragma once
#include <eh.h>
