#pragma once
// The program under test run from a shell command line, with what it printed.
#include "tests/e2e/Command.h"

using ProgramRun = e2e::CommandRun;

inline ProgramRun runCommand(const std::string& command) { return e2e::run(command); }
