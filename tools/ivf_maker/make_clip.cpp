// Makes the demo movie: two seconds at 25 frames a second of a soft colour field with a bright
// square crossing it, encoded as VP8 in an IVF file.
//   make_clip OUTPUT [WIDTH HEIGHT FRAMES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "IvfWriter.h"

using namespace qg::tools;

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: make_clip OUTPUT [WIDTH HEIGHT FRAMES]\n");
        return 2;
    }
    IvfOptions options;
    options.width = 160;
    options.height = 120;
    options.frameCount = 50;
    if (argc == 5) {
        options.width = std::atoi(argv[2]);
        options.height = std::atoi(argv[3]);
        options.frameCount = std::atoi(argv[4]);
        if (options.width < 2 || options.height < 2 || options.frameCount < 1) {
            std::fprintf(stderr, "make_clip: bad size or frame count\n");
            return 2;
        }
    }
    const int frames = options.frameCount;
    auto paint = [frames](int index, IvfPicture& p) {
        const int side = p.height / 3;
        const int left = (p.width - side) * index / (frames > 1 ? frames - 1 : 1);
        const int top = (p.height - side) / 2;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const bool square = x >= left && x < left + side && y >= top && y < top + side;
                p.y[size_t(y) * size_t(p.width) + size_t(x)] =
                    static_cast<uint8_t>(square ? 235 : 40 + (x + y + index * 2) % 80);
            }
        for (int y = 0; y < p.ChromaHeight(); ++y)
            for (int x = 0; x < p.ChromaWidth(); ++x) {
                const size_t at = size_t(y) * size_t(p.ChromaWidth()) + size_t(x);
                p.u[at] = static_cast<uint8_t>(96 + (x * 64) / p.ChromaWidth());
                p.v[at] = static_cast<uint8_t>(160 - (y * 64) / p.ChromaHeight());
            }
    };
    std::string error;
    const std::vector<uint8_t> movie = EncodeIvf(options, paint, &error);
    if (movie.empty()) {
        std::fprintf(stderr, "make_clip: %s\n", error.c_str());
        return 1;
    }
    const std::string temp = std::string(argv[1]) + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr) {
        std::perror(temp.c_str());
        return 1;
    }
    const bool ok = std::fwrite(movie.data(), 1, movie.size(), out) == movie.size();
    if (std::fclose(out) != 0 || !ok || std::rename(temp.c_str(), argv[1]) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "make_clip: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
