#pragma once
// The named values of layer files: numbers, rectangles, points, colours and strings in one
// small record, and the arrays, string maps and keyframe sequences in subclasses. Lookups check
// the type tag, so an id naming a constant of another kind reads as absent.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/animation/CQGKeyframe.h"
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"

enum CQGLayerConstantType : int32_t {
    LAYER_CONSTANT_INT = 1,
    LAYER_CONSTANT_RECT = 2,
    LAYER_CONSTANT_POINT = 3,
    LAYER_CONSTANT_STRING = 4,
    LAYER_CONSTANT_COLOR = 5,
    LAYER_CONSTANT_INT_ARRAY = 6,
    LAYER_CONSTANT_RECT_ARRAY = 7,
    LAYER_CONSTANT_POINT_ARRAY = 8,
    LAYER_CONSTANT_STRING_ARRAY = 9,
    LAYER_CONSTANT_STRING_MAP = 10,
    LAYER_CONSTANT_ANIMATION_SEQUENCE = 11,
};

// INT and COLOR use word 0; RECT words 0..3 (left, top, right, bottom); POINT words 0 and 1.
class CQGLayerConstantValue {
public:
    explicit CQGLayerConstantValue(int32_t tag) : type(tag) {}
    virtual ~CQGLayerConstantValue() = default;
    CQGLayerConstantValue(const CQGLayerConstantValue&) = delete;
    CQGLayerConstantValue& operator=(const CQGLayerConstantValue&) = delete;

    // Tags 6 and above hold a collection.
    bool IsCollection() const { return type >= LAYER_CONSTANT_INT_ARRAY; }

    int32_t type;
    int32_t value[4] = {0, 0, 0, 0};
};

// A text constant; null or "" is kept as no text.
class CQGLayerConstantString : public CQGLayerConstantValue {
public:
    static constexpr int32_t kType = LAYER_CONSTANT_STRING;
    explicit CQGLayerConstantString(const char* text);

    // The text, or null when the file gave none.
    const char* GetText() const { return m_hasText ? m_text.c_str() : nullptr; }

private:
    CQGString m_text;
    bool m_hasText = false;
};

// Arrays keep the entries in the order the file gave them.
template <class Element, int32_t Tag>
class CQGLayerConstantArray : public CQGLayerConstantValue {
public:
    static constexpr int32_t kType = Tag;
    CQGLayerConstantArray() : CQGLayerConstantValue(Tag) {}

    std::vector<Element> values;
};

using CQGLayerConstantIntArray = CQGLayerConstantArray<int32_t, LAYER_CONSTANT_INT_ARRAY>;
using CQGLayerConstantRECTArray = CQGLayerConstantArray<QGRect, LAYER_CONSTANT_RECT_ARRAY>;
using CQGLayerConstantPOINTArray = CQGLayerConstantArray<QGPoint, LAYER_CONSTANT_POINT_ARRAY>;

class CQGLayerConstantStringArray : public CQGLayerConstantArray<CQGString, LAYER_CONSTANT_STRING_ARRAY> {
public:
    // Appends a copy of the text (null as "").
    void Append(const char* text) { values.emplace_back(text); }
};

// Keys compare byte for byte (case-sensitive).
class CQGLayerConstantStringMap : public CQGLayerConstantValue {
public:
    static constexpr int32_t kType = LAYER_CONSTANT_STRING_MAP;
    CQGLayerConstantStringMap() : CQGLayerConstantValue(kType) {}

    // Stores a copy of the text under the key, replacing what the key held.
    void Set(const char* key, const char* text) { entries[CQGString(key)] = CQGString(text); }
    // The text under the key, or null.
    const char* Find(const char* key) const;

    std::map<CQGString, CQGString> entries;
};

// Effects share the keyframe table, so once one has taken it the sequence is frozen: further
// frames of the file are ignored rather than changing what the effects play.
class CQGLayerConstantAniSeqArray : public CQGLayerConstantArray<CQGKeyframe, LAYER_CONSTANT_ANIMATION_SEQUENCE> {
public:
    // False when the array is frozen.
    bool Append(const CQGKeyframe& keyframe);
    // The table of the keyframes (null when there are none); freezes the sequence.
    CQGKeyframeTable Share();
    bool IsFrozen() const { return m_frozen; }

private:
    bool m_frozen = false;
    CQGKeyframeTable m_table;
};

// One cell of a packed image: where it sits in the sheet, and the sheet's image id.
struct CQGPackedCell {
    QGRect rect{};
    int32_t imageId = -1;
};
