// Gorvane.dll loaded by the sandbox host through the Windows loader: the exported
// descriptor's 64 bytes, read at their offsets as a host compiled elsewhere would.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Host.h"
#include "TempFolder.h"
#include "WindowsPaths.h"

namespace {

// Copying the bytes out avoids casting the record to a struct or relying on its alignment. Value
// must be trivially copyable, and offset plus its size must stay within the record.
template <typename Value>
Value fieldAt(const unsigned char* record, std::size_t offset) {
    Value value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

// The record holds a pointer, not the characters; it can be followed because the DLL is loaded in
// this process.
std::string textAt(const unsigned char* record, std::size_t offset) {
    return fieldAt<const char*>(record, offset);
}

TEST(Descriptor, SixtyFourBytesAtTheirOffsets) {
    TempFolder folder;
    sandbox::Host host(folder.path());
    ASSERT_TRUE(host.loadPlugin(pluginPath()));
    const auto* record = reinterpret_cast<const unsigned char*>(host.descriptor());
    ASSERT_NE(record, nullptr);
    // GetModuleHandleW finds only a module already loaded, so loadPlugin must come first.
    const HMODULE module = GetModuleHandleW(L"Gorvane.dll");
    ASSERT_NE(module, nullptr);

    EXPECT_EQ(fieldAt<std::int32_t>(record, 0), 95);
    EXPECT_EQ(fieldAt<std::uint32_t>(record, 4), 0u);
    EXPECT_EQ(textAt(record, 8), "plugin/Gorvane.cpp");
    EXPECT_EQ(textAt(record, 16), "Gorvane");
    EXPECT_EQ(textAt(record, 24), "Gorvane");
    EXPECT_EQ(textAt(record, 32), "1.1.1");
    EXPECT_EQ(fieldAt<std::int32_t>(record, 40), 1);
    EXPECT_EQ(fieldAt<std::uint32_t>(record, 44), 0u);
    EXPECT_EQ(fieldAt<void*>(record, 48), reinterpret_cast<void*>(GetProcAddress(module, "getPlugin")));
    EXPECT_EQ(fieldAt<void*>(record, 56), reinterpret_cast<void*>(GetProcAddress(module, "deleteMe")));
    // Without these two checks, missing exports would go unnoticed if the fields at 48 and 56 were
    // null as well.
    EXPECT_NE(GetProcAddress(module, "getPlugin"), nullptr);
    EXPECT_NE(GetProcAddress(module, "deleteMe"), nullptr);
}

} // namespace
