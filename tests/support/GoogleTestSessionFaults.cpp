// In the suites, a sandbox session's fault fails the test that ran the session.
// Linked into every suite as an object, so the reporter is set before any test runs.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/SandboxSession.h"

namespace {

void failTheTest(const std::string& fault) {
    ADD_FAILURE() << fault;
}

const bool reporterSet = (setSessionFaultReporter(failTheTest), true);

} // namespace
