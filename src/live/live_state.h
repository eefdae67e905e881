// Where the watched show stands, as its status line names it.
#pragma once

namespace live {

enum class LiveState { Playing, Paused, Reloading, Error, Ended };

constexpr const char* stateName(LiveState state) {
    switch (state) {
    case LiveState::Playing: return "playing";
    case LiveState::Paused: return "paused";
    case LiveState::Reloading: return "reloading";
    case LiveState::Error: return "error";
    case LiveState::Ended: return "ended";
    }
    return "";
}

}  // namespace live
