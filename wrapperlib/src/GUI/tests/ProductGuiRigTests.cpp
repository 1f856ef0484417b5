// Rigs of one process, one after the other, as a host opens an instance
// after the last one went: the module keeps what it read of the content,
// and each rig starts from the bundle's own files.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;

TEST(ProductGuiRigs, ASecondRigOfTheProcessOpensWithNoneOfTheFirstRigsFiles)
{
    const juce::ScopedJuceInitialiser_GUI library;
    fs::path placed;
    {
        ProductGuiRig first(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(first.Open());
        placed = first.ProductFolder() / "placed-by-the-first-rig.xml";
        std::ofstream(placed) << "<rootnode/>\n";
    }
    ProductGuiRig second(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(second.Open()) << "the content read once serves the second controller";
    EXPECT_GT(second.Components().size(), 100u);
    EXPECT_FALSE(fs::exists(placed));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
