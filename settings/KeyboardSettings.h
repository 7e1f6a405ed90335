#pragma once

#include "settings/SettingsGroup.h"

namespace settings
{

/** The "Keyboard" group: no page and no stored state of its own. The engine's keyboard group derives from it
    and supplies the page. The settings file loads the group of this name in the late stage, after the
    controllers exist. Message thread. */
class KeyboardSettings : public SettingsGroup
{
public:
    /** The group named "Keyboard". */
    KeyboardSettings();

    /** No component: a page asking for one shows nothing. */
    std::unique_ptr<juce::Component> createComponent() override;

private:
    JUCE_LEAK_DETECTOR (KeyboardSettings)
};

} // namespace settings
