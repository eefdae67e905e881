// The text a call raised, for comparing with the message a test expects.
#pragma once

#include <functional>
#include <string>

namespace test_support {

inline constexpr const char* kNothingRaised = "(nothing raised)";
inline constexpr const char* kNullRaised = "(null)";

// The raised text; kNullRaised for the null text (the quiet end), kNothingRaised
// when the call returns.
std::string raisedText(const std::function<void()>& call);

}  // namespace test_support
