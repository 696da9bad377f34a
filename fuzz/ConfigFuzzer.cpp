// A configuration file as the player's folder holds it, run line by line. What it leaves must
// write out in a form that reads back as itself: reading the written lines on top changes
// nothing, so no setting is lost or altered between runs. Every variable is also evaluated, as
// the game does with the numeric ones.
#include "BindingLists.h"

#include "VariableNames.h"
#include "config/BuiltinCommands.h"
#include "config/ConfigFile.h"
#include "config/GameVariables.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vorlak {
namespace {

std::map<std::string, std::string>& baseline() {
    static std::map<std::string, std::string> values;
    return values;
}

/// What writing the configuration file would put in it.
std::string written() {
    std::ostringstream out;
    VariableDatabase::instance().iteratePersistent(ConfigFile::writeVariableLine, &out);
    KeyBindings::instance().iterate(ConfigFile::writeBindingLine, &out);
    return out.str();
}

/// Back to the state before the input: the defaults' variables, no others, no bindings.
void restore() {
    VariableDatabase& database = VariableDatabase::instance();
    for (const std::string& name : allVariableNames()) {
        const auto kept = baseline().find(name);
        if (kept == baseline().end())
            database.unset(name, AccessLevel::Program);
        else if (database.get(name) != kept->second)
            database.set(name, kept->second, AccessLevel::Program);
    }
    testsupport::clearBindings();
}

void prepare() {
    registerBuiltinCommands();
    loadGameVariableDefaults();
    for (const std::string& name : allVariableNames())
        baseline()[name] = VariableDatabase::instance().get(name);
}

} // namespace
} // namespace vorlak

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    static const bool ready = (prepare(), true);
    (void)ready;

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ConfigFile::instance().readStream(in);
    for (const std::string& name : allVariableNames()) (void)VariableDatabase::instance().eval(name);

    const std::string first = written();
    std::istringstream again(first);
    ConfigFile::instance().readStream(again);
    const std::string second = written();
    if (first != second) {
        std::fprintf(stderr,
                     "the written configuration does not read back as itself\n--- written\n%s--- "
                     "after reading it back\n%s",
                     first.c_str(), second.c_str());
        std::abort();
    }
    restore();
    return 0;
}
