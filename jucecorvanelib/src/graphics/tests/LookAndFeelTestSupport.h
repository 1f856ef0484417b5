#pragma once

// Helpers of the look-and-feel tests: a product resources tree of the test's
// own (the product's font files and any description files), and the
// recording graphics context.

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/graphics/ZLookAndFeel.h"
#include "jucecorvanelib/src/graphics/tests/RecordingContext.h"

#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "testsupport/TempFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** The process's resources folder pointed at a temporary tree that holds the
    product's fonts (TRELLION_PRODUCT_FONTS, "name=file" entries joined by
    "|"), and unset again at the end. The look and feel, the palette and the font registry are destroyed
    on entry and on exit, so every test starts from the built-in values. */
class ProductTree
{
public:
    explicit ProductTree(bool withFonts = true)
    {
        DestroySingletons();
        if (withFonts)
        {
            std::filesystem::create_directories(mFolder / "fonts");
            for (const std::string& entry : stlutils::Split(TRELLION_PRODUCT_FONTS, "|"))
            {
                const std::size_t equals = entry.find('=');
                std::filesystem::copy_file(entry.substr(equals + 1), mFolder / ("fonts/" + entry.substr(0, equals)));
            }
        }
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
    }
    ~ProductTree()
    {
        DestroySingletons();
        Resources::GetInstance().SetResourcesFolder("");
    }

    ProductTree(const ProductTree&) = delete;
    ProductTree& operator=(const ProductTree&) = delete;

    /** Writes a file below the tree; its absolute path. */
    std::string Write(const std::string& relative, const std::string& content) const
    {
        return mFolder.WriteFile(relative, content);
    }
    std::string PathOf(const std::string& relative) const { return mFolder / relative; }

private:
    static void DestroySingletons()
    {
        ZLookAndFeel::DestroyInstance();
        ZColour::DestroyInstance();
        CSingleton<ZFont>::DestroyInstance();
    }

    ::Corvane::Test::TempFolder mFolder;
};

} // namespace Corvane::JuceCorvaneLib::Test
