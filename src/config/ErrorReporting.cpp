#include "config/ErrorReporting.h"

#include "base/Os.h"
#include "base/TextUtils.h"
#include "config/TranslationCatalog.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace vorlak {

int debugLevel = 0;

namespace {

ErrorCallback* errorCallback = nullptr;

// The program's own diagnostics go nowhere; a developer build may point this at a log.
void debugSink(const std::string&) {}

} // namespace

ErrorCallback* setErrorCallback(ErrorCallback* callback) {
    ErrorCallback* previous = errorCallback;
    errorCallback = callback;
    return previous;
}

void reportError(std::string_view message, const std::vector<std::string>& parameters) {
    const TranslationCatalog* catalog = TranslationCatalogSet::getCurrent();
    if (catalog == nullptr) return;
    const std::string text =
        parameters.empty() ? catalog->getLocalString(message) : catalog->formatMessage(message, parameters);
    if (errorCallback != nullptr) {
        errorCallback(text.c_str());
    } else {
        os::debugOutput(text);
        os::debugOutput("\n");
    }
}

void reportFatalError(const char* format, ...) {
    std::array<char, kFatalErrorTextLimit + 1> buffer{};
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    os::showErrorBox("Vorlak Error", buffer.data());
}

void debugPrint(const char* format, ...) {
    if (debugLevel < 1) return;
    std::va_list arguments;
    va_start(arguments, format);
    const std::string text = vformatString(format, arguments);
    va_end(arguments);
    debugSink(text);
}

} // namespace vorlak
