#pragma once

/// Message catalogues: the English texts of the program mapped to the player's language.
///
/// Every text the player reads is written in English in the code and passed through the current
/// catalogue before it is shown; the English text is the key. Catalogues are read from .po files,
/// one per locale, in the "l10n" folder of the data directory. Locales form a chain: de_AT falls
/// back to de, which falls back to the base catalogue of the empty locale, and a catalogue starts
/// as a copy of its parent. Translations are held in a single-byte form: accented letters become
/// their plain look-alikes, and a text with a byte the fonts cannot draw is replaced by a
/// visible "unsupported char:" marker.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

class TranslationCatalog {
public:
    enum class LineKind : int {
        OtherKeyword = 0,
        BlankOrComment = 1,
        MessageId = 2,
        MessageText = 3,
        Continuation = 4
    };

    /// Starts with a copy of the parent's entries; null for the base catalogue.
    explicit TranslationCatalog(const TranslationCatalog* parent);

    /// Adds the entries of a .po file; a later entry for a message replaces an earlier one. A
    /// file that cannot be opened adds nothing.
    void load(const std::string& path);

    /// The kind of one .po line, and its quoted text for ids, texts and continuations.
    static LineKind classifyLine(std::string_view line, std::string& text);

    /// The translation of a message, or the message itself.
    std::string getLocalString(std::string_view message) const;

    /// Brings a translation into the single-byte form the fonts draw.
    static void normalizeText(std::string& text);

    /// Translates the message and replaces each placeholder "{n}" (n from 1) by that parameter;
    /// a number outside the list gives nothing, and a group that is no number loses its braces.
    std::string formatMessage(std::string_view message, const std::vector<std::string>& parameters) const;

    std::size_t size() const { return strings.size(); }

private:
    std::map<std::string, std::string, std::less<>> strings;
};

/// Finds, loads and caches the catalogues of a data directory, and keeps the current one.
class TranslationCatalogSet {
public:
    TranslationCatalogSet(std::string dataPath, std::string baseName);
    /// Deletes every catalogue; the current catalogue is then none.
    ~TranslationCatalogSet();

    TranslationCatalogSet(const TranslationCatalogSet&) = delete;
    TranslationCatalogSet& operator=(const TranslationCatalogSet&) = delete;

    /// The catalogue of a locale, loaded (after its parent locales) on first use. With
    /// makeCurrent it becomes the current catalogue; without, the current one stays.
    TranslationCatalog* getCatalog(const std::string& locale, bool makeCurrent);

    /// The current catalogue, or null before one was made current.
    static TranslationCatalog* getCurrent();

    /// Appends the locale of every installed catalogue file except "xx", in name order; true when
    /// it appended any.
    bool listInstalledLocales(std::vector<std::string>& locales) const;

    /// The file of a locale's catalogue: <data>/l10n/<base>[_<locale>].po.
    std::string catalogPath(const std::string& locale) const;

private:
    std::string baseName;
    std::map<std::string, std::unique_ptr<TranslationCatalog>> catalogs;
};

/// The set that start-up made, kept for the options menu.
void setTranslationCatalogSet(TranslationCatalogSet* set);
TranslationCatalogSet* getTranslationCatalogSet();

/// The locale the player chose.
std::string getLocale();
void setLocale(std::string_view locale);

} // namespace vorlak
