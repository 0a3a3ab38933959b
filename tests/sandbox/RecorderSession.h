// A sandbox host in a fresh data folder with the recorder fixture loaded, and a
// way to run one console line and get exactly the lines it printed.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginHost.h"
#include "TempFolder.h"

class RecorderSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.loadPlugin(FIXTURE_RECORDER_PATH)) << host.consoleOutput().back();
        host.clearConsoleOutput();
    }

    std::vector<std::string> run(const std::string& line) {
        host.clearConsoleOutput();
        host.execute(line);
        return host.consoleOutput();
    }

    TempFolder folder;
    sandbox::PluginHost host{folder.path()};
};

using Lines = std::vector<std::string>;
