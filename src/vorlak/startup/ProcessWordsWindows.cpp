/*
 * Splits the process's own command line instead of using main's arguments, and guards against a
 * null result.
 */
#include "vorlak/startup/ProcessWords.h"

#include <windows.h>

namespace vorlak {

std::vector<std::string> processWords(int, char**) {
    const char* commandLine = GetCommandLineA();
    std::vector<std::string> words = splitCommandLine(commandLine != nullptr ? commandLine : "");
    if (words.empty()) words.emplace_back("vorlak");
    return words;
}

} // namespace vorlak
