#pragma once
// STAND-IN for the layer that shows a journal item flying into the journal (postcards,
// brochures, paintings, clues, letters), until the journal issue builds it: the layer comes
// from its file when there is one and each acquisition is only counted. The real layer
// replaces this file pair.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CJournalElementLayer : public CQGLayer {
public:
    explicit CJournalElementLayer(const char* layerFile) : CQGLayer(layerFile) {}

    void AcquirePostcard(int32_t id, float scale, int x, int y) { Acquired(id, scale, x, y); }
    void AcquireBrochure(int32_t id, float scale, int x, int y) { Acquired(id, scale, x, y); }
    void AcquireJournalItem(int32_t id, float scale, int x, int y) { Acquired(id, scale, x, y); }
    void AcquireLetter(const char* text)
    {
        m_lastLetter = text ? text : "";
        ++m_acquired;
    }

    int m_acquired = 0;
    int32_t m_lastId = -1;
    CQGString m_lastLetter;

private:
    void Acquired(int32_t id, float, int, int)
    {
        m_lastId = id;
        ++m_acquired;
    }
};
