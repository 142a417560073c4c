#pragma once
// What a chain master passes down to the effects chained below it.
#include <cstdint>

enum CQGEffectChainOp : int32_t {
    CHAIN_START = 0,
    CHAIN_START_AT = 1,    // argument: the offset in ms
    CHAIN_JUMP_TO_END = 2,
    CHAIN_STOP = 3,
    CHAIN_STOP_AND_REWIND = 4,
    CHAIN_PAUSE = 5,       // argument above 0 pauses, else resumes
    CHAIN_SET_CLIP = 6,    // rect argument, null removes the clip
    CHAIN_SET_START_DELAY = 7,
};
