// Draws the pictures an art manifest lists (see README.md in this folder) below a staging
// folder.
//
//   make_demo_art [--fonts DIR] [--looks FILE --art DIR] [--cache DIR] [--jobs N] MANIFEST STAGE_DIR
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/File.h"
#include "tools/art/CanvasText.h"
#include "tools/art/PictureFile.h"
#include "tools/demo_art/ArtManifest.h"
#include "tools/demo_art/DemoLooks.h"
#include "tools/demo_art/DrawnLooks.h"
#include "tools/demo_art/RenderCache.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: make_demo_art [--fonts DIR] [--looks FILE --art DIR] [--cache DIR] [--jobs N] MANIFEST "
                         "STAGE_DIR\n");
    return 2;
}

// The tool's own bytes: a changed drawing code renders everything again.
std::string ToolKey()
{
    std::vector<uint8_t> bytes;
    qg::platform::ReadWholeNativeFile("/proc/self/exe", bytes);
    return qg::tools::HashText(std::string(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char** argv)
{
    using namespace qg::tools;
    std::string fonts = kDejaVuFolder, looks, artFolder, cacheFolder;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--fonts")
            fonts = argv[++i];
        else if (i + 1 < argc && arg == "--looks")
            looks = argv[++i];
        else if (i + 1 < argc && arg == "--art")
            artFolder = argv[++i];
        else if (i + 1 < argc && arg == "--cache")
            cacheFolder = argv[++i];
        else if (i + 1 < argc && arg == "--jobs")
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else
            rest.push_back(arg);
    }
    if (rest.size() != 2 || looks.empty() != artFolder.empty())
        return Usage();
    const std::string manifest = rest[0], stage = rest[1];
    std::vector<uint8_t> bytes;
    if (!qg::platform::ReadWholeNativeFile(manifest, bytes)) {
        std::fprintf(stderr, "make_demo_art: cannot read %s\n", manifest.c_str());
        return 1;
    }
    std::vector<ArtEntry> entries;
    std::string error;
    if (!ParseArtManifest(std::string(bytes.begin(), bytes.end()), entries, &error)) {
        std::fprintf(stderr, "make_demo_art: %s:%s\n", manifest.c_str(), error.c_str());
        return 1;
    }
    DrawnLooks drawn;
    if (!looks.empty() && !drawn.Load(looks, artFolder, &error)) {
        std::fprintf(stderr, "make_demo_art: %s\n", error.c_str());
        return 1;
    }
    std::string missing;
    if (!LoadDejaVuFaces(fonts, &missing)) {
        std::fprintf(stderr, "make_demo_art: cannot read the font %s\n", missing.c_str());
        return 1;
    }

    // Rendered drawings first, side by side (they write no text, which the font engine draws one
    // at a time); then the rest in order.
    std::vector<const ArtEntry*> rendered, plain;
    for (const ArtEntry& e : entries)
        (UsesDrawnLooks(e) ? rendered : plain).push_back(&e);
    const RenderCache cache(cacheFolder);
    const std::string tool = cache.Enabled() ? ToolKey() : std::string();
    std::atomic<size_t> next{0};
    std::mutex failing;
    std::string firstError;
    auto work = [&] {
        for (size_t i; (i = next++) < rendered.size();) {
            const ArtEntry& e = *rendered[i];
            std::string message;
            Canvas canvas(1, 1);
            const std::string key = tool + "\n" + DrawnKey(e, drawn);
            bool ok = cache.Get(key, canvas);
            if (!ok) {
                ok = DrawWithLooks(e, drawn, canvas, &message);
                if (ok)
                    cache.Put(key, canvas);
            }
            ok = ok && SavePicture(canvas, stage + "/" + e.path, e.type, &message);
            if (!ok) {
                std::lock_guard<std::mutex> lock(failing);
                if (firstError.empty())
                    firstError = std::to_string(e.line) + ": " + message;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::min<size_t>(jobs, rendered.size()); ++t)
        threads.emplace_back(work);
    for (std::thread& t : threads)
        t.join();
    if (!firstError.empty()) {
        std::fprintf(stderr, "make_demo_art: %s:%s\n", manifest.c_str(), firstError.c_str());
        return 1;
    }
    for (const ArtEntry* e : plain) {
        Canvas picture(1, 1);
        if (!DrawArtEntry(*e, artFolder, picture, &error) || !SavePicture(picture, stage + "/" + e->path, e->type, &error)) {
            std::fprintf(stderr, "make_demo_art: %s:%d: %s\n", manifest.c_str(), e->line, error.c_str());
            return 1;
        }
    }
    return 0;
}
