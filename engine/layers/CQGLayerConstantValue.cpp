/*
 * Keeps layer constants readable after loading: frames gather through Append until the first Share
 * builds one table, which later calls hand out again.
 */
#include "engine/layers/CQGLayerConstantValue.h"

CQGLayerConstantString::CQGLayerConstantString(const char* text)
    : CQGLayerConstantValue(kType), m_text(text), m_hasText(text != nullptr && *text != '\0')
{
}

const char* CQGLayerConstantStringMap::Find(const char* key) const
{
    if (key == nullptr)
        return nullptr;
    auto it = entries.find(CQGString(key));
    return it != entries.end() ? it->second.c_str() : nullptr;
}

bool CQGLayerConstantAniSeqArray::Append(const CQGKeyframe& keyframe)
{
    if (m_frozen)
        return false;
    values.push_back(keyframe);
    return true;
}

CQGKeyframeTable CQGLayerConstantAniSeqArray::Share()
{
    // An empty sequence is frozen too, so its table stays null for good.
    if (!m_frozen && !values.empty())
        m_table = MakeKeyframeTable(values);
    m_frozen = true;
    return m_table;
}
