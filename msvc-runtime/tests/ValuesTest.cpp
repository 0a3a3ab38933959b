// Standard-library objects passed by value between the .exe and the .dll in both
// directions, as the loader's SDK passes them: strings long enough to live on the
// heap, function objects with captures, shared pointers whose last owner is the
// other module. Each is freed by a module other than the one that allocated it.
#include "msvc-runtime/tests/AcrossDll.h"
#include "msvc-runtime/tests/Check.h"

int main() {
    CHECK_EQ(takeString(std::string(200, 'a')), 200u);
    std::string made = makeString("prefix-");
    CHECK_EQ(made.size(), 107u);
    CHECK_EQ(made.substr(0, 8), "prefix-x");

    std::vector<std::string> seen;
    std::string capturedByExe(40, 'e');
    std::size_t sent = callWithWords([&seen, capturedByExe](std::vector<std::string> words) {
        seen = words;
        seen.push_back(capturedByExe);
    });
    CHECK_EQ(sent, 3u);
    CHECK_EQ(seen.size(), 4u);
    if (seen.size() == 4) {
        CHECK_EQ(seen[0], "gv_bind");
        CHECK_EQ(seen[2], std::string(64, 'c'));
        CHECK_EQ(seen[3], capturedByExe);
    }

    std::function<std::string(std::string)> greeter = makeGreeter(std::string(30, 'h'));
    CHECK_EQ(greeter("exe"), std::string(30, 'h') + ", exe");
    std::function<std::string(std::string)> copy = greeter;
    greeter = nullptr;
    CHECK_EQ(copy("again"), std::string(30, 'h') + ", again");

    std::shared_ptr<std::string> shared = makeShared(std::string(50, 's'));
    CHECK_EQ(shared.use_count(), 1);
    CHECK_EQ(*shared, std::string(50, 's'));
    std::weak_ptr<std::string> watch = shared;
    CHECK_EQ(keepShared(shared), 3); // ours, the parameter, the .dll's copy
    CHECK_EQ(shared.use_count(), 2);
    shared.reset();
    CHECK(!watch.expired()); // the .dll's copy keeps it
    dropKept();
    CHECK(watch.expired());

    // The .exe's object, deleter and control block, released last by the .dll.
    bool deleted = false;
    std::shared_ptr<std::string> exeOwned(new std::string(60, 'o'), [&deleted](std::string* text) {
        deleted = true;
        delete text;
    });
    keepShared(std::move(exeOwned));
    CHECK(!deleted);
    dropKept();
    CHECK(deleted);

    return msvcabi::finish();
}
