// tests/platform/test_host_options.h - tests of every layer
#pragma once

#include "platform/host/host.h"

namespace qn {

// The host most tests run on: headless, a 240 x 320 screen, a virtual clock of 10 ms a pass.
inline HostOptions testHostOptions() {
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = 10;
    options.screenWidth = 240;
    options.screenHeight = 320;
    return options;
}

} // namespace qn
