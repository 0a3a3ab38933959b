// Fuzz target: the names file's parser and formatter.
// - Any bytes parse without a fault; what they give comes back whole from its own
//   file, which leaves no line out and is in turn stable.
// - A memory made straight from the input (any names and codes, any slots, any
//   reasons) is written as well-formed UTF-8 whose only control bytes are the CR LF
//   ending each line, and reads back exactly, ids numbered in the file's order.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bindings/NamesFile.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/Utf8Oracle.h"

using namespace gorvane;

namespace {

constexpr std::uint64_t kFirstId = 3;

void checkParsedMemoryRoundTrips(std::string_view bytes) {
    const NamesFileRead read = parseNames(bytes, kFirstId);
    const std::string formatted = formatNames(read.memory);
    const NamesFileRead again = parseNames(formatted, kFirstId);
    fuzzCheck(again.memory == read.memory, "parse(format(parse(bytes))) == parse(bytes)");
    fuzzCheck(again.unread.count == 0 && again.unread.bytes.empty(), "a written file leaves no line out");
    fuzzCheck(formatNames(again.memory) == formatted, "format(parse(format(m))) == format(m)");
}

// Takes `count` bytes from the front of `bytes`, fewer at its end.
std::string_view take(std::string_view& bytes, std::size_t count) {
    const std::string_view taken = bytes.substr(0, count);
    bytes.remove_prefix(taken.size());
    return taken;
}

// Records: a kind byte (preset, bound or aside, by its value modulo 3), a
// little-endian 32-bit slot, a reason byte, then a name and a code, each a length
// byte and that many bytes.
GarageMemory memoryFromRecords(std::string_view bytes) {
    GarageMemory memory;
    memory.nextAsideId = kFirstId;
    std::vector<std::string> list;
    while (bytes.size() >= 6) {
        const auto kind = static_cast<unsigned char>(take(bytes, 1)[0]) % 3;
        std::uint32_t bits = 0;
        std::memcpy(&bits, take(bytes, sizeof bits).data(), sizeof bits);
        const auto slot = static_cast<std::int32_t>(bits);
        const auto reason = static_cast<AsideReason>(static_cast<unsigned char>(take(bytes, 1)[0]) % 4);
        const auto field = [&] {
            const std::size_t length = bytes.empty() ? 0 : static_cast<unsigned char>(take(bytes, 1)[0]);
            return std::string(take(bytes, length));
        };
        std::string name = field();
        std::string code = field();
        if (kind == 0) {
            list.push_back(std::move(name));
        } else if (kind == 1) {
            memory.named[slot] = {std::move(name), std::move(code)};
        } else {
            memory.aside.push_back({slot, reason, std::move(name), std::move(code), memory.nextAsideId++});
        }
    }
    // An empty list writes no line, as no list does.
    if (!list.empty()) {
        memory.list = std::move(list);
    }
    return memory;
}

bool onlyLineEndsAreControlBytes(std::string_view file) {
    for (std::size_t at = 0; at < file.size(); ++at) {
        const auto byte = static_cast<unsigned char>(file[at]);
        const bool lineEnd = (byte == '\r' && at + 1 < file.size() && file[at + 1] == '\n') ||
                             (byte == '\n' && at > 0 && file[at - 1] == '\r');
        if ((byte < 0x20 || byte == 0x7F) && !lineEnd) {
            return false;
        }
    }
    return file.empty() || (file.size() >= 2 && file.substr(file.size() - 2) == "\r\n");
}

void checkBuiltMemorySurvivesItsFile(std::string_view bytes) {
    const GarageMemory memory = memoryFromRecords(bytes);
    const std::string formatted = formatNames(memory);
    fuzzCheck(wellFormedUtf8(formatted), "the file is well-formed UTF-8");
    fuzzCheck(onlyLineEndsAreControlBytes(formatted), "each line ends in CR LF, and no other control byte");
    const NamesFileRead read = parseNames(formatted, kFirstId);
    fuzzCheck(read.memory == memory, "parse(format(m)) == m");
    fuzzCheck(read.unread.count == 0, "a written file leaves no line out");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkParsedMemoryRoundTrips(bytes);
    checkBuiltMemorySurvivesItsFile(bytes);
    return 0;
}
