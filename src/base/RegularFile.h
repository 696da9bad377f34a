#pragma once

/// Opening a file by name only when the name stands for a regular file.
///
/// A name may stand for something other than a file of bytes: a FIFO, whose open waits for a
/// process at its other end for ever, a terminal or another device, a socket, a folder. Every file
/// the game reads or writes by name is opened here, which opens nothing of the kind and never
/// waits: for reading, what is refused counts as a missing file; for writing, as one that cannot
/// be written.

#include <filesystem>
#include <fstream>
#include <system_error>

namespace vorlak {

/// Opens the stream for reading when the path names a regular file, or a link to one. The mode
/// adds to std::ios::in. False when nothing opened; the reason then goes to the error when one is
/// given.
bool openRegularFile(std::ifstream& stream, const std::filesystem::path& path, std::ios::openmode mode,
                     std::error_code* reason = nullptr);

/// Opens the stream for writing when the path names a regular file, a link to one, or nothing: a
/// missing file is made. The mode adds to std::ios::out. The file is not cut before it is known to
/// be a regular file; the stream then truncates or appends as the mode asks.
bool openRegularFile(std::ofstream& stream, const std::filesystem::path& path, std::ios::openmode mode,
                     std::error_code* reason = nullptr);

/// The reason given for a name that is there but is no regular file.
std::error_code notRegularFileError();

} // namespace vorlak
