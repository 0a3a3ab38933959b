// Binding tables for the benchmarks.
#include "bench/BenchFixtures.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

using namespace gorvane;

BindingTable makeBindingTable(std::size_t count) {
    // Item-mod codes are base64 text; a fixed seed keeps the files byte-identical
    // from run to run.
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<std::size_t> length(24, 88);
    std::uniform_int_distribution<std::size_t> letter(0, kAlphabet.size() - 1);
    BindingTable table;
    for (std::size_t slot = 0; slot < count; ++slot) {
        std::string code(length(random), ' ');
        for (char& c : code) {
            c = kAlphabet[letter(random)];
        }
        table.emplace_hint(table.end(), static_cast<std::int32_t>(slot), std::move(code));
    }
    return table;
}
