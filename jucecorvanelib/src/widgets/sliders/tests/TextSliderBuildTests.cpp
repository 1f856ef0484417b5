// The text view built by the UI builder from a GUI file.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

TEST_F(BuilderTest, AValueBoxWithItsOwnTextStyleShowsItsValueOnceBuilt)
{
    // The element's text attributes are read after the slider showed its
    // first value: the value must survive them.
    MakeBuilder().items = {{1, {"low", "mid", "high"}}};
    ASSERT_TRUE(Build(Gui(R"(
      <textslider title="V" param="1" x="0" y="0" w="60" h="14" text-fontsize="9" text-color="#FFFFFFFF"
                  text-justify="c"/>)")))
        << Error();
    EXPECT_EQ(Find("V")->GetText(), "low");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
