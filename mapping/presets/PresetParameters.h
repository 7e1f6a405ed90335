#pragma once

#include "mapping/presets/ObjectParameters.h"

#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>

namespace mapping
{

class MappingPreset;

/** The option values of a mapping's circuit: object name to that object's key and value texts, ordered by
    code point. */
using ObjectParameterMap = std::map<juce::String, ObjectParameters>;

/** Which preset a mapping uses and its option values, object by object, with the XML element
    "parameters" that the controller documents keep. A plain value, copied freely; the preset is not owned.
    One thread at a time. */
class PresetParameters
{
public:
    /** No preset, no objects, the auto-mirror flag unset. */
    PresetParameters() = default;

    void setPreset (MappingPreset* newPreset) noexcept { preset = newPreset; }
    MappingPreset* getPreset() const noexcept { return preset; }

    /** The preset's name, id and document; the empty name, id 0 and the empty document without one. */
    juce::String getPresetName() const;
    lube::Id getPresetId() const;
    juce::String getPresetDocument() const;

    const ObjectParameterMap& getObjectParameterMap() const noexcept { return objects; }
    ObjectParameterMap& getObjectParameterMap() noexcept { return objects; }
    void setObjectParameterMap (const ObjectParameterMap& map);
    void clearObjectParameters() noexcept { objects.clear(); }
    int getObjectCount() const noexcept { return static_cast<int> (objects.size()); }

    /** Adds a copy of the values under the object name; an object already present keeps its values. */
    void setObjectParameters (const juce::String& objectName, const ObjectParameters& values);

    bool hasObjectParameters (const juce::String& objectName) const;

    /** The values of the object; an empty map for an object that is not present. */
    const ObjectParameters& getObjectParameters (const juce::String& objectName) const;

    /** Sets the auto-mirror value and marks it set. */
    void setAutoMirror (bool on) noexcept;
    bool hasAutoMirror() const noexcept { return autoMirrorSet != 0; }
    bool getAutoMirror() const noexcept { return autoMirror != 0; }

    /** Takes the preset, empties the objects and, when the preset has editor slots, lets it save its
        current option values here. The auto-mirror flag stays. Message thread. */
    void initFromPreset (MappingPreset* newPreset);

    /** Equal presets (name, id and document, or neither set) and equal object maps; the auto-mirror flag
        is not compared. */
    bool operator== (const PresetParameters& other) const;
    bool operator!= (const PresetParameters& other) const { return !operator== (other); }

    /** Merges the "parameter" children of the first "parameters" child of the parent (element names in any
        letter case, attribute names exact); a later pair overwrites an earlier one. False, nothing
        changed, without a "parameters" child. */
    bool readXml (const juce::XmlElement& parent);

    /** A new "parameters" element with one "parameter" per object and key, sorted by object then key. */
    std::unique_ptr<juce::XmlElement> createXml() const;

private:
    MappingPreset* preset = nullptr;
    ObjectParameterMap objects;
    uint8_t autoMirror = 0;
    uint8_t autoMirrorSet = 0;

    JUCE_LEAK_DETECTOR (PresetParameters)
};

} // namespace mapping
