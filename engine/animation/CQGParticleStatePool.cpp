/*
 * Hands out particle records from a free list threaded through their own next pointers, so taking
 * and returning records allocates nothing while the list has entries.
 */
#include "engine/animation/CQGParticleStatePool.h"

CQGParticleStatePool g_particleStatePool;

CQGParticleState* CQGParticleStatePool::Take()
{
    if (!m_free) {
        auto block = std::make_unique<CQGParticleState[]>(kBlockSize);
        // Linked from the last record back, so that Take hands the block out in array order.
        for (int i = kBlockSize - 1; i >= 0; --i) {
            block[i].next = m_free;
            m_free = &block[i];
        }
        m_blocks.push_back(std::move(block));
        m_released = false;
    }
    CQGParticleState* record = m_free;
    m_free = record->next;
    // Cut off here, or the taker's list would run on into the free list.
    record->next = nullptr;
    return record;
}

void CQGParticleStatePool::GiveBack(CQGParticleState* first, CQGParticleState* last)
{
    if (!first || !last || m_released)
        return;
    last->next = m_free;
    m_free = first;
}

void CQGParticleStatePool::Release()
{
    m_free = nullptr;
    m_blocks.clear();
    m_released = true;
}

int CQGParticleStatePool::FreeCount() const
{
    int n = 0;
    for (const CQGParticleState* p = m_free; p; p = p->next)
        ++n;
    return n;
}
