// vkplayer: plays a scripted real-time 3D show.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/entry.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }
    // The show's -1 after a failure becomes exit status 255.
    return app::runShow(*parsed.options) & 0xff;
}
