// The false alternative of a conditional whose condition held is passed over
// as far as its false path would read it, whatever the conditionals nested in
// it would give: a message is raised only when no reading gets through, and a
// call of a plain name, refused when it runs, is passed over. The compiled
// form and the token walk agree on each case.
#include <random>
#include <string>
#include <vector>

#include "script_fixture.h"

namespace {

using namespace script;

struct SkippedCase {
    const char* script;
    float x;                        // the value of x when nothing is raised
    const char* message = nullptr;  // what is raised, if anything
};

class SkippedAlternativeTest : public ScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    void useFreshInterpreter() {
        interpreter_ = std::make_unique<Interpreter>();
        interpreter_->registerClass(&prototype_);
        interpreter_->registerObject("probe", &probe_);
        interpreter_->setCompiling(GetParam());
    }
};

TEST_P(SkippedAlternativeTest, PassesOverWhatNoValueWouldRaiseAndRaisesWhatEveryValueWould) {
    const SkippedCase cases[] = {
        // A nested conditional read as false: its true alternative passed over up to the ':'.
        {"x = 1 ? 2 : (0 ? 1 ^ 2 : 3);", 2.0f},
        {"x = 0 ? 2 : (0 ? 1 ^ 2 : 3);", 3.0f},
        {"t[3] = 0; x = 1 ? 2 : t[0 ? 1 ^ 2 : 1];", 2.0f},
        {"x = 1 ? 2 : probe.sum(0 ? 1 ^ 2 : 3);", 2.0f},
        {"x = 1 ? 2 : probe.sum(1, c ? 1 | 2 : 3, 4) + 1;", 2.0f},
        {"if (1 ? 1 : (c ? 1 ^ 2 : 3)) x = 5;", 5.0f},
        {"i = 0; while (i < 3) { x = i < 5 ? i : (c ? 1 ^ 2 : 3) * 2; i = i + 1; }", 2.0f},
        // Read as true: its alternative ends before the ')'.
        {"x = 1 ? 2 : (c ? 4) + 1;", 2.0f},
        // Only one reading of the first parenthesis lets the second be read.
        {"x = 1 ? 2 : (c ? 1) + (2 : 3);", 2.0f},
        {"x = 1 ? 2 : (c ? (d ? 1 ^ 2 : 3) : 5);", 2.0f},
        // An assignment's expression may end at either reading: the farthest is kept.
        {"x = 1 ? 2 : y = c ? 1 ^ 2 : 3;", 2.0f},
        // A call is refused only when it runs.
        {"x = 1 ? 2 : f(1);", 2.0f},
        {"x = 1 ? 2 : f(1, g(2)) + 3;", 2.0f},
        {"t[3] = 0; x = 1 ? 2 : t[f(1)] * probe.sum(g());", 2.0f},
        {"x = 1 ? 2 : -f(0 ? 1 ^ 2 : 3);", 2.0f},
        {"i = 0; while (i < 3) { x = i < 5 ? i : f(i); i = i + 1; }", 2.0f},
        {"if (0) f(1); x = 1;", 1.0f},
        {"x = 0 ? 2 : f(1);", 0.0f, "Funciones no soportadas, de momento ;)"},
        // Read where it runs, every reading fails, or the call lacks its ')'.
        {"x = (1 ? 1 ^ 2 : 3);", 0.0f, "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x = 1 ? 2 : (c ? 1 : );", 0.0f, "Tipo de cadena desconocida en linea 1, 39"},
        {"x = 1 ? 2 : (c ? d ? 1 : 2 : 3);", 0.0f, "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x = 1 ? 2 : (c ? 1 ^ 2 ; 3);", 0.0f, "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x = 1 ? 2 : (3 ;", 0.0f, "Se esperaba un caracter de tipo ')' en linea 1."},
        {"x = 1 ? 2 : f(1 ;", 0.0f, "Tipo de cadena desconocida en linea 1, 45"},
        {"x = 1 ? 2 : f(1, 2 ;", 0.0f, "Tipo de cadena desconocida en linea 1, 45"},
        {"x = 1 ? 2 : ;", 0.0f, "Tipo de cadena desconocida en linea 1, 45"},
        {"x = 1;\ny = 1 ? 2 : pow(c ? 1 : 2 3);", 0.0f, "Se esperaba un caracter de tipo ',' en linea 2."},
    };
    for (const SkippedCase& c : cases) {
        useFreshInterpreter();
        if (c.message == nullptr) {
            run(c.script);
            EXPECT_EQ(number("x"), c.x) << c.script;
        } else {
            EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CompiledAndWalked, SkippedAlternativeTest, ::testing::Bool());

// Expressions whose conditionals test c0, c1, ... with alternatives that the
// true reading and the false reading of a nested conditional end apart.
class NestedConditionals {
public:
    explicit NestedConditionals(unsigned seed) : random_(seed) {}

    std::string next() {
        conditions_ = 0;
        return expression(0);
    }
    int conditions() const { return conditions_; }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    std::string primary(int depth) {
        switch (pick(depth > 3 ? 2 : 8)) {
            case 0: return std::to_string(pick(3));
            case 1: return "k";
            case 2: return "(" + expression(depth + 1) + ")";
            case 3: return "t[" + expression(depth + 1) + "]";
            case 4: return "probe.sum(" + expression(depth + 1) + (pick(2) ? ", " + expression(depth + 1) : "") + ")";
            case 5: return "f(" + expression(depth + 1) + ")";
            case 6: return "-" + primary(depth + 1);
            default: return "pow(" + primary(depth + 1) + ", " + primary(depth + 1) + ")";
        }
    }
    std::string alternative(int depth) {
        const char* const operators[] = {" + ", " & ", " | ", " ^ ", " < "};
        std::string text = primary(depth);
        for (int i = pick(3); i > 0; --i) text += operators[pick(5)] + primary(depth + 1);
        return text;
    }
    std::string expression(int depth) {
        if (conditions_ == 4 || pick(3) == 0) return alternative(depth);
        std::string text = "c" + std::to_string(conditions_++) + " ? " + alternative(depth + 1);
        if (pick(4) != 0) text += " : " + alternative(depth + 1);
        if (pick(3) == 0) text += " | " + primary(depth + 1);
        return text;
    }

    std::mt19937 random_;
    int conditions_ = 0;
};

std::string outcome(const std::string& script, bool compiling) {
    Probe prototype;
    Probe probe;
    Interpreter interpreter;
    interpreter.registerClass(&prototype);
    interpreter.registerObject("probe", &probe);
    interpreter.setCompiling(compiling);
    return test_support::raisedText([&] { interpreter.runText(script.c_str()); });
}

// Where some values of the nested conditions let the false path read the
// alternative and the rest of the statement to their end, passing the
// alternative over after a true condition, with the same values, raises
// nothing either.
TEST(SkippedAlternativeRandomTest, PassingOverRaisesOnlyWhereNoValuesReadToTheEnd) {
    NestedConditionals expressions(20270105u);
    int readByTheFalsePath = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::string wrappers[][2] = {{"(", ")"}, {"y = ", ""}, {"probe.sum(", ", 1)"}};
        const auto& wrapper = wrappers[i % 3];
        const std::string tail = " ? 2 : " + wrapper[0] + expressions.next() + wrapper[1] + "; done = 1;";
        const std::string undefined = "t[4] = 0; k = 1; x = 1" + tail;
        ASSERT_EQ(outcome(undefined, true), outcome(undefined, false)) << undefined;
        for (int values = 0; values < (1 << expressions.conditions()); ++values) {
            std::string setup = "t[4] = 0; k = 1; ";
            for (int c = 0; c < expressions.conditions(); ++c) {
                setup += "c" + std::to_string(c) + " = " + std::to_string((values >> c) & 1) + "; ";
            }
            if (outcome(setup + "x = 0" + tail, true) != test_support::kNothingRaised) continue;
            ++readByTheFalsePath;
            const std::string skipped = setup + "x = 1" + tail;
            EXPECT_EQ(outcome(skipped, true), test_support::kNothingRaised) << skipped;
            EXPECT_EQ(outcome(skipped, false), test_support::kNothingRaised) << skipped;
            break;
        }
    }
    EXPECT_GT(readByTheFalsePath, 100) << "enough alternatives are read to the end by some values";
}

}  // namespace
