#pragma once

#include "foundation/lube/ComponentMixin.h"

namespace lube
{

/** Keeps its component's horizontal relation to an anchor component (1 while the component's centre lies
    left of the anchor's, else 0) and lays the component out again when the relation changes. Message
    thread only. */
class Orientable : public juce::ComponentListener, public virtual ComponentMixin
{
public:
    /** Relation 1, no anchor. Message thread only. */
    Orientable() = default;

    /** Forgets the anchor and leaves every listener list it joined. Message thread only. */
    ~Orientable() override;

    /** Measures against the anchor (null: none) and follows it. Message thread only. */
    void setAnchor (juce::Component* newAnchor);

    juce::Component* getAnchor() const noexcept { return anchor; }

    int getRelation() const noexcept { return relation; }
    bool isLeftOfAnchor() const noexcept { return relation == 1; }
    bool isNotLeftOfAnchor() const noexcept { return relation == 0; }

    /** Stores a new relation and calls `orientationChanged`. Message thread only. */
    void setRelation (int newRelation);

    /** Whether the component's centre lies left of the anchor's; not stored. Message thread only. */
    bool computeRelation();

    /** Measures again while an anchor is set, then lays the component out. Message thread only. */
    virtual void orientationChanged();

    /** Forgets an anchor being deleted. Message thread only. */
    void componentBeingDeleted (juce::Component& component) override;

private:
    void listenToOwnComponent (bool shouldListen);

    int relation = 1;
    juce::Component* anchor = nullptr;
    juce::Component* listenedComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Orientable)
};

} // namespace lube
