/*
 * Copies the arguments of main into strings, replacing null ones, and never returns an empty list.
 */
#include "vorlak/startup/ProcessWords.h"

namespace vorlak {

std::vector<std::string> processWords(int argc, char** argv) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i] != nullptr ? argv[i] : "");
    if (words.empty()) words.emplace_back("vorlak");
    return words;
}

} // namespace vorlak
