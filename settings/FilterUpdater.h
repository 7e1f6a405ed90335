#pragma once

namespace settings
{

/** Told by a list model that the user changed its data, so that the list's component can store it.
    Message thread only. */
class FilterUpdater
{
public:
    /** The text a list stores to ask the value's owner for its default document. */
    static constexpr const char* kReloadText = "reload";

    virtual ~FilterUpdater() = default;

    /** The user changed the model's data. Message thread only. */
    virtual void filterChanged() = 0;
};

} // namespace settings
