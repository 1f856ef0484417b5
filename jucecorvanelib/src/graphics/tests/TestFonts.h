#pragma once

// A resources tree of the test's own holding one font file under a name no
// installed font has, and a font registry over it.

#include "jucecorvanelib/src/graphics/ZFont.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <filesystem>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

class TestFontFolder
{
public:
    static constexpr const char* kFontName = "TrellionTestSans.ttf";

    TestFontFolder() : mResources(mFolder / "module.so", mFolder.Path())
    {
        std::filesystem::create_directories(FontsFolder());
        std::filesystem::copy_file(TRELLION_TEST_FONT, FontPath());
    }

    std::string FontsFolder() const { return mFolder / "fonts"; }
    std::string FontPath() const { return FontsFolder() + "/" + kFontName; }
    Resources& GetResources() { return mResources; }
    ZFont& Registry() { return mRegistry; }
    /** The test font at height 14. */
    juce::Font Font() { return mRegistry.GetFont(kFontName); }

private:
    ::Corvane::Test::TempFolder mFolder;
    Resources mResources;
    ZFont mRegistry{mResources};
};

} // namespace Corvane::JuceCorvaneLib::Test
