// Fuzz target: the binding file's parser and formatter.
// - Any bytes parse without a fault, and what they load to comes back unchanged
//   from its own file, whose bytes are in turn stable.
// - A table made straight from the input is written in the file's line form and
//   reloads as that form allows: a code's leading blanks are lost, and a code left
//   empty is dropped.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "bindings/BindingFile.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/StoredTable.h"

using namespace gorvane;

namespace {

void checkParsedTableRoundTrips(std::string_view bytes) {
    BindingTable parsed;
    parseBindings(bytes, parsed);
    const std::string formatted = formatBindings(parsed);
    BindingTable reparsed;
    parseBindings(formatted, reparsed);
    fuzzCheck(reparsed == parsed, "parse(format(parse(bytes))) == parse(bytes)");
    fuzzCheck(formatBindings(reparsed) == formatted, "format(parse(format(t))) == format(t)");
}

// Records end at LF (so no code holds one); each is a little-endian 32-bit slot and
// then the code. A later record for a slot replaces an earlier one.
BindingTable tableFromRecords(std::string_view bytes) {
    BindingTable table;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view record = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        std::uint32_t bits = 0;
        if (record.size() < sizeof bits) {
            continue;
        }
        std::memcpy(&bits, record.data(), sizeof bits);
        table[static_cast<std::int32_t>(bits)] = std::string(record.substr(sizeof bits));
    }
    return table;
}

void checkBuiltTableSurvivesItsFile(std::string_view bytes) {
    const BindingTable table = tableFromRecords(bytes);
    std::string expectedFile;
    for (const auto& [slot, code] : table) {
        expectedFile += std::to_string(slot) + " " + code + "\r\n";
    }
    const std::string formatted = formatBindings(table);
    fuzzCheck(formatted == expectedFile, "format writes 'slot SP code CR LF' per binding in slot order");
    BindingTable reloaded;
    parseBindings(formatted, reloaded);
    fuzzCheck(reloaded == asStored(table), "a formatted table reloads minus leading blanks and empty codes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkParsedTableRoundTrips(bytes);
    checkBuiltTableSurvivesItsFile(bytes);
    return 0;
}
