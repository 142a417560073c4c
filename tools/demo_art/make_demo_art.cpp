// Draws the pictures an art manifest lists (see README.md in this folder) below a staging
// folder.
//
//   make_demo_art [--fonts DIR] [--looks FILE --art DIR] [--cache DIR] [--jobs N] MANIFEST STAGE_DIR
#include <algorithm>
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
    // On Linux this path leads to the running executable itself, wherever it was started from.
    std::vector<uint8_t> bytes;
    qg::platform::ReadWholeNativeFile("/proc/self/exe", bytes);
    return qg::tools::HashText(std::string(bytes.begin(), bytes.end()));
}

// The bytes of the drawing a paper look's label names (a painting's, a photograph's), which its
// picture depends on as well.
std::string PaperDrawingKey(const qg::tools::ArtEntry& e, const std::string& artFolder)
{
    // Other looks add nothing to the key here.
    if (e.look != "paper-painting" && e.look != "paper-photo")
        return "";
    // The label up to the first '|', so "a.svg|Title" gives "a.svg"; without a '|' the whole label
    // is taken.
    const std::string drawing = e.label.substr(0, e.label.find('|'));
    std::vector<uint8_t> bytes;
    // A drawing that cannot be read is no error here: the key goes without its bytes, and any
    // complaint is left to the drawing step.
    if (drawing.empty() || !qg::platform::ReadWholeNativeFile(artFolder + "/" + drawing, bytes))
        return "";
    std::string key(1, '\n');
    key.append(bytes.begin(), bytes.end());
    return key;
}

} // namespace

// Loads the manifest, the looks and the fonts before any thread starts, then works in two stages.
// Threads save what the cache holds and render the entries that use drawn looks, putting the
// remaining plain entries on a list; after the join, the main thread draws that list. Returns 2
// for a wrong command line, 1 for a failure and 0 when every picture is saved.
int main(int argc, char** argv)
{
    using namespace qg::tools;
    std::string fonts = kDejaVuFolder, looks, artFolder, cacheFolder;
    // The library may report 0 when it cannot tell the number of cores, hence the floor of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option counts only if a value follows it. A trailing "--jobs" therefore falls through
        // to the "--" test below and prints the usage.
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
    // The looks file and the art folder must be given together or not at all.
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
        // The parser's message is expected to begin with the line number, which completes the
        // usual FILE:LINE form.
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

    // Rendered drawings and every picture the cache holds are made side by side; the plain looks
    // the cache lacks are drawn after, in order (they write text, which the font engine draws one
    // at a time).
    const RenderCache cache(cacheFolder);
    // Hashing the executable is skipped when there is no cache to use the key.
    const std::string tool = cache.Enabled() ? ToolKey() : std::string();
    // Both stages build their keys here, so that a picture is stored under the same key that the
    // next run looks up. It is called from several threads and only reads what it captures.
    auto keyOf = [&](const ArtEntry& e) {
        // The plain looks vary by id and path as well.
        return tool + "\n" + (UsesDrawnLooks(e) ? std::string() : e.id + " " + e.path + "\n") + DrawnKey(e, drawn) +
               PaperDrawingKey(e, artFolder);
    };
    std::vector<const ArtEntry*> todo;
    for (const ArtEntry& e : entries)
        todo.push_back(&e);
    std::atomic<size_t> next{0};
    // Guards firstError and plain, the two things the threads write in common.
    std::mutex lock;
    std::string firstError;
    std::vector<const ArtEntry*> plain;
    auto fail = [&](const ArtEntry& e, const std::string& message) {
        std::lock_guard<std::mutex> guard(lock);
        // Keeps the first error to arrive, which with several threads need not be the one highest
        // up in the manifest.
        if (firstError.empty())
            firstError = std::to_string(e.line) + ": " + message;
    };
    auto work = [&] {
        // The atomic step hands each index to exactly one thread, so no two threads work on the
        // same entry. A thread ends when it draws an index past the end.
        for (size_t i; (i = next++) < todo.size();) {
            const ArtEntry& e = *todo[i];
            std::string message;
            Canvas canvas(1, 1);
            const std::string key = keyOf(e);
            if (!cache.Get(key, canvas)) {
                // Plain looks are only noted here, since their text must not be drawn by two
                // threads at once. Leaving this branch by continue also releases the lock.
                if (!UsesDrawnLooks(e)) {
                    std::lock_guard<std::mutex> guard(lock);
                    plain.push_back(&e);
                    continue;
                }
                // Runs on several threads at once over the same looks, so whatever it does with
                // them must allow that.
                if (!DrawWithLooks(e, drawn, canvas, &message)) {
                    fail(e, message);
                    continue;
                }
                // Stored before saving, so a picture that fails to save need not be rendered again
                // on the next run.
                cache.Put(key, canvas);
            }
            // Reached by cached and fresh pictures alike: a cache hit saves the rendering, but the
            // file in the staging folder is still written.
            if (!SavePicture(canvas, stage + "/" + e.path, e.type, &message))
                fail(e, message);
        }
    };
    std::vector<std::thread> threads;
    // Starts no more threads than there are entries; an empty manifest starts none.
    for (unsigned t = 0; t < std::min<size_t>(jobs, todo.size()); ++t)
        threads.emplace_back(work);
    // After the joins the main thread is alone, so it reads firstError and plain without the lock.
    for (std::thread& t : threads)
        t.join();
    // An error stops the run before any plain picture is drawn, though the threads have by then
    // gone through all the other entries.
    if (!firstError.empty()) {
        std::fprintf(stderr, "make_demo_art: %s:%s\n", manifest.c_str(), firstError.c_str());
        return 1;
    }
    // The threads added entries in whatever order they reached them; sorting by line restores the
    // manifest's order, so that the first error reported is the same on every run.
    std::sort(plain.begin(), plain.end(), [](const ArtEntry* a, const ArtEntry* b) { return a->line < b->line; });
    for (const ArtEntry* e : plain) {
        Canvas canvas(1, 1);
        if (!DrawArtEntry(*e, artFolder, canvas, &error)) {
            std::fprintf(stderr, "make_demo_art: %s:%d: %s\n", manifest.c_str(), e->line, error.c_str());
            return 1;
        }
        cache.Put(keyOf(*e), canvas);
        if (!SavePicture(canvas, stage + "/" + e->path, e->type, &error)) {
            std::fprintf(stderr, "make_demo_art: %s:%d: %s\n", manifest.c_str(), e->line, error.c_str());
            return 1;
        }
    }
    return 0;
}
