// vlks: a small game server for local play and tests. Every failure to start is one line on
// standard error and exit code 1; -help prints the options and exits with 0.

#include "GameServer.h"
#include "JoinText.h"
#include "ServerOptions.h"
#include "WorldLayout.h"

#include "base/Random.h"
#include "base/StandardDescriptors.h"
#include "network/Socket.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/// Set by an interrupt or termination signal: the server ends after the pass under way, with its
/// closing line.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int) { stopRequested = 1; }

int fail(const std::string& line) {
    std::fprintf(stderr, "vlks: %s\n", line.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vorlak;
    using namespace vorlak::vlks;

    // Before anything is opened: a listening socket on standard output would be written the line
    // that tells the port, and the server would die of it.
    os::openClosedStandardDescriptors();

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = parseServerOptions(arguments);
    if (const auto* error = std::get_if<std::string>(&parsed)) return fail(*error);
    const ServerOptions options = std::get<ServerOptions>(parsed);
    if (options.usageWanted) {
        std::fputs(serverUsage().c_str(), stdout);
        return 0;
    }

    seedRandom(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    WorldLayout layout;
    if (options.worldFile.empty()) {
        layout = makeRandomWorld({options.style == PlayStyle::CaptureTheFlag, options.teleporters});
    } else {
        auto world = readTextWorld(options.worldFile);
        if (const auto* error = std::get_if<WorldFileError>(&world)) {
            const std::string line = error->line > 0 ? joinText({":", std::to_string(error->line)}) : "";
            return fail(joinText({options.worldFile, line, ": ", error->message}));
        }
        layout = std::get<WorldLayout>(std::move(world));
        if (options.style == PlayStyle::CaptureTheFlag &&
            !(layout.hasBase(TeamId::RedTeam) || layout.hasBase(TeamId::GreenTeam) ||
              layout.hasBase(TeamId::BlueTeam) || layout.hasBase(TeamId::PurpleTeam)))
            return fail(joinText({options.worldFile, ": capture the flag needs a world with team bases"}));
    }

    NetworkStartup network;
    if (!network.started()) return fail("the network cannot be started");
    GameServer server(options, std::move(layout));
    if (const auto error = server.open()) return fail(*error);
    std::fprintf(stdout, "vlks: serving on port %u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    while (!server.isFinished() && stopRequested == 0) server.serve(100);
    std::fprintf(stdout, "vlks: %s\n", describeTally(server.rules().tally()).c_str());
    return 0;
}
