// Writes the starting corpus of the fuzz targets that the data generator does not provide:
// worlds as the local server encodes them and configuration files as the game writes them.
//
//     fuzz_seeds <folder>     makes <folder>/world and <folder>/config
#include "WorldLayout.h"
#include "base/Random.h"
#include "config/BuiltinCommands.h"
#include "config/CommandTable.h"
#include "config/ConfigFile.h"
#include "config/GameVariables.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vorlak;

namespace {

void save(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void makeWorlds(const fs::path& folder) {
    fs::create_directories(folder);
    struct Kind {
        const char* name;
        vlks::RandomMapChoice choice;
        std::uint16_t style;
    };
    const Kind kinds[] = {
        // Styles: jumping 0x8, ricochet 0x20; capture the flag 0x1 with super flags, inertia, bad
        // flags dropping and the sky clock.
        {"free", {false, false}, 0},
        {"teleporters", {false, true}, 0x0008 | 0x0020},
        {"flags", {true, true}, 0x0001 | 0x0002 | 0x0010 | 0x0040 | 0x0100},
    };
    int seed = 1;
    for (const Kind& kind : kinds) {
        seedRandom(static_cast<std::uint32_t>(seed++));
        const vlks::WorldLayout layout = vlks::makeRandomWorld(kind.choice);
        vlks::WorldRules rules;
        rules.gameStyle = kind.style;
        rules.maxPlayers = 20;
        rules.maxShots = 3;
        rules.maxFlags = 10;
        rules.flagDropTime = 50;
        rules.timeLimit = 600;
        save(folder / (std::string(kind.name) + ".world"), layout.encode(rules, 3.0f * 2.05f));
    }
    // An empty world: the header, the walls and the end record only.
    save(folder / "empty.world", vlks::WorldLayout{}.encode(vlks::WorldRules{}, 6.15f));
}

void makeConfigs(const fs::path& folder) {
    fs::create_directories(folder);
    registerBuiltinCommands();
    loadGameVariableDefaults();
    CommandTable::instance().run("set callsign \"Two Words\"; set email me@example; set zoom \"2 * 3\"");
    CommandTable::instance().run("bind F1 down \"toggle displayRadar\"; bind \"Page Up\" down fire");
    CommandTable::instance().run("bind Shift+F12 up \"send all; quit\"; set latitude -12.5");
    ConfigFile::instance().write((folder / "written.cfg").string());

    std::ofstream hand(folder / "commands.cfg", std::ios::binary);
    hand << "# comment\r\nset a \"quoted \\\"value\\\" \\\\ end\"\nunset a\ntoggle b\nmult c 2\n"
            "set d (1+2)*3\nprint $d\nunbind F1 down\nhelp\nset \"e f\" \"\"\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    makeWorlds(folder / "world");
    makeConfigs(folder / "config");
    return 0;
}
