#pragma once

/// The player's settings and key bindings between runs, in one text file.
///
/// The file is a script in the command language: reading runs each line as a command line, so
/// its "set" and "bind" lines go through the same commands as anything typed. Writing turns the
/// persistent variables and the key bindings back into such lines: "set <name> <value>" (or
/// "#set", which reads back as a comment, for a value equal to its non-empty default), then "bind <key>
/// down|up <command>". Every word is written so that it reads back as itself and nothing else:
/// bare when it can be, else in double quotes with escapes. Writing goes to a new file that
/// replaces the old one only once it is complete, and a file holding stored passwords is made
/// readable by its owner alone.

#include <iosfwd>
#include <string>

namespace vorlak {

class ConfigFile {
public:
    static ConfigFile& instance();

    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    /// Runs the file; false when it cannot be opened.
    bool read(const std::string& path);
    /// Runs every line as a command line until the stream fails; a line longer than
    /// kLongestLine characters is skipped alone. Always true.
    bool readStream(std::istream& in);
    /// Writes the file; false, with the old file left whole and one line on the error stream
    /// naming the file and the reason, when it cannot be written. A file without write
    /// permission for its owner, or a name that holds no regular file, is left as it is.
    bool write(const std::string& path);

    static void writeVariableLine(const std::string& name, void* stream);
    static void writeBindingLine(const std::string& key, bool press, const std::string& command,
                                 void* stream);

    static constexpr std::size_t kLongestLine = 1023;

private:
    ConfigFile() = default;
};

} // namespace vorlak
