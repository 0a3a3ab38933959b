// Binding tables for the benchmarks.
#include "BenchFixtures.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

BindingTable makeBindingTable(std::size_t count, NodeOrder order) {
    // Item-mod codes are base64 text; a fixed seed keeps the files byte-identical
    // from run to run.
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<std::size_t> length(24, 88);
    std::uniform_int_distribution<std::size_t> letter(0, kAlphabet.size() - 1);
    std::vector<std::int32_t> slots(count);
    std::iota(slots.begin(), slots.end(), 0);
    if (order == NodeOrder::Scattered) {
        std::shuffle(slots.begin(), slots.end(), random);
    }
    BindingTable table;
    for (const std::int32_t slot : slots) {
        std::string code(length(random), ' ');
        for (char& c : code) {
            c = kAlphabet[letter(random)];
        }
        table.emplace_hint(table.end(), slot, std::move(code));
    }
    return table;
}
