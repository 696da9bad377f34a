/*
 * Gathers reported messages in one list shared by the whole program, because the error callback is
 * a plain function with no object to write to. Each collector empties that list when it is made
 * and when it goes, so two alive together would disturb each other.
 */
#include "support/ReportCollector.h"

#include <algorithm>

namespace vorlak::test {

namespace {

std::vector<std::string> collected;

void collect(const char* message) { collected.emplace_back(message); }

} // namespace

ReportCollector::ReportCollector()
    : catalogs_(std::make_unique<TranslationCatalogSet>("no-catalogues", "vorlak")) {
    catalogs_->getCatalog("default", true);
    collected.clear();
    previous_ = setErrorCallback(collect);
}

ReportCollector::~ReportCollector() {
    setErrorCallback(previous_);
    catalogs_.reset();
    collected.clear();
}

const std::vector<std::string>& ReportCollector::reports() const { return collected; }

std::size_t ReportCollector::count(std::string_view report) const {
    return static_cast<std::size_t>(std::count(collected.begin(), collected.end(), report));
}

void ReportCollector::clear() { collected.clear(); }

} // namespace vorlak::test
