#include "config/ConfigFile.h"

#include "base/Os.h"
#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/DataFileLocator.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"

#include <filesystem>
#include <istream>
#include <ostream>

namespace vorlak {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

bool anyPasswordStored() {
    bool found = false;
    VariableDatabase::instance().iteratePersistent(
        [](const std::string& name, void* found) {
            if (isPasswordVariable(name)) *static_cast<bool*>(found) = true;
        },
        &found);
    return found;
}

} // namespace

ConfigFile& ConfigFile::instance() {
    static ConfigFile* file = new ConfigFile(); // lives until the process ends
    return *file;
}

bool ConfigFile::read(const std::string& path) {
    // Read as bytes: in text mode Windows ends the file at the first Ctrl-Z, which a value such
    // as a peer's callsign may hold. The CR of a CR LF line end is dropped by readStream.
    const auto in = DataFileLocator::instance().openInput(path, true);
    if (!in) return false;
    return readStream(*in);
}

bool ConfigFile::readStream(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An over-long line is dropped whole: a fragment of it could run as a command.
        if (line.size() > kLongestLine) continue;
        CommandTable::instance().run(line);
    }
    return true;
}

void ConfigFile::writeVariableLine(const std::string& name, void* stream) {
    VariableDatabase& database = VariableDatabase::instance();
    const std::string value = database.get(name);
    // Only a real default is left to the default tables: an empty value of a variable without
    // one must be written, or it would not be set again.
    const std::string defaultValue = database.getDefault(name);
    const bool atDefault = !defaultValue.empty() && value == defaultValue;
    *static_cast<std::ostream*>(stream) << (atDefault ? "#set " : "set ") << quoteCommandWord(name) << ' '
                                        << quoteWordWithBlanks(value) << '\n';
}

void ConfigFile::writeBindingLine(const std::string& key, bool press, const std::string& command,
                                  void* stream) {
    *static_cast<std::ostream*>(stream) << "bind " << quoteWordWithBlanks(key) << ' '
                                        << (press ? "down " : "up ") << quoteWordWithBlanks(command) << '\n';
}

bool ConfigFile::write(const std::string& path) {
    namespace fs = std::filesystem;
    std::string temporaryPath;
    auto out = DataFileLocator::instance().openOutput(path + std::string(kTemporarySuffix), false, true,
                                                      &temporaryPath);
    if (!out) return false;
    const std::string finalPath = temporaryPath.substr(0, temporaryPath.size() - kTemporarySuffix.size());
    const auto discard = [&temporaryPath] {
        std::error_code error;
        fs::remove(temporaryPath, error);
        return false;
    };

    // The new file replaces the old one, so it takes over the access the player gave the old one.
    // The file format keeps stored passwords in the clear, so such a file is the owner's alone.
    // Both happen before anything is written into it.
    std::error_code error;
    if (const fs::file_status old = fs::status(finalPath, error); fs::is_regular_file(old))
        fs::permissions(temporaryPath, old.permissions(), error);
    if (anyPasswordStored()) os::restrictToOwner(temporaryPath);

    VariableDatabase::instance().iteratePersistent(writeVariableLine, out.get());
    KeyBindings::instance().iterate(writeBindingLine, out.get());
    out->close();
    const bool written = !out->fail();
    out.reset();
    if (!written) return discard();

    // A file that is a link to one kept elsewhere is replaced there, so the link stays.
    fs::path replaced = finalPath;
    if (fs::is_symlink(finalPath, error))
        if (fs::path target = fs::canonical(finalPath, error); !error) replaced = target;
    fs::rename(temporaryPath, replaced, error);
    if (error) {
        // The link's target may be on another file system, where no rename reaches.
        if (replaced == finalPath) return discard();
        fs::copy_file(temporaryPath, replaced, fs::copy_options::overwrite_existing, error);
        discard();
        return !error;
    }
    return true;
}

} // namespace vorlak
