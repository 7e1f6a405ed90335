#pragma once

#include "settings/SettingsProvider.h"

#include <juce_core/juce_core.h>

namespace remote_media
{

/** Declares the twelve token settings of the sharing services: hidden, persistent texts whose default is
    empty, kept only so that a token a settings file still carries is read once and moved to the credential
    store. Message thread. */
class RemoteMediaSettingsProvider : public settings::SettingsProvider
{
public:
    /** The first id of the block. */
    static constexpr int kFirstId = (int)0xff050000;
    /** The number of token settings. */
    static constexpr int kNumTokens = 12;

    /** The key of an id of the block (the settings file's name and the credential store's account), else
        empty. Any thread. */
    static juce::String getKey (int settingId);

    int getNumSettings() const override { return kNumTokens; }
    void getSettingIds (juce::Array<int>& ids) const override;
    void declareSetting (int id, settings::Setting& setting) const override;
};

} // namespace remote_media
