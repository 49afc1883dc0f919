#pragma once
// The words the player reads, in the player's language: message catalogues
// in gettext's PO format (content/locale/<code>.po), English being the
// messages themselves. The language is the player's choice when made (the
// saved "Language"), else the system's (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), else English.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fl {
class Runtime;
}

namespace game::i18n {

// The languages there are catalogues for, English first: code and own name.
struct Language {
    const char* code;
    const char* name;
};
const std::vector<Language>& languages();

// msgid to msgstr; entries without a translation (or marked fuzzy) are left
// out. Throws nothing: what does not parse is passed over.
std::map<std::string, std::string> parsePo(std::string_view text);

// The code of the first supported language in a locale list such as
// "de_AT.UTF-8" or "pt_BR:pt:en" ("" for English).
std::string fromLocale(std::string_view locale);
std::string systemLanguage();

// Loads the language in use (the saved choice or the system's) for the run.
void useLanguage(fl::Runtime& rt);
std::string current(fl::Runtime& rt);  // "" for English

// Marks a message kept in a table for translation later (the catalogue
// check finds it); it is the text itself.
constexpr const char* N_(const char* english) { return english; }

// The message in the language in use, or itself.
const std::string& tr(fl::Runtime& rt, const std::string& english);
// A message with {0}, {1}... filled in, after translation.
std::string format(fl::Runtime& rt, const std::string& english, const std::vector<std::string>& values);

}  // namespace game::i18n
