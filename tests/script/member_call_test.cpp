// Member calls on native objects: arguments, results, the member convention
// and its messages.
#include <string>

#include "script_fixture.h"

namespace {

using namespace script;

// Calls members of native objects from scripts and checks the value that comes back, the calls the
// object counted, or the message raised. The helper here builds long argument lists, arguments(3)
// giving "0, 1, 2", to reach the limit on how many a call may take. Cases in a table share
// variables, so r holds the latest result.
std::string arguments(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::to_string(i);
    return list;
}

struct NumberCase {
    const char* script;
    float expected;  // the value of r
};

// Commas between arguments are optional: count(1 2 (3)) receives three. An assignment is an
// argument too, so count(a = 4, a) receives two.
TEST_F(ScriptTest, MemberCallsPassArgumentsAndReturnResults) {
    Probe::resetCreated();
    const NumberCase cases[] = {
        {"r = probe.count();", 0.0f},
        {"r = probe.count(1, 2, 3);", 3.0f},
        {"r = probe.count(1 2 (3));", 3.0f},
        {"r = probe.sum(1, 2 + 3, -1);", 5.0f},
        {"r = probe.sum(2, 3) * 2;", 10.0f},
        {"probe.store(4); r = probe.stored();", 4.0f},
        {"Probe v[1]; r = v[1].id();", 1.0f},
        {"r = probe.count(a = 4, a);", 2.0f},
    };
    for (const NumberCase& c : cases) {
        run(c.script);
        EXPECT_EQ(number("r"), c.expected) << c.script;
    }
    // 32 arguments are the most a call accepts; with 33 the reader demands a ')' instead.
    run("r = probe.count(" + arguments(32) + ");");
    EXPECT_EQ(number("r"), 32.0f);
}

TEST_F(ScriptTest, MemberResultsMayBeStrings) {
    run("String s = probe.label(\"x\");");
    EXPECT_STREQ(value("s").text(), "probe:x");
}

// Without parentheses the expression yields the object itself, whatever name follows the dot. A
// variable declared as Probe can even come to hold the timer.
TEST_F(ScriptTest, AMemberNameWithoutParenthesesCallsNothing) {
    run("probe.id; Probe v; v = probe.id; Probe t; t = timer.getTime;");
    EXPECT_EQ(value("v").object(), &probe_);
    EXPECT_EQ(value("t").object(), &timer_);
    EXPECT_EQ(probe_.calls(), 0);
}

// The assignment in the argument has taken effect although the call then fails.
TEST_F(ScriptTest, ArgumentsAreEvaluatedBeforeTheObjectIsChecked) {
    EXPECT_EQ(raisedBy("x = 1; x.go(y = 5);"), "La variable no es una clase en linea 1");
    EXPECT_EQ(number("y"), 5.0f);
}

TEST_F(ScriptTest, MembersReportTheLineOfTheLastExpressionRead) {
    run("x =\n probe.line();\ny = probe.line(1,\n 2);");
    EXPECT_EQ(number("x"), 2.0f);
    EXPECT_EQ(number("y"), 4.0f);
}

struct MessageCase {
    std::string script;
    const char* message;
};

// An unknown name is reported with its argument count, a known one with the count it requires.
// Argument positions start at 0, so the "a" in sum(1, "a") is number 1. Names are case-sensitive:
// Id is not id.
TEST_F(ScriptTest, MemberMessagesFollowTheConvention) {
    const MessageCase cases[] = {
        {"probe.nothing(1, 2);", "Miembro 'nothing' no implementado o no existente en linea 1. Tiene 2 argumentos"},
        {"\nprobe.Id();", "Miembro 'Id' no implementado o no existente en linea 2. Tiene 0 argumentos"},
        {"probe.label();", "El miembro 'label' requiere 1 argumentos en linea 1."},
        {"probe.id(1);", "El miembro 'id' requiere 0 argumentos en linea 1."},
        {"probe.label(3);", "Argumento número 0 no válido. en linea 1"},
        {"probe.sum(1, \"a\");", "Argumento número 1 no válido. en linea 1"},
        {"Probe s; s.store(\"x\");", "Argumento número 0 no válido. en linea 1"},
        {"probe.fail();", "Error desconocido en linea 1"},
        {"probe.count(" + arguments(33) + ");", "Se esperaba un caracter de tipo ')' en linea 1."},
        // Arguments are read up to a ')', so a ';' is taken for the next argument.
        {"probe.count(1;", "Tipo de cadena desconocida en linea 1, 45"},
        {"x.go();", "La variable no es una clase en linea 1"},
        {"String w; w.go();", "La variable no es una clase en linea 1"},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
}

}  // namespace
