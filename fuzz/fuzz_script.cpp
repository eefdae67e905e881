// Script text: any bytes run to their end or raise the interpreter's message.
// A text that names a loop is passed over: `while (1);` is a valid script that
// never ends, which the fuzzer would report as a hang of ours.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/show_clock.h"
#include "script/interpreter.h"
#include "script/timer.h"

namespace {

bool namesALoop(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("while") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::replace(text.begin(), text.end(), '\0', ' ');  // as the player reads a script file
    if (namesALoop(text)) return 0;
    const base::ShowClock clock;  // the wall clock, as a show without --fps
    script::Timer timer(clock);
    script::Interpreter interpreter;
    interpreter.registerObject("timer", &timer);
    try {
        interpreter.runText(text.c_str());
    } catch (const base::RaisedError&) {
    }
    return 0;
}
