#pragma once

#include "program/UpdateReply.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace program
{

/** One question to the update service: is there a newer version of this application? */
class UpdateRequest
{
public:
    /** Asked of the endpoint (https; plain http only to this machine). */
    void setEndpoint (const juce::String& url) { endpoint = url; }
    void setApplicationId (const juce::String& id) { applicationId = id; }
    void setVersion (const juce::String& text) { version = text; }

    /** Posts the question and reads the answer; `shouldStop` is asked between pieces of the answer, and a
        stop gives a failed reply. Its own thread. */
    UpdateReply perform (const std::function<bool()>& shouldStop) const;

private:
    juce::String endpoint, applicationId, version;
};

} // namespace program
