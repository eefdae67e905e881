/*
 * Drives the interpreter for script tests: the constructor registers objects that the fixture
 * itself owns, scripts go in through runText, and results come back as variables looked up by name
 * and checked for their kind.
 */
#include "script_fixture.h"

#include "base/error.h"

ScriptTest::ScriptTest() {
    timer_.globalStart();
    interpreter_->registerClass(&prototype_);
    interpreter_->registerObject("probe", &probe_);
    interpreter_->registerObject("timer", &timer_);
}

void ScriptTest::run(const std::string& text) {
    try {
        interpreter_->runText(text.c_str());
    } catch (const base::RaisedError& error) {
        FAIL() << "script raised \"" << (error.text() ? error.text() : "(null)") << "\" for:\n" << text;
    }
}

std::string ScriptTest::raisedBy(const std::string& text) {
    return test_support::raisedText([&] { interpreter_->runText(text.c_str()); });
}

script::Variable& ScriptTest::variable(const char* name) {
    script::Variable* found = interpreter_->findVariable(name);
    // The caller gets a reference, so a missing name has to leave by an exception.
    if (found == nullptr) throw std::runtime_error(std::string("no variable ") + name);
    return *found;
}

const script::Element& ScriptTest::value(const char* name, std::int64_t index) {
    script::Variable& holder = variable(name);
    // A negative index, the default, reads element 0, where a scalar's value is found.
    return index < 0 ? holder.element(0) : holder.element(index);
}

float ScriptTest::number(const char* name, std::int64_t index) {
    const script::Element& held = value(name, index);
    EXPECT_TRUE(held.isNumber()) << name << " holds kind " << static_cast<int>(held.kind());
    return held.number();
}
