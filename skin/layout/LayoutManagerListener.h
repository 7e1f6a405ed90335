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
    /** With autoRegister, the listener adds itself to the program's layout manager (making it when there is
        none). */
    explicit LayoutManagerListener (bool autoRegister = false);

    /** With autoRegister, removes itself from the program's layout manager when that still exists; it never
        makes one. */
    virtual ~LayoutManagerListener();

    /** The skin is built and laid out. Nothing by default. */
    virtual void layoutInitializationComplete (LayoutManager*) {}

    /** A (re)build from the source starts. Nothing by default. */
    virtual void layoutWillBeReInitialized (LayoutManager*, SkinSource* const&) {}

    /** The built nodes are about to go, for a rebuild or for good (the shut-down); they still stand, and
        whatever draws into their windows from another thread stops now. Nothing by default. */
    virtual void layoutWillBeCleared (LayoutManager*) {}

    /** Whether the listener registers itself. */
    const bool autoRegister;
};

} // namespace maquillage
