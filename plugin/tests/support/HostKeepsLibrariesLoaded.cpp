// Preloaded into the system's LV2 hosts in an address-sanitizer build: a host whose dlclose leaves every
// library loaded. The bundle, and the libraries it brings in (FFTW, libgcrypt, ALSA, V8, Mesa), keep state
// for the process that their own globals point to; unloaded with the bundle before the leak check at exit,
// that state would look leaked, from frames without a module to name them. Kept loaded, it is reachable,
// as it is in our own test programs, and what the hosts themselves leak keeps its libraries' names.

extern "C" int dlclose (void*)
{
    return 0;
}
