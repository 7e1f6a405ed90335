#pragma once

#include "mapping/keyboard/KeyboardEventMappingSet.h"
#include "mapping/keyboard/KeyboardEventPool.h"
#include "mapping/keyboard/KeyboardLiveMapper.h"

#include "control/ControllerMapping.h"
#include "foundation/core/Ref.h"

namespace control
{

/** The computer keyboard's controller mapping: it binds a keyboard controller, holds its mappings in a
    keyboard mapping set and owns the key listener pool that feeds the set; the main window listens to its
    keys through the pool. The keyboard has no output side. Message thread only. */
class KeyboardControllerMapping : public ControllerMapping
{
public:
    /** Makes the set on the centre and the pool, and connects the pool's "output" to the set's "input". */
    KeyboardControllerMapping (ControlCenter* centre, AliasTranslator* translator);

    /** Ends an open learn window, disconnects and deletes the pool, then the base deletes the set. */
    ~KeyboardControllerMapping() override;

    /** Opens the keyboard learn window for the control (position -1: a new mapping) in its modal state and
        returns at once (see ControllerMapping::learnMapping); while it is open the pool's keys go to the
        learner instead of the set. Once it is closed the keys are routed as before. */
    void learnMapping (const ControlAddress& control, int position,
                       juce::Component* lookAndFeelSource) override;

    /** Always Kinds::keyboard. */
    int32_t getKind() const final { return Kinds::keyboard; }

    /** The pool. */
    juce::KeyListener* getKeyListener() override { return pool.get(); }
    KeyboardEventPool& getEventPool() noexcept { return *pool; }

    /** The keyboard set. */
    KeyboardEventMappingSet& getKeyboardMappings() noexcept
    {
        return static_cast<KeyboardEventMappingSet&> (getInputMappings());
    }

    /** The learner while a learn window is open, else null. */
    KeyboardLiveMapper* getLiveMapper() const noexcept { return learning.get(); }

private:
    core::Ref<KeyboardEventPool> pool;
    core::Ref<KeyboardLiveMapper> learning;
};

} // namespace control
