#pragma once

// A widget drawn through OpenGL on a desktop window inside the test's own
// virtual X server (Mesa), with one of the product's shader programs read
// from the source tree (TRELLION_SHADER_DIR) into the fixture's resources.

#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** "vertex.glsl" or "fragment.glsl" of the program, e.g. "common/Default". */
inline std::string ReadProductShader(const std::string& program, const std::string& file)
{
    std::ifstream in(std::string(TRELLION_SHADER_DIR) + "/" + program + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename Condition>
bool PumpUntil(Condition condition)
{
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return condition();
}

/** Red, green and blue each within the tolerance. */
inline bool NearRgb(std::uint32_t shown, std::uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((shown >> shift) & 0xFFu) - static_cast<int>((expected >> shift) & 0xFFu)) >
            tolerance)
            return false;
    return true;
}

class ShaderWindowTest : public ::testing::Test
{
protected:
    ShaderWindowTest(std::string program, int width, int height)
        : ShaderWindowTest(std::vector<std::string>{std::move(program)}, width, height)
    {
    }
    /** Several programs in the resources; the first is the one CompileAndLink builds. */
    ShaderWindowTest(std::vector<std::string> programs, int width, int height)
        : mPrograms(std::move(programs)), mProgram(mPrograms.front()), mWidth(width), mHeight(height)
    {
    }

    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        fixture = std::make_unique<BuilderFixture>(&view);
        for (const std::string& program : mPrograms)
            for (const char* file : {"vertex.glsl", "fragment.glsl"})
                fixture->Write("shaders/" + program + "/" + file, ReadProductShader(program, file));
        view.setSize(mWidth, mHeight);
        // The root's own software background would be painted over what
        // the widgets render with OpenGL.
        view.SetBackgroundColour(juce::Colour(0x00000000u));
    }
    void TearDown() override
    {
        view.DestroyOpenGLContext();
        if (base != nullptr)
            base->removeFromDesktop();
        base.reset();
        fixture.reset();
    }

    /** The view on a desktop window at the screen's origin. */
    void Show()
    {
        base = std::make_unique<DeclarativeUI::Test::CountingBaseView>(fixture->builder.get(), &view, true);
        base->setBounds(0, 0, mWidth, mHeight);
        view.SetBaseView(base.get());
        base->addToDesktop(0);
        base->setVisible(true);
        ASSERT_TRUE(PumpUntil([this] { return base->isShowing(); }));
    }

    /** Shows the view, attaches its context and builds the program as the
        render state does; empty, or the compiler's or linker's error. */
    std::string CompileAndLink()
    {
        Show();
        view.AttachOpenGLContext();
        juce::OpenGLContext* context = view.GetOpenGLContext();
        if (context == nullptr)
            return "no context";
        std::string error = "not run";
        const std::string vertex = ReadProductShader(mProgram, "vertex.glsl");
        const std::string fragment = ReadProductShader(mProgram, "fragment.glsl");
        context->executeOnGLThread(
            [&](juce::OpenGLContext& current) {
                juce::OpenGLShaderProgram program(current);
                const bool built =
                    program.addVertexShader(juce::OpenGLHelpers::translateVertexShaderToV3(vertex)) &&
                    program.addFragmentShader(juce::OpenGLHelpers::translateFragmentShaderToV3(fragment)) &&
                    program.link();
                error = built ? std::string() : program.getLastError().toStdString();
            },
            true);
        return error;
    }

    /** The pixel shown at (x, y) of the window, 0 when it cannot be read. */
    std::uint32_t Pixel(int x, int y) const
    {
        const juce::Point<int> origin = base->getScreenPosition();
        const auto shown = Corvane::Test::CaptureScreenArea(origin.x + x, origin.y + y, 1, 1);
        return shown.argb.empty() ? 0u : shown.At(0, 0);
    }

    DeclarativeUI::ViewComp view{"View"};
    std::unique_ptr<BuilderFixture> fixture;
    std::unique_ptr<DeclarativeUI::Test::CountingBaseView> base;

private:
    std::vector<std::string> mPrograms;
    std::string mProgram;
    int mWidth;
    int mHeight;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

} // namespace Corvane::JuceCorvaneLib::Test
