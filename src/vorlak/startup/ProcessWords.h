#pragma once

/// The words of the program's command line as the game reads them: the program's path first,
/// then the words split at white space, with no quoting or escaping.
///
/// On Windows the process's own command line is split here, so that the game reads the same words
/// as on Linux, where they are the shell's arguments.

#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

/// The words of this process; argc and argv are those given to main.
std::vector<std::string> processWords(int argc, char** argv);

/// Splits a whole command line: the program path (the text between a leading double quote and the
/// next, else up to the first white space), then every run of characters that are not white space,
/// quote characters included.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace vorlak
