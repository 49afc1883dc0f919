// The catalogues: PO entries read as gettext writes them (continued lines,
// escapes, fuzzy ones left out), the language picked from a locale, and
// messages translated with their values filled in.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/state/Language.h"
#include "tests/support/TestRuntime.h"

namespace game::test {
namespace {

// Checks the message catalogues in three steps: PO text parsed into a map, a locale string reduced
// to a language code, and messages looked up and filled in through a runtime. The first two work
// on plain strings. The last sets "Language" in the store and calls useLanguage after each change,
// before asking for any words.
TEST(Catalogue, ReadsEntriesAsGettextWritesThem) {
    const auto words = i18n::parsePo(R"(# header
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "Sound on"
msgstr "Ton an"

#, fuzzy
msgid "Sound off"
msgstr "Ton aus?"

msgid "Time's up!\n"
"Burst the apples."
msgstr "Die Zeit ist um!\n"
"Triff die \"Äpfel\"."

msgid "Untranslated"
msgstr ""
)");
    EXPECT_EQ(words.at("Sound on"), "Ton an");
    EXPECT_EQ(words.count("Sound off"), 0u) << "fuzzy entries are not used";
    // The raw string keeps backslashes, so the parser must turn \n and \" into characters itself.
    // Continued pieces join with nothing between them; the line break comes from the escape alone.
    EXPECT_EQ(words.at("Time's up!\nBurst the apples."), "Die Zeit ist um!\nTriff die \"Äpfel\".");
    EXPECT_EQ(words.count("Untranslated"), 0u);
    EXPECT_EQ(words.count(""), 0u) << "the header is no message";
}

TEST(Catalogue, TheLanguageComesFromTheLocale) {
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"fr_CA", "fr"}, {"es_ES@euro", "es"}, {"pt_PT.UTF-8", "pt_BR"},
                 {"pt_BR", "pt_BR"},  {"C.UTF-8", ""},   {"en_GB", ""},      {"ja_JP:de_DE", "de"},
                 {"nl:fr", "fr"},     {"", ""}};
    // An empty code means no catalogue applies. In a colon-separated list the first language that
    // has one wins, so "ja_JP:de_DE" gives "de".
    for (const auto& c : cases) EXPECT_EQ(i18n::fromLocale(c.locale), c.code) << c.locale;
}

TEST(Catalogue, MessagesAreTranslatedAndFilledIn) {
    fl::test::TestRuntime t;
    t->store().setString("Language", "de");
    i18n::useLanguage(t.rt());
    EXPECT_EQ(i18n::current(t.rt()), "de");
    EXPECT_EQ(i18n::tr(t.rt(), "Sound on"), "Ton an");
    EXPECT_EQ(i18n::tr(t.rt(), "Not a message"), "Not a message") << "unknown words stay as they are";
    EXPECT_EQ(i18n::format(t.rt(), "Level {0}", {"7"}), "Level 7");
    EXPECT_EQ(i18n::format(t.rt(), "Hit {0} and break {1}", {"2", "3"}), "Triff 2, zerbrich 3");
    t->store().setString("Language", "");
    i18n::useLanguage(t.rt());
    EXPECT_EQ(i18n::tr(t.rt(), "Sound on"), "Sound on") << "English is the messages themselves";
}

}  // namespace
}  // namespace game::test
