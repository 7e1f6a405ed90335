#pragma once

#include "effects/CombinableTweak.h"
#include "effects/Tweak.h"
#include "effects/TweakInfo.h"
#include "effects/TweakableListener.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

namespace fx
{

/** A reference-counted object that owns an indexed list of tweaks and tells its listeners, synchronously
    on the setter's thread, when they change. Tweaks are read and set on callers' threads without a
    lock. */
class Tweakable
    : public core::Notifier<Tweakable, TweakableListener, core::Notification<Tweakable, TweakableListener>>,
      public core::RefCounted
{
public:
    /** Tells every listener tweakableAboutToBeDeleted, then frees the lists. Last holder's thread. */
    ~Tweakable() override;

    /** The number of tweaks. Any thread. */
    virtual int getNumTweaks() const = 0;

    /** The descriptor of tweak `index`; the invalid descriptor for an unknown index. Any thread. */
    virtual const TweakInfo& getTweakInfo (int index) const = 0;

    /** Tweak `index`; the invalid tweak for an unknown index. Any thread. */
    virtual const Tweak& getTweak (int index) const = 0;

    /** Copies the values in and notifies; nothing for an unknown index. Caller's thread. */
    virtual void setTweak (int index, const Tweak& value) = 0;

    /** The display text of one value: numbers with three decimals, booleans "true" or "false", empty for
        an unknown index. Caller's thread. */
    virtual juce::String getTweakText (int index, int valueIndex) const;

    /** A new combinator merging modulation sources for tweak `index`: by default one that takes the
        first source. Caller's thread. */
    virtual core::Ref<CombinableTweak::Combinator> createCombinator (int index) const;

    /** Tells every listener tweakableChanged, synchronously. Caller's thread. */
    void notifyTweakableChanged();

    /** The first tweak whose descriptor name equals `name` exactly, or -1. Any thread. */
    int findTweak (const juce::String& name) const;

    /** The default text of a tweak and descriptor. Caller's thread. */
    static juce::String defaultTweakText (const Tweak& tweak, const TweakInfo& info, int valueIndex);
};

} // namespace fx
