#pragma once

#include "foundation/lube/CustomValueViewer.h"

#include <memory>

namespace lube
{

class PresentableValueViewer;
class PrettyPrintableValueViewer;
class SerializableValueViewer;

/** Shows any value that one of its three viewers can show: the presentable one first, then the display
    text, then the text form; the chosen viewer fills it as its only child. It does not listen to the value
    itself: the shown viewer follows the value, and the choice is made again only by view or
    valueDataChanged. It takes no clicks itself but its child does. Message thread only. */
class AnyValueViewer : public CustomValueViewer<juce::Component>
{
public:
    /** Makes the three viewers; none is shown yet. Message thread only. */
    AnyValueViewer();

    /** Removes the child and destroys the viewers (text form, display text, presentable). Message thread
        only. */
    ~AnyValueViewer() override;

    /** Hides the viewer shown so far and stops all three; then shows the first of them that accepts the
        value and answers true, else shows nothing and answers false. Message thread only. */
    bool view (const core::Ref<Value>& value) override;

    /** Chooses again for the value. Message thread only. */
    void valueDataChanged (const Value* value) override;

    /** The shown viewer fills the any-value viewer again. Message thread only. */
    void resized() override;

    /** The shown viewer, or null. Message thread only. */
    ValueViewer* getCurrentViewer() const noexcept { return current; }

private:
    struct Viewers;
    std::unique_ptr<Viewers> viewers;
    ValueViewer* current = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnyValueViewer)
};

} // namespace lube
