/*
 * Runs a call and turns its outcome into a string; exceptions other than base::RaisedError pass
 * through to the caller.
 */
#include "support/raised_text.h"

#include "base/error.h"

namespace test_support {

std::string raisedText(const std::function<void()>& call) {
    try {
        call();
    } catch (const base::RaisedError& error) {
        return error.isNull() ? kNullRaised : error.text();
    }
    return kNothingRaised;
}

}  // namespace test_support
