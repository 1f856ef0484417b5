// The function editor drawn through OpenGL on a desktop window inside the
// test's own virtual X server (Mesa): a rising line built from a GUI file
// renders through the tracer program, read back from the X server.

#include "jucecorvanelib/src/widgets/functionEditor/FunctionDataBlock.h"
#include "jucecorvanelib/src/widgets/functionEditor/ParamDataFunctionEditor.h"
#include "jucecorvanelib/src/widgets/tests/ShaderWindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

constexpr int kDataId = 100;

class FunctionEditorOpenGLTest : public ShaderWindowTest
{
protected:
    FunctionEditorOpenGLTest()
        : ShaderWindowTest(std::vector<std::string>{"common/FunctionTracer", "common/Default"}, 400, 200)
    {
    }
};

TEST_F(FunctionEditorOpenGLTest, RisingLineShowsInTheCurveColour)
{
    FakeParam& data = fixture->generator.params[kDataId];
    data.name = "FunctionData";
    data.data = true;
    data.dataSize = static_cast<int>(FunctionDataBlock::kBlockSize);
    data.bytes.assign(FunctionDataBlock::kBlockSize, 0);
    const float records[6] = {0.0f, 0.2f, 0.5f, 1.0f, 0.8f, 0.5f};
    const std::uint32_t count = 2;
    std::memcpy(data.bytes.data(), &count, 4);
    std::memcpy(data.bytes.data() + 4, records, sizeof records);
    fixture->generator.mappings[kDataId] = WrapperLib::ParamValueMapping();

    ASSERT_TRUE(fixture->Build("<paramdata-functioneditor title=\"F\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" "
                               "edge-continuity=\"0\" curve-color=\"FF30E0A0\">"
                               "<multiple_params title=\"function-data\" param=\"" +
                                   std::to_string(kDataId) + "\"/></paramdata-functioneditor>",
                               400, 200))
        << fixture->builder->GetLastError();
    auto* editor = fixture->Find<ParamDataFunctionEditor>("F");
    ASSERT_NE(editor, nullptr);
    editor->UpdateViewFromModel(kDataId);
    ASSERT_EQ(editor->GetPoints().size(), 2u);
    ASSERT_TRUE(editor->IsOpenGLRendered());
    Show();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);

    // From (20, 148) to (380, 52): the middle of the line, and the empty corner above it. The
    // tracer brightens the line's core, hence the tolerance.
    const int x = 200;
    const int y = 100;
    const bool shown = PumpUntil([&] {
        view.GetOpenGLContext()->triggerRepaint();
        return view.WasFrameRendered() && NearRgb(Pixel(x, y), 0xFF30E0A0u, 64);
    });
    EXPECT_TRUE(shown) << std::hex << Pixel(x, y);
    EXPECT_FALSE(NearRgb(Pixel(40, 30), 0xFF30E0A0u, 64)) << std::hex << Pixel(40, 30);
    // The end point's marker, filled white, stays above the curve.
    EXPECT_TRUE(NearRgb(Pixel(380, 52), 0xFFFFFFFFu, 40)) << std::hex << Pixel(380, 52);
    EXPECT_GE(view.GetRenderState().GetCompileCount(), 1);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
