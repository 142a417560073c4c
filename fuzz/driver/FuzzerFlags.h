#pragma once
// Flags a target gives libFuzzer by default, from LLVMFuzzerInitialize: libFuzzer reads its
// flags after that call. They go in front of the command line's, so a flag given there wins.
#include <initializer_list>
#include <vector>

inline void PutDefaultFuzzerFlags(int* argc, char*** argv, std::initializer_list<const char*> flags)
{
    static std::vector<char*> args;
    args.assign(*argv, *argv + 1);
    for (const char* flag : flags)
        args.push_back(const_cast<char*>(flag));
    args.insert(args.end(), *argv + 1, *argv + *argc);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

// libFuzzer keeps every feature seen fewer times than the threshold (255 by default) among its
// rare features, and each run looks each rarely seen feature it hits up in that list. Targets
// whose inputs run many loops a data-dependent number of times have tens of thousands of
// features: the list grows with the corpus, and the look-ups became most of a run's time.
constexpr const char* kFewerRareFeatures = "-entropic_feature_frequency_threshold=32";
