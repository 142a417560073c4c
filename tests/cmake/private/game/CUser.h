#pragma once
// A game class that writes an engine class's public member.
#include "engine/parts/CPart.h"

class CUser {
public:
    void Use(COpenPart& part) { part.m_count += 1; }
};
