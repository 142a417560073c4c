#pragma once
// One pose of a keyframe sequence. Arrays of them are the sequence constants of layer files;
// effects share those arrays rather than copy them.
#include <cstdint>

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
