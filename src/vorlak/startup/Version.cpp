/*
 * Assembles the application version text from fixed numbers and the compiler's date, which is
 * reduced to one sortable integer. The text is built at the first request and kept for the
 * program's life, so the views handed out stay valid.
 */
#include "vorlak/startup/Version.h"

#include <array>
#include <cstdio>

namespace vorlak {

namespace {

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 10;
constexpr int kRevision = 4;
constexpr std::string_view kReleaseKind = "RELEASE";
constexpr std::string_view kBuildOrigin = "W32VC6";

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::string_view getProtocolVersion() { return "1910"; }

int parseBuildDate(std::string_view compilerDate) {
    // sscanf needs a terminating NUL, which a string_view doesn't promise.
    const std::string text(compilerDate);
    char month[32] = {};
    int day = 0;
    int year = 1900;
    // Fields that can't be read keep their preset values: "Feb  4 2004" gives 20040204, while
    // "Feb" alone gives 19000200.
    std::sscanf(text.c_str(), "%31s %d %d", month, &day, &year);
    int monthNumber = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (kMonths[i] == month) monthNumber = static_cast<int>(i) + 1;
    return year * 10000 + monthNumber * 100 + day;
}

int getBuildDate() { return parseBuildDate(__DATE__); }

std::string_view getAppVersion() {
    static const std::string version = std::to_string(kMajorVersion) + "." + std::to_string(kMinorVersion) +
                                       "." + std::to_string(kRevision) + "." +
                                       std::to_string(getBuildDate()) + "-" + std::string(kReleaseKind) +
                                       "-" + std::string(kBuildOrigin);
    return version;
}

} // namespace vorlak
