// The lexer: token kinds and lines, literals, comments, identifiers and its messages.
#include <cmath>
#include <string>
#include <vector>

#include "base/error.h"
#include "script_fixture.h"

namespace {

using namespace script;

// Tokenizes text without running it and checks the resulting linked list, or the message raised
// instead. The list is kept in list_, so the token pointers that tokens() hands out refer to the
// latest text only; kinds() and lines() go through tokens() and reduce it to plain numbers that
// can be compared whole. Tests of literals and names look at the tokens themselves, and error
// tests use lexError(), which leaves list_ alone.
class LexerTest : public ScriptTest {
protected:
    // The pointers are borrowed from list_ and should be read before the next call of tokens(),
    // kinds() or lines(), each of which replaces the list.
    std::vector<const Token*> tokens(const std::string& text) {
        list_ = interpreter_->tokenize(text.c_str());
        std::vector<const Token*> all;
        for (const Token* token = list_.head(); token != nullptr; token = token->next) all.push_back(token);
        return all;
    }
    std::vector<int> kinds(const std::string& text) {
        std::vector<int> result;
        for (const Token* token : tokens(text)) result.push_back(token->kind);
        return result;
    }
    std::vector<int> lines(const std::string& text) {
        std::vector<int> result;
        for (const Token* token : tokens(text)) result.push_back(token->line);
        return result;
    }
    // Captures the raised text; a list produced without an error is dropped.
    std::string lexError(const std::string& text) {
        return test_support::raisedText([&] { interpreter_->tokenize(text.c_str()); });
    }
    TokenList list_;
};

struct KindCase {
    const char* text;
    std::vector<int> kinds;
};

// Kinds are written as numbers because evaluation messages print them, so renumbering changes
// script-visible text. The longest operator wins: a==b has one 14, while a=-b has 33 and 7. Names
// are case-sensitive: Sqrt is an ordinary variable. A dot followed by a letter forms one member
// token, but a lone dot is a number, and a second dot starts a new one, so 1.2.3 is 1.2 and .3.
// Registered classes start at 51.
TEST_F(LexerTest, ProducesTheKindsOfEveryLexeme) {
    const KindCase cases[] = {
        {"a==b", {3, 14, 3}},
        {"a=-b", {3, 33, 7, 3}},
        {"+ - * / % & | ^ ( ) { } [ ] , ; : ?", {6, 7, 8, 9, 10, 11, 12, 13, 38, 39, 40, 41, 42, 43, 44, 45, 35, 34}},
        {"< > <= >= != ! = ==", {15, 16, 17, 18, 19, 31, 33, 14}},
        {"sqrt sin cos tan atan log log10 exp rand floor abs pow",
         {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32}},
        {"e pi if while else float int String", {1, 2, 36, 37, 49, 47, 47, 48}},
        {"Sqrt string INT Probe probe", {3, 3, 3, 51, 3}},
        {"s.load(1)", {3, 46, 38, 4, 39}},
        {"2x", {4, 3}},
        {"1.2.3", {4, 4}},
        {". 5", {4, 4}},
        {"\"text\" 'c'", {5, 4}},
        {"", {}},
        {"// only a comment", {}},
        {"x // comment without newline", {3}},
        {"a\0b", {3}},
    };
    for (const KindCase& c : cases) EXPECT_EQ(kinds(c.text), c.kinds) << c.text;
}

struct LineCase {
    const char* text;
    std::vector<int> lines;
};

// The newline that ends a comment must still be counted, or everything after it would be reported
// a line too early. "\r\n" counts once.
TEST_F(LexerTest, TokensCarryTheLineOnWhichTheyStart) {
    const LineCase cases[] = {
        {"x//comment\ny", {1, 2}},
        {"x//\ny", {1, 2}},
        {"a\n\n  b\r\n\tc", {1, 3, 4}},
        {"a // one\n// two\n\n b", {1, 4}},
        // A string spanning two lines does not count its newline.
        {"a\n\"s\nt\"\nb", {1, 2, 3}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(lines(c.text), c.lines) << c.text;
    EXPECT_EQ(interpreter_->currentLine(), 1) << "the lexer leaves the counter at 1";
}

struct NumberCase {
    const char* text;
    float value;
};

// In a character literal the backslash only protects the next byte, so '\n' is the letter n, 110,
// although a string turns the same escape into a newline. Bytes are signed: 0xE9 is 233 - 256 =
// -23. Incomplete forms are accepted, 0X as 0 and 5e as 5. Exponents beyond a float's range give
// infinity or 0.
TEST_F(LexerTest, ReadsNumberAndCharacterLiterals) {
    const NumberCase cases[] = {
        {"0x1F", 31.0f}, {"0Xff", 255.0f}, {"0X", 0.0f},      {".5", 0.5f},   {"1e3", 1000.0f},
        {"1E+2", 100.0f}, {"5e", 5.0f},     {"12.25", 12.25f}, {".", 0.0f},    {"'A'", 65.0f},
        {"'\\n'", 110.0f}, {"'\\''", 39.0f}, {"' '", 32.0f},    {"'\xE9'", -23.0f}, {"1e99", INFINITY},
        {"3e-99", 0.0f},
    };
    for (const NumberCase& c : cases) {
        const auto all = tokens(c.text);
        // One token proves that the whole text was consumed; the assertion also stops the test
        // before all[0] is read from an empty list.
        ASSERT_EQ(all.size(), 1u) << c.text;
        EXPECT_EQ(all[0]->kind, kConstant) << c.text;
        EXPECT_EQ(all[0]->number, c.value) << c.text;
    }
    // The scaling by tens may round, so a small tolerance replaces equality.
    EXPECT_NEAR(tokens("1e-3")[0]->number, 0.001f, 1e-9f);
    const auto split = tokens("1.2.3");
    EXPECT_FLOAT_EQ(split[0]->number, 1.2f);
    EXPECT_FLOAT_EQ(split[1]->number, 0.3f);
}

// Scaling one power of ten at a time for the full exponent would take about 10^18 steps, so the
// work has to be bounded while the limits stay infinity and 0.
TEST_F(LexerTest, AHugeExponentEndsQuickly) {
    EXPECT_EQ(tokens("1e999999999999999999")[0]->number, INFINITY);
    EXPECT_EQ(tokens("1e-999999999999999999")[0]->number, 0.0f);
}

struct TextCase {
    const char* text;
    std::string content;
};

// A string left open runs to the end of the text without an error, and a newline inside one is
// kept. A member token's text omits the dot.
TEST_F(LexerTest, ReadsStringLiteralsAndMemberNames) {
    const TextCase cases[] = {
        {"\"a\\nb\"", "a\nb"},
        {"\"say \\\"hi\\\"\"", "say \"hi\""},
        {"\"back\\\\slash\"", "back\\slash"},
        {"\"unterminated", "unterminated"},
        {"\"two\nlines\"", "two\nlines"},
        {"\"\"", ""},
    };
    for (const TextCase& c : cases) {
        const auto all = tokens(c.text);
        ASSERT_EQ(all.size(), 1u) << c.text;
        EXPECT_EQ(all[0]->kind, kStringLiteral);
        EXPECT_EQ(all[0]->text, c.content) << c.text;
    }
    const auto member = tokens(".x");
    ASSERT_EQ(member.size(), 1u);
    EXPECT_EQ(member[0]->kind, kMember);
    EXPECT_STREQ(member[0]->text, "x");
}

// The 45 bytes over the limit are dropped, yet the literal is still read to its closing quote;
// otherwise the rest would appear as further tokens before x.
TEST_F(LexerTest, AStringLiteralOver255BytesIsCutTo255) {
    const std::string longText(300, 'q');
    const auto all = tokens("\"" + longText + "\" x");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(std::string(all[0]->text), longText.substr(0, 255));
    EXPECT_EQ(all[1]->kind, kVariable);
}

// Unlike a string's excess, the rest of a long name is not dropped but lexed again: 40 bytes
// become names of 32 and 8. After a member name of 32 bytes the remaining two form an ordinary
// variable.
TEST_F(LexerTest, NamesAreCutAfter32Bytes) {
    const std::string forty(40, 'v');
    const auto all = tokens(forty);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_STREQ(all[0]->variable->name, std::string(32, 'v').c_str());
    EXPECT_STREQ(all[1]->variable->name, std::string(8, 'v').c_str());
    const auto member = tokens("." + std::string(34, 'm'));
    ASSERT_EQ(member.size(), 2u);
    EXPECT_EQ(std::string(member[0]->text), std::string(32, 'm'));
    EXPECT_EQ(member[1]->kind, kVariable);
}

// The text is only tokenized, so the variable comes from the lexer, not from the assignment.
TEST_F(LexerTest, EveryIdentifierHasItsVariableBeforeAnythingRuns) {
    const auto all = tokens("if (0) { never = 1; } never;");
    EXPECT_NE(interpreter_->findVariable("never"), nullptr);
    // Counting from 0, token 5 is the name inside the braces and token 10 the one after them.
    EXPECT_EQ(all[5]->variable, all[10]->variable) << "one variable per name";
}

// A class token's kind is 51 plus the class's index: Probe has index 0 and Other index 1, hence
// 52. Lookup is case-sensitive and gives -1 for an unknown name.
TEST_F(LexerTest, ClassesRegisteredLaterTakeTheNextKinds) {
    class Other : public Probe {
        const char* className() const override { return "Other"; }
    } other;
    interpreter_->registerClass(&other);
    EXPECT_EQ(kinds("Probe Other other"), (std::vector<int>{51, 52, 3}));
    EXPECT_EQ(interpreter_->findClass("Other"), 1);
    EXPECT_EQ(interpreter_->findClass("other"), -1);
}

struct ErrorCase {
    const char* text;
    const char* message;
};

// A character literal takes one character and then demands its quote. In 'ab' the quote is missing
// at b, so the bytes b' are printed, padded on the left to three; at the end of the text only
// three blanks remain. After a dot an underscore cannot start a member name. Bytes outside ASCII
// are refused outside literals.
TEST_F(LexerTest, RaisesItsMessagesWithTheLine) {
    const ErrorCase cases[] = {
        {"a._b", "Caracter no valido despues de punto en linea 1"},
        {"\n\n#", "caracter no valido en linea 3."},
        {"x $", "caracter no valido en linea 1."},
        {"\\", "caracter no valido en linea 1."},
        {"`", "caracter no valido en linea 1."},
        {"~", "caracter no valido en linea 1."},
        {"@", "caracter no valido en linea 1."},
        {"\xC3\xA9", "caracter no valido en linea 1."},
        {"// c\nx = '';", "Definicion de un caracter no valida ('') en line 2"},
        // The first three bytes where the quote was expected, printed in a field of three.
        {"'ab'", " b'Se esperaba el caracter ''' en line 1"},
        {"x = 'abcd';", "bcdSe esperaba el caracter ''' en line 1"},
        {"'", "   Se esperaba el caracter ''' en line 1"},
        {"'\\", "   Se esperaba el caracter ''' en line 1"},
        {"'a", "   Se esperaba el caracter ''' en line 1"},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(lexError(c.text), c.message) << c.text;
}

}  // namespace
