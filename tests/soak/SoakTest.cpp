// The soak: for each seed, a long random stream of operations on the loaded
// plug-in, checked against the model after every step. GORVANE_SOAK_SEED picks
// one seed and GORVANE_SOAK_STEPS the length, to replay a reported failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak/SoakChecks.h"
#include "tests/soak/SoakModel.h"
#include "tests/soak/SoakOperations.h"
#include "tests/soak/SoakRandom.h"
#include "tests/soak/SoakSession.h"

namespace {

// With 10 kept, a mismatch found at step 57 lists steps 48 to 57.
constexpr std::size_t kOperationsReported = 10;

// Called for the suite's instantiation at the end of the file, so the variable decides which tests
// exist: one test when it is set, otherwise one for each seed from 1 to GORVANE_SOAK_SEEDS.
std::vector<std::uint64_t> soakSeeds() {
    if (const char* seed = std::getenv("GORVANE_SOAK_SEED")) {
        return {std::strtoull(seed, nullptr, 10)};
    }
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed <= GORVANE_SOAK_SEEDS; ++seed) {
        seeds.push_back(seed);
    }
    return seeds;
}

int soakSteps() {
    if (const char* steps = std::getenv("GORVANE_SOAK_STEPS")) {
        return std::atoi(steps);
    }
    return GORVANE_SOAK_STEPS_PER_SEED;
}

// The step is stored with the account because the oldest entries are dropped, so a position in the
// deque does not tell the step.
struct NumberedOperation {
    int step;
    std::string account;
};

// The replay line asks for the failing step as the run's length, not the full length: a failure at
// step 412 of 5000 is replayed with GORVANE_SOAK_STEPS=412. The length never reaches the random
// source, so the shorter run draws from the same stream.
std::string failureReport(std::uint64_t seed, int step, int steps, const std::deque<NumberedOperation>& recent,
                          const std::vector<std::string>& differences) {
    std::ostringstream report;
    report << "Seed " << seed << " disagreed with the model at step " << step << " of " << steps << ".\n";
    report << "Last operations:\n";
    for (const NumberedOperation& operation : recent) {
        report << "  #" << operation.step << " " << operation.account << "\n";
    }
    report << "Differences:\n";
    for (const std::string& difference : differences) {
        report << "  " << difference << "\n";
    }
    // With an error code, an unreadable link yields an empty path instead of an exception that
    // would lose the report.
    std::error_code ignored;
    report << "Replay: GORVANE_SOAK_SEED=" << seed << " GORVANE_SOAK_STEPS=" << step << " "
           << std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    return report.str();
}

} // namespace

class Soak : public testing::TestWithParam<std::uint64_t> {};

TEST_P(Soak, ProductAgreesWithTheModelAfterEveryStep) {
    const std::uint64_t seed = GetParam();
    const int steps = soakSteps();
    SoakSession session;
    SoakModel model;
    SoakRandom random(seed);
    SoakChecker checker(session);
    std::deque<NumberedOperation> recent;
    std::map<std::string, int> tally;

    // Step 0: the freshly loaded plug-in, with no binding file yet.
    StepExpectation loaded;
    loaded.console = {"Hooking preset change event...", "Gorvane loaded!"};
    const std::vector<std::string> startDifferences = checker.compare(model, loaded);
    ASSERT_TRUE(startDifferences.empty()) << failureReport(seed, 0, steps, recent, startDifferences);

    // Started after loading and the step 0 check, so the rate covers the steps alone.
    const auto start = std::chrono::steady_clock::now();
    for (int step = 1; step <= steps; ++step) {
        checker.beginStep();
        StepExpectation expected;
        std::vector<std::string> differences;
        try {
            PerformedOperation operation = performRandomOperation(random, session, model, expected);
            ++tally[operation.kind];
            // Reached only when the operation returned. If it threw, the list ends at the step
            // before and the exception's text stands under the differences.
            recent.push_back({step, std::move(operation.account)});
            if (recent.size() > kOperationsReported) {
                recent.pop_front();
            }
            differences = checker.compare(model, expected);
        } catch (const std::exception& error) {
            differences.push_back(std::string("the step failed: ") + error.what());
        }
        // HasFailure() also stops the run on a failure that a helper recorded through GoogleTest
        // without returning a difference. FAIL() leaves the test body, so the summary below is
        // printed only for runs that agreed throughout.
        if (!differences.empty() || HasFailure()) {
            FAIL() << failureReport(seed, step, steps, recent, differences);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Indexing the tally inserts a zero if no reload was drawn, so the loop below then lists
    // "reload 0".
    std::printf("[ soak     ] seed %llu: %d steps in %.1f s, %.0f steps/s; the library left the process in %d of "
                "%d reloads\n[ soak     ] operations:",
                static_cast<unsigned long long>(seed), steps, seconds, steps / seconds, session.librariesUnloaded,
                tally["reload"]);
    for (const auto& [kind, count] : tally) {
        std::printf(" %s %d,", kind.c_str(), count);
    }
    std::printf("\n");
}

// GoogleTest allows only letters, digits and underscores in these names; seed 7 becomes "seed7".
INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::ValuesIn(soakSeeds()),
                         [](const testing::TestParamInfo<std::uint64_t>& seed) {
                             return "seed" + std::to_string(seed.param);
                         });
