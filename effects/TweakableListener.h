#pragma once

namespace fx
{

class Tweakable;

/** Hears a tweakable's changes, synchronously on the thread that made them. Never deleted through this
    interface. */
class TweakableListener
{
public:
    /** One or more tweaks of the tweakable changed. Setter's thread. */
    virtual void tweakableChanged (const Tweakable* tweakable) = 0;

    /** The tweakable is being destroyed; its tweaks are no longer to be read. Destroying thread. */
    virtual void tweakableAboutToBeDeleted (const Tweakable*) {}

protected:
    ~TweakableListener() = default;
};

} // namespace fx
