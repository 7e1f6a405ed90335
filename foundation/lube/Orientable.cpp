/*
 * Measures a component against its anchor and lays it out again when the relation flips. setAnchor
 * and orientationChanged measure through computeRelation and pass the result to setRelation, which
 * calls orientationChanged only on a change. That mutual call ends as soon as the measured
 * relation equals the stored one.
 */
#include "foundation/lube/Orientable.h"

namespace lube
{

Orientable::~Orientable()
{
    setAnchor (nullptr);
    listenToOwnComponent (false);
}

// With false, getComponent() is not called, so the destructor can use this too.
void Orientable::listenToOwnComponent (bool shouldListen)
{
    auto* own = shouldListen ? getComponent() : nullptr;
    if (own == listenedComponent)
        return;
    if (listenedComponent != nullptr)
        listenedComponent->removeComponentListener (this);
    listenedComponent = own;
    if (own != nullptr)
        own->addComponentListener (this);
}

void Orientable::setAnchor (juce::Component* newAnchor)
{
    if (newAnchor == anchor)
        return;

    // The new anchor is stored before anything is measured, because computeRelation reads the
    // member.
    auto* previous = anchor;
    anchor = newAnchor;
    if (previous != nullptr)
        previous->removeComponentListener (this);

    if (newAnchor == nullptr)
    {
        listenToOwnComponent (false);
        return;
    }

    listenToOwnComponent (true);
    setRelation (computeRelation() ? 1 : 0);
    // setRelation may run resized(), which may set another anchor; joining the list only if this
    // one is still current avoids listening to a replaced anchor.
    if (anchor == newAnchor)
        newAnchor->addComponentListener (this);
}

void Orientable::setRelation (int newRelation)
{
    if (newRelation == relation)
        return;
    relation = newRelation;
    orientationChanged();
}

bool Orientable::computeRelation()
{
    auto* own = getComponent();
    // With nothing to measure, the stored relation is repeated, so no change is reported.
    if (own == nullptr || anchor == nullptr)
        return relation == 1;
    // Screen coordinates make components with different parents comparable: centres 100 + 50 / 2 =
    // 125 and 200 + 40 / 2 = 220 give true.
    const auto ownCentre = own->getScreenX() + own->getWidth() / 2;
    const auto anchorCentre = anchor->getScreenX() + anchor->getWidth() / 2;
    return ownCentre < anchorCentre;
}

void Orientable::orientationChanged()
{
    // With an anchor the measurement wins: setRelation (0) while 1 is measured goes back to 1 in a
    // nested call, and resized() runs twice.
    if (anchor != nullptr)
        setRelation (computeRelation() ? 1 : 0);
    if (auto* own = getComponent())
        own->resized();
}

void Orientable::componentBeingDeleted (juce::Component& component)
{
    if (&component == anchor)
    {
        // The relation keeps its last value and no layout runs.
        component.removeComponentListener (this);
        anchor = nullptr;
        listenToOwnComponent (false);
    }
    else if (&component == listenedComponent)
    {
        component.removeComponentListener (this);
        listenedComponent = nullptr;
    }
}

} // namespace lube
