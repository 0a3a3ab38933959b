// Gorvane.dll's version resource as Windows reads it: GetFileVersionInfoW and
// VerQueryValueW, the calls behind the file's Details page.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows_build/WindowsPaths.h"

namespace {

// Asks for the resource's size first, then reads it whole into a buffer of that size. An empty
// vector stands for failure of either call, so callers must check for it before querying.
std::vector<unsigned char> readVersionInfo() {
    const std::wstring file = pluginPath().wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    // A size of 0 means the size call failed, and the short circuit then skips the read.
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, info.data())) {
        info.clear();
    }
    return info;
}

// The value under `\StringFileInfo\<language and code page>\name`, for the first
// translation the resource lists; nothing when the name is absent.
std::optional<std::wstring> stringField(std::vector<unsigned char>& info, const std::wstring& name) {
    // Matches one entry of the resource's translation array, two 16-bit words, so the returned
    // pointer can be read through it directly.
    struct Translation {
        WORD language;
        WORD codePage;
    };
    // VerQueryValueW points this into `info`, so nothing is freed here and the buffer must outlive
    // its use.
    Translation* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof(Translation)) {
        return std::nullopt;
    }
    wchar_t block[64];
    // Each number becomes four hex digits with leading zeros: language 0x0409 and code page 0x04b0
    // give `\StringFileInfo\040904b0\`, 25 characters, well within the block.
    std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(info.data(), (block + name).c_str(), reinterpret_cast<void**>(&text), &length)) {
        return std::nullopt;
    }
    // The length counts the closing NUL when there is text.
    return length == 0 ? std::wstring() : std::wstring(text);
}

TEST(VersionResource, FixedPartGivesFileAndProductVersion1_0_0_5) {
    std::vector<unsigned char> info = readVersionInfo();
    ASSERT_FALSE(info.empty()) << "no version resource, error " << GetLastError();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit parts, the higher first: 0x00010000 is 1 and 0, 0x00000005 below
    // is 0 and 5, together 1.0.0.5.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000005u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000005u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST(VersionResource, TextFields) {
    std::vector<unsigned char> info = readVersionInfo();
    ASSERT_FALSE(info.empty()) << "no version resource, error " << GetLastError();
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    const Case filled[] = {
        {L"FileVersion", L"1.0.0.5"},
        {L"ProductVersion", L"1.0.0.5"},
        {L"OriginalFilename", L"Gorvane.dll"},
        {L"InternalName", L"Gorvane.dll"},
    };
    for (const Case& c : filled) {
        const std::optional<std::wstring> value = stringField(info, c.name);
        // Must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << "missing " << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(*value, c.value);
    }
    // Every other standard field carries nothing: empty, or not there at all.
    const wchar_t* blank[] = {L"CompanyName", L"FileDescription", L"LegalCopyright", L"LegalTrademarks",
                              L"ProductName", L"Comments",        L"PrivateBuild",   L"SpecialBuild"};
    for (const wchar_t* name : blank) {
        // An absent name becomes an empty string, so both accepted forms pass one comparison.
        // EXPECT lets the loop go on to the remaining names after a failure.
        EXPECT_EQ(stringField(info, name).value_or(L""), L"") << testing::PrintToString(std::wstring(name));
    }
}

} // namespace
