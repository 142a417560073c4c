#pragma once
// Starting and stopping a layer's frame processor by what a scene condition says, each kind in
// its own way: a sprite ends its current cycle, an effect stops at once, a cover hides, a particle
// engine stops emitting and lets its particles fly out. A processor already in the asked state is
// left alone, so a condition that still holds never restarts an animation.
class CQGFrameProcessor;

// run: whether the processor should run; notify: whether a sprite or effect started now reports
// its end to its layer.
void SetFrameProcessorRunning(CQGFrameProcessor& processor, bool run, bool notify);
