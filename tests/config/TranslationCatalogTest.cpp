/*
 * Checks translation from the single line of a .po file up to the error message that reaches the
 * user. Lines are classified, texts brought to single-byte form and placeholders filled, first
 * each on its own. Then a set loads catalogues from a temporary l10n folder, where a locale
 * without an entry falls back to its parent. The current catalogue and the registered set are
 * shared state: reportError depends on the first, and both must be null again once the set is
 * destroyed.
 */
#include "config/TranslationCatalog.h"
#include "config/ErrorReporting.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

using ::testing::ElementsAre;
using testsupport::TempFolder;

TEST(TranslationCatalog, ClassifiesPoLines) {
    const struct {
        const char* line;
        TranslationCatalog::LineKind kind;
        const char* text;
    } cases[] = {
        {"", TranslationCatalog::LineKind::BlankOrComment, ""},
        {"  \t\r", TranslationCatalog::LineKind::BlankOrComment, ""},
        {"  # msgid \"x\"", TranslationCatalog::LineKind::BlankOrComment, ""},
        {"msgid \"Hello\"", TranslationCatalog::LineKind::MessageId, "Hello"},
        {"  msgstr\t\"Hallo\" trailing", TranslationCatalog::LineKind::MessageText, "Hallo"},
        {"msgstr \"open", TranslationCatalog::LineKind::MessageText, "open"},
        {"msgstr", TranslationCatalog::LineKind::MessageText, ""},
        {"msgid \"a\\\"b\"", TranslationCatalog::LineKind::MessageId, "a\\"}, // no escapes
        {"\"more\"", TranslationCatalog::LineKind::Continuation, "more"},
        {"msgctxt \"x\"", TranslationCatalog::LineKind::OtherKeyword, ""},
    };
    for (const auto& c : cases) {
        // The old content shows that classifyLine overwrites the text even for kinds that carry
        // none; otherwise "stale" would survive in the cases that expect "".
        std::string text = "stale";
        EXPECT_EQ(TranslationCatalog::classifyLine(c.line, text), c.kind) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

// One byte may become two letters (\xDF gives "ss", \xC4 gives "Ae") or a blank (\xBF). One
// unsupported character replaces the whole text with a message that ends in that character, so
// "bad_name" keeps nothing of itself.
TEST(TranslationCatalog, NormalizesToTheFontsSingleByteForm) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Stra\xDF"
         "e",
         "Strasse"},
        {"\xC4rger \xFC"
         "ber",
         "Aerger ueber"},
        {"\xBF Qu\xE9?", "  Que?"},
        {"{1}: ok (100%) [a=b] @'$;", "{1}: ok (100%) [a=b] @'$;"},
        {"bad_name", "unsupported char:_"},
        {"tab\there", "unsupported char:\t"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        TranslationCatalog::normalizeText(text);
        EXPECT_EQ(text, c.out);
    }
}

// Placeholders count from 1, and a number without a parameter (0, -1, one too large) gives
// nothing. Leading blanks and trailing letters are tolerated: "{2x}" takes the second parameter.
// Where no number follows, just the braces go, so "{x}" leaves "x". With an empty parameter list
// the message stays as it is, braces included.
TEST(TranslationCatalog, FillsNumberedPlaceholders) {
    const TranslationCatalog catalog(nullptr);
    const struct {
        const char* message;
        std::vector<std::string> parameters;
        const char* result;
    } cases[] = {
        {"Page {1} of {2}", {"3", "7"}, "Page 3 of 7"},
        {"Page {1} of {2}", {"3"}, "Page 3 of "},
        {"Page {x} of {2}", {"3", "7"}, "Page x of 7"},
        {"Page { 2} of {0}{-1}", {"3", "7"}, "Page 7 of "},
        {"{2x} and {99999999999999}", {"a", "b"}, "b and "},
        {"open {1 and more", {"a"}, "open 1 and more"},
        {"keep {1}", {}, "keep {1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(catalog.formatMessage(c.message, c.parameters), c.result);
}

TEST(TranslationCatalogSet, LoadsLocalesAlongTheirParentChain) {
    TempFolder data;
    data.write("l10n/vorlak.po", "msgid \"\"\nmsgstr \"Header: x\"\n\n"
                                 "msgid \"Yes\"\nmsgstr \"Base yes\"\n"
                                 "msgid \"Only base\"\nmsgstr \"Basis\"\n");
    // Each entry is one case for the loader: a repeated id, an empty translation, a text continued
    // over three lines, a byte that needs normalizing, and a last entry with no newline to end it.
    data.write("l10n/vorlak_de.po", "# German\n"
                                    "msgid \"Yes\"\nmsgstr \"Ja\"\n"
                                    "msgid \"Empty\"\nmsgstr \"\"\n"
                                    "msgid \"Split\"\nmsgstr \"one \"\n\"two \"\n\"three\"\n"
                                    "msgid \"Street\"\nmsgstr \"Stra\xDF"
                                    "e\"\n"
                                    "msgid \"Yes\"\nmsgstr \"Jawohl\"\n"
                                    "msgid \"Last\"\nmsgstr \"Letzte\"");
    // Neither this empty catalogue nor the .bak file below may appear among the installed locales.
    data.write("l10n/vorlak_xx.po", "");
    data.write("l10n/vorlak_fr.po.bak", "");
    data.write("l10n/vorlak_fr.po", "msgid \"Yes\"\nmsgstr \"Oui\"\n");

    TranslationCatalogSet set(data.get().string(), "vorlak");
    EXPECT_EQ(TranslationCatalogSet::getCurrent(), nullptr);

    // Without make-current the current catalogue stays as it was, parents included.
    TranslationCatalog* austrian = set.getCatalog("de_AT", false);
    EXPECT_EQ(TranslationCatalogSet::getCurrent(), nullptr);
    // Asking twice gives the same object, so a catalogue pointer can be compared and kept while
    // the set lives.
    EXPECT_EQ(set.getCatalog("de", false), set.getCatalog("de", false));

    EXPECT_EQ(austrian->getLocalString("Yes"), "Jawohl"); // the later entry wins
    EXPECT_EQ(austrian->getLocalString("Only base"), "Basis");
    // An empty translation counts as none: the id itself comes back. The header entry with its
    // empty id is not handed out as a text either.
    EXPECT_EQ(austrian->getLocalString("Empty"), "Empty");
    EXPECT_EQ(austrian->getLocalString("Split"), "one two three");
    EXPECT_EQ(austrian->getLocalString("Street"), "Strasse");
    EXPECT_EQ(austrian->getLocalString("Last"), "Letzte");
    EXPECT_EQ(austrian->getLocalString(""), "");
    EXPECT_EQ(austrian->size(), set.getCatalog("de", false)->size());

    set.getCatalog("de", true);
    EXPECT_EQ(TranslationCatalogSet::getCurrent(), set.getCatalog("de", false));
    EXPECT_EQ(set.getCatalog("", false)->getLocalString("Yes"), "Base yes");

    // Found locales are appended in sorted order, and what the vector held before stays in front.
    std::vector<std::string> locales{"kept"};
    EXPECT_TRUE(set.listInstalledLocales(locales));
    EXPECT_THAT(locales, ElementsAre("kept", "de", "fr"));
}

TEST(TranslationCatalogSet, MissingFilesGiveUntranslatedTexts) {
    TempFolder data;
    {
        TranslationCatalogSet set(data.get().string(), "vorlak");
        setTranslationCatalogSet(&set);
        EXPECT_EQ(getTranslationCatalogSet(), &set);
        EXPECT_EQ(set.getCatalog("default", true)->getLocalString("Hello"), "Hello");
        std::vector<std::string> locales;
        EXPECT_FALSE(set.listInstalledLocales(locales));
        EXPECT_EQ(set.catalogPath("de"), data.get().string() + "/l10n/vorlak_de.po");
    }
    // The set and its catalogues are gone: nothing points at them any more.
    EXPECT_EQ(getTranslationCatalogSet(), nullptr);
    EXPECT_EQ(TranslationCatalogSet::getCurrent(), nullptr);
}

// The error callback gets the message and no user pointer, so the messages have to be collected in
// a global.
std::vector<std::string> reported;
void collect(const char* message) { reported.emplace_back(message); }

TEST(ErrorReporting, TranslatesAndFillsOnlyOnceACatalogueIsCurrent) {
    reported.clear();
    ErrorCallback* previous = setErrorCallback(collect);
    {
        TempFolder data;
        data.write("l10n/vorlak_de.po", "msgid \"Servers found: {1}\"\nmsgstr \"Server gefunden: {1}\"\n");
        TranslationCatalogSet set(data.get().string(), "vorlak");
        set.getCatalog("de", false);
        reportError("Servers found: {1}", {"3"}); // nothing is current yet: lost
        set.getCatalog("de", true);
        reportError("Servers found: {1}", {"3"});
        // Without parameters the text is translated but its placeholder stays.
        reportError("Servers found: {1}");
        reportError("Not translated {1}", {"x"});
    }
    // The set's end took the current catalogue with it, so this message is lost like the first
    // one, and three remain.
    reportError("After the catalogues are gone");
    EXPECT_THAT(reported, ElementsAre("Server gefunden: 3", "Server gefunden: {1}", "Not translated x"));
    EXPECT_EQ(setErrorCallback(previous), collect);
}

} // namespace
} // namespace vorlak
