// The built program against a scripted server on loopback: the join as it travels, the refusals
// and a lost server as the player reads them, the world cache across runs, what a server must not
// be able to do to the player's settings, the system's ways of asking it to quit, and a start with
// standard descriptors closed.

#include "ChildProgram.h"

#include "base/Random.h"
#include "network/Messages.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace vorlak {
namespace {

constexpr std::uint8_t kMe = 5;
constexpr int kWaitMs = 60000;

using test::allFlagKinds;
using test::smallWorld;

void makeFifo(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// One run of the program with a home of its own.
class ProgramRun {
public:
    explicit ProgramRun(const std::filesystem::path& home) : home_(home) {
        std::filesystem::create_directories(ownFiles());
        // A configuration that exists: no first-run speed test.
        if (!std::filesystem::exists(configFile())) std::ofstream(configFile()) << "set email me@here\n";
    }

    bool start(std::uint16_t port, std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"-window", "-mute", "-echo", "-directory", dataDirectory.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back("me@127.0.0.1:" + std::to_string(port));
        return program_.start(VORLAK_PROGRAM, arguments,
                              {{"HOME", home_.string()}, {"SDL_AUDIODRIVER", "dummy"}}, home_ / "output.txt");
    }
    /// The next start has standard input, output and error closed, and so no output to read.
    void closeStandardDescriptors() { program_.closeOnStart({0, 1, 2}); }
    std::string descriptorTarget(int fd) const { return program_.descriptorTarget(fd); }
    std::string output() const { return readWhole(home_ / "output.txt"); }
    /// Waits until the program has written the text.
    bool waitFor(std::string_view text, int waitMs = kWaitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < until) {
            if (output().find(text) != std::string::npos) return true;
            if (!program_.isRunning()) return output().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int stop(int signalNumber = SIGTERM) { return program_.stop(20000, signalNumber); }
    void sendSignal(int signalNumber) { program_.sendSignal(signalNumber); }
    /// Sends the signal again and again, as an impatient player presses Ctrl-C, until the program
    /// ends; its exit code, or -1 when it has to be killed.
    int signalUntilExit(int signalNumber) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20000);
        int exitCode = -1;
        while (!program_.waitForExit(0, exitCode)) {
            if (std::chrono::steady_clock::now() > until) {
                program_.stop(5000, SIGKILL);
                return -1;
            }
            program_.sendSignal(signalNumber);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return exitCode;
    }

    /// The data the program runs with: the built data unless a test gives another folder.
    std::filesystem::path dataDirectory = VORLAK_DATA_DIRECTORY;

    std::filesystem::path ownFiles() const { return home_ / "My Vorlak Files"; }
    std::filesystem::path configFile() const { return ownFiles() / "vorlak19.vkc"; }
    std::filesystem::path cacheFile(std::string_view hash) const {
        return ownFiles() / "cache" / (std::string(hash) + ".vwc");
    }

private:
    std::filesystem::path home_;
    test::ChildProgram program_;
};

class ProgramJoinTest : public ::testing::Test {
protected:
    void SetUp() override { hash = "gametest" + std::to_string(randomValue()); }

    /// Plays the server's side of the join through the flag kinds and the world's hash, and hands
    /// back what the client sends next: the first request for the world, or the entry when the
    /// world is cached. A frame of another kind on the way comes back in its place. The time the
    /// hash went out goes to hashSent when one is given.
    std::optional<test::Frame> serveUntilWorld(test::ScriptedServer& server,
                                               std::vector<test::Frame>* frames = nullptr,
                                               std::chrono::steady_clock::time_point* hashSent = nullptr) {
        if (!server.waitForClient(kWaitMs)) return std::nullopt;
        auto frame = next(server, frames);
        if (!frame || frame->code != toWire(MessageCode::NegotiateFlags)) return frame;
        server.sendFrame(toWire(MessageCode::NegotiateFlags));
        frame = next(server, frames);
        if (!frame || frame->code != toWire(MessageCode::WorldHash)) return frame;
        server.send(toClient::WorldHash{hash});
        if (hashSent) *hashSent = std::chrono::steady_clock::now();
        return next(server, frames);
    }
    /// The same up to the entry request, which it hands back, sending the world in one chunk when
    /// it is asked for and a download is expected.
    std::optional<test::Frame> serveUntilEntry(test::ScriptedServer& server, bool expectDownload,
                                               std::vector<test::Frame>* frames = nullptr) {
        auto frame = serveUntilWorld(server, frames);
        if (expectDownload && frame && frame->code == toWire(MessageCode::GetWorld)) {
            server.send(toClient::WorldChunk{0, world});
            frame = next(server, frames);
        }
        return frame;
    }
    /// Starts the program against the server and plays the join through to the entry request;
    /// accepted, the server then lets the player in.
    ::testing::AssertionResult join(test::ScriptedServer& server, ProgramRun& run, bool accepted = true) {
        if (!run.start(server.port())) return ::testing::AssertionFailure() << "the program did not start";
        std::vector<test::Frame> frames;
        const auto entry = serveUntilEntry(server, true, &frames);
        if (!entry || entry->code != toWire(MessageCode::Enter) || !negotiatedFirst(frames))
            return ::testing::AssertionFailure() << "no entry request after the flags and the world hash\n"
                                                 << run.output();
        if (accepted) accept(server);
        return ::testing::AssertionSuccess();
    }
    /// Joins with "before" as the saved callsign, which the command line's "me" stands in for, and
    /// waits until the game shows that it has joined.
    ::testing::AssertionResult joinWithSavedCallsign(test::ScriptedServer& server, ProgramRun& run) {
        std::ofstream(run.configFile()) << "set email me@here\nset callsign before\n";
        if (auto joined = join(server, run); !joined) return joined;
        server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "joined"});
        if (!run.waitFor("joined")) return ::testing::AssertionFailure() << run.output();
        return ::testing::AssertionSuccess();
    }
    void accept(test::ScriptedServer& server) {
        server.sendFrame(toWire(MessageCode::Accept));
        auto other = toClient::AddPlayer{};
        other.playerId = 3;
        other.team = TeamId::RogueTeam;
        other.callsign = "bob";
        server.send(other);
        auto own = other;
        own.playerId = kMe;
        own.callsign = "me";
        server.send(own);
    }

    testsupport::TempFolder folder;
    const std::filesystem::path home = folder.get();
    std::string hash;
    const std::vector<std::uint8_t> world = smallWorld();

    /// Whether the client asked for the flags and then the world's hash before anything else.
    static bool negotiatedFirst(const std::vector<test::Frame>& frames) {
        return frames.size() >= 2 && frames[0].code == toWire(MessageCode::NegotiateFlags) &&
               frames[1].code == toWire(MessageCode::WorldHash);
    }

private:
    static std::optional<test::Frame> next(test::ScriptedServer& server, std::vector<test::Frame>* frames) {
        auto frame = server.receiveFrame(kWaitMs);
        if (frame && frames) frames->push_back(*frame);
        return frame;
    }
};

TEST_F(ProgramJoinTest, JoinsPlaysAndReportsTheLostServer) {
    test::ScriptedServer server(test::Greeting::standard(kMe));
    ProgramRun run(home);
    ASSERT_TRUE(run.start(server.port(), {"-team", "red"}));
    std::vector<test::Frame> frames;
    const auto entry = serveUntilEntry(server, true, &frames);
    ASSERT_TRUE(entry) << run.output();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].payload, allFlagKinds());
    EXPECT_TRUE(frames[1].payload.empty());
    EXPECT_EQ(frames[2].payload, (std::vector<std::uint8_t>{0, 0, 0, 0}));

    // The entry, whole: a tank for the red team, the callsign and the e-mail text.
    ASSERT_EQ(entry->code, toWire(MessageCode::Enter));
    std::array<std::uint8_t, 256> enter;
    WireWriter expected(enter);
    toServer::Enter{kTankPlayer, TeamId::RedTeam, "me", "me@here"}.write(expected);
    EXPECT_EQ(entry->payload,
              std::vector<std::uint8_t>(expected.written().begin(), expected.written().end()));
    EXPECT_EQ(entry->payload.size(), 165u);
    accept(server);

    // A server may set game rules, but not where the player's files are.
    const std::array<toClient::Variable, 2> variables{{{"_tankSpeed", "31"}, {"directory", "/elsewhere"}}};
    std::array<std::uint8_t, 128> sv;
    WireWriter out(sv);
    ASSERT_TRUE(toClient::SetVariables::write(out, variables));
    server.sendFrame(toWire(MessageCode::SetVariables), out.written());
    server.send(toClient::Message{3, kAllPlayersId, "hello\033]0;owned\007 there"});
    EXPECT_TRUE(run.waitFor("hello")) << run.output();
    EXPECT_EQ(run.output().find('\007'), std::string::npos) << "no control bytes reach the terminal";
    EXPECT_EQ(readWhole(run.cacheFile(hash)), std::string(world.begin(), world.end()));

    server.hangUp();
    EXPECT_TRUE(run.waitFor("Server communication error")) << run.output();
    EXPECT_EQ(run.stop(), 0);
    const std::string config = readWhole(run.configFile());
    EXPECT_EQ(config.find("/elsewhere"), std::string::npos) << config;
    EXPECT_EQ(config.find("_tankSpeed"), std::string::npos) << config;
}

TEST_F(ProgramJoinTest, ThePanelTellsOfPlayersKillsFlagsAndChat) {
    test::ScriptedServer server(test::Greeting::standard(kMe));
    ProgramRun run(home);
    ASSERT_TRUE(join(server, run));

    auto player = [](std::uint8_t id, std::uint16_t type, std::string_view callsign) {
        toClient::AddPlayer message;
        message.playerId = id;
        message.playerType = type;
        message.team = TeamId::RedTeam;
        message.callsign = callsign;
        return message;
    };
    FlagRecord flag;
    flag.kind = &Flags::HighSpeed;
    flag.status = FlagStatus::OnTank;
    flag.owner = 3;
    PlayerUpdate paused;
    paused.playerId = 3;
    paused.state.order = 1;
    paused.state.status = 0x02;

    server.send(player(4, kTankPlayer, "carl"));
    server.send(player(6, 9, "dave"));
    server.send(toClient::Killed{3, 3, 5, -1});
    server.send(toClient::Killed{4, 9, 1, -1});
    server.send(toClient::Killed{4, 3, 1, -1});
    server.send(toClient::GrabFlag{3, 0, flag});
    server.send(toClient::DropFlag{3, 0, flag});
    server.send(paused);
    server.send(toClient::Message{3, 4, "secret between them"});
    server.send(toClient::Message{3, kMe, "psst"});
    server.send(toClient::Message{3, teamChannelId(TeamId::RogueTeam), "rogues only"});
    server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "welcome"});
    server.send(toClient::RemovePlayer{4});
    // Two lock-ons within three quarters of a second alert once.
    GuidedMissile missile;
    missile.shot.playerId = 3;
    missile.shot.shotId = 1;
    missile.targetId = kMe;
    server.send(toClient::Alive{kMe, Vec3(0.0f, 0.0f, 0.0f), 0.0f});
    server.send(missile);
    server.send(missile);
    server.send(toClient::ScoreOver{3, toClient::ScoreOver::kSinglePlayer});
    ASSERT_TRUE(run.waitFor("bob (Rogue) won the game")) << run.output();

    const std::string output = run.output();
    for (std::string_view line :
         {"carl: joining as a tank", "dave: joining as an unknown type", "bob: blew myself up",
          "carl: destroyed by (UNKNOWN)", "carl: destroyed by bob", "bob: grabbed High Speed flag",
          "bob: dropped High Speed flag", "bob: Paused", "[bob->] psst", "[Team] bob: rogues only",
          "SERVER: welcome", "carl: signing off"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find("secret between them"), std::string::npos) << "a message between two others";
    const auto lock = output.find("bob: locked on me");
    ASSERT_NE(lock, std::string::npos) << output;
    EXPECT_EQ(output.find("bob: locked on me", lock + 1), std::string::npos) << output;
    EXPECT_EQ(run.stop(), 0);
}

TEST_F(ProgramJoinTest, MessagesNamingWhatDoesNotExistChangeNothing) {
    test::ScriptedServer server(test::Greeting::standard(kMe));
    ProgramRun run(home);
    ASSERT_TRUE(join(server, run));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    FlagRecord flag;
    flag.kind = &Flags::Genocide;
    toClient::AddPlayer weapon;
    weapon.playerId = 253;
    weapon.callsign = "weapon";
    toClient::TeamUpdateEntry team{teamFromNumber(40), TeamRecord{1, 1, 1}};
    std::array<std::uint8_t, 64> tu;
    WireWriter out(tu);
    toClient::TeamUpdate::write(out, std::span(&team, 1));

    server.send(weapon);
    server.send(toClient::RemovePlayer{253});
    server.send(toClient::RemovePlayer{200});
    server.send(toClient::Alive{kMe, Vec3(nan, 0.0f, 0.0f), nan});
    server.send(toClient::GrabFlag{3, 999, flag});
    server.send(toClient::CaptureFlag{3, 999, TeamId::RedTeam});
    server.send(toClient::TransferFlag{3, kMe, 999, flag});
    server.send(toClient::Teleport{3, 999, 999});
    server.send(toClient::Killed{kMe, 253, 1, 0x7fff});
    server.send(toClient::Message{200, 201, "nobody to nobody"});
    server.send(toClient::Message{3, teamChannelId(TeamId::RogueTeam), "still here"});
    server.sendFrame(toWire(MessageCode::TeamUpdate), out.written());
    server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "and still here"});
    EXPECT_TRUE(run.waitFor("and still here")) << run.output();
    EXPECT_NE(run.output().find("Invalid player identification (253)"), std::string::npos) << run.output();
    EXPECT_EQ(run.stop(), 0);
}

TEST_F(ProgramJoinTest, AWorldWhoseChunksDoNotAddUpIsNeitherJoinedNorCached) {
    test::ScriptedServer server(test::Greeting::standard(kMe));
    ProgramRun run(home);
    ASSERT_TRUE(run.start(server.port()));
    std::vector<test::Frame> frames;
    auto frame = serveUntilWorld(server, &frames);
    ASSERT_TRUE(frame && frame->code == toWire(MessageCode::GetWorld) && negotiatedFirst(frames))
        << run.output();
    // The chunk claims more is to come; the next one ends the data short of that.
    server.send(toClient::WorldChunk{100, std::span(world).first(20)});
    frame = server.receiveFrame(kWaitMs);
    ASSERT_TRUE(frame && frame->code == toWire(MessageCode::GetWorld));
    server.send(toClient::WorldChunk{0, std::span(world).subspan(20, 10)});
    EXPECT_TRUE(run.waitFor("Error downloading world database")) << run.output();
    EXPECT_EQ(run.stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(run.cacheFile(hash)));
}

TEST_F(ProgramJoinTest, ASecondJoinTakesTheWorldFromTheCache) {
    {
        test::ScriptedServer server(test::Greeting::standard(kMe));
        ProgramRun run(home);
        ASSERT_TRUE(join(server, run));
        server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "joined once"});
        EXPECT_TRUE(run.waitFor("joined once")) << run.output();
        EXPECT_EQ(run.stop(), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(ProgramRun(home).cacheFile(hash)));
    test::ScriptedServer server(test::Greeting::standard(kMe));
    ProgramRun run(home);
    ASSERT_TRUE(run.start(server.port()));
    const auto entry = serveUntilEntry(server, false);
    ASSERT_TRUE(entry) << run.output();
    EXPECT_EQ(entry->code, toWire(MessageCode::Enter)) << "no download of a cached world";
    accept(server);
    server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "joined twice"});
    EXPECT_TRUE(run.waitFor("joined twice")) << run.output();
    EXPECT_EQ(run.stop(), 0);
}

TEST_F(ProgramJoinTest, ACacheFileNoDownloadCouldHaveMadeIsPassedOverAtOnce) {
    // Larger than any world a server may send (a sparse file, cheap to make), or a FIFO, whose
    // opening would wait for a writer: neither holds a cached world, so the world is downloaded,
    // without reading two gigabytes first, and the FIFO is not written to.
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    };
    for (const Case& c : {Case{"a file of 2 GB",
                               [](const std::filesystem::path& path) {
                                   std::ofstream{path};
                                   std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
                               }},
                          Case{"a FIFO", makeFifo}}) {
        SCOPED_TRACE(c.what);
        test::ScriptedServer server(test::Greeting::standard(kMe));
        ProgramRun run(home / c.what);
        std::filesystem::create_directories(run.cacheFile(hash).parent_path());
        c.make(run.cacheFile(hash));
        ASSERT_TRUE(run.start(server.port()));
        std::chrono::steady_clock::time_point hashSent;
        const auto asked = serveUntilWorld(server, nullptr, &hashSent);
        ASSERT_TRUE(asked && asked->code == toWire(MessageCode::GetWorld)) << run.output();
        EXPECT_LT(std::chrono::steady_clock::now() - hashSent, std::chrono::seconds(3))
            << "no long read first";
        server.send(toClient::WorldChunk{0, world});
        const auto entry = server.receiveFrame(kWaitMs);
        ASSERT_TRUE(entry && entry->code == toWire(MessageCode::Enter)) << run.output();
        accept(server);
        server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "downloaded"});
        EXPECT_TRUE(run.waitFor("downloaded")) << run.output();
        EXPECT_EQ(run.stop(), 0);
        if (std::filesystem::is_fifo(run.cacheFile(hash))) continue;
        EXPECT_EQ(readWhole(run.cacheFile(hash)), std::string(world.begin(), world.end()));
    }
}

TEST_F(ProgramJoinTest, AFifoInPlaceOfAFileTheProgramReadsOrWritesHoldsNothingUp) {
    // Each case puts a FIFO where the program opens a file by name: at start-up the fonts and
    // pictures (their bare names, which are tried before the ".png" files beside them) and the
    // word file, at exit the server list cache. Opening a FIFO waits for a process at its other
    // end, for ever; the program takes each as missing and still saves its configuration.
    struct Case {
        const char* what;
        void (*make)(ProgramRun&);
    };
    for (const Case& c :
         {Case{"pictures and fonts",
               [](ProgramRun& run) {
                   run.dataDirectory = run.ownFiles().parent_path() / "data";
                   std::filesystem::create_directories(run.dataDirectory);
                   for (const auto& entry : std::filesystem::directory_iterator(VORLAK_DATA_DIRECTORY)) {
                       const auto& path = entry.path();
                       std::filesystem::create_symlink(path, run.dataDirectory / path.filename());
                       if (path.extension() == ".png") makeFifo(run.dataDirectory / path.stem());
                   }
               }},
          Case{"the word file", [](ProgramRun& run) { makeFifo(run.ownFiles() / "badwords.txt"); }},
          Case{"the server list cache",
               [](ProgramRun& run) { makeFifo(run.ownFiles() / "cache" / "VLKS1910Servers.vks"); }}}) {
        SCOPED_TRACE(c.what);
        ProgramRun run(home / c.what);
        c.make(run);
        test::ScriptedServer other(test::Greeting::withVersion("VLKS0001", kMe));
        ASSERT_TRUE(run.start(other.port()));
        EXPECT_TRUE(run.waitFor("Incompatible server version", 20000)) << run.output();
        EXPECT_EQ(run.stop(), 0);
        EXPECT_NE(readWhole(run.configFile()).find("\nbind "), std::string::npos)
            << "the configuration is saved";
    }
}

TEST_F(ProgramJoinTest, RefusalsReachThePlayer) {
    struct Case {
        std::vector<std::uint8_t> reply;
        const char* text;
    };
    for (const Case& c :
         {Case{test::messageFrame(toClient::Reject{4}), "This team is full.  Try another team."},
          Case{test::messageFrame(toClient::Reject{5}), "This game is full.  Try again later."}}) {
        test::ScriptedServer server(test::Greeting::standard(kMe));
        ProgramRun run(home);
        ASSERT_TRUE(join(server, run, false));
        server.sendRaw(c.reply);
        EXPECT_TRUE(run.waitFor(c.text)) << run.output();
        EXPECT_TRUE(server.clientClosed()) << "nothing stays joined";
        EXPECT_EQ(run.stop(), 0);
    }

    test::ScriptedServer other(test::Greeting::withVersion("VLKS0001", kMe));
    ProgramRun run(home);
    ASSERT_TRUE(run.start(other.port()));
    EXPECT_TRUE(run.waitFor("Incompatible server version VLKS0001")) << run.output();
    EXPECT_EQ(run.stop(), 0);
}

TEST_F(ProgramJoinTest, TheStartServerChoicesLastFromRunToRun) {
    // A code of the older, longer form loses its 13th letter; one of a wrong length is dropped for
    // the defaults.
    for (const auto& [saved, kept] :
         {std::pair{"abcdefghijklcb", "abcdefghijklb"}, std::pair{"abcdefghijkl", "bfaaaaabaaaaa"}}) {
        ProgramRun run(home / saved);
        std::ofstream(run.configFile()) << "set email me@here\nset startcode " << saved << "\n";
        test::ScriptedServer other(test::Greeting::withVersion("VLKS0001", kMe));
        ASSERT_TRUE(run.start(other.port()));
        EXPECT_TRUE(run.waitFor("Incompatible server version")) << run.output();
        EXPECT_EQ(run.stop(), 0);
        const std::string config = readWhole(run.configFile());
        EXPECT_NE(config.find(std::string("set startcode ") + kept + "\n"), std::string::npos) << config;
    }
}

TEST_F(ProgramJoinTest, AnInterruptOrAClosedTerminalQuitsAsTerminationDoes) {
    // The exit writes back the callsign of the command line.
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        ProgramRun run(home / std::to_string(signalNumber));
        test::ScriptedServer server(test::Greeting::standard(kMe));
        ASSERT_TRUE(joinWithSavedCallsign(server, run));
        EXPECT_EQ(run.stop(signalNumber), 0) << "signal " << signalNumber;
        const std::string config = readWhole(run.configFile());
        EXPECT_NE(config.find("set callsign me\n"), std::string::npos) << config;
    }
}

TEST_F(ProgramJoinTest, ASecondInterruptOrHangUpWhileTheExitSavesDoesNotCutTheSaveShort) {
    // A player presses Ctrl-C again when the first seems slow. The others come once the game has
    // left the server, which it does at the start of its exit, before the save, and go on to its
    // end: once the configuration is written, one may end the game there and then.
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        ProgramRun run(home / std::to_string(signalNumber));
        test::ScriptedServer server(test::Greeting::standard(kMe));
        ASSERT_TRUE(joinWithSavedCallsign(server, run));
        run.sendSignal(signalNumber);
        std::optional<test::Frame> frame;
        do frame = server.receiveFrame(kWaitMs);
        while (frame && frame->code != toWire(MessageCode::Exit));
        ASSERT_TRUE(frame) << "no exit message\n" << run.output();
        const int exitCode = run.signalUntilExit(signalNumber);
        EXPECT_TRUE(exitCode == 0 || exitCode == 128 + signalNumber)
            << "signal " << signalNumber << ", exit code " << exitCode;
        const std::string config = readWhole(run.configFile());
        EXPECT_NE(config.find("set callsign me\n"), std::string::npos) << config;
    }
}

TEST_F(ProgramJoinTest, StartedWithoutStandardDescriptorsItKeepsItsConnectionsOffThem) {
    // A launcher may close them. The display's connection and the link to the server must not take
    // their numbers, where -echo writes the panel's lines.
    test::ScriptedServer server(test::Greeting::standard(kMe));
    ProgramRun run(home);
    run.closeStandardDescriptors();
    ASSERT_TRUE(join(server, run));
    server.send(toClient::Message{kServerPlayerId, kAllPlayersId, "echoed into nothing"});
    for (const int fd : {0, 1, 2}) EXPECT_EQ(run.descriptorTarget(fd), "/dev/null") << "descriptor " << fd;
    EXPECT_EQ(run.stop(), 0) << "the exit does not hang on a display connection written into";
}

} // namespace
} // namespace vorlak
