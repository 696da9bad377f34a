// The server list cache file as the player's folder holds it: read at start-up, its servers
// listed by the browser, and written back at exit. Every server read can be joined by its name,
// and what is written reads back as itself, so nothing is lost or altered between runs.
#include "FuzzFolder.h"

#include "vorlak/browser/KnownServerCache.h"
#include "vorlak/browser/ServerListMenu.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlak {
namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace
} // namespace vorlak

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlak;
    const auto folder = fuzzing::processFolder();
    {
        std::ofstream out(folder / "input.vks", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    KnownServerCache& cache = KnownServerCache::instance();
    cache.clear();
    cache.loadFrom(folder / "input.vks");
    for (const auto& [key, item] : cache)
        if (!isUsableHostName(item.name)) fail("a cached server has a name that cannot be joined", item.name);

    ServerListMenu menu;
    menu.insertCachedServers();
    if (menu.getItems().size() > cache.size())
        fail("the browser lists more servers than the cache holds", "");

    cache.saveTo(folder / "first.vks");
    KnownServerCache again;
    again.loadFrom(folder / "first.vks");
    again.saveTo(folder / "second.vks");
    if (fileText(folder / "first.vks") != fileText(folder / "second.vks"))
        fail("the written cache file does not read back as itself", "");
    return 0;
}
