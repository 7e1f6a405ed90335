#include "dsp/Backend.h"

#include <gtest/gtest.h>

// This program builds no session, whose construction would choose the back end: the test programs choose it
// before their first test, as the program's start-up does.
TEST (DspBackend, IsChosenBeforeTheFirstTestAsAtStartUp)
{
    EXPECT_GE (brx::Backend::currentKind(), 0);
}
