// A replaced global operator new that counts its calls while counting is on. It
// serves the whole program, the libraries it loads included.
#pragma once

struct NewCount {
    bool counting = false;
    long allocations = 0;
};

extern NewCount newCount;
