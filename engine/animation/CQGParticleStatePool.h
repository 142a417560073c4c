#pragma once
// Particle records and the one process-wide pool they come from. Records are never freed
// during play: they cycle between the pool's free list and the emitters' lists, and the pool
// grows in blocks of 100 as far as the particles alive at once need.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGVector2.h"

class CQGParticleState {
public:
    CQGVector2 position;
    CQGVector2 velocity;
    CQGVector2 acceleration;
    uint16_t life = 0; // ms; 0 never dies
    int32_t tile = 0;
    int32_t baseAlpha = 255;
    float scale = 1.0f;
    float rotation = 0; // radians
    uint32_t baseColour = 0xFFFFFF;
    CQGParticleState* next = nullptr;
    int32_t age = 0; // ms
    int32_t alpha = 255;
    uint32_t colour = 0xFFFFFF;
    CQGMatrix transform;
};

class CQGParticleStatePool {
public:
    static constexpr int kBlockSize = 100;

    CQGParticleStatePool() = default;
    CQGParticleStatePool(const CQGParticleStatePool&) = delete;
    CQGParticleStatePool& operator=(const CQGParticleStatePool&) = delete;

    // A record from the free list; a new block when the list is empty. Its fields are as the
    // last user left them.
    CQGParticleState* Take();
    // Links the list first .. last (through next) onto the free list; after Release (until a
    // new block is made), records are not touched: their blocks are gone.
    void GiveBack(CQGParticleState* first, CQGParticleState* last);
    // Frees every block, as the process-wide objects are torn down: before the application
    // object, whose engine may still hold emitters.
    void Release();

    int BlockCount() const { return int(m_blocks.size()); }
    int FreeCount() const;

private:
    CQGParticleState* m_free = nullptr;
    bool m_released = false;
    std::vector<std::unique_ptr<CQGParticleState[]>> m_blocks;
};

extern CQGParticleStatePool g_particleStatePool;
