/*
 * Holds a preset pointer together with the option texts of each object, and moves those texts to
 * and from XML. The texts come from the preset through initFromPreset, from a document through
 * readXml, or from direct calls, and all end in the same nested map. The ways in differ on
 * duplicates: setObjectParameters keeps what is there, while readXml overwrites. The auto-mirror
 * flag takes part in neither the XML nor the comparison.
 */
#include "mapping/presets/PresetParameters.h"

#include "mapping/presets/MappingPreset.h"

namespace mapping
{

juce::String PresetParameters::getPresetName() const
{
    return preset != nullptr ? preset->getName() : juce::String();
}

lube::Id PresetParameters::getPresetId() const
{
    return preset != nullptr ? preset->getId() : lube::Id();
}

juce::String PresetParameters::getPresetDocument() const
{
    return preset != nullptr ? preset->getDocument() : juce::String();
}

void PresetParameters::setObjectParameterMap (const ObjectParameterMap& map)
{
    if (&map != &objects)
        objects = map;
}

void PresetParameters::setObjectParameters (const juce::String& objectName, const ObjectParameters& values)
{
    objects.emplace (objectName, values);
}

bool PresetParameters::hasObjectParameters (const juce::String& objectName) const
{
    return objects.find (objectName) != objects.end();
}

const ObjectParameters& PresetParameters::getObjectParameters (const juce::String& objectName) const
{
    // A shared empty map that lives as long as the program, so the returned reference stays valid
    // for an unknown object.
    static const ObjectParameters none;
    const auto found = objects.find (objectName);
    return found != objects.end() ? found->second : none;
}

void PresetParameters::setAutoMirror (bool on) noexcept
{
    autoMirror = on ? 1 : 0;
    // The second flag tells "switched off" from "never set", which both read as false in
    // getAutoMirror.
    autoMirrorSet = 1;
}

void PresetParameters::initFromPreset (MappingPreset* newPreset)
{
    preset = newPreset;
    // Old entries must go before saving, since setObjectParameters would keep them in favour of
    // the new values.
    objects.clear();

    if (preset != nullptr && preset->getOptionEditorSlotCount() > 0)
        preset->saveParameters (*this);
}

bool PresetParameters::operator== (const PresetParameters& other) const
{
    // Past this test either both presets are null or neither is, so checking one pointer is enough
    // below. Two distinct preset objects with the same name, id and document count as equal.
    if ((preset == nullptr) != (other.preset == nullptr))
        return false;

    if (preset != nullptr &&
        (preset->getName() != other.preset->getName() || preset->getId() != other.preset->getId() ||
         preset->getDocument() != other.preset->getDocument()))
        return false;

    return objects == other.objects;
}

bool PresetParameters::readXml (const juce::XmlElement& parent)
{
    const juce::XmlElement* element = nullptr;
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("parameters"))
        {
            element = child;
            break;
        }

    if (element == nullptr)
        return false;

    // Objects and keys that the element does not name keep their values. A missing attribute reads
    // as empty text, so a "parameter" without "key" is stored under the empty key.
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("parameter"))
            objects[child->getStringAttribute ("object")][child->getStringAttribute ("key")] =
                child->getStringAttribute ("value");

    return true;
}

std::unique_ptr<juce::XmlElement> PresetParameters::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("parameters");

    // An object without keys writes nothing, so it is absent after reading the element back.
    for (const auto& [objectName, values] : objects)
        for (const auto& [key, value] : values)
        {
            auto* child = element->createNewChildElement ("parameter");
            child->setAttribute ("object", objectName);
            child->setAttribute ("key", key);
            child->setAttribute ("value", value);
        }

    return element;
}

} // namespace mapping
