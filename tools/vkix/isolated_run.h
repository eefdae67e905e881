// Running work that may take the process down (a model library reading a
// damaged file) in a child process. The child says how the work ended on a
// pipe before it exits; a child that ends without saying so (a signal, a
// sanitizer's exit after a bad read, a library that exits by itself) has
// crashed, whatever its exit status.
#pragma once

#include <functional>
#include <optional>

namespace vkix {

// The status work returned (0 or 1) in a child, when the child reported it
// and exited with it; nullopt when the child ended any other way. Without a
// child process (fork fails) work runs here.
std::optional<int> runIsolated(const std::function<int()>& work);

}  // namespace vkix
