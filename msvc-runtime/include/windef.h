// Wine's windef.h without its macro for the keyword inline, which it defines for
// Microsoft's compiler (for old C); C++ forbids a macro for a keyword, and
// Microsoft's STL stops with an error when it finds one.
#pragma once

#include_next <windef.h>

#if defined(__cplusplus) && defined(inline)
#  undef inline
#endif
