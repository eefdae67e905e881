// How deep expressions and statements may nest. Every level of nesting is a
// level of recursion in the reader, and a level of a member call's arguments
// holds 32 values: 200 levels stay far inside the stack of every build,
// sanitized ones included, and far above what a show's script needs.
#pragma once

namespace script {

inline constexpr int kMaxNesting = 200;

// One level deeper for as long as it lives.
class NestingStep {
public:
    explicit NestingStep(int& depth) : depth_(depth) { ++depth_; }
    ~NestingStep() { --depth_; }
    NestingStep(const NestingStep&) = delete;
    NestingStep& operator=(const NestingStep&) = delete;

    bool tooDeep() const { return depth_ > kMaxNesting; }

private:
    int& depth_;
};

}  // namespace script
