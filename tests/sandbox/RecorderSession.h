// A sandbox session with the recorder fixture loaded, and a way to run one console
// line and get exactly the lines it printed. Loading keeps what the recorder sent
// to the game; only what it printed is forgotten.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/SandboxSession.h"

class RecorderSession : public ::testing::Test, public SandboxSession {
protected:
    RecorderSession() : SandboxSession(FIXTURE_RECORDER_PATH) {}

    void SetUp() override {
        ASSERT_TRUE(host.loadPlugin(library)) << host.consoleOutput().back();
        host.clearConsoleOutput();
    }

    std::vector<std::string> run(const std::string& line) { return SandboxSession::run({line}); }
};

using Lines = std::vector<std::string>;
