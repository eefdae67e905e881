/*
 * Compares byte strings with their printable form, in which bytes that are not printable UTF-8
 * become \x and two hex digits. The same rule is then checked on texts thrown by raiseError.
 */
#include "base/printable_text.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/raised_text.h"

namespace {

using base::printableText;

TEST(PrintableText, EscapesEveryByteThatIsNotPrintable) {
    const struct {
        // A std::string with an explicit length can carry the NUL row; a plain literal would end
        // at the NUL.
        std::string bytes, shown;
    } cases[] = {
        {"Msh ", "Msh "},
        {"vk\nx", "vk\\x0ax"},
        {"\x89PNG\r\n\x1a\n", "\\x89PNG\\x0d\\x0a\\x1a\\x0a"},
        {"tab\there", "tab\\x09here"},
        {"del\x7f", "del\\x7f"},
        {"Error en el tamaño de un paquete", "Error en el tamaño de un paquete"},  // the messages' own letters
        {"No hay ninguna c\xc3\xa1mara.", "No hay ninguna c\xc3\xa1mara."},
        {"Latin-1 c\xe1mara", "Latin-1 c\\xe1mara"},                 // a lone lead byte
        {"cut \xc3", "cut \\xc3"},                                     // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"C1 \xc2\x85", "C1 \\xc2\\x85"},                              // NEL, a line end
        {"line sep \xe2\x80\xa8", "line sep \\xe2\\x80\\xa8"},
        {"smile \xf0\x9f\x98\x80", "smile \xf0\x9f\x98\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},    // past U+10FFFF
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableText(c.bytes), c.shown) << c.shown;
        // A second pass must change nothing. This holds because a backslash is left alone: "\x0a",
        // once written out, is four printable characters.
        EXPECT_EQ(printableText(printableText(c.bytes)), c.shown) << "escaped twice: " << c.shown;
    }
}

TEST(PrintableText, RaisedTextsAreOneLineOfPrintableText) {
    // Escaping also covers what the arguments bring in, here a line feed and a lone 0x89 byte.
    EXPECT_EQ(test_support::raisedText([] { base::raiseError("Archivo '%s' no encontrado!", "a\nb\x89"); }),
              "Archivo 'a\\x0ab\\x89' no encontrado!");
    // A message without arguments is escaped too, though it is not formatted.
    EXPECT_EQ(test_support::raisedText([] { base::raiseError("sin formato\n"); }), "sin formato\\x0a");
}

}  // namespace
