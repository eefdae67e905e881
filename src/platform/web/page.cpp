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

EM_ASYNC_JS(void, pageWait, (), { await new Promise(resolve => requestAnimationFrame(resolve)); });

// A frame reads the clock a few times; a loop waiting for a time reads it
// thousands of times a millisecond.
constexpr int kWaitingReads = 1000;
constexpr std::int64_t kDisplayFrameNs = 16'000'000;

// The page's one thread has one script loop: how it has read the clock since its last frame.
int readsSinceFrame = 0;
std::int64_t lastHandedBack = 0;

}  // namespace

void showStatus(const char* text) { pageStatus(text); }

void showError(const char* caption, const char* text) { pageError(caption, text); }

void framePresented() {
    pageFrame();
    readsSinceFrame = 0;
}

void clockRead(std::int64_t now) {
    if (++readsSinceFrame < kWaitingReads || now - lastHandedBack < kDisplayFrameNs) return;
    pageWait();
    lastHandedBack = now;
}

}  // namespace platform::web
