// Stands in for the game server: writes the words it was started with, one a line, into
// "fake-server.log" in its working directory, and a line "socket" for every socket it holds where
// the system lists a process's descriptors; there it also writes what its standard input, output
// and error refer to, one a line (empty for a closed one), into "fake-server.std" first. The log
// appears whole, once written. Then it ends at once, as a server does that cannot open its port,
// or, when VORLAK_FAKE_SERVER_SECONDS gives a number of seconds, runs that long first, as a server
// does that serves.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

int main(int argc, char** argv) {
    const std::filesystem::path log = "fake-server.log";
    const std::filesystem::path part = "fake-server.log.part";
    const std::filesystem::path descriptors = "/proc/self/fd";
    {
        // Read before this opens anything, which would take a closed one's number.
        std::string standard;
        std::error_code error;
        for (const char* fd : {"0", "1", "2"})
            standard += std::filesystem::read_symlink(descriptors / fd, error).string() + '\n';
        if (std::filesystem::exists(descriptors, error)) std::ofstream("fake-server.std") << standard;
    }
    {
        std::ofstream out(part);
        for (int i = 0; i < argc; ++i) out << argv[i] << '\n';
        std::error_code error;
        if (std::filesystem::exists(descriptors, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
                const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
                if (target.rfind("socket:", 0) == 0) out << "socket\n";
            }
        }
    }
    std::error_code error;
    std::filesystem::rename(part, log, error);
    if (const char* seconds = std::getenv("VORLAK_FAKE_SERVER_SECONDS"))
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(seconds)));
    return error ? 1 : 0;
}
