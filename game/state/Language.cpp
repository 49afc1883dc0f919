/*
 * Picks a language code, loads its PO catalogue into the run's state and looks messages up by
 * their English text. useLanguage does the picking and loading; tr and format read what it left,
 * so before it runs, or when no catalogue could be read, the English comes back unchanged.
 */
#include "game/state/Language.h"

#include <cstdlib>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/state/SavedKeys.h"

namespace game::i18n {

namespace {
// An empty code is English; a code without words means that no usable catalogue was loaded.
struct LanguageState {
    std::string code;
    std::map<std::string, std::string> words;
};
LanguageState& state(fl::Runtime& rt) { return rt.runState().get<LanguageState>(); }

constexpr size_t kCatalogueBytes = 1 << 20;

// The text of one quoted PO string, escapes undone; false when it is not one.
bool unquote(std::string_view line, std::string& out) {
    // Takes what lies between the first and the last quote, so a keyword in front is skipped. The
    // text is appended to out, which joins a string split over several lines.
    const size_t a = line.find('"'), b = line.rfind('"');
    if (a == std::string_view::npos || b <= a) return false;
    for (size_t i = a + 1; i < b; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < b) {
            const char e = line[++i];
            c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        out += c;
    }
    return true;
}
}  // namespace

const std::vector<Language>& languages() {
    static const std::vector<Language> list = {{"", "English"},   {"de", "Deutsch"},
                                               {"fr", "Français"}, {"es", "Español"},
                                               {"pt_BR", "Português (Brasil)"}};
    return list;
}

std::map<std::string, std::string> parsePo(std::string_view text) {
    std::map<std::string, std::string> out;
    std::string id, str, *into = nullptr;
    bool fuzzy = false;
    const auto flush = [&] {
        // The PO header has an empty msgid and is dropped here, along with untranslated and fuzzy
        // entries.
        if (!id.empty() && !str.empty() && !fuzzy) out[id] = str;
        id.clear(), str.clear(), into = nullptr, fuzzy = false;
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line.empty()) {
            flush();
            continue;
        }
        if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
        if (line.starts_with('#')) continue;
        if (line.starts_with("msgid ")) {
            // Entries may follow each other without a blank line, so a new msgid also closes the
            // one before.
            if (!str.empty() || !id.empty()) flush();
            into = &id;
        } else if (line.starts_with("msgstr ")) {
            into = &str;
        } else if (!line.starts_with('"')) {
            into = nullptr;  // msgctxt, plurals: not used here
            continue;
        }
        if (into) unquote(line, *into);
    }
    // Text that ends without a line break still has its last entry open.
    flush();
    return out;
}

std::string fromLocale(std::string_view locale) {
    size_t start = 0;
    while (start <= locale.size()) {
        size_t end = locale.find(':', start);
        if (end == std::string_view::npos) end = locale.size();
        const std::string_view one = locale.substr(start, end - start);
        start = end + 1;
        // "de_AT.UTF-8" is cut to "de_AT" here and to "de" on the next line.
        const std::string_view tag = one.substr(0, one.find_first_of(".@"));
        const std::string_view lang = tag.substr(0, tag.find('_'));
        // English ends the search, so "en:de" gives English although there is a German catalogue.
        if (lang == "en" || lang == "C" || lang == "POSIX") return "";
        // lang has lost its region by now and could not match the code "pt_BR" in the loop below.
        if (lang == "pt") return "pt_BR";  // the Portuguese catalogue is Brazil's
        for (const Language& l : languages())
            if (*l.code && lang == l.code) return l.code;
    }
    return "";
}

std::string systemLanguage() {
    // The first variable that is set and not empty decides alone: an unsupported LANGUAGE gives
    // English even if LANG names German.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return fromLocale(v);
    return "";
}

void useLanguage(fl::Runtime& rt) {
    LanguageState& s = state(rt);
    const std::string chosen = rt.store().getString(saved::kLanguage);
    // A saved empty choice means English, so the key's presence is tested rather than its text.
    std::string code = rt.store().has(saved::kLanguage) ? chosen : systemLanguage();
    if (code == "system") code = systemLanguage();
    // An unchanged language is left alone once its words are loaded; with none loaded, the
    // catalogue is tried again.
    if (code == s.code && (code.empty() || !s.words.empty())) return;
    s.code = code;
    s.words.clear();
    if (code.empty()) return;
    const auto file = rt.content().find("locale", code, ".po");
    if (!file) {
        fl::log::warn("language ", code, ": no catalogue; the words stay English");
        return;
    }
    const fl::FileRead read = fl::readRegularFile(*file, kCatalogueBytes);
    if (!read.bytes) {
        fl::log::warn(file->string(), ": ", read.why());
        return;
    }
    s.words = parsePo(std::string_view(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size()));
}

std::string current(fl::Runtime& rt) { return state(rt).code; }

// The result refers either to the argument or to the loaded catalogue, so copy it if it must
// outlast a temporary argument or the next useLanguage call.
const std::string& tr(fl::Runtime& rt, const std::string& english) {
    const auto& words = state(rt).words;
    const auto it = words.find(english);
    return it == words.end() ? english : it->second;
}

std::string format(fl::Runtime& rt, const std::string& english, const std::vector<std::string>& values) {
    std::string out = tr(rt, english);
    for (size_t i = 0; i < values.size(); ++i) {
        std::string mark = "{";
        mark += std::to_string(i);
        mark += '}';
        // The search resumes after the inserted value, so a value containing its own mark cannot
        // loop forever.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + values[i].size()))
            out.replace(at, mark.size(), values[i]);
    }
    return out;
}

}  // namespace game::i18n
