// The cached texture of a component drawn through the OpenGL pass, without
// a context: invalid areas, coalesced painting and the render's answers.

#include "jucecorvanelib/src/widgets/panels/BaseViewOpenGLAdapter.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** Fills itself red and records what each paint was asked to cover. */
class PaintProbe : public OpenGLRenderedSmartComponent
{
public:
    // A JUCE component starts invisible and ignores repaint requests in that state, so the tests
    // that call repaint depend on this.
    explicit PaintProbe(const std::string& name) : OpenGLRenderedSmartComponent(name) { setVisible(true); }
    void paint(juce::Graphics& g) override
    {
        ++paints;
        // The clip bounds show how large an area one paint was asked for, which the paint count
        // alone cannot tell.
        clips.push_back(g.getClipBounds());
        g.fillAll(juce::Colours::red);
    }
    void RenderOpenGLUnderlay() override { hooks.push_back("under"); }
    void RenderOpenGLOverlay() override { hooks.push_back("over"); }

    int paints = 0;
    std::vector<juce::Rectangle<int>> clips;
    std::vector<std::string> hooks;
};

TEST(CachedTextureTest, ItExistsOnlyBetweenContextCreatedAndClosing)
{
    PaintProbe probe("P");
    probe.setSize(100, 50);
    // Being drawn through OpenGL is a property of the type and holds before there is a context;
    // only the texture depends on one.
    EXPECT_TRUE(probe.IsOpenGLRendered());
    EXPECT_FALSE(probe.HasOpenGLContent());
    EXPECT_EQ(probe.GetCachedTexture(), nullptr);

    probe.OpenGLContextCreated();
    OpenGLRenderedSmartComponent::CachedTexture* first = probe.GetCachedTexture();
    ASSERT_NE(first, nullptr);
    // The texture is also installed as JUCE's cached image for the component, which is how
    // ordinary repaint calls reach its invalid areas.
    EXPECT_EQ(probe.getCachedComponentImage(), first);
    EXPECT_EQ(first->GetInvalidAreas().getBounds(), juce::Rectangle<int>(0, 0, 100, 50)) << "all of it at first";

    // The pointer in first is stale from here on. The new texture is only checked for null, since
    // an allocator may hand out the same address again.
    probe.OpenGLContextClosing();
    EXPECT_EQ(probe.GetCachedTexture(), nullptr);
    EXPECT_EQ(probe.getCachedComponentImage(), nullptr);
    probe.OpenGLContextCreated();
    EXPECT_NE(probe.GetCachedTexture(), nullptr);
    EXPECT_FALSE(probe.GetCachedTexture()->GetInvalidAreas().isEmpty()) << "a new context repaints in full";
}

TEST(CachedTextureTest, InvalidatingAnEmptyComponentLeavesNothingToPaint)
{
    PaintProbe probe("P");
    // One zero side is enough to make the area empty. invalidateAll still answers true, but
    // nothing is recorded and no paint follows.
    probe.setSize(0, 50);
    probe.OpenGLContextCreated();
    ASSERT_NE(probe.GetCachedTexture(), nullptr);
    EXPECT_TRUE(probe.GetCachedTexture()->invalidateAll());
    EXPECT_TRUE(probe.GetCachedTexture()->GetInvalidAreas().isEmpty());
    probe.PaintPendingAreas();
    EXPECT_EQ(probe.paints, 0);
}

TEST(CachedTextureTest, OverlappingInvalidationsArePaintedOnceAsTheirUnion)
{
    PaintProbe probe("P");
    probe.setSize(100, 50);
    probe.OpenGLContextCreated();
    // Uses up the full invalidation made with the texture, so that the counts below come from the
    // two repaint calls alone.
    probe.PaintPendingAreas();
    ASSERT_EQ(probe.paints, 1);
    const juce::Image& image = probe.GetCachedTexture()->GetImage();
    // The last pixel of a 100 by 50 image, so the fill reached the far corner.
    EXPECT_EQ(image.getPixelAt(99, 49), juce::Colours::red);

    probe.paints = 0;
    probe.clips.clear();
    // The squares span 10 to 30 and 20 to 40 on both axes. Their common bounds are 10, 10, 30, 30,
    // and the single paint is clipped to that whole box, including corners that neither square
    // touched.
    probe.repaint(10, 10, 20, 20);
    probe.repaint(20, 20, 20, 20);
    juce::RectangleList<int> expected(juce::Rectangle<int>(10, 10, 20, 20));
    expected.add(juce::Rectangle<int>(20, 20, 20, 20));
    EXPECT_EQ(probe.GetCachedTexture()->GetInvalidAreas().getBounds(), expected.getBounds());
    probe.PaintPendingAreas();
    EXPECT_EQ(probe.paints, 1) << "one paint for both";
    ASSERT_EQ(probe.clips.size(), 1u);
    EXPECT_EQ(probe.clips[0], juce::Rectangle<int>(10, 10, 30, 30));
    EXPECT_TRUE(probe.GetCachedTexture()->GetInvalidAreas().isEmpty());
    probe.PaintPendingAreas();
    EXPECT_EQ(probe.paints, 1) << "nothing left";
}

TEST(CachedTextureTest, AResizeRepaintsEverythingAndThePaintOfTheCachedImagePaintsTheComponentInsteadOfThePass)
{
    PaintProbe probe("P");
    probe.setSize(100, 50);
    probe.OpenGLContextCreated();
    probe.PaintPendingAreas();
    // The area of the old size was already painted, so what is invalid now comes from the resize
    // alone.
    probe.setSize(120, 60);
    EXPECT_EQ(probe.GetCachedTexture()->GetInvalidAreas().getBounds(), juce::Rectangle<int>(0, 0, 120, 60));

    // The context's component painting: the component is painted there, and
    // the invalid areas are its to repaint from then on.
    juce::Image software(juce::Image::ARGB, 120, 60, true);
    juce::Graphics g(software);
    probe.getCachedComponentImage()->paint(g);
    EXPECT_EQ(software.getPixelAt(5, 5), juce::Colours::red);
    // One paint went into the pass's image before the resize and one went into the software image
    // here.
    EXPECT_EQ(probe.paints, 2);
    probe.repaint();
    // Once the component has been painted through the cached image, this call empties the invalid
    // areas without calling paint, so the count stays at 2.
    probe.PaintPendingAreas();
    EXPECT_EQ(probe.paints, 2) << "no second paint into the pass's image";
    EXPECT_TRUE(probe.GetCachedTexture()->GetInvalidAreas().isEmpty());
}

TEST(CachedTextureTest, WithoutACurrentContextTheRenderAnswersMinusOneAndTheHooksStillRun)
{
    PaintProbe probe("P");
    probe.setSize(100, 50);
    probe.OpenGLContextCreated();
    probe.PaintPendingAreas();
    // Even with an image painted and ready, rendering has no current context to draw with.
    EXPECT_EQ(probe.Render(), -1);
    probe.RenderOpenGL();
    // The list holds a single pair in this order, so Render by itself ran neither hook and
    // RenderOpenGL ran each once.
    EXPECT_EQ(probe.hooks, (std::vector<std::string>{"under", "over"}));
}

TEST(CachedTextureTest, TheComponentNeverMarksTheRenderStateForTheSoftwarePath)
{
    DeclarativeUI::SmartComponent parent("parent");
    auto* probe = new PaintProbe("P");
    parent.addAndMakeVisible(probe);
    // In JUCE addAndMakeVisible does not take ownership; the named child list does, so the test
    // deletes nothing itself.
    parent.AddNamedChild(probe);
    probe->UpdateRenderStateFlags();
    EXPECT_FALSE(probe->HasOpenGLContent());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** Counts the context-created calls it is told. */
class CreatedProbe : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    // Only counts and does not call the base class, so the number is exactly how often the adapter
    // told this child.
    void OpenGLContextCreated() override { ++created; }
    int created = 0;
};

TEST(BaseViewOpenGLAdapterTest, ItsFirstRenderTellsItsChildrenOnceAndANewContextTellsThemAgain)
{
    BaseViewOpenGLAdapter adapter("Slot 1 View Comp");
    EXPECT_TRUE(adapter.IsOpenGLRendered());
    auto* child = new CreatedProbe("child");
    adapter.addAndMakeVisible(child);
    adapter.AddNamedChild(child);
    // Two renders in a row with a count of 1 show that the adapter remembers having told its
    // children.
    adapter.RenderOpenGL();
    adapter.RenderOpenGL();
    EXPECT_EQ(child->created, 1);
    adapter.OpenGLContextCreated();
    adapter.RenderOpenGL();
    // The count is 2 and not 3: the new context and the render after it tell the child once
    // between them.
    EXPECT_EQ(child->created, 2);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
