#pragma once
// An operation name that code calls by name: a named message, a timed call,
// a step routine started by name, a tween completion. Declare each once at
// namespace scope, so that every name the game calls is known before the
// first runtime starts; under strict checks (debug builds, the test suite) a
// runtime refuses to start while a declared name is an operation of no
// registered class, so a misspelt name fails at once instead of passing
// silently.
//
//   const fl::OpName kLevelFail{"LevelFail"};
//   invoke(kLevelFail, 1.5f);
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class OpName {
public:
    explicit OpName(const char* name);
    operator std::string_view() const { return name_; }
    const char* c_str() const { return name_; }

private:
    const char* name_;
};

// Of these names, those that no registered class has as an operation.
std::vector<std::string> unanswered(const std::vector<std::string>& names);
// Every name declared with OpName so far.
const std::vector<std::string>& declaredOpNames();
// Throws std::logic_error naming each declared name that no class answers.
void checkDeclaredOpNames();

}  // namespace fl
