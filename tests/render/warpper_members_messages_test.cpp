// The member convention of warpper, driven by script texts: unknown members,
// argument counts, argument kinds and printf's own checks, each with its
// message and the script line.
#include <string>

#include "warpper_members_fixture.h"

namespace {

// One script text and the whole message it must raise, including the script line.
struct MessageCase {
    const char* script;
    const char* message;
};

// n numbers separated by commas.
std::string numbers(int n) {
    std::string list;
    // The first round adds "0" and each later one ", 0": 3 gives "0, 0, 0", and 0 gives an empty
    // list.
    for (int i = 0; i < n; ++i) list += i ? ", 0" : "0";
    return list;
}

}  // namespace

TEST_F(WarpperMembers, EachMessageOfTheConvention) {
    const MessageCase cases[] = {
        {"warpper.flip(1);", "El miembro 'flip' requiere 0 argumentos en linea 1."},
        {"warpper.Flip();", "Miembro 'Flip' no implementado o no existente en linea 1. Tiene 0 argumentos"},
        {"warpper.drawText(1, 2);", "Miembro 'drawText' no implementado o no existente en linea 1. Tiene 2 argumentos"},
        {"warpper.drawRectangle(0, 0, 1, 1, 1, 1, 1);", "El miembro 'drawRectangle' requiere 8 argumentos en linea 1."},
        {"warpper.drawRectangle(0, 0, 1, \"a\", 1, 1, 1, 1);", "Argumento número 3 no válido. en linea 1"},
        {"warpper.drawBar(0, 0, 1, 1, 1, 1, 1, 1, 2, 0.5, 3, 1);", "Argumento número 10 no válido. en linea 1"},
        {"warpper.drawBar(0, 0, 1, 1, 1, 1, 1, 1, 2, 0.5, \"a\", \"b\");", "Argumento número 11 no válido. en linea 1"},
        {"warpper.drawBar(0, 0, 1, 1, 1, 1, 1, 1, \"a\", 0.5, \"a\", 1);", "Argumento número 8 no válido. en linea 1"},
        {"warpper.createStream(1);", "Argumento número 0 no válido. en linea 1"},
        {"warpper.uploadTexture(2);", "Argumento número 0 no válido. en linea 1"},
        {"warpper.getTexture(2);", "Argumento número 0 no válido. en linea 1"},
        {"warpper.setDiffuseTexture(\"a.png\");", "Argumento número 0 no válido. en linea 1"},
        {"warpper.clear(1, \"x\");", "Argumento número 1 no válido. en linea 1"},
        {"warpper.setViewport(0, 0, \"1\", 1);", "Argumento número 2 no válido. en linea 1"},
        {"warpper.keyPressed(\"A\");", "Argumento número 0 no válido. en linea 1"},
        {"warpper.setTextColor(1, 1, 1, \"a\");", "Argumento número 3 no válido. en linea 1"},
        {"warpper.drawTRectangle(" "\"a\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);", "Argumento número 0 no válido. en linea 1"},
        {"warpper.printf();", "El miembro 'printf' requiere 1 o mas argumentos en linea 1."},
        {"warpper.printf(\"a\", \"b\");", "Error desconocido en linea 1"},
        {"warpper.printf(1);", "Argumento número 0 no válido. en linea 1"},
        {"warpper.printf(1, \"b\");", "Argumento número 0 no válido. en linea 1"},
        {"warpper.printf(\"%f\", 1, 2);",
         "El miembro 'printf' no soporta mas de 2 argumentos (actualmente) en linea 1."},
        {"\n\nwarpper.clear(1);", "El miembro 'clear' requiere 2 argumentos en linea 3."},
        {"x = 1;\nwarpper.printf();", "El miembro 'printf' requiere 1 o mas argumentos en linea 2."},
    };
    // All cases run in one interpreter, so a raised error must not disturb the script that
    // follows.
    for (const MessageCase& c : cases) EXPECT_EQ(run(c.script), c.message) << c.script;
}

// printf is not in the table, because it accepts one or two arguments and has its own messages
// above.
TEST_F(WarpperMembers, EveryMemberChecksItsArgumentCount) {
    // In the order of the dispatch, with the count each requires.
    const std::pair<const char*, int> members[] = {
        {"initSound", 0},     {"playStream", 0},   {"createStream", 1},      {"clear", 2},
        {"forceWire", 1},     {"flip", 0},         {"presentFPS", 0},        {"drawRectangle", 8},
        {"drawTRectangle", 12}, {"uploadTexture", 1}, {"getTexture", 1},     {"setDiffuseTexture", 1},
        {"setViewAspect", 1}, {"setViewport", 4},  {"setDefaultViewport", 0}, {"lightsOn", 1},
        {"keyPressed", 1},    {"setTextColor", 4}, {"setTextPos", 2},        {"setTextScale", 2},
        {"drawBar", 12},
    };
    for (auto [name, count] : members) {
        const std::string expected =
            "El miembro '" + std::string(name) + "' requiere " + std::to_string(count) + " argumentos en linea 1.";
        // One argument too many: clear requires 2 and gets "0, 0, 0". The zeros also go to members
        // that want a text, such as createStream, and the count message still comes, so the count
        // is checked before the kinds.
        EXPECT_EQ(run("warpper." + std::string(name) + "(" + numbers(count + 1) + ");"), expected) << name;
        // A member that requires 0 arguments cannot get too few; the empty call would simply run
        // it.
        if (count > 0) {
            EXPECT_EQ(run("warpper." + std::string(name) + "();"), expected) << name;
        }
    }
}

TEST_F(WarpperMembers, NamesAreComparedWithLetterCase) {
    // Each name differs from a real member only in its letters' case. "Clear" gets one argument
    // where clear requires two, yet the message is about the name, so the name is looked up before
    // any count is compared.
    for (const char* name : {"Clear", "CLEAR", "keypressed", "PrintF", "drawbar", "presentFps"}) {
        const std::string expected = "Miembro '" + std::string(name) +
                                     "' no implementado o no existente en linea 1. Tiene 1 argumentos";
        EXPECT_EQ(run("warpper." + std::string(name) + "(1);"), expected) << name;
    }
}

TEST_F(WarpperMembers, TheClassNameAndANewInstance) {
    EXPECT_STREQ(show->className(), "Warpper");
    // The caller owns the object that createInstance returns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<script::ScriptObject> other(show->createInstance());
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->className(), "Warpper");
    // A new instance starts without a device of its own and does not share the one of the show
    // that made it.
    EXPECT_EQ(static_cast<render::Warpper*>(other.get())->loop().gfxDevice(), nullptr);
    // Destroying the new instance must leave the first show's device open.
    other.reset();
    EXPECT_NE(show->loop().gfxDevice(), nullptr);
}
