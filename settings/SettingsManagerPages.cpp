// The settings manager's page builders: the pages of rows and the setting buttons it makes from its
// setting records.

#include "settings/PropertyPage.h"
#include "settings/SearchablePropertyPage.h"
#include "settings/SettingButton.h"
#include "settings/SettingsManager.h"

namespace settings
{

// Takes the page over and hands it back, so a caller can pass the result in again to append
// another section's rows.
std::unique_ptr<PropertyPage> SettingsManager::createPropertyPage (const juce::String& group,
                                                                   std::unique_ptr<PropertyPage> page,
                                                                   const juce::String& section)
{
    if (page == nullptr)
        page = std::make_unique<PropertyPage>();

    // Group and section are compared with the stored, untranslated texts; only the name and
    // description shown in the row are translated. An empty section selects just the settings
    // whose section is empty.
    for (auto& [id, setting] : getSettings())
        if (setting.getGroup() == group && !setting.isHidden() && setting.getSection() == section)
            page->addProperty (juce::translate (setting.getName()),
                               juce::translate (setting.getDescription()), setting.createEditorComponent(),
                               setting.getRowHeight());

    page->setLayout ("50%c 0 540 590");
    return page;
}

// Rows here are 20 high whatever the setting's own getRowHeight says, unlike those of
// createPropertyPage.
std::unique_ptr<PropertyPage> SettingsManager::createHiddenSettingsPage()
{
    auto page = std::make_unique<PropertyPage>();

    for (auto& [id, setting] : getSettings())
        if (setting.isHidden())
            page->addProperty (setting.getName(), setting.getDescription(), setting.createEditorComponent(),
                               20);

    return page;
}

std::unique_ptr<SearchablePropertyPage> SettingsManager::createSearchablePage()
{
    auto page = std::make_unique<SearchablePropertyPage>();

    // The opposite test to the hidden page's, so each setting falls on exactly one of these two
    // pages.
    for (auto& [id, setting] : getSettings())
        if (!setting.isHidden())
            page->addProperty (setting.getName(), setting.getDescription(), setting.createEditorComponent(),
                               20);

    return page;
}

std::unique_ptr<juce::Component> SettingsManager::createEditorComponent (int id)
{
    // A miss is logged by findSetting before null is returned.
    auto* setting = findSetting (id, "createEditorComponent");
    return setting != nullptr ? setting->createEditorComponent() : nullptr;
}

// The id is not looked up here: the button receives the manager itself along with the id and
// value.
std::unique_ptr<SettingButton> SettingsManager::createSettingButton (int id, int value,
                                                                     const juce::String& text)
{
    return std::make_unique<SettingButton> (*this, id, value, text);
}

} // namespace settings
