/*
 * Collects the operation names declared through OpName and checks them against the class registry,
 * throwing one error that lists all the unanswered ones.
 */
#include "engine/core/OpName.h"

#include <stdexcept>

#include "engine/core/ClassRegistry.h"

namespace fl {

namespace {
std::vector<std::string>& declared() {
    // Built on first use, so OpName objects at namespace scope in other source files can register
    // during static initialisation, whatever order those files are initialised in.
    static std::vector<std::string> names;
    return names;
}
}  // namespace

OpName::OpName(const char* name) : name_(name) { declared().emplace_back(name); }

const std::vector<std::string>& declaredOpNames() { return declared(); }

std::vector<std::string> unanswered(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (!ClassRegistry::instance().anyClassHas(n)) out.push_back(n);
    return out;
}

void checkDeclaredOpNames() {
    const std::vector<std::string> missing = unanswered(declared());
    if (missing.empty()) return;
    std::string list;
    for (const std::string& n : missing) list += (list.empty() ? "\"" : ", \"") + n + "\"";
    throw std::logic_error("operations called by name that no component class has: " + list);
}

}  // namespace fl
