// The product's editor built again under a host's comma locale: every
// number the GUI files hold reads with the point, so the editor is the one
// built under the C locale.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** Each named component's type, bounds, text and bound parameters, a line each. */
std::vector<std::string> Lines(const ProductGuiRig& rig)
{
    std::vector<std::string> lines;
    for (const ProbedComponent& component : rig.Components())
    {
        std::ostringstream line;
        line << component.name << " " << component.type << " " << component.bounds.toString() << " '"
             << component.text << "'";
        for (const std::string& param : component.params)
            line << " " << param;
        lines.push_back(line.str());
    }
    return lines;
}

TEST(ProductGuiLocale, TheEditorBuiltUnderACommaLocaleIsTheOneBuiltUnderC)
{
    const juce::ScopedJuceInitialiser_GUI library;
    ProductGuiRig rig(TRELLION_PLUGIN_BUNDLE);
    // The editor is built once the library's fill told the views: its tags
    // would otherwise show in one build only. Each build is read at once,
    // before its animations move anything.
    bool filled = false;
    ASSERT_TRUE(rig.Open([&filled](ProductGuiRig& opened) { filled = opened.WaitForFilledLibrary(); }));
    ASSERT_TRUE(filled) << "the library filled";
    const std::vector<std::string> underC = Lines(rig);
    ASSERT_GT(underC.size(), 100u);

    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "install locales-all";
    const bool rebuilt = rig.Rebuild();
    const std::vector<std::string> underComma = Lines(rig);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(rebuilt);

    if (underComma.size() != underC.size())
    {
        std::multiset<std::string> onlyComma(underComma.begin(), underComma.end());
        for (const std::string& line : underC)
            if (auto found = onlyComma.find(line); found != onlyComma.end())
                onlyComma.erase(found);
        for (const std::string& line : onlyComma)
            ADD_FAILURE() << "only under the comma locale: " << line;
    }
    ASSERT_EQ(underComma.size(), underC.size());
    int different = 0;
    for (std::size_t i = 0; i < underC.size() && different < 10; ++i)
        if (underComma[i] != underC[i])
        {
            ++different;
            ADD_FAILURE() << "C:     " << underC[i] << "\ncomma: " << underComma[i];
        }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
