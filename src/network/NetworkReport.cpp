/*
 * Fills the numbered placeholders of a message and writes the result as one line to the debug
 * output.
 */
#include "network/NetworkReport.h"

#include "base/Os.h"

#include <vector>

namespace vorlak {

void reportNetworkError(std::string_view message, std::initializer_list<std::string> parameters) {
    const std::vector<std::string> values(parameters);
    std::string text;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        // With two values, `{1}` and `{2}` are replaced while `{0}` and `{3}` are copied as they
        // stand. Inserted text is not scanned again for placeholders.
        if (c == '{' && i + 2 < message.size() && message[i + 2] == '}' && message[i + 1] >= '1' &&
            static_cast<std::size_t>(message[i + 1] - '1') < values.size()) {
            text.append(values[static_cast<std::size_t>(message[i + 1] - '1')]);
            i += 2;
        } else {
            text.push_back(c);
        }
    }
    text.push_back('\n');
    os::debugOutput(text);
}

} // namespace vorlak
