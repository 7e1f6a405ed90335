#pragma once

namespace settings
{

class SettingsManager;

/** Told which setting changed. Registers with the settings manager and removes itself before it is
    destroyed; a new listener calls the manager's sendAllSettingsTo to take in every current value. */
class SettingsListener
{
public:
    virtual ~SettingsListener() = default;

    /** The setting with the id changed; read it through the manager. Message thread. */
    virtual void settingChanged (const SettingsManager* manager, int id) = 0;
};

} // namespace settings
