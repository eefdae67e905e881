#include "platform/web/page.h"

#include <emscripten.h>

namespace platform::web {

namespace {

// Module.vkPage is the page's side (vkplayer.html): each hook is optional, so
// the build also runs on a page of its own making.
EM_JS(void, pageStatus, (const char* text), {
    const page = Module["vkPage"];
    if (page && page.status) page.status(UTF8ToString(text));
});

EM_JS(void, pageError, (const char* caption, const char* text), {
    const page = Module["vkPage"];
    if (page && page.error) page.error(UTF8ToString(caption), UTF8ToString(text));
});

EM_ASYNC_JS(void, pageFrame, (), {
    const page = Module["vkPage"];
    if (page && page.frame) page.frame();
    await new Promise(resolve => requestAnimationFrame(resolve));
});

}  // namespace

void showStatus(const char* text) { pageStatus(text); }

void showError(const char* caption, const char* text) { pageError(caption, text); }

void framePresented() { pageFrame(); }

}  // namespace platform::web
