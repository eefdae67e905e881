#include "app/entry.h"

#include <unistd.h>

#include "app/error.h"
#include "app/show_clock.h"

namespace app {

namespace {

void enterShowDir(const Options& options) {
    if (!options.showDir.empty() && chdir(options.showDir.c_str()) != 0)
        raiseError("No se puede abrir la carpeta '%s'.", options.showDir.c_str());
}

}  // namespace

int runShow(const Options& options) {
    allowFailureBox(!options.headless);
    if (options.framesPerSecond > 0) useFrameClock(options.framesPerSecond);
    try {
        enterShowDir(options);
        // The subsystems join here as they are built.
    } catch (const RaisedError& error) {
        return reportFailure(error.text());
    }
    return 0;
}

}  // namespace app
