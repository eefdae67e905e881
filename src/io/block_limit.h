// The largest block the file layer holds in memory at once.
#pragma once

#include <cstdint>

namespace io {

// An archive member or a whole file beyond this counts as an allocation that
// failed ("Error memoria insuficiente"): a damaged or hostile size must end the
// show with a message, not exhaust the machine. Sizes are 32-bit in any case.
inline constexpr std::int64_t kMaxBlockSize = std::int64_t{1} << 30;

}  // namespace io
