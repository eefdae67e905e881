// The entry point: builds the long-lived objects in their fixed order, runs
// script.txt and turns every end into an exit code (0 quiet, -1 failure).
#pragma once

#include "app/command_line.h"

namespace app {

int runShow(const Options& options);

}  // namespace app
