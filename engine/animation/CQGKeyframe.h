#pragma once
// One pose of a keyframe sequence, and the table of poses an effect plays. A table is
// immutable once built, so the sequence constants of layer files and the effects copied from
// one template share it; changing an effect's poses means giving it a new table.
#include <cstdint>
#include <memory>
#include <vector>

struct CQGKeyframe {
    int32_t x = 0;
    int32_t y = 0;
    float scaleX = 1.0f;
    int32_t xEase = 0; // CQGEaseType of the x position
    float scaleY = 1.0f;
    int32_t yEase = 0; // CQGEaseType of the y position
    float rotation = 0; // degrees
    float skewX = 0;    // degrees
    float skewY = 0;    // degrees
    int32_t ease = 0;   // CQGEaseType of scale, rotation and skew
    int32_t alpha = 255; // always interpolated linearly
    bool visible = true;
    int32_t imageRate = 0; // ms per strip frame while this keyframe is the target; 0 holds the strip
    int32_t duration = 0;  // ms of the move from the previous keyframe (the first: a hold)
};

using CQGKeyframeTable = std::shared_ptr<const std::vector<CQGKeyframe>>;

inline CQGKeyframeTable MakeKeyframeTable(std::vector<CQGKeyframe> keys)
{
    return std::make_shared<const std::vector<CQGKeyframe>>(std::move(keys));
}
