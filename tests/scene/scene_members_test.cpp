// The script class "Scene" through the interpreter: declarations make scenes
// of their own from the registered prototype, and the four members follow the
// member convention, load, choose cameras, draw at truncated times and give
// the end time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw_fixture.h"
#include "platform/gfx/device.h"
#include "scene/camera.h"
#include "script/interpreter.h"
#include "support/raised_text.h"

namespace {

using namespace scene_test;

using test_support::kNothingRaised;

// Each test starts with the same four scene files on disk and an interpreter that knows the class
// Scene. Scripts run one after another in that interpreter, so variables declared by one are still
// there for the next.
class SceneMembers : public DrawTest {
protected:
    SceneMembers() {
        // The interpreter is given the prototype's address, not a copy. No declaration of a Scene
        // can work before this call.
        interpreter_.registerClass(&prototype_);
        sw::SceneFile plain;
        plain.endTicks = 4800;
        // The clock must stay node 0: clockX reads matrix 0, and Cam2 is aimed at node 0. Its keys
        // run to 1501 ms, past the scene's end at 1000 ms, so drawing beyond the end can be tested
        // too.
        sw::TargetNode clock{{}, "Reloj"};
        // Key values that tell apart the times around the ones drawn at.
        clock.position = sw::VectorTrack::keyed(
            {{-1000, {3, 0, 0}, {}}, {0, {0, 0, 0}, {}}, {1500, {1, 0, 0}, {}}, {1501, {5, 0, 0}, {}}});
        plain.nodes.push_back(clock);
        // Cam comes before Cam2 in the file, which makes it the camera that loading chooses.
        plain.nodes.push_back(freeCamera("Cam"));
        plain.nodes.push_back(pointLight({0, -6, 0}, "Luz"));
        plain.nodes.push_back(squareNode("Cuadro", -1, 1, {0, 0, 0}));
        plain.nodes.push_back(targetCamera(0, "Cam2"));
        save(plain, "plain.vkx");
        sw::SceneFile longer;
        longer.endTicks = 9600;
        save(longer, "longer.vkx");
        save(sw::SceneFile{}, "empty.vkx");
        sw::SceneFile noCamera;
        noCamera.nodes.push_back(sw::TargetNode{{}, "Solo"});
        save(noCamera, "nocam.vkx");
    }

    void save(const sw::SceneFile& file, const std::string& name) { sw::saveScene(file, path(name)); }

    // The script with every $name replaced by the full path of that file.
    std::string expand(std::string text) const {
        for (const char* name : {"plain.vkx", "longer.vkx", "empty.vkx", "nocam.vkx"}) {
            const std::string token = std::string("$") + name;
            // The search starts again from the beginning after each replacement. It ends because
            // the path put in does not contain the $name itself.
            for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token))
                text.replace(at, token.size(), path(name));
        }
        return text;
    }

    // Gives the raised message, or kNothingRaised when the script ran through, so one comparison
    // covers both outcomes.
    std::string raisedBy(const std::string& text) {
        return test_support::raisedText([&] { interpreter_.runText(expand(text).c_str()); });
    }

    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    void run(const std::string& text) { ASSERT_EQ(raisedBy(text), kNothingRaised) << text; }

    float number(const char* name) {
        script::Variable* variable = interpreter_.findVariable(name);
        if (variable == nullptr || !variable->element(0).isNumber()) {
            ADD_FAILURE() << name << " holds no number";
            // The failure is already recorded; -1 merely lets the test continue, and none of the
            // tests expects it as a value.
            return -1;
        }
        return variable->element(0).number();
    }

    // The reference is to the very object the script variable holds, so later scripts change what
    // it shows.
    scene::Scene& sceneIn(const char* name) {
        script::Variable* variable = interpreter_.findVariable(name);
        EXPECT_NE(variable, nullptr) << name;
        auto* held = dynamic_cast<scene::Scene*>(variable->element(0).object());
        EXPECT_NE(held, nullptr) << name;
        return *held;
    }

    // Where the node Reloj was at the last time drawn.
    float clockX(const char* name) { return sceneIn(name).matrices[0](3, 0); }

    // Declared before the interpreter, so it exists when the constructor registers it and outlives
    // the interpreter that keeps its address.
    scene::Scene prototype_{&show_->parts()};
    // Declared last, so the scenes its declarations made go first, while the
    // show whose meshes they hold is still there.
    script::Interpreter interpreter_;
};

// message is the full text expected, or kNothingRaised for a script that must succeed.
struct MessageCase {
    const char* script;
    std::string message;
};

TEST_F(SceneMembers, MembersFollowTheMemberConvention) {
    // The declaration is a run of its own, so in the cases below line numbers start again at 1 and
    // each leading newline adds one: two newlines give "linea 3".
    run("Scene s;");
    // The cases cover a wrong argument count, a wrong argument type and an unknown name. Arguments
    // are numbered from 0, and names are case-sensitive: Draw and getendtime are not found.
    const MessageCase cases[] = {
        {"s.load();", "El miembro 'load' requiere 1 argumentos en linea 1."},
        {"s.load(3);", "Argumento número 0 no válido. en linea 1"},
        {"\ns.getEndTime(1);", "El miembro 'getEndTime' requiere 0 argumentos en linea 2."},
        {"s.draw(\"x\");", "Argumento número 0 no válido. en linea 1"},
        {"s.draw();", "El miembro 'draw' requiere 1 argumentos en linea 1."},
        {"s.draw(1, 2);", "El miembro 'draw' requiere 1 argumentos en linea 1."},
        {"s.setCamera(1);", "Argumento número 0 no válido. en linea 1"},
        {"s.Draw(0);", "Miembro 'Draw' no implementado o no existente en linea 1. Tiene 1 argumentos"},
        {"\n\ns.getendtime();", "Miembro 'getendtime' no implementado o no existente en linea 3. Tiene 0 argumentos"},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(raisedBy(c.script), c.message) << c.script;
}

TEST_F(SceneMembers, CamerasAreChosenByTheirExactName) {
    run("Scene s;");
    // Luz and Cuadro are real nodes but a light and a mesh, so a match on the name alone is not
    // enough. "cam" and "Cam2 " differ from a camera only by case or a trailing space.
    const MessageCase cases[] = {
        {"s.load(\"$plain.vkx\"); s.setCamera(\"Luz\");", "Camara 'Luz' no encontrada."},
        {"s.load(\"$plain.vkx\"); s.setCamera(\"Cuadro\");", "Camara 'Cuadro' no encontrada."},
        {"s.load(\"$plain.vkx\"); s.setCamera(\"cam\");", "Camara 'cam' no encontrada."},
        {"s.load(\"$plain.vkx\"); s.setCamera(\"Cam2 \");", "Camara 'Cam2 ' no encontrada."},
        {"s.load(\"$nocam.vkx\"); s.draw(0);", "No hay ninguna cámara."},
        {"s.load(\"$plain.vkx\"); s.setCamera(\"Cam2\"); s.draw(0);", kNothingRaised},
    };
    for (const MessageCase& c : cases) EXPECT_EQ(raisedBy(c.script), c.message) << c.script;

    // Both scenes come from the same file, so a camera choice shared between them would show up in
    // a.
    run("Scene a; a.load(\"$plain.vkx\"); Scene b; b.load(\"$plain.vkx\"); b.setCamera(\"Cam2\");");
    EXPECT_STREQ(sceneIn("a").camera->name, "Cam") << "loading chooses the first camera";
    EXPECT_STREQ(sceneIn("b").camera->name, "Cam2");
    // Reloj exists but is no camera. The failed call also drops the earlier choice of Cam2, so a
    // script that goes on must choose again before drawing.
    EXPECT_NE(raisedBy("b.setCamera(\"Reloj\");"), kNothingRaised);
    EXPECT_EQ(sceneIn("b").camera, nullptr) << "a failed choice leaves no camera";
    EXPECT_EQ(raisedBy("b.draw(0);"), "No hay ninguna cámara.");
}

TEST_F(SceneMembers, DrawTruncatesTheTimeAndGivesZero) {
    struct TimeCase {
        const char* argument;
        float clockX;  // Reloj's x at the time drawn
    };
    // Truncation turns 1500.9 into 1500, where x is 1; rounding would reach 1501, where x is 5.
    // -0.5 becomes 0, while rounding down would give -1, where x is no longer 0.
    const TimeCase cases[] = {{"1500.9", 1}, {"1500", 1}, {"-0.5", 0}, {"0.99", 0}};
    // r starts at 7, so the 0 read after the first draw must be draw's own result.
    run("Scene s; s.load(\"$plain.vkx\"); r = 7;");
    for (const TimeCase& c : cases) {
        run(std::string("r = s.draw(") + c.argument + ");");
        EXPECT_EQ(number("r"), 0.0f) << c.argument;
        EXPECT_EQ(clockX("s"), c.clockX) << c.argument;
    }
    // The keys do tell these times apart.
    run("s.draw(1501);");
    EXPECT_EQ(clockX("s"), 5.0f);
    run("s.draw(-1);");
    // -1 lies between the keys at -1000 (x 3) and 0 (x 0), so x has already left 0.
    EXPECT_NE(clockX("s"), 0.0f);
    // Long past the end every track holds its last value.
    run("r = s.draw(2000000000);");
    // 2000000000 still fits a signed 32-bit integer, whose maximum is 2147483647, so the time does
    // not wrap around to a negative one.
    EXPECT_EQ(number("r"), 0.0f);
    EXPECT_EQ(clockX("s"), 5.0f);
}

TEST_F(SceneMembers, EndTimeIsTheHeaderTicksInMilliseconds) {
    // 4800 ticks give 1000 ms and 9600 give 2000. c is never loaded and answers 0 instead of
    // raising.
    run("Scene a; Scene b; a.load(\"$plain.vkx\"); b.load(\"$longer.vkx\"); ra = a.getEndTime(); "
        "rb = b.getEndTime(); Scene c; rc = c.getEndTime();");
    EXPECT_EQ(number("ra"), 1000.0f);
    EXPECT_EQ(number("rb"), 2000.0f);
    EXPECT_EQ(number("rc"), 0.0f);
}

TEST_F(SceneMembers, EachDeclarationGetsAnEmptySceneOfItsOwn) {
    run("Scene a; Scene b; a.load(\"$plain.vkx\");");
    scene::Scene& a = sceneIn("a");
    scene::Scene& b = sceneIn("b");
    // Loading a must leave both b and the prototype empty; a node list shared between copies would
    // show in the counts below.
    EXPECT_NE(&a, &b);
    EXPECT_NE(&a, &prototype_);
    EXPECT_STREQ(a.className(), "Scene");
    EXPECT_EQ(a.nodeCount, 5);
    EXPECT_EQ(b.nodeCount, 0);
    EXPECT_EQ(prototype_.nodeCount, 0);
    EXPECT_EQ(interpreter_.findClass("Scene"), 0);
}

// A scene never loaded, or loaded from a file without objects, draws nothing
// and asks for no camera.
TEST_F(SceneMembers, SceneWithoutNodesDrawsNothing) {
    clearFrame();
    // The counters are cleared once only, so the single draw call at the end also covers the two
    // empty draws before it.
    device().resetStats();
    run("Scene s; r1 = s.draw(5); s.load(\"$empty.vkx\"); r2 = s.draw(5);");
    EXPECT_EQ(number("r1"), 0.0f);
    EXPECT_EQ(number("r2"), 0.0f);
    EXPECT_EQ(device().stats().drawCalls, 0u);
    // Reloading the same variable shows that the earlier draws did nothing for lack of nodes, not
    // because drawing was broken.
    run("s.load(\"$plain.vkx\"); s.draw(0);");
    EXPECT_EQ(device().stats().drawCalls, 1u) << "the same scene with nodes draws its square";
}

}  // namespace
