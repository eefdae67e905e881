// Why a show's archive that is there cannot be used. Such an archive counts as
// absent, as a missing one does, but the user is told why, so that a file
// then missing from the show is no riddle.
#pragma once

#include <optional>
#include <string>

namespace io {

// For a path at which an archive did not open: nothing when there is nothing
// at path (a show without an archive), else the reason, in words.
std::optional<std::string> archiveProblem(const std::string& path);

}  // namespace io
