#pragma once

#include "settings/PropertyPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** A property page with a search box: only the rows whose component name, label text or tooltip holds
    every word typed are shown (none while the box is empty). A quoted phrase is one word. Message thread
    only. */
class SearchablePropertyPage : public PropertyPage, public juce::TextEditor::Listener
{
public:
    /** An empty page with its search box. */
    SearchablePropertyPage();

    /** Leaves the search box. */
    ~SearchablePropertyPage() override;

    /** As the page's, with the description as tooltip even when empty. */
    void addProperty (const juce::String& name, const juce::String& description,
                      std::unique_ptr<juce::Component> component, int rowHeight) override;

    /** Shows the matching rows, each at most 20 pixels high. */
    void layoutProperties() override;

    /** The search box on top, then the rows. */
    void resized() override;

    /** Takes the words typed and lays the rows out again. */
    void textEditorTextChanged (juce::TextEditor& editor) override;

    /** True when every word occurs, ignoring case, in one of the component's name, the label's text or
        its tooltip. */
    virtual bool matchesSearch (const juce::Label& label, const juce::Component& component) const;

    /** The search box. */
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }

    /** The text searched for, as last taken from the box. */
    const juce::String& getSearchText() const noexcept { return searchText; }

private:
    juce::String searchText;
    juce::StringArray searchWords;
    juce::TextEditor searchBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchablePropertyPage)
};

} // namespace settings
