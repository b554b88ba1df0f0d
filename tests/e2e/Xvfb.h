#pragma once
// xvfb-run on a display of this test process's own. Tests run side by side, and several that
// each ask for "the first free display" can pick the same one, so that one window cannot open.
#include <unistd.h>

#include <string>

namespace e2e {

inline std::string xvfbRun() {
    return std::string(NURVELO_XVFB_RUN) + " -a -n " + std::to_string(100 + ::getpid() % 800);
}

}  // namespace e2e
