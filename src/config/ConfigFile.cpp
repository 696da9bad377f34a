#include "config/ConfigFile.h"

#include "base/Os.h"
#include "base/RegularFile.h"
#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/DataFileLocator.h"
#include "config/KeyBindings.h"
#include "config/VariableDatabase.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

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

// The player's own choice stands: a file without write permission for its owner is not
// replaced, even by a process that could write it anyway (one run by root), nor one that the
// running user may not write, which a plain write would not change either (another user's file
// in a folder open to all, a file on a read-only file system): the line gives the system's
// reason. Nor is a name that holds something other than a regular file, such as a folder or a
// FIFO.
std::error_code whyKeptAsItIs(const std::string& place) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(place, error);
    if (!fs::exists(status)) return {};
    if (!fs::is_regular_file(status)) return notRegularFileError();
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return std::make_error_code(std::errc::permission_denied);
    return os::whyMayNotWrite(place);
}

// A save happens at exit, where nobody sees a return value: one line tells the player.
bool reportNotSaved(const std::string& file, std::error_code reason) {
    std::cerr << "Unable to save the configuration file \"" << file << "\": " << reason.message()
              << std::endl;
    return false;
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
    const DataFileLocator& locator = DataFileLocator::instance();
    for (const std::string& place : locator.outputPlaces(path))
        if (const std::error_code refusal = whyKeptAsItIs(place)) return reportNotSaved(place, refusal);

    std::string temporaryPath;
    std::error_code error;
    auto out = locator.openOutput(path + std::string(kTemporarySuffix), false, true, &temporaryPath, &error);
    if (!out) return reportNotSaved(path, error);
    const std::string finalPath = temporaryPath.substr(0, temporaryPath.size() - kTemporarySuffix.size());
    const auto removeTemporary = [&temporaryPath] {
        std::error_code ignored;
        fs::remove(temporaryPath, ignored);
    };
    const auto discard = [&](std::error_code reason) {
        removeTemporary();
        return reportNotSaved(finalPath, reason);
    };

    // The new file replaces the old one, so it takes over the access the player gave the old one.
    // The file format keeps stored passwords in the clear, so such a file is the owner's alone.
    // Both happen before anything is written into it.
    if (const fs::file_status old = fs::status(finalPath, error); fs::is_regular_file(old))
        fs::permissions(temporaryPath, old.permissions(), error);
    if (anyPasswordStored()) os::restrictToOwner(temporaryPath);

    errno = 0;
    VariableDatabase::instance().iteratePersistent(writeVariableLine, out.get());
    KeyBindings::instance().iterate(writeBindingLine, out.get());
    out->close();
    const bool written = !out->fail();
    const std::error_code writeError = errno != 0 ? std::error_code(errno, std::generic_category())
                                                  : std::make_error_code(std::errc::io_error);
    out.reset();
    if (!written) return discard(writeError);

    // A file that is a link to one kept elsewhere is replaced there, so the link stays.
    fs::path replaced = finalPath;
    if (fs::is_symlink(finalPath, error))
        if (fs::path target = fs::canonical(finalPath, error); !error) replaced = target;
    fs::rename(temporaryPath, replaced, error);
    if (error) {
        // The link's target may be on another file system, where no rename reaches.
        if (replaced == finalPath) return discard(error);
        fs::copy_file(temporaryPath, replaced, fs::copy_options::overwrite_existing, error);
        if (error) return discard(error);
        removeTemporary();
    }
    return true;
}

} // namespace vorlak
