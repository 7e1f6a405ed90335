// Serving built-in resources to Ogre: a program script whose routing template is unrolled into its 16
// blocks, and a shader source with nested includes.

#include "video/resources/BuiltInResources.h"
#include "video/resources/ResourceArchive.h"

#include <OGRE/OgreDataStream.h>

#include <benchmark/benchmark.h>

namespace
{

/** The benchmarks' small catalogue, installed for one benchmark and emptied afterwards: left installed, it
    would stand in for the program's own resources in every render core a later benchmark starts. */
struct Catalogue
{
    Catalogue()
    {
        std::string routingTemplate = "#pragma unrollRouting\n";
        for (int i = 0; i < 40; ++i)
            routingTemplate += "material mixer%ROUTINGNAME%_" + std::to_string (i) +
                               " { technique { pass { fragment_program_ref p { param_named route "
                               "%ROUTINGDESCRIPTION% } } } }\n";
        std::string body (4000, 'x');
        video::BuiltInResources::install (
            {
                {"mixer.program", "header\n" + routingTemplate},
                {"fx.glsl", "#pragma include(\"a.glsl\");\r\n" + body +
                                "#pragma include(\"b.glsl\");\r\nvoid main() {}"},
                {"a.glsl", body + "#pragma include(\"c.glsl\");\r\n"},
                {"b.glsl", body},
                {"c.glsl", body},
            },
            {});
    }

    ~Catalogue() { video::BuiltInResources::install ({}, {}); }

    Catalogue (const Catalogue&) = delete;
    Catalogue& operator= (const Catalogue&) = delete;
};

void BM_OpenUnrolledProgram (benchmark::State& state)
{
    const Catalogue catalogue;
    const video::ResourceArchive archive ("TANDEM");
    for (auto _ : state)
        benchmark::DoNotOptimize (archive.open ("mixer.program")->size());
}
BENCHMARK (BM_OpenUnrolledProgram)->Unit (benchmark::kMicrosecond);

void BM_OpenSourceWithIncludes (benchmark::State& state)
{
    const Catalogue catalogue;
    const video::ResourceArchive archive ("TANDEM");
    for (auto _ : state)
        benchmark::DoNotOptimize (archive.open ("fx.glsl")->size());
}
BENCHMARK (BM_OpenSourceWithIncludes)->Unit (benchmark::kMicrosecond);

} // namespace
