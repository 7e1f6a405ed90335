#include "skin/style/LookAndFeelCatalog.h"

namespace maquillage
{

SingletonSlot<LookAndFeelCatalog>& LookAndFeelCatalog::slot()
{
    static SingletonSlot<LookAndFeelCatalog> theSlot;
    return theSlot;
}

LookAndFeelCatalog& LookAndFeelCatalog::getInstance()
{
    // Made under the slot's lock, never while it is being made: the catalogue's construction asks for
    // nothing, so the answer is never null.
    return *slot().getOrMake ([] { return new LookAndFeelCatalog(); });
}

void LookAndFeelCatalog::deleteInstance()
{
    delete slot().release();
}

void LookAndFeelCatalog::clear()
{
    const std::unique_lock only (lock);
    texts.clear();
    iconPaths.clear();
}

void LookAndFeelCatalog::loadFromText (const juce::String& text)
{
    const std::unique_lock only (lock);
    texts.add (text);
}

juce::StringArray LookAndFeelCatalog::getTexts() const
{
    const std::shared_lock shared (lock);
    return texts;
}

void LookAndFeelCatalog::setIconPath (const juce::String& iconName, const juce::String& path)
{
    const std::unique_lock only (lock);
    iconPaths[iconName.hashCode()] = path;
}

juce::String LookAndFeelCatalog::getIconPath (const juce::String& iconName) const
{
    const std::shared_lock shared (lock);
    auto found = iconPaths.find (iconName.hashCode());
    return found != iconPaths.end() ? found->second : juce::String();
}

} // namespace maquillage
