/*
 * Picks a viewer for a value by asking three of them in a fixed order and showing the first that
 * accepts. The view method, also reached through valueDataChanged, clears the old child and stops
 * the viewers, then leaves current at the chosen viewer or null, which resized relies on.
 */
#include "foundation/lube/AnyValueViewer.h"

#include "foundation/lube/PresentableValueViewer.h"
#include "foundation/lube/PrettyPrintableValueViewer.h"
#include "foundation/lube/SerializableValueViewer.h"

namespace lube
{

struct AnyValueViewer::Viewers
{
    // Destroyed in the reverse order: text form, display text, presentable.
    PresentableValueViewer presentable;
    PrettyPrintableValueViewer prettyPrintable;
    SerializableValueViewer serializable;
};

AnyValueViewer::AnyValueViewer() : viewers (std::make_unique<Viewers>())
{
    setInterceptsMouseClicks (false, true);
}

AnyValueViewer::~AnyValueViewer()
{
    // The child comes from one of the viewers, so it is detached before they are destroyed.
    removeAllChildren();
    current = nullptr;
    viewers.reset();
}

bool AnyValueViewer::view (const core::Ref<Value>& value)
{
    // The reference may be one the viewers hold: keep the value alive while they let go of it.
    const auto offered = value;

    removeAllChildren();
    current = nullptr;

    ValueViewer* const candidates[] = {&viewers->presentable, &viewers->prettyPrintable,
                                       &viewers->serializable};

    for (auto* candidate : candidates)
        candidate->stopViewing();

    for (auto* candidate : candidates)
    {
        if (candidate->view (offered))
        {
            auto* component = candidate->getComponent();
            addAndMakeVisible (component);
            // Sized here as well, because resized runs only when this component's own size
            // changes.
            component->setBounds (getLocalBounds());
            current = candidate;
            return true;
        }
    }

    return false;
}

void AnyValueViewer::valueDataChanged (const Value* value)
{
    view (core::Ref<Value> (const_cast<Value*> (value)));
}

void AnyValueViewer::resized()
{
    if (current != nullptr)
        current->getComponent()->setBounds (getLocalBounds());
}

} // namespace lube
