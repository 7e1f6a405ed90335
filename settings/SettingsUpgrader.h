#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace settings
{

/** Brings a settings file written by an older version up to date before anything is loaded from it. The
    program supplies it. Message thread. */
class SettingsUpgrader
{
public:
    virtual ~SettingsUpgrader() = default;

    /** Called at shut-down before the last save; the result is not used. 0 here. */
    virtual int beforeSave (juce::PropertiesFile& file);

    /** Changes the file where needed; true when it changed something. Changes nothing here. */
    virtual bool upgrade (juce::PropertiesFile& file);
};

} // namespace settings
