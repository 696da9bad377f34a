// The play test's eyes, which a script drives the real programs with:
//
//   play_probe watch <port> <callsign> <seconds>
//     joins the game on 127.0.0.1 as a tank that never comes alive and writes one line for each
//     thing it sees until the time is up or the server goes:
//       joined <own id>
//       player <id> <callsign>      left <id>
//       alive <id> <x> <y> <z> <azimuth>
//       moved <id> <x> <y> <z> <azimuth>
//       shot <id>                   killed <victim id> <killer id>
//     "moved" is written once a tank is a whole unit away from where its last line put it, or has
//     turned ten degrees from the heading it gave; headings are in degrees.
//     It keeps trying to connect until the time is up, so it can be started before the server.
//
//   play_probe picture <file.png>
//     tells whether a screenshot shows the world, by day or by night: a sky with more blue than
//     red and green in its upper half, ground with more green in its lower half, and more than a
//     handful of colours. Writes the counts; exit code 0 when it does, 1 when it does not, 2 when
//     the file is no picture.

#include "base/Vec.h"
#include "base/WireReader.h"
#include "media/ImageLoader.h"
#include "network/Messages.h"
#include "network/ServerLink.h"
#include "network/Socket.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

using Clock = std::chrono::steady_clock;

void say(const char* format, auto... values) {
    std::printf(format, values...);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

/// Whether something listens on the port: a refused connect is known at once, where the link
/// would wait out its whole connect time.
bool isListening(const SocketAddress& server) {
    const NetSocket socket = openTcpSocket();
    if (socket == kNoSocket) return false;
    const bool connected = connectWithin(socket, server, 500);
    closeNetSocket(socket);
    return connected;
}

/// Connects until the server answers or the deadline passes.
std::unique_ptr<ServerLink> connect(std::uint16_t port, Clock::time_point deadline) {
    const SocketAddress server{NetAddress::fromOctets(127, 0, 0, 1), port};
    while (Clock::now() < deadline) {
        if (isListening(server)) {
            auto link = std::make_unique<ServerLink>(server.address, port);
            if (link->getState() == ServerLinkState::Okay) return link;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return nullptr;
}

/// What the probe knows of one tank.
struct Seen {
    Vec3 position{0.0f, 0.0f, 0.0f};
    /// Radians.
    float azimuth = 0.0f;
};

class Watcher {
public:
    explicit Watcher(ServerLink& link) : link_(link) {}

    /// Agrees the flag kinds and enters the game; false when the server refused.
    bool join(std::string_view callsign, Clock::time_point deadline) {
        std::array<std::uint8_t, 1024> buffer;
        WireWriter kinds(buffer);
        NegotiateFlags::writeAllKinds(kinds);
        link_.send(toWire(MessageCode::NegotiateFlags), kinds.written());
        link_.sendJoinRequest(kTankPlayer, TeamId::AutomaticTeam, callsign, "probe");
        while (Clock::now() < deadline) {
            const int result = readOne(500);
            if (result == ReadFailed || rejected_) return false;
            if (accepted_) {
                say("joined %u", static_cast<unsigned>(link_.getId()));
                return true;
            }
        }
        return false;
    }

    /// Writes what it sees until the deadline; false when the server went first.
    bool watch(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            if (readOne(500) == ReadFailed) return false;
        }
        return true;
    }

private:
    int readOne(int timeoutMs) {
        std::uint16_t code = 0, length = 0;
        const int result = link_.read(code, length, buffer_, timeoutMs);
        if (result == ReadMessage) onMessage(code, WireReader(std::span(buffer_.data(), length)));
        return result;
    }

    void onMessage(std::uint16_t code, WireReader in) {
        switch (static_cast<MessageCode>(code)) {
        case MessageCode::Accept:
            accepted_ = true;
            break;
        case MessageCode::Reject:
            rejected_ = true;
            break;
        case MessageCode::UdpLinkRequest:
            link_.onUdpFromServer();
            break;
        case MessageCode::UdpLinkEstablished:
            link_.onServerGotUdp();
            break;
        case MessageCode::AddPlayer:
            if (const auto m = toClient::AddPlayer::read(in))
                say("player %u %.*s", static_cast<unsigned>(m->playerId),
                    static_cast<int>(m->callsign.size()), m->callsign.data());
            break;
        case MessageCode::RemovePlayer:
            if (const auto m = toClient::RemovePlayer::read(in)) {
                tanks_.erase(m->playerId);
                say("left %u", static_cast<unsigned>(m->playerId));
            }
            break;
        case MessageCode::Alive:
            if (const auto m = toClient::Alive::read(in)) {
                tanks_[m->playerId] = Seen{m->position, m->azimuth};
                sayAt("alive", m->playerId, tanks_[m->playerId]);
            }
            break;
        case MessageCode::PlayerUpdate:
            if (const auto m = PlayerUpdate::read(in)) onMoved(m->playerId, m->state);
            break;
        case MessageCode::ShotBegin:
            if (const auto m = ShotBegin::read(in))
                say("shot %u", static_cast<unsigned>(m->shot.shot.playerId));
            break;
        case MessageCode::Killed:
            if (const auto m = toClient::Killed::read(in))
                say("killed %u %u", static_cast<unsigned>(m->victimId), static_cast<unsigned>(m->killerId));
            break;
        default:
            break;
        }
    }

    void onMoved(std::uint8_t id, const PlayerStateRecord& state) {
        auto found = tanks_.find(id);
        if (found == tanks_.end()) return;
        Seen& last = found->second;
        const Vec3 step = state.position - last.position;
        const float turn = std::remainder(state.azimuth - last.azimuth, 2.0f * kPi);
        if (!(glm::dot(step, step) >= 1.0f || std::abs(turn) >= kTurnStep)) return;
        last = Seen{state.position, state.azimuth};
        sayAt("moved", id, last);
    }

    static void sayAt(const char* what, std::uint8_t id, const Seen& at) {
        say("%s %u %.1f %.1f %.1f %.0f", what, static_cast<unsigned>(id), static_cast<double>(at.position.x),
            static_cast<double>(at.position.y), static_cast<double>(at.position.z),
            static_cast<double>(at.azimuth * 180.0f / kPi));
    }

    static constexpr float kPi = 3.14159265f;
    static constexpr float kTurnStep = 10.0f * kPi / 180.0f;

    ServerLink& link_;
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer_{};
    std::map<std::uint8_t, Seen> tanks_;
    bool accepted_ = false;
    bool rejected_ = false;
};

int watch(const char* portText, const char* callsign, const char* secondsText) {
    const int port = std::atoi(portText);
    const int seconds = std::atoi(secondsText);
    if (port < 1 || port > 65535 || seconds < 1) {
        std::fprintf(stderr, "play_probe: bad port or time\n");
        return 2;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    NetworkStartup network;
    auto link = connect(static_cast<std::uint16_t>(port), deadline);
    if (!link) {
        say("no server");
        return 1;
    }
    Watcher watcher(*link);
    if (!watcher.join(callsign, deadline)) {
        say("not joined");
        return 1;
    }
    if (!watcher.watch(deadline)) {
        say("server gone");
        return 1;
    }
    return 0;
}

/// Pixel counts of a screenshot, by what they look like.
struct PictureCounts {
    int sky = 0;     // upper half: blue above red and green, not black
    int ground = 0;  // lower half: green above red and blue, not black
    int colours = 0; // distinct colours, counted on a 32-step grid
    int pixels = 0;  // in each half
};

PictureCounts countPicture(const RgbaImage& image) {
    PictureCounts counts;
    std::set<int> colours;
    const int half = image.height / 2;
    counts.pixels = image.width * half;
    for (int y = 0; y < image.height; ++y) {
        const bool upper = y >= image.height - half; // rows run from the bottom up
        const bool lower = y < half;
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            const int r = image.pixels[at], g = image.pixels[at + 1], b = image.pixels[at + 2];
            colours.insert((r / 32) << 6 | (g / 32) << 3 | (b / 32));
            if (upper && b > r && b > g && b >= 8) ++counts.sky;
            if (lower && g > r && g > b && g >= 8) ++counts.ground;
        }
    }
    counts.colours = static_cast<int>(colours.size());
    return counts;
}

int picture(const char* file) {
    const auto image = loadRgbaImage(file, [](const std::string& name) -> std::unique_ptr<std::istream> {
        auto stream = std::make_unique<std::ifstream>(name, std::ios::binary);
        if (!stream->is_open()) return nullptr;
        return stream;
    });
    if (!image || image->width < 2 || image->height < 2) {
        say("no picture");
        return 2;
    }
    const PictureCounts counts = countPicture(*image);
    say("size %dx%d sky %d ground %d of %d colours %d", image->width, image->height, counts.sky,
        counts.ground, counts.pixels, counts.colours);
    // A tenth of each half, so that a menu, a blank or a one-colour frame never passes.
    const bool world =
        counts.sky * 10 >= counts.pixels && counts.ground * 10 >= counts.pixels && counts.colours >= 8;
    return world ? 0 : 1;
}

} // namespace
} // namespace vorlak

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "watch" && argc == 5) return vorlak::watch(argv[2], argv[3], argv[4]);
    if (command == "picture" && argc == 3) return vorlak::picture(argv[2]);
    std::fprintf(stderr, "usage: play_probe watch <port> <callsign> <seconds> | picture <file.png>\n");
    return 2;
}
