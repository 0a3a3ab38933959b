// An object that prints when it is made and destroyed, for the start-up test's
// .exe and .dll.
#pragma once

#include <cstdio>

struct LoudObject {
    const char* name;
    explicit LoudObject(const char* n) : name(n) { std::printf("construct %s\n", name); }
    ~LoudObject() { std::printf("destroy %s\n", name); }
};
