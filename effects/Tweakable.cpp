/*
 * Supplies the parts of a tweakable that can be built on its virtual accessors and listener list:
 * name lookup, default texts, a default combinator and the two notifications.
 */
#include "effects/Tweakable.h"

#include "effects/FakeTweakCombinator.h"

#include "foundation/core/NullaryNotification.h"

namespace fx
{

Tweakable::~Tweakable()
{
    // The derived parts are already gone here, so a listener may use the pointer to identify the
    // object but not to read its tweaks.
    notify (this, core::NullaryNotification<Tweakable, TweakableListener,
                                            &TweakableListener::tweakableAboutToBeDeleted>());
}

juce::String Tweakable::getTweakText (int index, int valueIndex) const
{
    return defaultTweakText (getTweak (index), getTweakInfo (index), valueIndex);
}

juce::String Tweakable::defaultTweakText (const Tweak& tweak, const TweakInfo& info, int valueIndex)
{
    // Kinds 1 and 2 print as numbers, so 0.5 gives "0.500".
    if (info.kind == 1 || info.kind == 2)
        return juce::String (tweak.getValue (valueIndex), 3);
    if (info.kind == 0)
        return tweak.isOn (valueIndex) ? "true" : "false";
    return {};
}

core::Ref<CombinableTweak::Combinator> Tweakable::createCombinator (int) const
{
    return core::Ref<CombinableTweak::Combinator> (new FakeTweakCombinator());
}

void Tweakable::notifyTweakableChanged()
{
    notify (this,
            core::NullaryNotification<Tweakable, TweakableListener, &TweakableListener::tweakableChanged>());
}

int Tweakable::findTweak (const juce::String& name) const
{
    const int n = getNumTweaks();
    // With duplicate names the lowest index wins.
    for (int i = 0; i < n; ++i)
        if (getTweakInfo (i).name == name)
            return i;
    return -1;
}

} // namespace fx
