// The standalone application's entry point: builds the program object on the stack and runs it; the run's
// result is the process's exit code. The program's editor builds the engine and shows the skin.

#include "app/SelkirtApp.h"

int main (int argc, char* argv[])
{
    return selkirt_app::runApplication<selkirt_app::SelkirtProDemoProgram> (argc, argv);
}
