/*
 * Counts the triangles of an OBJ file from its face lines and raises an error for a count above
 * the bound. The file is read in pieces of 1 MiB, so memory use does not grow with its size. One
 * counter takes the pieces in order and gives the total once, after the last.
 */
#include "vkix/model_size.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/error.h"
#include "vkix/vkix_messages.h"

namespace vkix {

namespace {

// Counts the corners of one face line ("f v1 v2 ...", after blanks), a
// piece at a time: the line's state carries over between pieces.
class FaceCounter {
public:
    void feed(const char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) step(bytes[i]);
    }
    std::uint64_t finish() {
        // Ends a last line that has no newline; after a complete line this adds nothing.
        step('\n');
        return triangles_;
    }

private:
    enum class State { LineStart, Keyword, NotAFace, Blank, Corner };

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    void step(char c) {
        if (c == '\n') {
            if (state_ == State::Corner) ++corners_;
            // "f 1 2 3 4" has 4 corners and adds 2. Below 3 corners the unsigned subtraction could
            // wrap.
            if (face_ && corners_ >= 3) triangles_ += corners_ - 2;
            state_ = State::LineStart;
            face_ = false;
            corners_ = 0;
            return;
        }
        switch (state_) {
            case State::LineStart:
                if (c == 'f') state_ = State::Keyword;
                else if (!isBlank(c)) state_ = State::NotAFace;
                break;
            case State::Keyword:
                // Only a blank after the f makes a face line, so "fx 1 2 3" is skipped up to its
                // newline.
                face_ = isBlank(c);
                state_ = face_ ? State::Blank : State::NotAFace;
                break;
            case State::NotAFace: break;
            case State::Blank:
                if (!isBlank(c)) state_ = State::Corner;
                break;
            case State::Corner:
                if (isBlank(c)) {
                    ++corners_;
                    state_ = State::Blank;
                }
                break;
        }
    }

    State state_ = State::LineStart;
    bool face_ = false;
    std::uint64_t corners_ = 0;
    std::uint64_t triangles_ = 0;
};

// unique_ptr does not call this for a null pointer, so a failed fopen closes nothing.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::uint64_t objTriangleCount(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) base::raiseError(kModelReadMessage, path.c_str(), kDamagedModelReason);
    std::vector<char> piece(std::size_t{1} << 20);
    FaceCounter counter;
    for (std::size_t got; (got = std::fread(piece.data(), 1, piece.size(), file.get())) > 0;) counter.feed(piece.data(), got);
    return counter.finish();
}

void checkModelTriangles(const std::string& path, std::uint64_t triangles) {
    // Exactly kMaxModelTriangles still passes.
    if (triangles > kMaxModelTriangles)
        base::raiseError(kModelTooLargeMessage, path.c_str(), static_cast<unsigned long long>(triangles),
                         static_cast<unsigned long long>(kMaxModelTriangles));
}

}  // namespace vkix
