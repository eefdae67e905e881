// Passing over tokens: each reading below mirrors the expression reader's
// (expression.cpp, expression_fast_path.h, variable_expression.cpp) token for
// token, on sets of places instead of one cursor.
#include "script/token_skipper.h"

#include <algorithm>

#include "base/error.h"
#include "script/nesting.h"
#include "script/operator_levels.h"
#include "script/script_messages.h"
#include "script/script_object.h"

namespace script {

void TokenEnds::add(const Token* token) {
    const Token* const* first = begin();
    const Token* const* place = std::lower_bound(first, end(), token);
    if (place != end() && *place == token) return;
    const auto at = static_cast<std::size_t>(place - first);
    if (spilled_.empty() && count_ < inline_.size()) {
        std::copy_backward(inline_.begin() + at, inline_.begin() + count_, inline_.begin() + count_ + 1);
        inline_[at] = token;
    } else {
        if (spilled_.empty()) spilled_.assign(inline_.begin(), inline_.end());
        spilled_.insert(spilled_.begin() + static_cast<std::ptrdiff_t>(at), token);
    }
    ++count_;
}

void TokenEnds::addAll(const TokenEnds& other) {
    for (const Token* token : other) add(token);
}

const Token* statementEnd(const Token* start) {
    const Token* token = start;
    int depth = 0;
    while (token->kind != kNullToken) {
        const std::int32_t kind = token->kind;
        if (kind == kSemicolon && depth <= 0) break;
        if (kind == kColon && depth == 0) break;
        ++token;
        if (kind == kOpenBrace) {
            ++depth;
        } else if (kind == kCloseBrace && --depth <= 0) {
            break;
        }
    }
    if (token->kind == kSemicolon) ++token;
    return token;
}

namespace {

// What the readers around an alternative take after it: the '|' level, or
// the end of an expression, an index or an argument.
bool canFollowAnAlternative(const Token* token) {
    switch (token->kind) {
        case kBar:
        case kCaret:
        case kSemicolon:
        case kCloseParen:
        case kCloseBracket:
        case kComma:
            return true;
        default:
            return false;
    }
}

// Of several ends, the farthest that the readers around can go on from and
// that stays in the statement (a false reading may pass over its ';' and read
// on into the next one); else the farthest that they can go on from; else
// the farthest of all.
const Token* chosenEnd(const Token* start, const TokenEnds& ends) {
    const Token* statementStop = start;
    while (statementStop->kind != kNullToken && statementStop->kind != kSemicolon) ++statementStop;
    const Token* inStatement = nullptr;
    const Token* beyond = nullptr;
    for (const Token* token : ends) {
        if (!canFollowAnAlternative(token)) continue;
        (token <= statementStop ? inStatement : beyond) = token;
    }
    if (inStatement != nullptr) return inStatement;
    return beyond != nullptr ? beyond : ends.last();
}

}  // namespace

const Token* TokenSkipper::alternativeEnd(const Token* start) {
    const TokenEnds ends = alternative(TokenEnds(start));
    if (ends.empty()) base::raiseText(failure_);
    return chosenEnd(start, ends);
}

const Token* TokenSkipper::alternativeEndOrNull(const Token* start) {
    const TokenEnds ends = alternative(TokenEnds(start));
    return ends.empty() ? nullptr : chosenEnd(start, ends);
}

// One primary and the operators of levels 2 to 5.
TokenEnds TokenSkipper::alternative(const TokenEnds& starts) { return operatorsUpToAnd(primary(starts)); }

// expression -> primary [ conditional { ('|' | '^') conditional } ], with the
// reader's messages for a missing operand or closing token.
TokenEnds TokenSkipper::expression(const TokenEnds& starts) {
    const NestingStep step(depth_);
    if (step.tooDeep()) {
        fail(messages::kTooDeep);
        return {};
    }
    TokenEnds ends;
    TokenEnds pending;
    for (const Token* token : primary(starts)) {
        if (token->kind == kNullToken) {
            fail(messages::kExpectedSemicolonInExpression);
        } else if (token->kind == kComma || token->kind == kSemicolon) {
            ends.add(token);
        } else {
            pending.add(token);
        }
    }
    // Each pass reads one conditional and the '|' or '^' after it, if any.
    while (!pending.empty()) {
        TokenEnds orOperands;
        for (const Token* token : conditionals(operatorsUpToAnd(pending))) {
            if (operatorLevel(token) == kOrLevel) {
                orOperands.add(token + 1);
            } else {
                ends.add(token);
            }
        }
        pending = primary(orOperands);
    }
    return ends;
}

// The binary operators of levels 2 to 5, each with its right operand.
TokenEnds TokenSkipper::operatorsUpToAnd(const TokenEnds& starts) {
    TokenEnds ends;
    TokenEnds pending = starts;
    while (!pending.empty()) {
        TokenEnds operands;
        for (const Token* token : pending) {
            if (operatorUpTo(token, kAndLevel)) {
                operands.add(token + 1);
            } else {
                ends.add(token);
            }
        }
        pending = primary(operands);
    }
    return ends;
}

// A '?' and its alternatives where one stands; elsewhere nothing.
TokenEnds TokenSkipper::conditionals(const TokenEnds& starts) {
    TokenEnds ends;
    for (const Token* token : starts) {
        if (token->kind == kQuestion) {
            ends.addAll(alternativesOf(token + 1));
        } else {
            ends.add(token);
        }
    }
    return ends;
}

// Both readings of a nested conditional, as alternatives() takes them: on a
// true condition the true alternative is read, on a false one it is passed
// over as a statement; either way a ':' then has its false alternative read.
TokenEnds TokenSkipper::alternativesOf(const Token* afterQuestion) {
    TokenEnds colons;
    TokenEnds ends;
    for (const Token* token : alternative(TokenEnds(afterQuestion))) {
        (token->kind == kColon ? colons : ends).add(token);
    }
    const Token* passed = statementEnd(afterQuestion);
    (passed->kind == kColon ? colons : ends).add(passed);
    TokenEnds falseStarts;
    for (const Token* colon : colons) falseStarts.add(colon + 1);
    ends.addAll(alternative(falseStarts));
    return ends;
}

TokenEnds TokenSkipper::primary(const TokenEnds& starts) {
    TokenEnds ends;
    for (const Token* start : starts) primaryFrom(start, ends);
    return ends;
}

void TokenSkipper::primaryFrom(const Token* start, TokenEnds& ends) {
    const std::int32_t kind = start->kind;
    if (kind == kNullToken) {
        fail(messages::kExpectedSomethingMore);
        return;
    }
    if (kind == kVariable) {
        variableFrom(start, ends);
        return;
    }
    const Token* next = start + 1;
    if (takesOperands(kind)) {
        ends.addAll(operands(kind, next));
        return;
    }
    switch (kind) {
        case kConstant:
        case kStringLiteral:
            ends.add(next);
            return;
        case kOpenParen:
            ends.addAll(expect(expression(TokenEnds(next)), kCloseParen));
            return;
        case kFloatType:
        case kStringType:
            ends.addAll(declarators(next));
            return;
        default:
            break;
    }
    if (kind >= kFirstClass && kind - kFirstClass < classCount_) {
        ends.addAll(declarators(next));
    } else {
        failWithKind(messages::kUnknownTokenKind, kind);
    }
}

// The operands of unary '-' and '!' and of a built-in function, one level deeper.
TokenEnds TokenSkipper::operands(std::int32_t kind, const Token* start) {
    const NestingStep step(depth_);
    if (step.tooDeep()) {
        fail(messages::kTooDeep);
        return {};
    }
    if (kind == kE || kind == kPi) return TokenEnds(start);
    if (kind != kPow) return primary(TokenEnds(start));
    const TokenEnds base = primary(expect(TokenEnds(start), kOpenParen));
    return expect(primary(expect(base, kComma)), kCloseParen);
}

// variable { ',' variable }
TokenEnds TokenSkipper::declarators(const Token* start) {
    TokenEnds ends;
    TokenEnds pending = variable(TokenEnds(start));
    while (!pending.empty()) {
        TokenEnds next;
        for (const Token* token : pending) {
            if (token->kind == kComma) {
                next.add(token + 1);
            } else {
                ends.add(token);
            }
        }
        pending = variable(next);
    }
    return ends;
}

TokenEnds TokenSkipper::variable(const TokenEnds& starts) {
    TokenEnds ends;
    for (const Token* start : starts) variableFrom(start, ends);
    return ends;
}

// variable [ '[' expression ']' ] [ '=' expression | member [ '(' arguments ')' ] | '(' arguments ')' ]
// A call of a plain name is refused only when it runs: passed over, it is
// read like a member call.
void TokenSkipper::variableFrom(const Token* start, TokenEnds& ends) {
    if (start->kind != kVariable) {
        fail(messages::kExpectedVariable);
        return;
    }
    TokenEnds references(start + 1);
    if (start[1].kind == kOpenBracket) references = expect(expression(TokenEnds(start + 2)), kCloseBracket);
    TokenEnds assigned;
    TokenEnds argumentLists;
    for (const Token* token : references) {
        if (token->kind == kAssign) {
            assigned.add(token + 1);
        } else if (token->kind == kMember && token[1].kind == kOpenParen) {
            argumentLists.add(token + 1);
        } else if (token->kind == kMember) {
            ends.add(token + 1);
        } else if (token->kind == kOpenParen) {
            argumentLists.add(token);
        } else {
            ends.add(token);
        }
    }
    ends.addAll(expression(assigned));
    ends.addAll(expect(arguments(argumentLists), kCloseParen));
}

// From each '(': { expression [ ',' ] }, at most 32 expressions, up to the
// ')' (left for the caller). A missing ',' between two arguments is no error.
TokenEnds TokenSkipper::arguments(const TokenEnds& openParens) {
    TokenEnds ends;
    TokenEnds pending;
    for (const Token* paren : openParens) pending.add(paren + 1);
    for (int count = 0; !pending.empty(); ++count) {
        TokenEnds starts;
        for (const Token* token : pending) {
            const bool listEnds = token->kind == kNullToken || token->kind == kCloseParen;
            (listEnds || count == kMaxArguments ? ends : starts).add(token);
        }
        TokenEnds next;
        for (const Token* token : expression(starts)) next.add(token->kind == kComma ? token + 1 : token);
        pending = next;
    }
    return ends;
}

TokenEnds TokenSkipper::expect(const TokenEnds& ends, std::int32_t kind) {
    TokenEnds after;
    for (const Token* token : ends) {
        if (token->kind == kind) {
            after.add(token + 1);
        } else {
            failExpected(kind);
        }
    }
    return after;
}

void TokenSkipper::fail(const char* message) {
    if (failure_.empty()) failure_ = base::formatText(message, line_);
}

void TokenSkipper::failWithKind(const char* message, std::int32_t kind) {
    if (failure_.empty()) failure_ = base::formatText(message, line_, kind);
}

void TokenSkipper::failExpected(std::int32_t kind) {
    if (failure_.empty()) failure_ = base::formatText(messages::kExpectedToken, tokenNames[kind], line_);
}

}  // namespace script
