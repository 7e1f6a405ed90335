#pragma once

namespace torvane_engine
{

class Pad;

/** What hears the session's pad and grid changes: the focused pads and the engine's video object. */
class SessionListener
{
public:
    virtual ~SessionListener() = default;

    /** A pad's settings changed; column and row are its 1-based display position. The thread of the pad
        operation that changed it. */
    virtual void padChanged (Pad* pad, unsigned int column, unsigned int row) = 0;

    /** The grid of the loaded session has that many columns and rows now. Message thread. */
    virtual void gridSizeChanged (int /*columns*/, int /*rows*/) {}
};

} // namespace torvane_engine
