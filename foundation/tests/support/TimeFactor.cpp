#include "foundation/tests/support/TestSupport.h"

#include <cmath>
#include <cstdlib>

// The time factor on its own, without the test main, the allocation hooks or the test framework: test
// doubles that benchmarks share with the tests scale their waits through it too.
namespace testing_support
{

double timeFactor() noexcept
{
    static const double factor = []
    {
        if (const char* text = std::getenv ("SELKIRT_TEST_TIME_FACTOR"))
        {
            char* end = nullptr;
            const double value = std::strtod (text, &end);
            if (end != text && std::isfinite (value) && value >= 1.0)
                return value;
        }
#if defined(__SANITIZE_THREAD__)
        return 4.0;
#elif defined(__SANITIZE_ADDRESS__)
        return 2.0;
#else
        return 1.0;
#endif
    }();
    return factor;
}

std::chrono::milliseconds scaledDeadline (std::chrono::milliseconds deadline) noexcept
{
    return std::chrono::milliseconds (
        static_cast<std::chrono::milliseconds::rep> (static_cast<double> (deadline.count()) * timeFactor()));
}

} // namespace testing_support
