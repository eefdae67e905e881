// Statements, the skip rule's consequences and the script runner.
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>

#include "script_fixture.h"

namespace {

using namespace script;

struct NumberCase {
    const char* script;
    const char* name;
    float expected;
};

// Each script runs to its end, then one variable is compared. In the second case n gathers 1 + 2 +
// 3 + 4 + 5 = 15. The conditions 0.5 and -0.9 take the else branch while -1 takes the first, so a
// condition counts by its whole part, cut toward zero.
TEST_F(ScriptTest, StatementsRunAsTheLanguageReadsThem) {
    const NumberCase cases[] = {
        {"i = 0; while (i < 3) i = i + 1;", "i", 3.0f},
        {"i = 0; n = 0; while (i < 5) { i = i + 1; n = n + i; }", "n", 15.0f},
        {"i = 0; while (i < 0) i = 9;", "i", 0.0f},
        {"if (0.5) x = 1; else x = 2;", "x", 2.0f},
        {"if (-0.9) x = 1; else x = 2;", "x", 2.0f},
        {"if (-1) x = 1;", "x", 1.0f},
        {"if (1) x = 1; else x = 2;", "x", 1.0f},
        {"x = 0; if (x) y = 2;", "x", 0.0f},
        {"if (1) { x = 1; y = 2; } else { x = 3; }", "y", 2.0f},
        {"a = 1, b = 2;", "b", 2.0f},
        {";;; x = 4;;", "x", 4.0f},
        {"{ { x = 5; } }", "x", 5.0f},
        // The ';' right after a passed-over block is passed over with it.
        {"if (0) { a = 1; }; else b = 2;", "b", 2.0f},
        // A nested if/else inside a skipped branch: its else meets the outer if.
        {"if (0) if (1) a = 1; else a = 2;", "a", 2.0f},
        {"if (1) if (0) a = 1; else a = 2;", "a", 2.0f},
        // Braces keep a loop body's if/else together.
        {"i = 0; while (i < 2) { if (i) i = i + 1; else i = i + 1; } done = 1;", "done", 1.0f},
        {"i = 0; while (i < 4) { if (i < 2) { i = i + 1; } else { i = i + 2; } }", "i", 4.0f},
        {"\"just a string\"; x = 1;", "x", 1.0f},
    };
    for (const NumberCase& c : cases) {
        // Cases share names such as i, x and a, so a value left by one script could decide the
        // next one's result. These scripts use no registered object, so a bare interpreter is
        // enough.
        interpreter_ = std::make_unique<Interpreter>();
        run(c.script);
        EXPECT_EQ(number(c.name), c.expected) << c.script;
    }
}

TEST_F(ScriptTest, BranchesNotTakenRunNothing) {
    run("if (0) { probe.store(1); } else probe.store(2); if (1) x = 1; else probe.store(3);");
    // Of the three store() calls in the text just the one in the taken else may arrive. The count
    // is read before the next run because stored() is a call as well.
    EXPECT_EQ(probe_.calls(), 1);
    run("y = probe.stored();");
    EXPECT_EQ(number("y"), 2.0f);
    run("if (0) { a = 1; };");
    // The passed-over assignment still leaves a variable named a, since variable() would throw
    // without one, but it holds nothing.
    EXPECT_TRUE(value("a").isEmpty());
}

TEST_F(ScriptTest, EmptyScriptsRun) {
    for (const char* text : {"", "// nothing but a comment", "  \n\t\n", "// one\n// two"}) {
        EXPECT_EQ(raisedBy(text), kNothingRaised) << text;
    }
}

struct MessageCase {
    const char* script;
    const char* message;
};

TEST_F(ScriptTest, StatementMessagesNameTheirLine) {
    const MessageCase cases[] = {
        {"a = 1 b = 2;", "Se esperava ';' en linea 1."},
        {"x = 1;\n\ny = 2 z;", "Se esperava ';' en linea 3."},
        {"{ a = 1;", "Se esperaba un caracter de tipo '}' en linea 1."},
        {"if 1) x = 1;", "Se esperaba un caracter de tipo '(' en linea 1."},
        {"if (1 x = 1;", "Se esperaba un caracter de tipo ')' en linea 1."},
        {"while\n(1;", "Se esperaba un caracter de tipo ')' en linea 2."},
        {"if (\"s\") x = 1;", "Error desconocido en linea 1"},
        {"String s; while (s) x = 1;", "Error desconocido en linea 1"},
        {"x = 1;\nif (1) {\n y = \"s\";\n}", "Error intentando asignar un valor a una variable no definida en linea 3"},
        // The left-over else of a branch that ran.
        {"if (1) { a = 1; }; else b = 2;", "Tipo de cadena desconocida en linea 1, 49"},
        // The left-over else of a loop whose body is an if/else.
        {"i = 0; while (i < 2) if (i) i = i + 1; else i = i + 1;", "Tipo de cadena desconocida en linea 1, 49"},
        // Passing over stops in front of a ':' outside braces.
        {"if (0) x = 1 ? 2 : 3; y = 4;", "Tipo de cadena desconocida en linea 1, 35"},
        {"else x = 1;", "Tipo de cadena desconocida en linea 1, 49"},
        {"while", "Se esperaba un caracter de tipo '(' en linea 1."},
    };
    for (const MessageCase& c : cases) {
        // A script that raises stops part way, so what it had already assigned must not reach the
        // next case.
        interpreter_ = std::make_unique<Interpreter>();
        EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
    }
}

class ScriptRunnerTest : public ScriptTest {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time out of
        // each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vk_script_runner_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string write(const std::string& bytes) {
        const std::filesystem::path path = folder_ / "script.txt";
        // Binary mode writes the bytes unchanged. The unnamed stream closes at the end of this
        // statement, so the file is complete before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::filesystem::path folder_;
};

TEST_F(ScriptRunnerTest, RunsAFileWhoseNulBytesCountAsSpaces) {
    // The length is given because a plain literal would end at its first NUL, after "a = 1;". The
    // 16 bytes are the 15 written here and the literal's own terminator, so the file ends in a NUL
    // too.
    const std::string bytes("a = 1;\0\0b\0= 2;\n", 16);
    interpreter_->runScript(write(bytes), nullptr);
    EXPECT_EQ(number("a"), 1.0f);
    EXPECT_EQ(number("b"), 2.0f);
}

TEST_F(ScriptRunnerTest, AMissingFileIsNamed) {
    const std::string missing = (folder_ / "none.txt").string();
    try {
        interpreter_->runScript(missing, nullptr);
        // Reached only when the missing file raised nothing, which would otherwise pass unnoticed.
        ADD_FAILURE() << "nothing raised";
    } catch (const base::RaisedError& error) {
        EXPECT_EQ(std::string(error.text()), "Archivo '" + missing + "' no encontrado!");
    }
}

}  // namespace
