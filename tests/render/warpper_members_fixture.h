// The fixture of the member tests: a show opened headless and an interpreter
// with the show bound to the script name warpper, as the entry point binds it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "render/warpper.h"
#include "render_fixture.h"
#include "script/interpreter.h"

class WarpperMembers : public ::testing::Test {
protected:
    void SetUp() override {
        show = rendertest::openShow(640, 480);
        interpreter = std::make_unique<script::Interpreter>();
        interpreter->registerObject("warpper", show.get());
    }
    // Runs a script text; the text it raised, "" when none.
    std::string run(const std::string& text) {
        return rendertest::raisedText([&] { interpreter->runText(text.c_str()); });
    }
    // The number a script variable holds.
    float number(const char* name) {
        script::Variable* variable = interpreter->findVariable(name);
        EXPECT_NE(variable, nullptr) << name;
        return variable ? variable->element(0).number() : NAN;
    }

    std::unique_ptr<render::Warpper> show;
    std::unique_ptr<script::Interpreter> interpreter;
};
