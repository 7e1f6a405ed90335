/*
 * Checks how the value types for durations, points in time, sample rates and byte counts turn raw
 * numbers into display text. Most checks hand a type's shared instance a bare ValueData, while
 * others go through a Value, whose setters also choose the type. The readable text of prettyPrint
 * is kept apart from toString, which gives the plain number.
 */
#include "foundation/lube/RelativeTimeType.h"

#include "foundation/lube/BytesType.h"
#include "foundation/lube/DateAndTimeType.h"
#include "foundation/lube/DateType.h"
#include "foundation/lube/RelativeTimeMsecType.h"
#include "foundation/lube/SampleRateType.h"
#include "foundation/lube/TimeSecsType.h"
#include "foundation/lube/TimeType.h"
#include "foundation/lube/Value.h"

#include "foundation/vice/DateTexts.h"

#include <gtest/gtest.h>

namespace relative_time_type_test
{

juce::String displayOf (const lube::Type& type, lube::ValueData data)
{
    return type.prettyPrint (data);
}

TEST (RelativeTimeType, ShowsHoursMinutesAndSeconds)
{
    const auto& seconds = lube::RelativeTimeType::getInstance();
    const auto& msec = lube::RelativeTimeMsecType::getInstance();

    struct Case
    {
        double duration;
        const char* text;
        const char* withMilliseconds;
    };
    // Hours appear only when there are some, so 65 s is 01:05 but 3725.5 s is 01:02:05. The plain
    // type drops the half second that the other one shows as 500. Milliseconds are padded to three
    // digits, as in 007, and 0.0004 s lies below the smallest unit shown.
    const Case cases[] = {
        {3725.5, "01:02:05", "01:02:05:500"},
        {65.0, "01:05", "01:05:000"},
        {59.0, "00:59", "00:59:000"},
        {5415.0, "01:30:15", "01:30:15:000"},
        {0.0004, "", ""},
        {36000.007, "10:00:00", "10:00:00:007"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.duration);
        EXPECT_EQ (displayOf (seconds, lube::ValueData (c.duration)), c.text);
        EXPECT_EQ (displayOf (msec, lube::ValueData (c.duration)), c.withMilliseconds);
    }

    lube::Value value;
    value.setRelativeTime (5415.0);
    EXPECT_EQ (value.prettyPrint(), "01:30:15");
    // 3600 + 30 x 60 + 15 = 5415, the stored seconds without any formatting.
    EXPECT_EQ (value.toString(), "5415");
    EXPECT_EQ (value.getTypeName(), "RelativeTime");
}

TEST (TimeType, ShowsNothingForTimeZeroAndTheLocalTimeOtherwise)
{
    // JUCE counts months from 0, so 2 is March and the text below starts with 03. The time is
    // built and shown in local time, which keeps the result independent of the machine's time
    // zone.
    const juce::Time when (2024, 2, 9, 13, 45, 30);
    // The cast matters where juce::int64 and int64_t are different types of the same size.
    const auto ms = static_cast<int64_t> (when.toMilliseconds());

    EXPECT_EQ (displayOf (lube::TimeType::getInstance(), lube::ValueData (int64_t (0))), "");
    EXPECT_EQ (displayOf (lube::DateType::getInstance(), lube::ValueData (int64_t (0))), "");
    EXPECT_EQ (displayOf (lube::TimeType::getInstance(), lube::ValueData (ms)), "03/09/24-13:45");
    EXPECT_EQ (displayOf (lube::TimeSecsType::getInstance(), lube::ValueData (ms)), "13:45:30");
    // The expected date comes from the shared helper, so this test does not fix the form of the
    // date itself.
    EXPECT_EQ (displayOf (lube::DateType::getInstance(), lube::ValueData (ms)), vice::shortDateText (when));
    EXPECT_EQ (displayOf (lube::DateAndTimeType::getInstance(), lube::ValueData (ms)),
               vice::shortDateText (when) + "-13:45");
    EXPECT_EQ (lube::TimeType::getInstance().toString (lube::ValueData (ms)), juce::String (ms));

    lube::Value date;
    date.setDate (ms);
    EXPECT_EQ (date.getTypeName(), "Date");
    lube::Value dateAndTime;
    dateAndTime.setDateAndTime (ms);
    EXPECT_EQ (dateAndTime.getTypeName(), "");
    // Both hold the same milliseconds, so the type must take part in the comparison.
    EXPECT_NE (date, dateAndTime);
}

TEST (SampleRateType, ShowsHertzOrNotAvailable)
{
    const auto& type = lube::SampleRateType::getInstance();
    // A whole rate is written without decimals, and a fractional one keeps its fraction. Zero and
    // negative rates count as not available.
    EXPECT_EQ (displayOf (type, lube::ValueData (44100.0)), "44100 Hz");
    EXPECT_EQ (displayOf (type, lube::ValueData (22050.5)), "22050.5 Hz");
    EXPECT_EQ (displayOf (type, lube::ValueData (0.0)), "N/A");
    EXPECT_EQ (displayOf (type, lube::ValueData (-1.0)), "N/A");
    EXPECT_FALSE (type.isEditable ({}));
}

TEST (BytesType, ShowsTheSizeInItsUnit)
{
    lube::Value value;
    // Units step by 1024: 1536 / 1024 = 1.5 KB and 1024 x 1024 = 1048576 is 1.0 MB. Kilobytes and
    // megabytes carry one decimal, plain bytes none, and a single byte takes the singular.
    const std::pair<int64_t, const char*> cases[] = {
        {1536, "1.5 KB"}, {1048576, "1.0 MB"}, {1, "1 Byte"}, {0, ""}, {12, "12 Bytes"},
    };

    for (auto& [count, text] : cases)
    {
        SCOPED_TRACE (count);
        value.setBytes (count);
        EXPECT_EQ (value.prettyPrint(), text);
    }

    EXPECT_EQ (value.getTypeName(), "Bytes");
    // The value still holds the last case of the loop, so this line depends on 12 staying at the
    // end of the table.
    EXPECT_EQ (value.toString(), "12");
    EXPECT_TRUE (lube::BytesType::getInstance().isEditable ({}));
}

} // namespace relative_time_type_test
