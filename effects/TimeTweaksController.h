#pragma once

namespace fx
{

class TimeTweaks;

/** Holds the effect's time tweaks for its inner parts (not owning). */
class TimeTweaksController
{
public:
    virtual ~TimeTweaksController() = default;

    TimeTweaks* timeTweaks = nullptr;
};

} // namespace fx
