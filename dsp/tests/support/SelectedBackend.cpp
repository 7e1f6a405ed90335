// Linked into every test program whose layer uses the DSP back end (see selkirt_add_tests): the program's
// kernels are the ones its start-up would choose, whether or not a test builds a session.

#include "dsp/tests/support/SelectedBackend.h"
