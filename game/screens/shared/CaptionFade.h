#pragma once
// The fade of a caption's text effect (subtitles, cut scenes): in from hidden to full alpha over
// 200 ms, or out to alpha 0 over 200 ms and hidden. The tables are shared and fixed; the effect
// does not own them.
class CQGAnimationEffect;

// Gives the effect the fade-in or the fade-out table in place of its own keyframes.
void UseCaptionFade(CQGAnimationEffect& effect, bool fadeIn);
