#pragma once

namespace torvane_engine
{

class PreviewPad;

/** What the recording details dialog needs of the Session: its preview pad, the same object for the whole
    run. The Session implements it. Message thread. */
class PreviewPadSession
{
public:
    /** The Session's preview pad, or null when it has none. */
    virtual PreviewPad* getPreviewPad() const = 0;

protected:
    ~PreviewPadSession() = default;
};

} // namespace torvane_engine
