// A program whose command line is an input list, run as a process of its own: its main has nothing but
// the program object, as the application's has, so the input streams are opened before any message
// loop or test harness exists. Prints how many inputs it received and the bytes of each.

#include "program/Program.h"

#include "settings/ProgramVersion.h"

#include "foundation/lube/Value.h"

#include <iostream>

namespace input_list_program
{

/** Declares one input list of at least one file and reports what it received. Main thread. */
class InputListProgram final : public program::Program
{
public:
    InputListProgram()
        : Program ("Input List", "Halvorn", "com.halvorn.input-list", "", ProgramVersion (1, 0, 0, "Release"),
                   juce::URL(), juce::URL())
    {
    }

    void declareOptions (program::CommandLineParser& parser) override
    {
        parser.addTerminalFlag ("help", "help", 'h');
        parser.addInputList ("inputs", 1, 0);
    }

    int run (const lube::Properties&, const lube::Values& inputs) override
    {
        std::cout << inputs.size() << " inputs";
        for (int i = 0; i < inputs.size(); ++i)
            if (auto* stream = inputs.get (i).getInputStream())
                std::cout << " " << stream->getTotalLength();
        std::cout << std::endl;
        return 0;
    }
};

} // namespace input_list_program

int main (int argc, char* argv[])
{
    input_list_program::InputListProgram program;
    return static_cast<program::Program&> (program).run (argc, argv);
}
