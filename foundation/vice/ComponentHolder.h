#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

/** Owns one content component and keeps it filling its whole area. Message thread only. */
class ComponentHolder : public juce::Component
{
public:
    /** No content. Message thread only. */
    ComponentHolder() = default;

    /** Deletes the content. Message thread only. */
    ~ComponentHolder() override;

    /** Deletes the earlier content, adopts the new one (may be null) and lays it out; the current content
        again changes nothing. Message thread only. */
    void setContent (juce::Component* newContent);

    /** The content, or null. Message thread only. */
    juce::Component* getContent() const noexcept { return content.get(); }

    /** The content takes (0, 0, width, height). Message thread only. */
    void resized() override;

private:
    std::unique_ptr<juce::Component> content;
};

} // namespace vice
