#pragma once

namespace maquillage
{

class LayoutManager;
class SkinSource;

/** Hears every (re)build of the skin: before it, with the source about to be read, and after it. Message
    thread. */
class LayoutManagerListener
{
public:
    virtual ~LayoutManagerListener() = default;

    /** The skin is built and laid out. */
    virtual void layoutInitializationComplete (LayoutManager* manager) = 0;

    /** A (re)build from the source starts. */
    virtual void layoutWillBeReInitialized (LayoutManager* manager, SkinSource* const& source) = 0;
};

} // namespace maquillage
