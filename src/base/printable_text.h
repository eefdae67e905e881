// Message texts as one line of printable text. A message may quote bytes read
// from a file (a chunk id, a node or texture name, a script's string); raw,
// a line feed would split the message and a stray byte would reach the
// terminal as it stands.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The bytes with every byte that is not printable written as \xNN (two
// lower-case hex digits). Printable: the ASCII characters from the blank to
// '~', and whole UTF-8 sequences of printable characters (the messages' own
// accented letters). Control characters, DEL, the C1 controls, line and
// paragraph separators and every byte outside a well-formed sequence are
// escaped. Applying it again changes nothing.
std::string printableText(std::string_view bytes);

}  // namespace base
