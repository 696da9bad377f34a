#include "config/DataFileLocator.h"

#include "config/VariableDatabase.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace vorlak {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<std::ifstream> tryInput(const std::string& path, bool binary) {
    std::error_code error;
    if (fs::is_directory(path, error)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(fs::path(path),
                                                  binary ? std::ios::in | std::ios::binary : std::ios::in);
    if (!stream->is_open()) return nullptr;
    return stream;
}

std::unique_ptr<std::ofstream> tryOutput(const std::string& path, bool binary, bool truncate,
                                         std::string* openedPath) {
    std::error_code error;
    if (fs::is_directory(path, error)) return nullptr;
    std::ios::openmode mode = std::ios::out;
    if (binary) mode |= std::ios::binary;
    if (truncate)
        mode |= std::ios::trunc;
    else
        mode |= std::ios::app;
    auto stream = std::make_unique<std::ofstream>(fs::path(path), mode);
    if (!stream->is_open()) return nullptr;
    if (openedPath != nullptr) *openedPath = path;
    return stream;
}

void reportUnableToMakeDirectory(const std::error_code& error) {
    std::cerr << "Unable to make directory: " << error.message() << std::endl;
}

// Makes the folders missing along the file's path, from the deepest one that exists downward.
// Only what is missing is made, so a path under a network share whose root cannot be made (or
// listed) still works.
bool makeMissingParents(const fs::path& file) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const fs::file_status status = fs::status(folder, error);
        if (fs::exists(status)) {
            if (fs::is_directory(status)) break;
            reportUnableToMakeDirectory(std::make_error_code(std::errc::not_a_directory));
            return false;
        }
        missing.push_back(folder);
        if (folder == folder.root_path() || folder.parent_path() == folder) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (!fs::create_directory(*folder, error) && error) {
            reportUnableToMakeDirectory(error);
            return false;
        }
    }
    return true;
}

} // namespace

DataFileLocator& DataFileLocator::instance() {
    static DataFileLocator* locator = new DataFileLocator(); // lives until the process ends
    return *locator;
}

bool DataFileLocator::isAbsolute(std::string_view name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return true;
    const bool driveLetter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
    return name.size() > 2 && driveLetter && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

std::string DataFileLocator::catPath(std::string_view directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (name.empty()) return std::string(directory);
    std::string path(directory);
    path += static_cast<char>(fs::path::preferred_separator);
    path += name;
    return path;
}

std::unique_ptr<std::ifstream> DataFileLocator::openInput(std::string_view name, bool binary) const {
    if (!isAbsolute(name)) {
        VariableDatabase& database = VariableDatabase::instance();
        if (database.isSet("directory"))
            if (auto stream = tryInput(catPath(database.get("directory"), name), binary)) return stream;
        if (auto stream = tryInput(catPath(kFallbackDirectory, name), binary)) return stream;
    }
    return tryInput(std::string(name), binary);
}

std::unique_ptr<std::ofstream> DataFileLocator::openOutput(std::string_view name, bool binary, bool truncate,
                                                           std::string* openedPath) const {
    if (!isAbsolute(name)) {
        VariableDatabase& database = VariableDatabase::instance();
        if (database.isSet("directory"))
            if (auto stream =
                    tryOutput(catPath(database.get("directory"), name), binary, truncate, openedPath))
                return stream;
        return tryOutput(catPath(kFallbackDirectory, name), binary, truncate, openedPath);
    }
    if (!makeMissingParents(fs::path(std::string(name)))) return nullptr;
    return tryOutput(std::string(name), binary, truncate, openedPath);
}

} // namespace vorlak
