// vkix: dumps scene files and imports models into them.
#include <cstdio>
#include <string>
#include <vector>

#include "vkix/import_command.h"
#include "vkix/scene_dump.h"
#include "vkix/vkix_options.h"

int main(int argc, char** argv) {
    const vkix::ParseResult parsed = vkix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }
    const vkix::Options& options = *parsed.options;
    return options.command == vkix::Command::Dump ? vkix::runDump(options) : vkix::runImport(options);
}
