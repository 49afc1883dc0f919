#include "engine/core/JsonFile.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"

namespace fl {

namespace {
struct TooDeep {};
}  // namespace

nlohmann::json parseJsonText(const std::string& text, const std::string& shownName) {
    // The callback sees each value's depth while parsing, so an absurdly deep
    // file is refused before it is built.
    const nlohmann::json::parser_callback_t guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, guard);
    } catch (const TooDeep&) {
        throw LoadError(shownName + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } catch (const nlohmann::json::exception& e) {
        throw LoadError(shownName + ": not valid JSON (" + e.what() + ")");
    }
}

nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& shownName) {
    const FileRead file = readRegularFile(path, limits::kContentFileBytes);
    if (file.fault == ReadFault::TooLarge) throw LoadError(shownName + ": " + file.why());
    if (!file.bytes) throw LoadError(shownName + ": cannot be read (" + file.why() + ")");
    return parseJsonText(std::string(file.bytes->begin(), file.bytes->end()), shownName);
}

std::string briefJson(const nlohmann::json& j) {
    // Values that reach messages come from files read above, so dumping one
    // cannot recurse deeper than kMaxJsonDepth.
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

}  // namespace fl
