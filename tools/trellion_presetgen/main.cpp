// trellion_presetgen: builds the factory presets from their text description.
//
//   trellion_presetgen <content description> <preset description> <presets root>
//
// reads the product's parameters from the content description, then writes
// "<root>/Trellion 3/Factory/<bank>/<name>" for every described preset and
// the featured list beside them. The root is emptied first, so presets
// removed from the description do not linger.

#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/singleton/CSingleton.h"
#include "tools/trellion_presetgen/FactoryPresetBuilder.h"
#include "tools/trellion_presetgen/FactoryPresetText.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    using namespace Corvane;
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: trellion_presetgen <content description> <preset description> <presets root>\n");
        return 2;
    }
    try
    {
        constexpr std::int32_t kInstrument = 2;
        WrapperLib::ContentLoader loader(kInstrument, true, {});
        if (MultiThreadLoader::Load(loader, argv[1], "trellion_presetgen") != 1)
        {
            std::fprintf(stderr, "trellion_presetgen: cannot read %s\n", argv[1]);
            return 1;
        }
        std::ifstream in(argv[2]);
        std::stringstream text;
        text << in.rdbuf();
        if (!in)
        {
            std::fprintf(stderr, "trellion_presetgen: cannot read %s\n", argv[2]);
            return 1;
        }
        const auto sources = Tools::FactoryPresetText::Parse(text.str());
        std::filesystem::remove_all(argv[3]);
        const auto& descriptors = CSingleton<WrapperLib::InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(kInstrument);
        Tools::FactoryPresetBuilder(descriptors, "Trellion 3").Write(sources, argv[3]);
        std::printf("%zu factory presets written to %s\n", sources.size(), argv[3]);
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "trellion_presetgen: %s: %s\n", argv[2], e.what());
        return 1;
    }
}
