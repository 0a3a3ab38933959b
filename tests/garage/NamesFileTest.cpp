// The names file's line rules through the pure parser, one table; the written form;
// and which remembered names count against the binding table.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bindings/GarageMemory.h"
#include "bindings/NamesFile.h"

using namespace gorvane;

using namespace std::string_literals;

namespace {

using List = std::optional<std::vector<std::string>>;
using Named = std::map<std::int32_t, NamedBinding>;
using Aside = std::vector<AsideBinding>;

// An unusual start, so that the expected ids can only come from the argument given to parseNames
// and not from a default.
constexpr std::uint64_t kFirstId = 7;

struct NamesCase {
    const char* what;
    std::string file;
    // Nothing means that the file gave no usable list, either because it has no preset line or
    // because the indices have a gap. The rows write it as {}.
    List list;
    Named named;
    // The file holds no ids; they are handed out in the order of the lines, so the first aside
    // line gets 7 and the fourth gets 10.
    Aside aside; // numbered from kFirstId
    // The lines left out, byte for byte with their own line ends and in file order. A valid line
    // that a later one replaces is among them, and so is each preset line of an incomplete list.
    std::string unread;
    std::size_t unreadCount;
};

TEST(NamesFile, ReadsEachLineOrLeavesItOut) {
    // Most lines are judged alone, but the preset lines stand or fall together, because the list
    // needs each index from 0 up. When "preset 2 Green" has lost its quotes, index 2 is missing
    // and the four good preset lines go unread with it, five in all. Bound lines in such a file
    // are still read. A repeated slot or index keeps the later line, whereas aside lines have no
    // key, so two equal ones make two entries.
    const std::vector<NamesCase> cases = {
        {"empty", "", {}, {}, {}, "", 0},
        {"a preset line", "preset 0 \"Red\"\r\n", {{"Red"}}, {}, {}, "", 0},
        {"a bound line", "bound 3 \"Gold\" \"c3\"\r\n", {}, {{3, {"Gold", "c3"}}}, {}, "", 0},
        {"the 32-bit ends of a slot",
         "bound -2147483648 \"a\" \"x\"\r\nbound 2147483647 \"b\" \"y\"\r\n",
         {},
         {{INT32_MIN, {"a", "x"}}, {INT32_MAX, {"b", "y"}}},
         {},
         "",
         0},
        {"an aside line of each reason",
         "aside 2 gone \"Green\" \"c2\"\r\naside 0 same-name \"Red\" \"c0\"\r\n"
         "aside -1 unexplained \"\" \"c\"\r\naside 2 collision \"Green\" \"c9\"\r\n",
         {},
         {},
         {{2, AsideReason::Gone, "Green", "c2", 7},
          {0, AsideReason::SameName, "Red", "c0", 8},
          {-1, AsideReason::Unexplained, "", "c", 9},
          {2, AsideReason::Collision, "Green", "c9", 10}},
         "",
         0},
        {"two equal aside lines are two entries",
         "aside 1 gone \"B\" \"c\"\r\naside 1 gone \"B\" \"c\"\r\n",
         {},
         {},
         {{1, AsideReason::Gone, "B", "c", 7}, {1, AsideReason::Gone, "B", "c", 8}},
         "",
         0},
        {"kinds in any order",
         "aside 4 gone \"E\" \"c4\"\r\nbound 1 \"B\" \"c1\"\r\npreset 1 \"B\"\r\npreset 0 \"A\"\r\n",
         {{"A", "B"}},
         {{1, {"B", "c1"}}},
         {{4, AsideReason::Gone, "E", "c4", 7}},
         "",
         0},
        {"escapes are read", "preset 0 \"a\\x0Ab\\\"\\\\ \\xff\"\r\n", {{"a\nb\"\\ \xFF"s}}, {}, {}, "", 0},
        {"LF alone, and a last line without an end", "preset 0 \"A\"\npreset 1 \"B\"", {{"A", "B"}}, {}, {}, "", 0},
        {"a byte-order mark at the very start", "\xEF\xBB\xBFpreset 0 \"A\"\r\n", {{"A"}}, {}, {}, "", 0},
        {"a byte-order mark later is junk",
         "preset 0 \"A\"\r\n\xEF\xBB\xBFpreset 1 \"B\"\r\n",
         {{"A"}},
         {},
         {},
         "\xEF\xBB\xBFpreset 1 \"B\"\r\n",
         1},
        {"blank lines are skipped", "\r\n \t\r\npreset 0 \"A\"\r\n\n\v\f\n", {{"A"}}, {}, {}, "", 0},
        {"junk", "preset 0 \"A\"\r\nhello\r\n", {{"A"}}, {}, {}, "hello\r\n", 1},
        {"an unknown kind",
         "named 0 \"A\" \"c\"\nPreset 0 \"A\"\n",
         {},
         {},
         {},
         "named 0 \"A\" \"c\"\nPreset 0 \"A\"\n",
         2},
        {"an unknown reason",
         "aside 2 lost \"G\" \"c2\"\r\naside 2 Gone \"G\" \"c2\"\r\n",
         {},
         {},
         {},
         "aside 2 lost \"G\" \"c2\"\r\naside 2 Gone \"G\" \"c2\"\r\n",
         2},
        {"extra fields",
         "preset 0 \"A\" \"B\"\r\nbound 0 \"A\" \"c\" x\r\naside 0 gone \"A\" \"c\" \"d\"\r\n",
         {},
         {},
         {},
         "preset 0 \"A\" \"B\"\r\nbound 0 \"A\" \"c\" x\r\naside 0 gone \"A\" \"c\" \"d\"\r\n",
         3},
        {"a blank after the last field",
         "preset 0 \"A\" \r\nbound 0 \"A\" \"c\"\t\r\n",
         {},
         {},
         {},
         "preset 0 \"A\" \r\nbound 0 \"A\" \"c\"\t\r\n",
         2},
        {"a lone CR ends no line", "preset 0 \"A\"\r", {}, {}, {}, "preset 0 \"A\"\r", 1},
        {"missing fields",
         "preset 0\r\nbound 0 \"A\"\r\naside 0 gone \"A\"\r\naside 0 \"A\" \"c\"\r\npreset\r\n",
         {},
         {},
         {},
         "preset 0\r\nbound 0 \"A\"\r\naside 0 gone \"A\"\r\naside 0 \"A\" \"c\"\r\npreset\r\n",
         5},
        {"fields one space apart and nothing before the kind",
         "preset  0 \"A\"\r\n preset 0 \"A\"\r\npreset\t0 \"A\"\r\nbound 0 \"A\"  \"c\"\r\n",
         {},
         {},
         {},
         "preset  0 \"A\"\r\n preset 0 \"A\"\r\npreset\t0 \"A\"\r\nbound 0 \"A\"  \"c\"\r\n",
         4},
        {"a bad escape",
         "preset 0 \"A\\q\"\r\nbound 1 \"B\" \"c\\x4\"\r\n",
         {},
         {},
         {},
         "preset 0 \"A\\q\"\r\nbound 1 \"B\" \"c\\x4\"\r\n",
         2},
        {"an unclosed or unquoted field",
         "bound 1 \"B\" \"c\r\nbound 1 B \"c\"\r\n",
         {},
         {},
         {},
         "bound 1 \"B\" \"c\r\nbound 1 B \"c\"\r\n",
         2},
        {"numbers as the binding file writes them",
         "bound +1 \"a\" \"c\"\nbound 01 \"a\" \"c\"\nbound -0 \"a\" \"c\"\nbound -01 \"a\" \"c\"\n"
         "bound 1x \"a\" \"c\"\nbound - \"a\" \"c\"\n",
         {},
         {},
         {},
         "bound +1 \"a\" \"c\"\nbound 01 \"a\" \"c\"\nbound -0 \"a\" \"c\"\nbound -01 \"a\" \"c\"\n"
         "bound 1x \"a\" \"c\"\nbound - \"a\" \"c\"\n",
         6},
        {"numbers beyond 32 bits",
         "bound 2147483648 \"a\" \"c\"\naside -2147483649 gone \"a\" \"c\"\n",
         {},
         {},
         {},
         "bound 2147483648 \"a\" \"c\"\naside -2147483649 gone \"a\" \"c\"\n",
         2},
        {"a preset index is never negative",
         "preset 0 \"A\"\npreset -1 \"Z\"\n",
         {{"A"}},
         {},
         {},
         "preset -1 \"Z\"\n",
         1},
        {"a later line of an index replaces an earlier one",
         "preset 0 \"A\"\r\npreset 1 \"B\"\r\npreset 0 \"C\"\r\n",
         {{"C", "B"}},
         {},
         {},
         "preset 0 \"A\"\r\n",
         1},
        {"a later line of a slot replaces an earlier one",
         "bound 1 \"B\" \"c1\"\r\nbound 1 \"B\" \"c9\"\r\n",
         {},
         {{1, {"B", "c9"}}},
         {},
         "bound 1 \"B\" \"c1\"\r\n",
         1},
        {"an incomplete list leaves out all its preset lines",
         "preset 0 \"A\"\r\nbound 0 \"A\" \"c0\"\r\npreset 2 \"C\"\r\n",
         {},
         {{0, {"A", "c0"}}},
         {},
         "preset 0 \"A\"\r\npreset 2 \"C\"\r\n",
         2},
        {"a list without index 0 is incomplete",
         "preset 1 \"B\"\r\npreset 1 \"B\"\r\n",
         {},
         {},
         {},
         "preset 1 \"B\"\r\npreset 1 \"B\"\r\n",
         2},
        {"a preset line with its quotes lost makes the list incomplete",
         "preset 0 \"Red\"\r\npreset 1 \"Blue\"\r\npreset 2 Green\r\npreset 3 \"Gold\"\r\npreset 4 \"Black\"\r\n",
         {},
         {},
         {},
         "preset 0 \"Red\"\r\npreset 1 \"Blue\"\r\npreset 2 Green\r\npreset 3 \"Gold\"\r\npreset 4 \"Black\"\r\n",
         5},
        // Whether a bound line is stale is the binding table's to say
        // (StaleNamesAreIgnoredNotLeftOut): it is read, and not left out.
        {"a bound line that names another preset than the list",
         "preset 0 \"A\"\r\nbound 0 \"Z\" \"c\"\r\n",
         {{"A"}},
         {{0, {"Z", "c"}}},
         {},
         "",
         0},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const NamesFileRead read = parseNames(c.file, kFirstId);
        EXPECT_EQ(read.memory.list, c.list);
        EXPECT_EQ(read.memory.named, c.named);
        EXPECT_EQ(read.memory.aside, c.aside);
        // Lines left out use up no id: four aside lines read give 7 + 4 = 11, and a file without
        // any leaves the next id at 7.
        EXPECT_EQ(read.memory.nextAsideId, kFirstId + c.aside.size());
        EXPECT_EQ(read.unread.bytes, c.unread);
        EXPECT_EQ(read.unread.count, c.unreadCount);
    }
}

// What deleting Green from the five bound presets leaves. Slot 2 occurs twice without conflict:
// the bound entry is Gold's present slot, and the set-aside entry records where Green's binding
// was.
GarageMemory afterDeletingGreen() {
    GarageMemory memory;
    memory.list = {"Red", "Blue", "Gold", "Black"};
    memory.named = {{0, {"Red", "c0"}}, {1, {"Blue", "c1"}}, {2, {"Gold", "c3"}}, {3, {"Black", "c4"}}};
    memory.aside = {{2, AsideReason::Gone, "Green", "c2", 1}};
    memory.nextAsideId = 2;
    return memory;
}

TEST(NamesFile, WritesEachKindInItsOrder) {
    // An empty memory gives an empty file, with no heading or version line, and parseNames reads
    // an empty file back as no list, no names and nothing unread.
    EXPECT_EQ(formatNames(GarageMemory{}), "");
    // Preset lines come first, then bound lines by slot, then aside lines. Every line ends in CR
    // LF, the last one too.
    EXPECT_EQ(formatNames(afterDeletingGreen()),
              "preset 0 \"Red\"\r\npreset 1 \"Blue\"\r\npreset 2 \"Gold\"\r\npreset 3 \"Black\"\r\n"
              "bound 0 \"Red\" \"c0\"\r\nbound 1 \"Blue\" \"c1\"\r\nbound 2 \"Gold\" \"c3\"\r\n"
              "bound 3 \"Black\" \"c4\"\r\naside 2 gone \"Green\" \"c2\"\r\n");

    GarageMemory odd;
    // A raw line break in a name would split its line in two, and a raw quote would close the
    // field early, so these must come out escaped. The empty name and "##" are written as they
    // are.
    odd.list = {"", "a\r\nb", "##", "\xFF"};
    odd.named = {{-5, {"\"q\"", "x;y"}}};
    // Slot 9 stands before slot 0 to show that set-aside entries keep their own order and are not
    // sorted. The ids follow one another from 40, which the reading back below depends on.
    odd.aside = {{9, AsideReason::Collision, "n", "", 40}, {0, AsideReason::SameName, "m", "\\", 41}};
    odd.nextAsideId = 42;
    EXPECT_EQ(formatNames(odd),
              "preset 0 \"\"\r\npreset 1 \"a\\x0D\\x0Ab\"\r\npreset 2 \"##\"\r\npreset 3 \"\\xFF\"\r\n"
              "bound -5 \"\\\"q\\\"\" \"x;y\"\r\n"
              "aside 9 collision \"n\" \"\"\r\naside 0 same-name \"m\" \"\\\\\"\r\n");
    // The written text has no ids, so the parser must start at 40 to give 40 and 41 again and end
    // at 42. With another start the memories would differ in their ids although the file was read
    // correctly.
    const NamesFileRead read = parseNames(formatNames(odd), 40);
    EXPECT_EQ(read.memory, odd);
    // The writer's own output must be readable in full, or a binding's name would be lost between
    // writing and the next read.
    EXPECT_EQ(read.unread.count, 0u);
}

struct StaleCase {
    const char* what;
    BindingTable table;
    // Takes the place of the list read from the file, so that one text serves the case without a
    // list too.
    List list;
    Named kept;
};

// An entry counts while the table holds its code at its slot and the list its name
// there; the others are dropped, never left out of the file's reading.
TEST(NamesFile, StaleNamesAreIgnoredNotLeftOut) {
    // One bound line for each way to fit the list or miss it. Slot 0 is Red in both; slot 1 is
    // remembered as Green where the list has Blue; slot 2 is past the two presets; slot -1 is
    // before the first, and the name Red does not save it.
    const std::string file = "preset 0 \"Red\"\r\npreset 1 \"Blue\"\r\nbound 0 \"Red\" \"c0\"\r\n"
                             "bound 1 \"Green\" \"c1\"\r\nbound 2 \"Gold\" \"c2\"\r\nbound -1 \"Red\" \"c\"\r\n";
    // In the first row the table holds all four codes, so the list alone decides and one entry
    // stays. In the next two the list fits slot 0, but the table holds c9 there or nothing. In the
    // last, table and code agree, but there is no list to confirm the name.
    const std::vector<StaleCase> cases = {
        {"codes as the table holds them",
         {{0, "c0"}, {1, "c1"}, {2, "c2"}, {-1, "c"}},
         {{"Red", "Blue"}},
         {{0, {"Red", "c0"}}}},
        {"another code at the slot", {{0, "c9"}}, {{"Red", "Blue"}}, {}},
        {"no binding at the slot", {}, {{"Red", "Blue"}}, {}},
        {"no list", {{0, "c0"}}, {}, {}},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed afresh for each row, because forgetStaleNames removes entries from the memory it
        // is given.
        NamesFileRead read = parseNames(file, 1);
        // Stale lines are well formed, so they do not count as unread, even though the names in
        // them are dropped below.
        EXPECT_EQ(read.unread.count, 0u);
        read.memory.list = c.list;
        // The result says whether an entry was dropped. Every row loses at least three of the
        // four, so the first call returns true.
        EXPECT_TRUE(forgetStaleNames(read.memory, c.table));
        EXPECT_EQ(read.memory.named, c.kept);
        // A second call with the same table finds nothing more to drop: it returns false and
        // leaves the kept entries alone, so a caller can take true as a sign that the memory
        // changed.
        EXPECT_FALSE(forgetStaleNames(read.memory, c.table));
        EXPECT_EQ(read.memory.named, c.kept);
    }
}

} // namespace
