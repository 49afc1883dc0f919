#pragma once
// Reading content files (scenes, templates, clips, controllers) as JSON.
// Every JSON fault, a syntax error, a number no double can hold (1e400) or
// nesting deeper than any content needs, becomes a LoadError that names the
// file, so a bad file is reported instead of ending the game.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace fl {

// Deeper than any scene, template or clip goes (an object in a scene takes
// two levels: itself and its children list), shallow enough that reading a
// value never runs out of stack.
inline constexpr int kMaxJsonDepth = 128;

// `shownName` is how messages name the file.
nlohmann::json parseJsonText(const std::string& text, const std::string& shownName);
nlohmann::json readJsonFile(const std::filesystem::path& path, const std::string& shownName);

// A value for a message: its JSON, cut to at most 60 characters.
std::string briefJson(const nlohmann::json& j);

}  // namespace fl
