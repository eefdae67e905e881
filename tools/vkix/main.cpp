// vkix: dumps scene files, imports models into them, makes and packs shows.
#include <cstdio>
#include <string>
#include <vector>

#include "vkix/import_command.h"
#include "vkix/scene_dump.h"
#include "vkix/show_pack.h"
#include "vkix/vkix_options.h"

int main(int argc, char** argv) {
    const vkix::ParseResult parsed = vkix::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }
    const vkix::Options& options = *parsed.options;
    switch (options.command) {
        case vkix::Command::Dump: return vkix::runDump(options);
        case vkix::Command::Pack: return vkix::runPack(options);
        default: return vkix::runImport(options);  // import, and show, which imports into its folder
    }
}
