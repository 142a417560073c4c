#pragma once
// One visual key of a particle's life: at this permille of the life the particle has these
// looks. Emitter records own their keys; the particle engine sorts and merges them.
#include <cstdint>

class CQGParticleStateVisual {
public:
    virtual ~CQGParticleStateVisual() = default;

    int32_t life = 0; // permille
    int32_t alpha = 255;
    float scale = 1.0f;
    float rotation = 0; // degrees as read; radians once added to an emitter
    int32_t colour = 0xFFFFFF;
};
