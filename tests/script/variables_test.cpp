// Values, variables, tables, assignment and declarations.
#include <string>

#include "script_fixture.h"

namespace {

using namespace script;

struct NumberCase {
    const char* script;
    const char* name;
    std::int64_t index;  // -1: the scalar
    float expected;
};

// A declared float a[3] has the indexes 0 to 3 and starts at 0. Fractions in an index are cut
// toward zero: 1.9 reaches element 1, and -0.5 reaches element 0 instead of being refused as
// negative. An assignment yields its value, which is how a = b = 3 fills both.
TEST_F(ScriptTest, VariablesTablesAndDeclarationsHoldTheirNumbers) {
    const NumberCase cases[] = {
        {"x = 3;", "x", -1, 3.0f},
        {"a = b = 3;", "a", -1, 3.0f},
        {"a = b = 3;", "b", -1, 3.0f},
        {"int i = 7, j;", "i", -1, 7.0f},
        {"int i = 7, j;", "j", -1, 0.0f},
        {"float x = 5;", "x", -1, 5.0f},
        {"float a[3];", "a", 3, 0.0f},
        // The initialiser stores into the element named only.
        {"float a[3] = 5;", "a", 3, 5.0f},
        {"float a[3] = 5;", "a", 2, 0.0f},
        {"float a[3] = 5;", "a", 0, 0.0f},
        // A table made by its first indexed use: the index is its highest.
        {"a[5] = 1;", "a", 5, 1.0f},
        {"a[5] = 1; a[2] = a[5] + 1;", "a", 2, 2.0f},
        {"a[5] = 1; a[1] = 4; a[2] = a[1] * 2;", "a", 2, 8.0f},
        {"t[1.9] = 4;", "t", 1, 4.0f},
        {"t[-0.5] = 4;", "t", 0, 4.0f},
        {"x = 1; x = x + 1;", "x", -1, 2.0f},
        {"i = 2; t[i * 2] = i; y = t[4];", "y", -1, 2.0f},
        {"float f; int g = f = 2;", "g", -1, 2.0f},
        {"v = 1; w = v.name;", "w", -1, 1.0f},
    };
    for (const NumberCase& c : cases) {
        // Names the script in failures reported from inside run() and number(), which cannot tell
        // the cases apart.
        SCOPED_TRACE(c.script);
        // Several cases declare the same names again, which raises an error within one
        // interpreter.
        interpreter_ = std::make_unique<Interpreter>();
        run(c.script);
        EXPECT_EQ(number(c.name, c.index), c.expected);
    }
}

TEST_F(ScriptTest, TablesKnowTheirSize) {
    run("float a[3]; b[5] = 1; c = 2;");
    EXPECT_EQ(variable("a").kind, VariableKind::Table);
    // The size is the highest index plus one: a[3] gives 4, and the first use b[5] gives 6.
    EXPECT_EQ(variable("a").size, 4);
    EXPECT_EQ(variable("b").size, 6);
    EXPECT_TRUE(value("b", 4).isEmpty()) << "only the element written holds a value";
    EXPECT_EQ(variable("c").kind, VariableKind::Scalar);
}

TEST_F(ScriptTest, StringsLiveInsideTheirValues) {
    // 255 characters is the longest text a value keeps, so a limit one too short anywhere on the
    // way from literal to s to t would show here.
    const std::string text255(255, 's');
    run("String s = \"" + text255 + "\"; String t; t = s; String u = \"x\", w;");
    EXPECT_EQ(std::string(value("s").text()), text255);
    EXPECT_EQ(std::string(value("t").text()), text255);
    EXPECT_STREQ(value("u").text(), "x");
    // A String declared without an initialiser already has its kind and an empty text; it is not
    // an empty value.
    EXPECT_TRUE(value("w").isString());
    EXPECT_STREQ(value("w").text(), "");
}

TEST_F(ScriptTest, ObjectDeclarationsMakeOneInstancePerElement) {
    // The fixture's prototype_ and probe_ have already taken ids, so the counter goes back to 0
    // first. Then p gets 0 and the three elements of q get 1, 2 and 3, which makes q[2] answer 3.
    Probe::resetCreated();
    run("Probe p, q[2]; a = p.id(); b = q[0].id(); c = q[2].id();");
    EXPECT_EQ(number("a"), 0.0f);
    EXPECT_EQ(number("b"), 1.0f);
    EXPECT_EQ(number("c"), 3.0f);
    EXPECT_NE(value("q", 1).object(), value("q", 2).object());
}

// The show's objects end before the process does: an interpreter frees every
// instance its declarations made.
TEST(ScriptInstances, DeclaredInstancesAreFreedWithTheInterpreter) {
    Probe prototype;
    // The prototype is alive itself, so the counts are compared with this one and not with 0. It
    // stands outside the inner block to outlive the interpreter that was given its address.
    const int before = Probe::live();
    {
        script::Interpreter interpreter;
        interpreter.registerClass(&prototype);
        interpreter.runText("Probe p, q[2];");
        EXPECT_EQ(Probe::live(), before + 4);  // p and q's three elements
    }
    EXPECT_EQ(Probe::live(), before);
}

TEST_F(ScriptTest, RegisteredObjectsAreGlobalVariables) {
    EXPECT_EQ(value("probe").object(), &probe_);
    // The object can be read as soon as it is registered, while the kind changes when a script
    // first uses the name. This check therefore has to come before the run below.
    EXPECT_EQ(variable("probe").kind, VariableKind::Unset) << "unset until the script refers to it";
    run("probe.store(2);");
    EXPECT_EQ(variable("probe").kind, VariableKind::Scalar);
}

struct MessageCase {
    const char* script;
    const char* message;
};

TEST_F(ScriptTest, VariableMessagesNameTheirLine) {
    // An undeclared name accepts numbers alone, so text or an object raises the "no definida"
    // message, while a declared String refuses a number with the "diferente tipo" one. A scalar
    // cannot be indexed, not even at 0, and a table cannot be read without an index.
    const MessageCase cases[] = {
        {"x = \"text\";", "Error intentando asignar un valor a una variable no definida en linea 1"},
        {"Probe p; x = p;", "Error intentando asignar un valor a una variable no definida en linea 1"},
        {"String s;\ns = 2;", "Error intentando asignar un valor de diferente tipo a una variable en linea 2"},
        {"x = 1; String s = x;", "Error intentando asignar un valor de diferente tipo a una variable en linea 1"},
        {"float x;\n\nfloat x;", "Error variable ya definida en linea 3"},
        {"x = 1;\nfloat x;", "Error variable ya definida en linea 2"},
        {"Probe p; Probe p;", "Error variable ya definida en linea 1"},
        {"float a[3]; a[4] = 1;", "Posicion de tabla no valida en linea 1"},
        {"float a[3]; a[-1] = 1;", "Posicion de tabla no valida en linea 1"},
        {"float a[3];\nb = a;", "Posicion de tabla no valida en linea 2"},
        {"float a[3]; float a[5];", "Posicion de tabla no valida en linea 1"},
        {"c[-1] = 2;", "Posicion de tabla no valida en linea 1"},
        {"float v;\nv[1] = 2;", "No se puede acceder a una variable como un array en linea 2"},
        {"x = 1; y = x[0];", "No se puede acceder a una variable como un array en linea 1"},
        {"a[\"one\"] = 1;", "Error desconocido en linea 1"},
        {"float 3;", "Se esperaba una variable en la linea 1"},
        {"float a[2;", "Se esperaba un caracter de tipo ']' en linea 1."},
        // Object declarations store with the checked setter.
        {"s[3] = 1; Probe s[1];", "Error intentando asignar un valor a una variable de tipo diferente en linea 1"},
        // Storage for a table too large to allocate ends the show with a message.
        {"huge[2000000000] = 1;", "Memoria insuficiente"},
        {"float big[1500000000];", "Memoria insuficiente"},
    };
    for (const MessageCase& c : cases) {
        interpreter_ = std::make_unique<Interpreter>();
        // Some cases declare a Probe, and the fixture's registration went to the interpreter just
        // replaced.
        interpreter_->registerClass(&prototype_);
        EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
    }
}

TEST_F(ScriptTest, RegisteringAnObjectOverADeclaredNumberRaises) {
    // The number must be in place before the registration, which then finds a value of another
    // kind under the name.
    run("float w;");
    try {
        interpreter_->registerObject("w", &probe_);
        ADD_FAILURE() << "nothing raised";
    } catch (const base::RaisedError& error) {
        EXPECT_STREQ(error.text(), "Error intentando asignar un valor a una variable de tipo diferente en linea 1");
    }
}

TEST(ScriptValueTest, CopiesCarryTheKindAndTheWholeText) {
    const std::string text255(255, 'z');
    const ScriptValue original = ScriptValue::ofString(text255.c_str());
    ScriptValue copy = ScriptValue::ofNumber(4.0f);
    // The target holds a number beforehand, so the copy has to replace the kind as well as the
    // text.
    copy = original;
    EXPECT_TRUE(copy.isString());
    EXPECT_EQ(std::string(copy.text()), text255);
    const ScriptValue longer = ScriptValue::ofString(std::string(400, 'y').c_str());
    // Longer text is cut, not refused: of 400 letters 255 remain.
    EXPECT_EQ(std::string(longer.text()).size(), 255u);
    EXPECT_TRUE(ScriptValue().isEmpty());
    EXPECT_EQ(ScriptValue::ofNumber(-2.5f).number(), -2.5f);
}

}  // namespace

namespace {

TEST(VariableTest, ElementStorageGrowsToTwiceTheIndexAndRefusesNegativeIndexes) {
    // Declared before the variable that uses it, so it is destroyed after it.
    script::AllocationBudget budget;
    script::Variable variable("v", budget);
    EXPECT_EQ(variable.elements.capacity(), 10);
    // Index 3 fits the starting capacity of 10. Index 15 does not, so storage grows to 2 * 15 =
    // 30, keeping what element 3 held and leaving the untouched elements empty.
    variable.element(3).makeNumber(3.0f);
    variable.element(15).makeNumber(15.0f);
    EXPECT_EQ(variable.elements.capacity(), 30);
    EXPECT_EQ(variable.element(3).number(), 3.0f) << "old elements are kept";
    EXPECT_TRUE(variable.element(14).isEmpty());
    try {
        variable.element(-1);
        ADD_FAILURE() << "nothing raised";
    } catch (const base::RaisedError& error) {
        // This message has no line number, because the element is asked for directly and no script
        // is running.
        EXPECT_STREQ(error.text(), "Error intentando acceder a un indice negativo.");
    }
}

}  // namespace
