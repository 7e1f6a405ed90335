#pragma once

#include "control/EventMappingSet.h"
#include "control/OutputMappingSet.h"
#include "foundation/core/RefCounted.h"

#include <cstdint>
#include <memory>

namespace control
{

class AliasTranslator;

/** A controller's live binding to the control centre: the computer keyboard's or a MIDI controller's. It
    owns the input mapping set that turns the device's events into commands and, when the device has one,
    the output set that sends feedback. Shared through core::Ref; the control centre's table holds the
    active ones by kind. Message thread, but for the sets' event handling. */
class ControllerMapping : public core::RefCounted
{
public:
    /** The kind numbers. */
    struct Kinds
    {
        static constexpr int32_t keyboard = 0;
        static constexpr int32_t midi = 1;
    };

    /** Takes ownership of the input set (never null) and of the output set (null for the computer
        keyboard); the translator (not owned, may be null) resolves control aliases of the mappings.
        Message thread. */
    ControllerMapping (EventMappingSet* inputSet, OutputMappingSet* outputSet, AliasTranslator* translator);

    /** Deletes the input set, then the output set. Message thread. */
    ~ControllerMapping() override;

    /** The mapping's kind, one of Kinds. Any thread. */
    virtual int32_t getKind() const = 0;

    /** The input set. Message thread. */
    EventMappingSet& getInputMappings() noexcept { return *inputMappings; }
    const EventMappingSet& getInputMappings() const noexcept { return *inputMappings; }

    /** The output set, or null. Message thread. */
    OutputMappingSet* getOutputMappings() const noexcept { return outputMappings.get(); }

    /** The translator given at construction. Message thread. */
    AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator; }

private:
    std::unique_ptr<EventMappingSet> inputMappings;
    std::unique_ptr<OutputMappingSet> outputMappings;
    AliasTranslator* aliasTranslator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMapping)
};

} // namespace control
