// The message a widget posts to itself: its payload is freed whether it is delivered or dropped.

#include "datasources/tests/support/RecordingListener.h"
#include "skin/widgets/WidgetMessage.h"

#include <gtest/gtest.h>

#include <thread>

namespace widget_message_test
{

using maquillage::WidgetMessage;

/** A payload that counts its destructions. */
struct CountedPayload
{
    explicit CountedPayload (int& destroyedCount) : destroyed (destroyedCount) {}
    ~CountedPayload() { ++destroyed; }
    // A reference to the test's own counter, which must outlive every payload.
    int& destroyed;
    int value = 7;
};

/** A listener keeping what the messages it handled carried. */
struct Receiver : juce::MessageListener
{
    void handleMessage (const juce::Message& message) override
    {
        // A cast to a reference throws for any other kind of message, so a stray one can't pass
        // unnoticed.
        const auto& posted = dynamic_cast<const WidgetMessage&> (message);
        kinds.add (posted.kind);
        integers.add (posted.integer);
        const auto* payload = posted.getPayload<CountedPayload>();
        // -1 marks a message without a payload; a payload carries 7.
        values.add (payload != nullptr ? payload->value : -1);
        // Asking for a type the payload doesn't have must give null. Once set, the flag stays set.
        wrongTypeSeen = wrongTypeSeen || posted.getPayload<double>() != nullptr;
    }

    juce::Array<int> kinds, values;
    juce::Array<juce::int64> integers;
    bool wrongTypeSeen = false;
};

TEST (WidgetMessage, CarriesItsKindIntegerAndPayloadAndFreesThePayloadDeliveredOrDropped)
{
    for (const bool receiverStays : {true, false})
    {
        SCOPED_TRACE (receiverStays ? "delivered" : "dropped");
        // Declared before the receiver and outside the messages, so that it can still be counted
        // up after the receiver is gone.
        int destroyed = 0;
        auto receiver = std::make_unique<Receiver>();
        receiver->postMessage (new WidgetMessage (3, 42, std::make_unique<CountedPayload> (destroyed)));
        receiver->postMessage (new WidgetMessage (0));

        // Posted from another thread as well.
        std::thread poster (
            [&] {
                receiver->postMessage (
                    new WidgetMessage (5, -1, std::make_unique<CountedPayload> (destroyed)));
            });
        // Joining here fixes the order of the messages as 3, 0, 5 and keeps the thread from using
        // the receiver after its reset.
        poster.join();

        // The messages are already queued at this point, so they outlive their receiver and are
        // dropped on delivery.
        if (!receiverStays)
            receiver.reset();
        ASSERT_TRUE (skin_data_testing::deliverPosted());
        // Three messages but two payloads; a leak would give fewer, a payload freed twice or
        // copied more.
        EXPECT_EQ (destroyed, 2);

        if (receiverStays)
        {
            EXPECT_EQ (receiver->kinds, juce::Array<int> ({3, 0, 5}));
            EXPECT_EQ (receiver->integers, juce::Array<juce::int64> ({42, 0, -1}));
            EXPECT_EQ (receiver->values, juce::Array<int> ({7, -1, 7}));
            EXPECT_FALSE (receiver->wrongTypeSeen);
        }
    }
}

} // namespace widget_message_test
