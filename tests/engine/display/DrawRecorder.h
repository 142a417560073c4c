#pragma once
// The tests' one way to watch drawing: every call a real display is asked to draw, in order, as
// its draw observer sees it (the display then draws or not as it always does). Attached to the
// display for the recorder's life.
#include <functional>
#include <vector>

#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGDrawObserver.h"

class DrawRecorder {
public:
    explicit DrawRecorder(CQGDisplay& display) : m_display(display)
    {
        m_display.SetDrawObserver([this](const CQGDrawCall& call) {
            calls.push_back(call);
            if (onDraw)
                onDraw(call);
        });
    }
    ~DrawRecorder() { m_display.SetDrawObserver(nullptr); }
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // The calls of one kind, in order.
    std::vector<CQGDrawCall> Of(CQGDrawCall::Kind kind) const
    {
        std::vector<CQGDrawCall> out;
        for (const CQGDrawCall& call : calls)
            if (call.kind == kind)
                out.push_back(call);
        return out;
    }

    std::vector<CQGDrawCall> calls;
    // Also told each call as it is made, for a test that looks at the scene at that moment.
    std::function<void(const CQGDrawCall&)> onDraw;

private:
    CQGDisplay& m_display;
};
