#pragma once

/// Collects what the code under test reports to the player, in English, for the life of the
/// object: it makes an empty catalogue current and installs its own error callback.

#include "config/ErrorReporting.h"
#include "config/TranslationCatalog.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak::test {

class ReportCollector {
public:
    ReportCollector();
    ~ReportCollector();
    ReportCollector(const ReportCollector&) = delete;
    ReportCollector& operator=(const ReportCollector&) = delete;

    const std::vector<std::string>& reports() const;
    std::size_t count(std::string_view report) const;
    void clear();

private:
    std::unique_ptr<TranslationCatalogSet> catalogs_;
    ErrorCallback* previous_ = nullptr;
};

} // namespace vorlak::test
