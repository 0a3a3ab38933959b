// Wine's io.h without its macros for the POSIX names open and sopen, which rename
// every member function called open (a library's open() in one file and a call of
// it in another then disagree). Microsoft's header declares no such macro; the
// underscore names remain.
#pragma once

#include_next <io.h>

#undef open
#undef sopen
