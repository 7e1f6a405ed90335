#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace torvane_program
{

/** The plug-in editor's content: shows one component at a time over its whole area. A content it owns (the
    second-instance alert) stays alive after being replaced and is deleted, in the order the contents were
    replaced, with the holder; a content it does not own (the skin's body, which the skin's layout deletes)
    is only removed. Message thread. */
class ComponentHolder : public juce::Component
{
public:
    /** Named "ComponentHolder", with no content. */
    ComponentHolder();

    /** Removes the content, then deletes every owned content, oldest first. */
    ~ComponentHolder() override;

    /** Replaces the content (null: none): the old one is removed and, when owned, kept until the holder
        goes; the new one becomes the last child, visible, over the whole area. */
    void setContent (juce::Component* content, bool owned);

    /** The content, or null (also when a content the holder does not own was deleted elsewhere). */
    juce::Component* getContent() const noexcept { return content.getComponent(); }

    /** The content takes the whole area. */
    void resized() override;

private:
    juce::Component::SafePointer<juce::Component> content;
    bool ownsContent = false;
    std::vector<std::unique_ptr<juce::Component>> formerContents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentHolder)
};

} // namespace torvane_program
