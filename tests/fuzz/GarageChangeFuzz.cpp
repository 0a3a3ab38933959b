// Fuzz target: recognising a change of the garage's list, held to the brute-force
// oracle of tests/garage (written from the rule) on lists longer than the
// exhaustive test reaches: an old list of up to seven presets over three names, then
// up to 16 new lists, each one the oracle reaches in at most two steps or any list of
// up to seven presets over four names (the bracket rule when no two steps reach it).
// The oracle's enumeration is the costly part, so one input checks many new lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bindings/GarageChange.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/garage/ChangeOracle.h"

using namespace gorvane;

namespace {

constexpr std::size_t kLongest = 7;

// A list of up to kLongest names from `alphabet`: a length byte, then a byte per name.
std::string listFrom(std::string_view& bytes, std::string_view alphabet) {
    std::string list;
    if (bytes.empty()) {
        return list;
    }
    const std::size_t length = static_cast<unsigned char>(bytes[0]) % (kLongest + 1);
    bytes.remove_prefix(1);
    for (std::size_t k = 0; k < length && !bytes.empty(); ++k) {
        list += alphabet[static_cast<unsigned char>(bytes[0]) % alphabet.size()];
        bytes.remove_prefix(1);
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string before = listFrom(bytes, "abc");
    const std::unordered_map<std::string, oracle::Outcome> outcomes = oracle::reachableOutcomes(before, "abcz");
    // The reached lists in a fixed order, so an input always picks the same ones.
    std::vector<std::string> reached;
    for (const auto& [list, outcome] : outcomes) {
        reached.push_back(list);
    }
    std::sort(reached.begin(), reached.end());
    const std::vector<std::string> beforeNames = oracle::presetNames(before);
    for (int checked = 0; checked < 16 && !bytes.empty(); ++checked) {
        const bool pickReachable = (static_cast<unsigned char>(bytes[0]) & 1) == 0;
        bytes.remove_prefix(1);
        std::string after;
        if (pickReachable) {
            std::size_t pick = 0;
            for (std::size_t k = 0; k < 2 && !bytes.empty(); ++k) {
                pick = pick * 256 + static_cast<unsigned char>(bytes[0]);
                bytes.remove_prefix(1);
            }
            after = reached[pick % reached.size()];
        } else {
            after = listFrom(bytes, "abcz");
        }
        const auto found = outcomes.find(after);
        const std::vector<PresetFate> expected =
            found == outcomes.end() ? oracle::bracketFates(before, after) : found->second.fates;
        fuzzCheck(followPresets(beforeNames, oracle::presetNames(after)) == expected,
                  "the fates are those of every fewest explanation, or the bracket rule's");
    }
    return 0;
}
