// Expressions: the operator levels, conversions, built-in functions, rand and
// the messages of evaluation.
#include <cmath>
#include <string>

#include "script_fixture.h"

namespace {

using namespace script;

// Runs short scripts and compares what they leave behind: a number in a variable, the state of a
// native object, or the text of a raised error. Value tests list expressions beside their results
// and pass each through evaluate, which assigns it to r and reads r back. Error tests list scripts
// beside complete messages and compare them with what raisedBy returns. Variables outlast a run,
// so a value set once, such as x = 3, serves the later expressions of the same test.
struct ResultCase {
    const char* expression;
    float expected;
};

class ExpressionTest : public ScriptTest {
protected:
    // The value of r after "r = <expression>;".
    float evaluate(const std::string& expression) {
        run("r = " + expression + ";");
        return number("r");
    }
};

// Expected values are chosen so that a wrong grouping shows. 1 | 2 ^ 3 gives 0 as (1 | 2) ^ 3,
// where C's order would give 1. The conditional sits between & and |: in 1 ? 5 : 6 + 7 * 2 & 1 the
// & belongs to the skipped alternative, so 5 stays, but in 1 ? 4 : 5 | 8 the | applies to the
// chosen value, 4 | 8 = 12.
TEST_F(ExpressionTest, OperatorLevelsAndAssociativity) {
    const ResultCase cases[] = {
        {"2 + 3 * 4", 14.0f},
        {"10 - 4 - 3", 3.0f},
        {"1 < 2 < 3", 1.0f},
        {"3 > 2 > 1", 0.0f},
        {"2 * 3 == 6", 1.0f},
        {"1 + 1 != 2", 0.0f},
        {"2 <= 2", 1.0f},
        {"2 >= 3", 0.0f},
        {"6 & 3 | 8", 10.0f},
        {"1 | 2 ^ 3", 0.0f},
        {"5 ^ 1", 4.0f},
        {"12 & 10 & 8", 8.0f},
        {"6.9 & 3.9", 2.0f},
        {"(2 + 3) * 4", 20.0f},
        {"-2 * 3", -6.0f},
        {"2 * -3", -6.0f},
        {"8 / 2 / 2", 2.0f},
        {"1 ? 5 : 6", 5.0f},
        {"0 ? 5 : 6", 6.0f},
        {"0.5 ? 5 : 6", 5.0f},
        {"1 ? 2 + 3 : 9", 5.0f},
        {"0 ? 9 : 2 + 3", 5.0f},
        {"1 ? 5 : 6 + 7 * 2 & 1", 5.0f},
        {"2 > 1 ? 10 : 20", 10.0f},
        {"1 ? 4 : 5 | 8", 12.0f},
        {"0 ? 4 : 5 | 8", 13.0f},
    };
    // Exact comparison works because these results are small whole numbers, which a float holds
    // without rounding.
    for (const ResultCase& c : cases) EXPECT_EQ(evaluate(c.expression), c.expected) << c.expression;
}

// A zero divisor leaves the left operand as it was, so -5 / 0 + 1 is -5 + 1 = -4. The remainder
// takes the sign of the dividend. For ! a magnitude below 0.5 counts as zero, hence !0.4 is 1 and
// !0.5 is 0. Bit operators wrap to 32 bits: 3000000000 - 2^32 = -1294967296. 16777217 already
// becomes 16777216 when stored as a float.
TEST_F(ExpressionTest, DivisionRemainderAndRounding) {
    const ResultCase cases[] = {
        {"7 % 3", 1.0f},      {"-7 % 3", -1.0f},   {"7.5 % 2", 1.5f}, {"7 % -3", 1.0f},
        {"5 / 0", 5.0f},      {"5 % 0", 5.0f},     {"-5 / 0 + 1", -4.0f}, {"1 / 4", 0.25f},
        {"!0.4", 1.0f},       {"!0.5", 0.0f},      {"!0", 1.0f},       {"!-0.6", 0.0f},
        {"!3", 0.0f},         {"!-0.4", 1.0f},
        // Huge values truncate to defined integers: infinities and NaN to 0.
        {"(1e30 & 7) + (pow(2, 200) & 7) + (pow(-1, 0.5) & 3)", 0.0f},
        {"(1 / 0.0000000000000000000000000000000000001 / 0.000001) | 5", 5.0f},
        {"3000000000 | 0", -1294967296.0f},
        {"16777217 | 0", 16777216.0f},
    };
    for (const ResultCase& c : cases) EXPECT_EQ(evaluate(c.expression), c.expected) << c.expression;
}

// A function binds tighter than the operators after it: sqrt x * x is sqrt(3) * 3, about 5.2, not
// sqrt(9) = 3. A leading minus belongs to the primary, so floor -2.5 is -3. Negative input to sqrt
// or log comes back unchanged. The arguments of pow are primaries too, which is why x + 1 needs
// its own parentheses.
TEST_F(ExpressionTest, FunctionsTakeOnePrimary) {
    run("x = 3;");
    const ResultCase cases[] = {
        {"sqrt 16", 4.0f},      {"sqrt(-4)", -4.0f},     {"log(-1)", -1.0f},   {"log 1", 0.0f},
        {"log10 1000", 3.0f},   {"sin 0 + 1", 1.0f},     {"cos 0", 1.0f},      {"tan 0", 0.0f},
        {"exp 0", 1.0f},        {"floor -2.5", -3.0f},   {"floor 2.5", 2.0f},  {"abs -3 * 2", 6.0f},
        {"-x * 2", -6.0f},      {"pow(2, 10)", 1024.0f}, {"pow((x + 1), 2)", 16.0f},
        {"e", 2.7182817f},      {"pi", 3.1415927f},      {"atan 1 * 4", 3.1415927f},
        {"sqrt x * x", static_cast<float>(std::sqrt(3.0)) * 3.0f},
        {"exp 1", 2.7182817f},  {"!x", 0.0f},
    };
    // Library functions may round in the last digits, so this allows the few units of difference
    // that EXPECT_FLOAT_EQ accepts.
    for (const ResultCase& c : cases) EXPECT_FLOAT_EQ(evaluate(c.expression), c.expected) << c.expression;
    // Only negative input is passed through by log; 0 still gives the mathematical limit.
    EXPECT_EQ(evaluate("log 0"), -INFINITY);
}

// The argument selects the form: 0 returns the raw draw, 1 scales it to a fraction, larger values
// scale it to a whole number below n, and a negative one reseeds before drawing. Draws are
// consumed in order, so adding a rand call to a script here shifts the expected values after it.
TEST_F(ExpressionTest, RandFollowsItsGenerator) {
    // Reseeding with 1 restarts the sequence that seed 1 gives: 41, 18467, 6334, 26500.
    run("a = rand(-1); b = rand 0; c = rand 0; d = rand 0;");
    // Dividing by 32768, a power of two, is exact in a float, so equality can be demanded.
    EXPECT_EQ(number("a"), 41.0f / 32768.0f);
    EXPECT_EQ(number("b"), 18467.0f);
    EXPECT_EQ(number("c"), 6334.0f);
    EXPECT_EQ(number("d"), 26500.0f);
    // n > 1: (r × n) / 32768 in integers.
    run("a = rand(-1); h = rand 100; f = rand 6.4;");
    // 18467 * 100 = 1846700 fits a float exactly, so the floor equals integer division: 56.
    EXPECT_EQ(number("h"), std::floor(18467.0f * 100.0f / 32768.0f));
    EXPECT_EQ(number("f"), std::floor(6334.0f * 6.0f / 32768.0f));
    // Two runs of rand(-6) give the same value.
    run("g = rand(-6); h = rand(-6);");
    EXPECT_EQ(number("g"), number("h"));
    EXPECT_GE(number("g"), 0.0f);
    EXPECT_LT(number("g"), 6.0f);
}

// The second pass runs on the interpreter built at the end of the first. With generator state
// shared between interpreters it would go on with 6334 and 26500 instead of 41 and 18467.
TEST_F(ExpressionTest, EachInterpreterBeginsRandAtSeedOne) {
    // What an earlier interpreter drew does not move a new one's sequence.
    for (int i = 0; i < 2; ++i) {
        run("a = rand 0; b = rand 0;");
        EXPECT_EQ(number("a"), 41.0f);
        EXPECT_EQ(number("b"), 18467.0f);
        interpreter_ = std::make_unique<script::Interpreter>();
    }
}

TEST_F(ExpressionTest, RandOverALargeRangeDoesNotOverflow) {
    // 26500 × 2000000000 is far beyond 32 bits.
    run("a = rand(-1); b = rand 0; c = rand 0; d = rand 2000000000;");
    // The product 53000000000000 needs 64 bits; divided by 32768 it is 1617431640, which the cast
    // then rounds to the nearest float, as the script's own result is.
    EXPECT_EQ(number("d"), static_cast<float>(26500LL * 2000000000LL / 32768LL));
    // A negative argument of the same size must scale by its magnitude and still stay below it.
    run("x = rand -2000000000;");
    EXPECT_GE(number("x"), 0.0f);
    EXPECT_LT(number("x"), 2000000000.0f);
}

// The script checks itself: ok starts at 1, is only ever set to 0, and so keeps any failure of the
// 500 rounds. Comparisons bind tighter than |, which serves as "or" on their 1 and 0. floor c != c
// reads as (floor c) != c, true only when c is not whole.
TEST_F(ExpressionTest, RandStaysInItsRanges) {
    run("i = 0; ok = 1; while (i < 500) { a = rand 0; b = rand 1; c = rand 6;"
        " if (a < 0 | a > 32767 | b < 0 | b >= 1 | c < 0 | c > 5 | floor c != c) ok = 0; i = i + 1; }");
    EXPECT_EQ(number("ok"), 1.0f);
}

// Passing over must neither call members nor assign, yet must stop at the right token. In (k ? k +
// 1 : k - 1) * 10 with k = 1 it has to end at the ')', so that 2 * 10 = 20 is still computed.
TEST_F(ExpressionTest, TheTrueAlternativePassesOverTheFalseOneWithoutRunningIt) {
    Probe::resetCreated();
    run("Probe p; r = 1 ? 2 : p.store(7) + n = 5; s = p.stored();");
    EXPECT_EQ(number("r"), 2.0f);
    EXPECT_EQ(number("s"), 0.0f) << "the member of the false alternative did not run";
    // The variable n exists because the lexer creates it; being empty shows that n = 5 was
    // skipped.
    EXPECT_TRUE(value("n").isEmpty());
    run("k = 1; q = (k ? k + 1 : k - 1) * 10;");
    EXPECT_EQ(number("q"), 20.0f);
    run("m = 0 ? probe.store(3) : 4;");
    EXPECT_EQ(number("m"), 4.0f);
    // An untaken true alternative is skipped in the same way, so the native object saw no call.
    EXPECT_EQ(probe_.calls(), 0);
}

// Assignment and parentheses hand a string on unchanged; arithmetic on one raises an error.
TEST_F(ExpressionTest, StringsAreValuesButNotOperands) {
    run("String s = \"ab\"; String t = s; String u = (s);");
    EXPECT_STREQ(value("t").text(), "ab");
    EXPECT_STREQ(value("u").text(), "ab");
}

struct MessageCase {
    const char* script;
    const char* message;
};

// The message depends on which side holds the string: "a" / 2 names non-numeric data, 2 / "a" is
// an unknown error. Where a value was expected, the number after the comma is the kind of the
// token found: 39 is ')', 43 is ']' and 45 is ';'. pow(x + 1, 2) fails at the +, since only the
// primary x is read before the ','.
TEST_F(ExpressionTest, EvaluationMessagesNameTheirLine) {
    const MessageCase cases[] = {
        {"x = \"a\" + 1;", "Error operacion no soportada con datos no numericos en linea 1"},
        {"x = 1 - \"a\";", "Error operacion no soportada con datos no numericos en linea 1"},
        {"x = \"a\" * 2;", "Error operacion no soportada con datos no numericos en linea 1"},
        {"x = 2 % \"a\";", "Error operacion no soportada con datos no numericos en linea 1"},
        {"x = \"a\" / 2;", "Error operacion no soportada con datos no numericos en linea 1"},
        {"x = \"a\" < 2;", "Error operacion no soportada con datos no numericos en linea 1"},
        // Division by 0 is no error: the string stays, and the assignment refuses it.
        {"x = \"a\" / 0;", "Error intentando asignar un valor a una variable no definida en linea 1"},
        // Without ':' the false path's walk takes the ';' with it.
        {"r = 0 ? 5;", "Se esperaba ';' en linea 1."},
        {"x = 2 / \"a\";", "Error desconocido en linea 1"},
        {"x = -\"a\";", "Error desconocido en linea 1"},
        {"x = !\"a\";", "Error desconocido en linea 1"},
        {"x = sqrt \"a\";", "Error desconocido en linea 1"},
        {"x = sin \"a\";", "Error desconocido en linea 1"},
        {"x = rand \"a\";", "Error desconocido en linea 1"},
        {"x = \"a\" ? 1 : 2;", "Error desconocido en linea 1"},
        {"x = 1 & \"a\";", "Error desconocido en linea 1"},
        {"x = 1 | \"a\";", "Error desconocido en linea 1"},
        {"x = \"a\" ^ 1;", "Error desconocido en linea 1"},
        {"x = 2; y = pow(x + 1, 2);", "Se esperaba un caracter de tipo ',' en linea 1."},
        {"x = pow 2, 3);", "Se esperaba un caracter de tipo '(' en linea 1."},
        {"x = pow(2, 3;", "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x = (a, b);", "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x =", "Se esperaba algo mas en linea 1"},
        {"x = 1 +", "Se esperaba algo mas en linea 1"},
        {"x = 5", "Se esperaba ';' en linea 1."},
        {"\n\nx = )", "Tipo de cadena desconocida en linea 3, 39"},
        {"x = ;", "Tipo de cadena desconocida en linea 1, 45"},
        {"x = 1 ? 2 : ]", "Tipo de cadena desconocida en linea 1, 43"},
        {"f(1, 2);", "Funciones no soportadas, de momento ;)"},
        {"x = 1;\ny = x.go();", "La variable no es una clase en linea 2"},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
}

TEST_F(ExpressionTest, MessagesReportTheLineWhereTheExpressionStarts) {
    const MessageCase cases[] = {
        {"x = 1 +\n\"a\";", "Error operacion no soportada con datos no numericos en linea 1"},
        {"x =\n1 + \"a\";", "Error operacion no soportada con datos no numericos en linea 2"},
        {"x = 1 +\n(\"a\");", "Error operacion no soportada con datos no numericos en linea 2"},
        {"y = 1; x = 1 +\ny;\nz = 2 / \"a\";", "Error desconocido en linea 3"},
        {"x = (1\n\n;", "Se esperaba un caracter de tipo ')' en linea 1."},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
}

}  // namespace
