// Statements run from their compiled form from the first time they run: the
// cases where a compiled form could part from reading the tokens (a
// statement first reached after being passed over, an error in code never
// taken, tables made by their first use, the one-operand functions, the
// readings of '?' that depend on the condition, the lines of messages on a
// later pass) and the nesting limit.
#include <cstdio>
#include <random>
#include <string>

#include "base/error.h"
#include "script_fixture.h"

namespace {

using namespace script;

struct ValueCase {
    const char* script;
    const char* name;
    float expected;
    std::int64_t index = -1;
};

TEST_F(ScriptTest, CompiledStatementsKeepTheValuesOfTheTokenWalk) {
    const ValueCase cases[] = {
        // First reached on a later pass, after being passed over.
        {"i = 0; n = 0; while (i < 3) { if (i > 0) n = n + i * 2; i = i + 1; }", "n", 6.0f},
        {"i = 0; n = 0; while (i < 4) { if (i < 2) { n = n + 1; } else n = n * 10; i = i + 1; }", "n", 200.0f},
        // An error in code never taken raises nothing.
        {"i = 0; while (i < 3) { if (i > 5) x = 1 + ; i = i + 1; } done = 1;", "done", 1.0f},
        {"i = 0; while (i < 3) { x = i < 5 ? i : \"s\" * 2; i = i + 1; }", "x", 2.0f},
        // Tables made by their first use, on the first and on a later pass.
        {"i = 0; while (i < 3) { a[2] = i; i = i + 1; }", "a", 2.0f, 2},
        {"i = 0; while (i < 3) { if (i == 1) b[i + 4] = 7; i = i + 1; } b[0] = 1;", "b", 7.0f, 5},
        // Functions and unary operators take one operand.
        {"i = 0; while (i < 2) { y = sqrt 16 * 2; i = i + 1; }", "y", 8.0f},
        {"i = 0; while (i < 2) { z = -i * 3; i = i + 1; }", "z", -3.0f},
        {"i = 0; while (i < 2) { z = !i + abs -2 + floor 2.5; i = i + 1; }", "z", 4.0f},
        {"i = 0; while (i < 2) { z = pow((i + 1), 2); i = i + 1; }", "z", 4.0f},
        // '?' compared with 0 exactly, one alternative read, the other passed over.
        {"i = 0; n = 0; while (i < 4) { n = n + (i % 2 ? 10 : 1); i = i + 1; }", "n", 22.0f},
        {"i = 0; while (i < 2) { i ? probe.store(5) : 3; i = i + 1; } y = probe.stored();", "y", 5.0f},
        {"c = 0; x = c ? 1 : 2 | 4;", "x", 6.0f},
        {"c = 1; x = c ? 1 : 2 | 4;", "x", 5.0f},
        {"a = b = 3; c = a + b;", "c", 6.0f},
        {"x = (((((((((((1)))))))))));", "x", 1.0f},
    };
    for (const ValueCase& c : cases) {
        interpreter_ = std::make_unique<Interpreter>();
        interpreter_->registerClass(&prototype_);
        interpreter_->registerObject("probe", &probe_);
        run(c.script);
        EXPECT_EQ(number(c.name, c.index), c.expected) << c.script;
    }
}

struct MessageCase {
    const char* script;
    const char* message;
};

TEST_F(ScriptTest, CompiledStatementsRaiseTheMessagesOfTheTokenWalkAtTheirLines) {
    const MessageCase cases[] = {
        // Raised on a later pass of a loop.
        {"i = 0;\nwhile (i < 3) {\n  if (i == 2)\n    y = \"s\";\n  i = i + 1;\n}",
         "Error intentando asignar un valor a una variable no definida en linea 4"},
        {"float t[1]; i = 0;\nwhile (i < 5) {\n t[i] = 1;\n i = i + 1; }", "Posicion de tabla no valida en linea 3"},
        {"i = 0; while (i < 2) { if (i) c = c + 1; else c[0] = 1; i = i + 1; }",
         "Posicion de tabla no valida en linea 1"},
        {"i = 0; while (i < 2) { String s; i = i + 1; }", "Error variable ya definida en linea 1"},
        // An expression's line is its first token's, a literal's too.
        {"i = 0;\nwhile (i < 2) {\n if (i) y =\n \"s\" * 2;\n i = i + 1;\n}",
         "Error operacion no soportada con datos no numericos en linea 4"},
        {"x = 1;\ny = 5\n / \"s\";", "Error desconocido en linea 2"},
        {"x = 1;\ny = -\n\"s\";", "Error desconocido en linea 2"},
        // Readings of '?' that depend on the condition.
        {"c = 0; d = 1; x = c ? (d ? 1 : 2) : 3;", "Se esperava ';' en linea 1."},
        {"c = 1; x = c ? 1 : );", "Tipo de cadena desconocida en linea 1, 39"},
        // Tokens that stop the reading, after what came before them has run.
        {"probe.store(4), x = (1;", "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x = 1; x = pow(x + 1, 2);", "Se esperaba un caracter de tipo ',' en linea 1."},
        // The reference of a typed declarator is read twice: its index too.
        {"i = 0; float a[i = i + 1] = 3;", "Posicion de tabla no valida en linea 1"},
        {"x = probe.sum(\"s\") + (;", "Argumento número 0 no válido. en linea 1"},
        {"i = 0; while (i < 2) { x = f(i = i + 1); }", "Funciones no soportadas, de momento ;)"},
        {"x = 1 +", "Se esperaba algo mas en linea 1"},
    };
    for (const MessageCase& c : cases) {
        interpreter_ = std::make_unique<Interpreter>();
        interpreter_->registerClass(&prototype_);
        interpreter_->registerObject("probe", &probe_);
        EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
    }
    interpreter_ = std::make_unique<Interpreter>();
    interpreter_->registerObject("probe", &probe_);
    raisedBy("probe.store(4), x = (1;");
    run("y = probe.stored();");
    EXPECT_EQ(number("y"), 4.0f) << "what ran before the missing token stays done";
}

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST_F(ScriptTest, NestingIsLimitedWithAMessageNamingTheLine) {
    const std::string tooDeep = "Demasiados niveles de anidamiento en linea 2";
    const std::string scripts[] = {
        "x = 1;\ny = " + repeated("-", 300) + "1;",
        "x = 1;\ny = " + repeated("!", 300) + "1;",
        "x = 1;\ny = " + repeated("sin ", 300) + "1;",
        "x = 1;\ny = " + repeated("(", 300) + "1" + repeated(")", 300) + ";",
        "x = 1;\ny = " + repeated("a = ", 300) + "1;",
        "x = 1;\ny = " + repeated("probe.sum(", 300) + "1" + repeated(")", 300) + ";",
        "x = 1;\n" + repeated("{", 300) + repeated("}", 300),
        "x = 1;\n" + repeated("if (1) ", 300) + "x = 2;",
        "x = 1;\n" + repeated("while (x < 2) ", 300) + "x = 2;",
        // Passed over, but still read: the false alternative after a true condition.
        "x = 1;\ny = 1 ? 2 : " + repeated("-", 300) + "1;",
    };
    for (const std::string& script : scripts) {
        interpreter_ = std::make_unique<Interpreter>();
        interpreter_->registerObject("probe", &probe_);
        EXPECT_EQ(raisedBy(script), tooDeep) << script.substr(0, 40);
    }
    // Deep, but within the limit; and a long chain of else-ifs nests no deeper.
    run("y = " + repeated("(", 150) + "2" + repeated(")", 150) + ";");
    EXPECT_EQ(number("y"), 2.0f);
    run("z = " + repeated("-", 150) + "3;");
    EXPECT_EQ(number("z"), 3.0f);
    run("i = 1000; " + repeated("if (i < 0) i = 1; else ", 1000) + "i = 7;");
    EXPECT_EQ(number("i"), 7.0f);
}

}  // namespace

namespace {

// What a script leaves: the message it raised, every variable it names (kind,
// size and each element) and how often the probe was called.
std::string outcomeOf(const std::string& script, bool compiling) {
    Probe::resetCreated();
    Probe prototype;
    Probe probe;
    script::Interpreter interpreter;
    interpreter.registerClass(&prototype);
    interpreter.registerObject("probe", &probe);
    interpreter.setCompiling(compiling);
    std::string outcome;
    try {
        interpreter.runText(script.c_str());
        outcome = "ran";
    } catch (const base::RaisedError& error) {
        outcome = error.isNull() ? "(null)" : error.text();
    }
    const script::TokenList tokens = interpreter.tokenize(script.c_str());
    for (const script::Token* token = tokens.head(); token != nullptr; token = token->next) {
        if (token->kind != script::kVariable) continue;
        const script::Variable& variable = *token->variable;
        outcome += std::string(" | ") + variable.name + " " + std::to_string(static_cast<int>(variable.kind)) + "/" +
                   std::to_string(variable.size) + ":";
        for (std::int64_t i = 0; i < variable.elements.count(); ++i) {
            const script::Element& value = variable.elements.at(i);
            outcome += " " + std::to_string(static_cast<int>(value.kind()));
            if (value.isNumber()) {
                char bits[32];
                std::snprintf(bits, sizeof bits, "=%a", static_cast<double>(value.number()));
                outcome += bits;
            }
            if (value.isString()) outcome += "=" + std::string(value.text());
        }
    }
    return outcome + " | calls " + std::to_string(probe.calls());
}

TEST(CompiledFormTest, EveryScriptEndsAsTheTokenWalkEndsIt) {
    const char* const scripts[] = {
        ("float t[9]; int i = 0, k = 0, s = 0; while (i < 50) { k = i % 10; t[k] = (t[k] * 3 + i) % 100;"
         " if (t[k] > 50) { s = s + 1; } else { s = s - 1; } i = i + 1; }"),
        "i = 0; while (i < 6) { x = i % 3 ? i * 2 : -i; y = x > 2 & i < 5 | 8 ^ 1; i = i + 1; }",
        "i = 0; while (i < 3) if (i) i = i + 1; else i = i + 1;",
        "if (0) if (1) a = 1; else a = 2; b = 3;",
        "if (1) if (0) a = 1; else a = 2; else a = 3; b = 4;",
        "if (1) { a = 1; }; else b = 2;",
        "if (0) { a = 1; }; else b = 2; c = 3;",
        "if (0) x = 1 ? 2 : 3; y = 4;",
        "c = 0; x = c ? 1 ; y = 2;",
        "c = 1; x = c ? 1 ; y = 2;",
        "c = 0; x = c ? { 1 } : 2;",
        "c = 0; x = c ? a | b : 2; y = 3;",
        "c = 1; x = c ? a | b : 2; y = 3;",
        "c = 0; x = c ? 1 : 2 ? 3 : 4;",
        "c = -1; x = c ? 1 : 2; y = -0.5 ? 3 : 4; z = -0 ? 5 : 6;",
        "c = 1; x = (c ? 1 : 2) + 1;",
        "x = 1 ? 2 : 3 ? 4 : 5;",
        "String s = \"a\"; s = s; t = s; String u; u = 2;",
        "String s = \"a\", t; float x = 2, y[3] = 4; int z;",
        "Probe p, q[2]; v = q[1].id() + p.id(); w = q[2].count(1, 2 3, 4);",
        "probe.store(3) probe.store(4);",
        "x = probe.stored; y = probe.line();",
        "x = 5; y = x.id(); z = 2;",
        "a[3] = 1; a = 2;",
        "a = 1; a[0] = 2;",
        "a[1] = 1; b = a[2];",
        "a[1] = 1; b = a[-1];",
        "a[\"s\"] = 1;",
        "x = -\"s\";",
        "x = !\"s\";",
        "x = \"s\" / 0; y = 1;",
        "x = 1 / \"s\";",
        "x = \"s\" < 1;",
        "x = 1 & \"s\";",
        "x = 1 | \"s\";",
        "x = (1 ? \"s\" : 2) ? 1 : 2;",
        "x = sqrt \"s\";",
        "x = rand(-6); y = rand(-6); z = rand(6); w = rand(1);",
        "x = 1, y = x + 1, z;",
        "x = 1 +",
        "x = (1",
        "x = ",
        "x",
        "x = 1;; ; {} {{ x = 2; }}",
        "{ x = 1;",
        "while (0) { ; } else x = 1;",
        "i = 0; while (i < 3) { i = i + 1; float f; }",
        "i = 0; while\n(i < 3) {\n i = i +\n 1;\n if (i == 2) y = probe.line() + q; }",
        "x = a.b.c;",
        "x = pow(2, 3) + pow(1 + 1, 2);",
        "x = e + pi * floor(2.7) + abs(-1) + exp 0 + log 1 + log10 100 + cos 0 + sin 0 + tan 0 + atan 0;",
        "float x = probe.sum(1, 2, probe.sum(3)); String n = probe.label(\"a\");",
        "Probe p; p = 1;",
        "float timer; Probe probe;",
        "x = 2; y = x = 3 + (z = 4);",
        "x = - - - 2 * - 3;",
        "t[2] = 5; u = t[t[2] - 4] + t[1 + 1];",
        // Loops whose variables are first assigned inside them, or by the
        // statements before them, and loops nested in one statement.
        "i = 0; while (i < 5) { j = 0; while (j < i) { k = j * 2; s = s + k; j = j + 1; } i = i + 1; }",
        "i = 0; while (i < 4) { if (i == 2) w[1] = 1; v = w; i = i + 1; }",
        "i = 0; while (i < 4) { if (i == 2) v = w; w[1] = 1; i = i + 1; }",
        "i = 0; while (i < 3) { q = i; i = i + 1; } while (i > 0) { q = q + i; i = i - 1; }",
        "i = 0; { while (i < 3) { z = i; i = i + 1; } y = z; }",
        // Values of every kind as the code moves them.
        "String s[3], t; i = 0; while (i < 3) { s[i] = i ? \"ab\" : \"cde\"; t = s[i]; i = i + 1; } s[0] = s[2];",
        "String s; i = 0; while (i < 3) { s = i > 1 ? \"x\" : s; i = i + 1; } n = s + 1;",
        "Probe p; q = 1; q = p;",
        "String s; x = 1; x = s;",
        // Conditionals over lines, and '&' conditions raising.
        "c = 1; x = c ?\n1 + \"s\" :\n2;",
        "c = 0; x = c ?\n1 :\n2 + \"s\";",
        "c = 0; x = c ?\n1 :\n2; y = \"s\" * 2;",
        "a = 1; b = 2; c = 0; x = (c ?\n a :\n b) + \"s\";",
        "a = 1; b = 2; c = 1; x = (c ?\n a :\n b) + \"s\";",
        "a = 1; b = 2; c = 1; x = (c ?\n a + 1 :\n b * 2) + \"s\";",
        "a = 1; b = 2; c = 0; x = (c ?\n a + 1 :\n b * 2) + \"s\";",
        "i = 0; while (i < 3 & \"s\") i = i + 1;",
        "i = 0; while (i < 3 & i > -1) i = i + 1; if (i & 1) j = 1; else j = 2;",
    };
    for (const char* script : scripts) EXPECT_EQ(outcomeOf(script, true), outcomeOf(script, false)) << script;
}

// Arithmetic, comparisons, functions and their assignments evaluate to plain
// numbers, with variables that are scalars already held by their element
// and statements run by their own functions: every operand kind they can
// meet, in loops whose statements were compiled before their variables
// took a kind.
TEST(CompiledFormTest, NumbersEndAsTheTokenWalkEndsThem) {
    const char* const scripts[] = {
        // A variable that is a scalar already, holding a text or an object.
        "String s = \"a\"; i = 0; while (i < 2) { x = s + 1; i = i + 1; }",
        "String s = \"a\"; i = 0;\nwhile (i < 2) {\n  x = i <\n s; i = i + 1; }",
        "String s = \"a\"; x = s & 1;",
        "String s = \"a\"; x = 1 | s;",
        "String s = \"a\"; x = -s + 1;",
        "String s = \"a\"; x = !s;",
        "String s = \"a\"; x = sqrt s;",
        "String s = \"a\"; x = pow(2, s);",
        "String s = \"a\"; x = (s ? 1 : 2) + 1;",
        "String s = \"a\"; if (s) x = 1;",
        "String s = \"a\"; while (s < 1) x = 1;",
        "x = probe + 1;",
        // Kinds taken inside the loop, after it was compiled.
        "i = 0; while (i < 3) { if (i > 0) y = n + 1; n = i * 2; i = i + 1; }",
        "i = 0; while (i < 3) { if (i == 2) y = u + 1; i = i + 1; }",
        "i = 0; while (i < 3) { if (i == 2) y = w[1] + 1; i = i + 1; }",
        "i = 0; while (i < 3) { if (i == 1) t[4] = 2; if (i == 2) y = t + 1; i = i + 1; }",
        "i = 0; while (i < 3) { if (i == 1) v = 2; if (i == 2) y = v[0] + 1; i = i + 1; }",
        "t[2] = 1; i = 0; while (i < 2) { t = i + 1; i = i + 1; }",
        // Assignments of numbers to every kind of element.
        "String s = \"a\"; s = 1 + 2;",
        "Probe p; p = 1 + 1;",
        "a = b = 1 + 2; c = (d = 4) * (e = 5);",
        "float t[3]; i = 0; while (i < 3) { t[i] = t[i] + i * 2; i = i + 1; }",
        "String t[2]; t[1] = 1 + 1;",
        "String t[2]; k = 1; t[k] = 1 + 1;",
        "t[2] = 0; String s = \"a\"; t[s] = 1 + 1;",
        "t[2] = 0; k = 5; t[k] = 1 + 1;",
        "k = 1; v = 0; v[k] = 1 + 1;",
        "k = 2; w[k] = 1 + 2; k = -1; w[k] = 2 * 2;",
        "t[2] = 0; k = 1;\nt[k] = 1 +\n \"s\";",
        "t[2] = 0; k = 1.5; i = 0; while (i < 3) { t[k] = t[k] * 2 + i; u[k] = i - 1; i = i + 1; }",
        // An if and else that apply one operator to one variable and a
        // literal each: the lines of either branch, signed zeros, every
        // operator, operands and targets of other kinds, and the near misses.
        "s = 0; i = 0; while (i < 9) {\n if (i % 3 > 0)\n s = s + 2;\n else\n s = s - 0.5;\n i = i + 1; }",
        "x = -0; i = 0; while (i < 2) { if (i) x = x - 0; else x = x + 0; i = i + 1; } y = 1 / x; z = -0 - 0;",
        ("x = 1; y = 0; i = 0; while (i < 4) { if (i % 2) x = x * 3; else x = x * 0.5;"
         " if (i > 1) y = x == 1.5; else y = x == 3; i = i + 1; }"),
        ("x = 7; y = 0; i = 0; while (i < 6) { if (i % 2) x = x & 6; else x = x & 3;"
         " if (i > 2) y = x % 2; else y = x % 0; if (i) y = y ^ 5; else y = y ^ 6; i = i + 1; }"),
        ("x = 3; y = 0; i = 0; while (i < 6) { if (i % 2) x = x * 3; else x = x % 4; if (i) y = x / 2; else y = x / 0;"
         " i = i + 1; }"),
        "String s = \"a\"; i = 0;\nwhile (i < 2) {\n if (i)\n s = s + 1;\n else\n s = s - 1;\n i = i + 1; }",
        "String s = \"a\"; i = 1;\nwhile (i < 2) {\n if (i)\n s = s + 1;\n else\n s = s - 1;\n i = i + 1; }",
        "x = 1; String y; i = 0; while (i < 2) {\n if (i) y = x + 1;\n else y = x + 2;\n i = i + 1; }",
        "x = 1; y = 2; i = 0; while (i < 3) { if (i) y = x + 1; else y = x - 1e30; i = i + 1; }",
        ("a = 1; b = 2; i = 0; while (i < 3) { if (i) a = a + 1; else b = b + 1; if (i) a = a + 1; else a = b + 1;"
         " i = i + 1; }"),
        "a = 1; i = 0; while (i < 3) { if (i) a = a + 1; else a = a + 1 + 1; if (i) a = a + 1; i = i + 1; }",
        // Division by 0 keeps its left operand, whatever it is.
        "x = (1 + 2) / 0; y = -3 / (1 - 1); z = 7 % 0; w = -7 % 2 + 7.5 % -2;",
        "String s = \"a\", u; u = s / 0;",
        "String s = \"a\"; x = s / 0;",
        "x = (1 + 1) / \"s\";",
        "x = 2 / probe.label(\"a\");",
        // Both operands run before either is checked.
        "x = \"s\" + (y = 3);",
        "String s = \"a\"; x = s * probe.sum(2) + (z = 1);",
        // Table indexes: truncated, checked, of every kind.
        "t[3] = 1; x = t[1.7] + t[-0.5] + t[2.9];",
        "t[3] = 1; String s = \"a\"; x = t[s] + 1;",
        "t[3] = 1; x = t[3] + 1;",
        "t[3] = 1; x = t[-1] + 1;",
        "t[3] = 5; k = 1; x = t[k + 1] * t[t[0] + 3] - t[probe.sum(1)];",
        "x = u[2] + 1;",
        "x = v + 1;",
        // The alternatives and the conditions, numbers or not.
        "c = 0; x = (c ? 5) + 1; y = (c ? 1 : 2) * 3; z = (1 ? 4 : \"s\") + 1;",
        "String s = \"a\"; x = 0 ? s : 2; y = (0 ? s : 2) + 1;",
        "i = 0; while (i < 3.5) { if (i - 1.5) n = n + 1; i = i + 0.5; }",
        "i = 0; while (-i < 0.5) i = i - 0.25; if (0.9) a = 1; else a = 2;",
        // Functions, pow and the unary operators on numbers.
        "x = sqrt -4 + 1; y = log -1 * 2; z = floor -2.5 + abs -3 + exp 1 + cos pi;",
        "x = pow(2, 0.5) * pow(-8, 1 / 3); y = !0 + !0.4 + !0.5 + !-0.6; z = -(1 + 2);",
        "x = rand(-3) + rand(10) * 2; y = rand(0) > 0;",
        "x = 16777216 + 1; y = 0.1 + 0.2; z = 1e30 * 1e30 - 1e30 * 1e30;",
        "x = 3000000000 & 7; y = -3000000000 | 1; z = 2147483648 ^ 1;",
        // Expression statements whose value is dropped; member calls.
        "1 + 2; x = 3, 4 * 5; y = probe.stored() + 2 * probe.sum(3, 4); probe.store(x + 1); z = probe.stored();",
        "x = probe.label(\"a\") + 1;",
        // Blocks of one statement, their lines, and the lines of messages.
        "i = 0;\nwhile (i < 2)\n{\n  {\n    y = probe.line() + i;\n  }\n  i = i + 1;\n}",
        "i = 0;\nwhile (i < 3)\n{\n  if (i == 2)\n  {\n    y = i +\n \"s\";\n  }\n  i = i + 1;\n}",
        "i = 0;\nwhile (i < 3)\n{\n  if (i == 2)\n  {\n  }\n  else { { y = 1; } }\n  i = i + 1;\n}",
        "i = 0; if (1) { { { } } } x = probe.line();",
        // A statement first run after the expressions in it were compiled, its
        // variables having taken a kind in between.
        "y = 0; i = 0; while (i < 2) { { x = 5; if (i == 1) y = x + 1; c = 0; z = c ? a | b : 2; } i = i + 1; }",
        "y = 0; t[2] = 0; i = 0; while (i < 2) { { k = 1; if (i == 1) t[k] = k * 2; c = 0; z = c ? a | b : 2; } i = i + 1; }",
        "i = 0; while (i < 2) { { x = 5; if (x > i) y = x - i; c = 0; z = c ? a | b : 2; } i = i + 1; }",
        // Comparisons tested by if and while, every relation and operand shape.
        "float t[4]; i = 0; while (i <= 3) { if (t[i] == 0) t[i] = i; if (i != 2) n = n + 1; i = i + 1; }",
        "i = 5; while (i >= 1) { if (i > 3) a = a + 1; else if (i < 2) b = b + 1; i = i - 1; }",
        "i = 0; t[3] = 0; while (t[i] < 2 + 0) { t[i] = t[i] + 1; } if (probe.sum(1) == 1) c = 1;",
        "String s = \"a\"; i = 0; while (i < s) i = i + 1;",
        "String s = \"a\"; t[2] = 0; if (t[0] > s) x = 1;",
        "String s = \"a\"; if (s == probe.sum(1)) x = 1;",
        "String t[2]; i = 0; if (t[i] != 1) x = 1;",
        "t[2] = 0; String s = \"a\"; if (t[s] <= 1) x = 1;",
        "i = 0;\nwhile (i\n < 3) {\n if (i\n == 2) y = probe.line(); i = i + 1; }",
        // The lines an assignment's value sets, on the assignment's line or not.
        "t[3] = 0; k = 1;\nt[k] = (t[k] +\n \"s\");",
        "t[3] = 0; k = 1; t[\nk] = (1 + \"s\");",
        "t[3] = 0; t[\n2] = (probe.line()) + 1;",
        "x =\n(1 + \"s\");",
        "x = (probe.line());\ny = (\nprobe.line());\nz\n= (probe.line());",
        "(probe.line());\n(\nprobe.line() + \"s\");",
    };
    for (const char* script : scripts) EXPECT_EQ(outcomeOf(script, true), outcomeOf(script, false)) << script;
}

// Programs made at random from the language's forms: assignments to scalars
// and table elements, every operator, the functions, member calls,
// alternatives (nested ones and calls in those not taken too), if, else and
// blocks, lines broken anywhere, inside a loop
// whose statements are compiled before its variables take their kinds.
class RandomProgram {
public:
    explicit RandomProgram(unsigned seed) : random_(seed) {}

    std::string next() {
        std::string text;
        if (chance(2)) text += "float t[5]; ";
        if (chance(3)) text += "String s = \"q\"; ";
        if (chance(2)) text += "a = 1; b = 2; c = 3; k = 1; ";
        if (chance(2)) text += "u = 0; ";
        text += "n = 0; while (n < 6) {" + space();
        for (int i = 1 + pick(5); i > 0; --i) text += statement(0);
        return text + "n = n + 1; }";
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool chance(int inverse) { return pick(inverse) == 0; }
    std::string space() { return chance(6) ? "\n" : " "; }
    std::string scalar() {
        const char* const names[] = {"a", "b", "c", "k", "u"};
        return names[pick(5)];
    }
    std::string reference() {
        if (!chance(3)) return scalar();
        const char* const indexes[] = {"k", "1", "2", "n % 5", "b", "a"};
        return std::string(chance(2) ? "t" : "w") + "[" + (chance(8) ? expression(3) : indexes[pick(6)]) + "]";
    }
    std::string primary(int depth) {
        const char* const literals[] = {"0", "1", "2", "3", "0.5", "-1", "100", "1e30", "7.5"};
        const char* const prefixes[] = {"-", "!", "sqrt ", "abs ", "floor "};
        switch (pick(depth > 3 ? 3 : 10)) {
            case 0: return literals[pick(9)];
            case 1: return reference();
            case 2: return chance(10) ? "s" : scalar();
            case 3: return "(" + expression(depth + 1) + ")";
            case 4: return prefixes[pick(5)] + primary(depth + 1);
            case 5: return chance(10) ? "\"x\"" : "n";
            case 6: return "probe.sum(" + expression(depth + 1) + ")";
            case 7: return "(" + reference() + " =" + space() + expression(depth + 1) + ")";
            // Nested conditionals whose alternatives a true and a false reading end apart.
            case 8: return "(" + scalar() + " ? " + alternative(depth + 1) + " : " + alternative(depth + 1) + ")";
            default: return "pow(" + primary(depth + 1) + ", " + primary(depth + 1) + ")";
        }
    }
    // A call is refused where it runs: it stands only in alternatives, which are often not taken.
    std::string alternative(int depth) {
        const char* const operators[] = {" + ", " | ", " ^ ", " < "};
        std::string text = chance(5) ? "f(" + expression(depth + 1) + ")" : primary(depth);
        if (chance(2)) text += operators[pick(4)] + primary(depth + 1);
        return text;
    }
    std::string expression(int depth) {
        const char* const operators[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<", ">", "==", "!=", "<=", ">="};
        std::string text = primary(depth);
        for (int i = pick(depth > 2 ? 1 : 3); i > 0; --i) text += std::string(" ") + operators[pick(14)] + space() + primary(depth + 1);
        if (chance(10)) text += " ? " + alternative(depth + 1) + (chance(2) ? " : " + alternative(depth + 1) : "");
        return text;
    }
    std::string statement(int depth) {
        switch (pick(depth > 2 ? 2 : 5)) {
            case 0:
            case 1: return reference() + " =" + space() + expression(0) + ";" + space();
            case 2: {
                std::string text = "if (" + expression(1) + ")" + space() + statement(depth + 1);
                return chance(2) ? text + "else " + statement(depth + 1) : text;
            }
            case 3: {
                std::string text = "{" + space();
                for (int i = pick(4); i > 0; --i) text += statement(depth + 1);
                return text + "}" + space();
            }
            default: return expression(0) + ";" + space();
        }
    }

    std::mt19937 random_;
};

TEST(CompiledFormTest, RandomProgramsEndAsTheTokenWalkEndsThem) {
    RandomProgram programs(20261219u);
    int ranToTheEnd = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string script = programs.next();
        const std::string compiled = outcomeOf(script, true);
        ASSERT_EQ(compiled, outcomeOf(script, false)) << script;
        if (compiled.rfind("ran", 0) == 0) ++ranToTheEnd;
    }
    EXPECT_GT(ranToTheEnd, 600) << "enough of the programs run every pass of their loop";
}

}  // namespace
