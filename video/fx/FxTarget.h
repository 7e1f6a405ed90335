#pragma once

#include <vector>

namespace video
{

class FxModel;

/** Anything an effect model can be applied to: every plane is one. It also keeps the effects attached to
    it, which hear when the texture of one of its units changed. Render thread. */
class FxTarget
{
public:
    /** An effect attached to a target. */
    class AttachedEffect
    {
    public:
        virtual ~AttachedEffect() = default;

        /** The texture of one of the target's units changed. Render thread. */
        virtual void fxTargetChanged (FxTarget& target) = 0;
    };

    /** Enabled, nothing attached. Render thread. */
    FxTarget() = default;

    /** Render thread. */
    virtual ~FxTarget() = default;

    /** Applies model number index with the parts that changed. Render thread. */
    virtual void setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                             bool clocksChanged, bool audioChanged) = 0;

    /** Whether effect models reach this target (true unless switched off). Render thread. */
    virtual bool isEnabled() const { return enabled; }

    /** Switches whether effect models reach this target. Render thread. */
    virtual void setEnabled (bool on) { enabled = on; }

    /** Attaches an effect (not owned), which is told of texture changes until detached. Render thread. */
    void attachEffect (AttachedEffect* effect);

    /** Detaches an effect; unknown ones are ignored. Render thread. */
    void detachEffect (AttachedEffect* effect);

protected:
    /** Tells every attached effect, the last attached first, that a unit's texture changed. Render
        thread. */
    void notifyAttachedEffects();

private:
    bool enabled = true;
    std::vector<AttachedEffect*> attached;
};

} // namespace video
