// What a failure's last line leaves out, written to standard error before it:
// for a failure in the script, the line with a caret under the place and one
// compiler-style line "script.txt:LINE:COLUMN: ..." that names what the
// message does not (the variable that is not an object, a misspelt one, the
// member whose argument is wrong, the form the language lacks); for a file
// that is not there, where it was looked for. The last line itself, the
// failure's text, stays as it is.
#pragma once

#include <string>

#include "base/error.h"

namespace app {

struct DiagnosisContext {
    std::string scriptName = "script.txt";
    std::string source;        // the script's text; empty when it could not be read
    std::string folder;        // the show's folder, whole
    bool archiveOpen = false;  // data.vkz is there and was opened
    bool showDirGiven = false;  // the command line named the show's folder
};

// The lines, each ending in a newline; empty when there is nothing to add.
std::string diagnosis(const base::RaisedError& error, const DiagnosisContext& context);

}  // namespace app
