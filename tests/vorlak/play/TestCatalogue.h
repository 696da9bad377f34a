/*
 * Writes the entries to a .po file in a fresh temporary folder, loads it through
 * TranslationCatalogSet and removes both in the destructor.
 */
#pragma once

// A message catalogue made current for one test from a few entries, and gone again at its end.

#include "base/Random.h"
#include "config/TranslationCatalog.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vorlak::test {

class TestCatalogue {
public:
    TestCatalogue(std::initializer_list<std::pair<std::string_view, std::string_view>> entries)
        : folder(std::filesystem::temp_directory_path() /
                 ("vorlak-catalogue-" + std::to_string(randomValue()) + std::to_string(randomValue()))) {
        std::filesystem::create_directories(folder / "l10n");
        {
            // The inner block closes the stream, so the text is on disk before the set reads it.
            std::ofstream file(folder / "l10n" / "vorlak_xt.po");
            for (const auto& [id, text] : entries)
                file << "msgid \"" << id << "\"\nmsgstr \"" << text << "\"\n";
        }
        set = std::make_unique<TranslationCatalogSet>(folder.string(), "vorlak");
        set->getCatalog("xt", true);
    }
    ~TestCatalogue() {
        // The set goes before the folder it was loaded from.
        set.reset();
        // With an error code remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // A copy would delete the same folder again.
    TestCatalogue(const TestCatalogue&) = delete;
    TestCatalogue& operator=(const TestCatalogue&) = delete;

private:
    std::filesystem::path folder;
    std::unique_ptr<TranslationCatalogSet> set;
};

} // namespace vorlak::test
