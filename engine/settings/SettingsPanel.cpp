/*
 * Turns the page table into icon buttons and shows one settings page at a time. On a page change
 * the framework calls createComponentForPage, which takes the page from keptPages or has the
 * settings group make it, reports the change and wraps the page in a PageHolder. Holder and page
 * have different owners and can end in either order, which is why the holder follows its page
 * through a SafePointer.
 */
#include "engine/settings/SettingsPanel.h"

#include "settings/TrackerBase.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

namespace
{
    const juce::Colour kSelectedPageColour (81, 81, 81);
    const juce::Colour kPageTextColour (juce::Colours::lightgrey);

    /** Shows a page the panel keeps inside the framework's page slot: the framework deletes the holder
        when the page changes, and the page only leaves it. */
    class PageHolder : public juce::Component
    {
    public:
        explicit PageHolder (juce::Component& pageToShow) : page (&pageToShow)
        {
            addAndMakeVisible (pageToShow);
        }

        // Hides and detaches the page without deleting it; the addAndMakeVisible of the next
        // holder undoes both.
        ~PageHolder() override
        {
            if (page != nullptr)
            {
                page->setVisible (false);
                removeChildComponent (page.getComponent());
            }
        }

        void resized() override
        {
            if (page != nullptr)
                page->setBounds (getLocalBounds());
        }

        juce::Component* getPage() const { return page.getComponent(); }

    private:
        // Turns null when the page is deleted first. That happens when the panel goes: its
        // keptPages are destroyed before the framework's base class, which still has the holder.
        juce::Component::SafePointer<juce::Component> page;
    };
} // namespace

SettingsPanel::SettingsPanel (settings::SettingsManager& settingsManager, const ProductFeatures& features,
                              std::span<const PageEntry> pageTable, EngineServices& engineServices)
    : manager (settingsManager), services (engineServices), pages (pageTable)
{
    for (auto& entry : pages)
    {
        const juce::String name (entry.name);
        // "Video" depends on the feature alone and its group is not consulted here; for the other
        // names hasGroup is asked first, and isGroupAvailable only for a group that exists.
        const bool exists =
            name == "Video" ? features.selkirt : manager.hasGroup (name) && manager.isGroupAvailable (name);
        if (exists)
            addPageButton (entry);
    }

    // The buttons still carry the raw page names; this gives them their first translation. The
    // argument is not used, so null will do.
    localisationChanged (nullptr);

    // The first page is made while the panel is still being constructed, so a subclass's overrides
    // of createComponentForPage and pageChanged do not hear of it.
    if (!pages.empty())
        setCurrentPage (pages.front().name);
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::addPageButton (const PageEntry& entry)
{
    // The button copies the drawables it is given, so this one may end with the method; null
    // stands for no image.
    const std::unique_ptr<juce::Drawable> icon (
        entry.icon != nullptr ? juce::Drawable::createFromImageData (entry.icon, (size_t)entry.iconSize)
                              : nullptr);
    addSettingsPage (entry.name, icon.get(), icon.get(), icon.get());

    if (auto* button = getPageButton (entry.name))
    {
        // The framework sets three images; every state shows the same icon.
        button->setImages (icon.get(), icon.get(), icon.get(), icon.get(), icon.get(), icon.get(), icon.get(),
                           icon.get());
        button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
        button->setColour (juce::DrawableButton::backgroundOnColourId, kSelectedPageColour);
        button->setColour (juce::DrawableButton::textColourId, kPageTextColour);
        button->setColour (juce::DrawableButton::textColourOnId, kPageTextColour);
    }
}

juce::Component* SettingsPanel::createComponentForPage (const juce::String& pageName)
{
    // The name is recorded and pageChanged is called even when no page comes of it, so
    // getCurrentPageName can name a page while getCurrentPageComponent answers null.
    currentPageName = pageName;
    auto* page = findOrMakePage (pageName);
    pageChanged (pageName);
    return page != nullptr ? new PageHolder (*page) : nullptr;
}

juce::Component* SettingsPanel::findOrMakePage (const juce::String& pageName)
{
    if (auto kept = keptPages.find (pageName); kept != keptPages.end())
        return kept->second.get();

    const bool inTable = std::any_of (
        pages.begin(), pages.end(), [&pageName] (const PageEntry& entry) { return pageName == entry.name; });
    auto* group = inTable ? manager.getGroup (pageName) : nullptr;
    auto page = group != nullptr ? group->createComponent() : nullptr;

    // A missing page is not stored, so the group is asked again at the next showing; the
    // "Recording" group, for instance, has no page until there is a recorder.
    if (page == nullptr)
        return nullptr;

    // A kept page has no parent while another page is shown and could not inherit this. Being set
    // explicitly, it has to be renewed by lookAndFeelChanged for the hidden pages too.
    page->setLookAndFeel (&getLookAndFeel());
    return (keptPages[pageName] = std::move (page)).get();
}

void SettingsPanel::pageChanged (const juce::String& pageName)
{
    if (auto* tracker = services.getTracker())
        tracker->sendScreenView ("Preferences://" + pageName, {}, {});
}

void SettingsPanel::localisationChanged (const babylon::Localisation*)
{
    // Only the text is translated. The name stays the page's key, which getPageButton searches for
    // and from which the next language is translated.
    for (auto* button : getPageButtons())
        button->setButtonText (juce::translate (button->getName()));
}

void SettingsPanel::lookAndFeelChanged()
{
    for (auto& [name, page] : keptPages)
        page->setLookAndFeel (&getLookAndFeel());
}

juce::Component* SettingsPanel::getCurrentPageComponent() const
{
    for (auto* child : getChildren())
        if (auto* holder = dynamic_cast<PageHolder*> (child))
            return holder->getPage();
    return nullptr;
}

juce::DrawableButton* SettingsPanel::getPageButton (const juce::String& pageName) const
{
    for (auto* button : getPageButtons())
        if (button->getName() == pageName)
            return button;
    return nullptr;
}

juce::Array<juce::DrawableButton*> SettingsPanel::getPageButtons() const
{
    juce::Array<juce::DrawableButton*> found;
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::DrawableButton*> (child))
            found.add (button);
    return found;
}

} // namespace torvane_engine
