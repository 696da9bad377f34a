#include "config/DataFileLocator.h"

#include "base/RegularFile.h"
#include "config/VariableDatabase.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace vorlak {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<std::ifstream> tryInput(const std::string& path, bool binary) {
    auto stream = std::make_unique<std::ifstream>();
    if (!openRegularFile(*stream, fs::path(path), binary ? std::ios::binary : std::ios::openmode{}))
        return nullptr;
    return stream;
}

std::unique_ptr<std::ofstream> tryOutput(const std::string& path, bool binary, bool truncate,
                                         std::string* openedPath, std::error_code* reason) {
    std::ios::openmode mode = truncate ? std::ios::trunc : std::ios::app;
    if (binary) mode |= std::ios::binary;
    auto stream = std::make_unique<std::ofstream>();
    if (!openRegularFile(*stream, fs::path(path), mode, reason)) return nullptr;
    if (openedPath != nullptr) *openedPath = path;
    return stream;
}

void reportUnableToMakeDirectory(const std::error_code& error) {
    std::cerr << "Unable to make directory: " << error.message() << std::endl;
}

// Makes the folders missing along the file's path, from the deepest one that exists downward.
// Only what is missing is made, so a path under a network share whose root cannot be made (or
// listed) still works. The reason it failed, or nothing.
std::error_code makeMissingParents(const fs::path& file) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const fs::file_status status = fs::status(folder, error);
        if (fs::exists(status)) {
            if (fs::is_directory(status)) break;
            return std::make_error_code(std::errc::not_a_directory);
        }
        missing.push_back(folder);
        if (folder == folder.root_path() || folder.parent_path() == folder) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (!fs::create_directory(*folder, error) && error) return error;
    }
    return {};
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

std::vector<std::string> DataFileLocator::outputPlaces(std::string_view name) const {
    if (isAbsolute(name)) return {std::string(name)};
    std::vector<std::string> places;
    VariableDatabase& database = VariableDatabase::instance();
    if (database.isSet("directory")) places.push_back(catPath(database.get("directory"), name));
    places.push_back(catPath(kFallbackDirectory, name));
    return places;
}

std::unique_ptr<std::ofstream> DataFileLocator::openOutput(std::string_view name, bool binary, bool truncate,
                                                           std::string* openedPath,
                                                           std::error_code* reason) const {
    if (isAbsolute(name))
        if (const std::error_code error = makeMissingParents(fs::path(std::string(name)))) {
            // A caller that asks for the reason tells the player itself, in its own words.
            if (reason != nullptr)
                *reason = error;
            else
                reportUnableToMakeDirectory(error);
            return nullptr;
        }
    for (const std::string& place : outputPlaces(name))
        if (auto stream = tryOutput(place, binary, truncate, openedPath, reason)) return stream;
    return nullptr;
}

} // namespace vorlak
