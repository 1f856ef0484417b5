// Shadows and the component effects: reading "fxN" stacks, drawing into
// images without a display, the cache, paint bounds, copies and the state
// colours.

#include "jucecorvanelib/src/graphics/ComponentDropShadow.h"
#include "jucecorvanelib/src/graphics/ComponentDualInnerShadow.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/ComponentInnerShadow.h"
#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/ShadowEffect.h"
#include "jucecorvanelib/src/graphics/StateColours.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ::Corvane::Test::MessageOf;

/** A component carrying effects as the widget base does: its drawable
    covers its own bounds. */
class FXOwner : public juce::Component, public IComponentFXOwner
{
public:
    explicit FXOwner(juce::Rectangle<int> bounds)
    {
        // The component's bounds come first, because the drawable takes its size from them. It
        // covers (0, 0, 40, 20) in local coordinates when the component stands at (20, 20).
        setBounds(bounds);
        drawable.SetBounds(getLocalBounds().toFloat());
    }

    juce::Component& GetComponent() override { return *this; }
    float GetScale() const override { return scale; }
    const ZDrawable& GetCurrentDrawable() const override { return drawable; }
    bool IsHovered() const override { return hovered; }
    ComponentFXStack* GetFXStack() override { return stack.get(); }
    void SetFXStack(std::unique_ptr<ComponentFXStack> s) override { stack = std::move(s); }

    /** Paints one layer of the stack onto a canvas that stands for the
        parent, as the widget's paint does (its painting bounds, moved into
        its own coordinates). */
    void PaintLayer(Canvas& canvas, FXLayer layer)
    {
        // Restores the canvas origin on return, so later layers or direct drawing start again from
        // the parent's coordinates.
        const juce::Graphics::ScopedSaveState state(canvas.g);
        canvas.g.setOrigin(getPosition());
        // A drop shadow of radius 4 and offset (2, 3) on (20, 20, 40, 20) has paint bounds (18,
        // 19, 48, 28); less the position, the area is (-2, -1, 48, 28). The stack must be set
        // before this call.
        const juce::Rectangle<int> area = stack->UnitePaintBounds(getBounds()) - getPosition();
        stack->Paint(canvas.g, layer, area);
    }

    float scale = 1.0f;
    bool hovered = false;
    ZDrawable drawable;
    // Declared last and so destroyed first, while the drawable that its effects may ask for still
    // exists.
    std::unique_ptr<ComponentFXStack> stack;
};

std::unique_ptr<ComponentFXStack> ReadStack(FXOwner& owner, const std::string& attributes)
{
    // The attributes are pasted in as they are. The XML and the context end with this function, so
    // the returned stack has to work without them.
    XmlText xml("<w " + attributes + "/>");
    TableShared context;
    return ComponentFXStack::InitFromXML(owner, &xml.Root(), nullptr, context);
}

TEST(ComponentFXStackTest, EffectsAreNumberedFromOneAndReadWithTheirPrefix)
{
    FXOwner owner({20, 20, 40, 20});
    // Reading starts at fx1 and stops at the first number that is absent, so a lone fx2 is not
    // found. An empty fx1 counts as absent.
    EXPECT_EQ(ReadStack(owner, R"(fx2="drop-shadow")"), nullptr) << "no fx1, no stack";
    EXPECT_EQ(ReadStack(owner, R"(fx1="")"), nullptr);

    // The radius is an expression, "2 * 3" giving 6, and the offset's parts lose their fractions
    // separately. The over-children flag decides the layer, here AboveChildren instead of the
    // AboveContent seen for the dual shadow below.
    const auto stack = ReadStack(owner, R"(fx1="inner-shadow" fx3="drop-shadow" fx1-inner-shadow-color="#FF102030"
        fx1-inner-shadow-radius="2 * 3" fx1-inner-shadow-offset="1.9,2.9" fx1-inner-shadow-over-children="1"
        fx1-use-cache="0" fx1-inner-shadow-allow-approximation="false")");
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->GetEffects().size(), 1u) << "fx3 is not reached without fx2";
    // A cast to a reference throws when the type is wrong, so this line also checks that the type
    // name produced the right class.
    const auto& inner = dynamic_cast<const ComponentInnerShadow&>(*stack->GetEffects()[0]);
    EXPECT_EQ(inner.GetLayer(), FXLayer::AboveChildren);
    EXPECT_FALSE(inner.UsesCache());
    EXPECT_TRUE(inner.IsOn());
    EXPECT_FALSE(inner.mAllowApproximation);
    EXPECT_TRUE(inner.mShadow.mEnabled) << "an effect's shadow is always on";
    EXPECT_TRUE(inner.mShadow.mIsInner);
    EXPECT_EQ(inner.mShadow.mColour, juce::Colour(0xFF102030u));
    EXPECT_FLOAT_EQ(inner.mShadow.mRadius, 6.0f);
    EXPECT_EQ(inner.mShadow.mOffset, juce::Point<int>(1, 2)) << "truncated toward zero";

    // One radius and one offset feed the background edge shadow, which is an outer one, next to
    // the inner mShadow. An effect switched off with fx1-on is still built and kept in the stack.
    const auto dual = ReadStack(owner, R"(fx1="dual-inner-shadow" fx1-dual-inner-shadow-radius="3"
        fx1-dual-inner-shadow-offset="-1,2" fx1-on="0")");
    const auto& pair = dynamic_cast<const ComponentDualInnerShadow&>(*dual->GetEffects()[0]);
    EXPECT_EQ(pair.GetLayer(), FXLayer::AboveContent);
    EXPECT_FALSE(pair.IsOn());
    EXPECT_EQ(pair.mShadow.mColour, juce::Colours::black);
    EXPECT_TRUE(pair.mBackgroundEdgeShadow.mEnabled);
    EXPECT_FALSE(pair.mBackgroundEdgeShadow.mIsInner);
    EXPECT_FLOAT_EQ(pair.mBackgroundEdgeShadow.mRadius, 3.0f);
    EXPECT_EQ(pair.mBackgroundEdgeShadow.mOffset, juce::Point<int>(-1, 2));
}

TEST(ComponentFXStackTest, UnknownTypesAndMalformedOffsetsStopTheBuild)
{
    FXOwner owner({0, 0, 10, 10});
    // Type names are case-sensitive, so "Drop-Shadow" is unknown. An offset needs exactly two
    // parts; one or three are refused with the text quoted.
    const std::pair<std::string, std::string> refusals[] = {
        {R"(fx1="Drop-Shadow")", "[ComponentFXStack] Unknown fx type : Drop-Shadow"},
        {R"(fx1="drop-shadow" fx1-drop-shadow-offset="3")",
         "[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"3\"."},
        {R"(fx1="drop-shadow" fx1-drop-shadow-offset="1,2,3")",
         "[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"1,2,3\"."},
    };
    // The lambda names attributes in an explicit capture because C++17 does not let a structured
    // binding be captured directly.
    for (const auto& [attributes, message] : refusals)
        EXPECT_EQ(MessageOf([&, &attributes = attributes] { ReadStack(owner, attributes); }), message)
            << attributes;
}

/** The shadow of the issue's example: 40 × 20 at (20, 20), radius 4, offset
    (2, 3), over an opaque white rectangle. */
class ShadowDrawingTest : public ::testing::Test
{
protected:
    ShadowDrawingTest() { canvas.g.fillAll(juce::Colours::transparentBlack); }

    void FillRectangle()
    {
        canvas.g.setColour(juce::Colours::white);
        canvas.g.fillRect(20, 20, 40, 20);
    }
    bool InsideUnchanged(juce::Colour expected) const
    {
        // The shape covers x from 20 to 59 and y from 20 to 39; the far edges are excluded, as in
        // OutsideUntouched.
        for (int y = 20; y < 40; ++y)
            for (int x = 20; x < 60; ++x)
                if (canvas.At(x, y) != expected)
                    return false;
        return true;
    }
    bool OutsideUntouched() const
    {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if ((x < 20 || x >= 60 || y < 20 || y >= 40) && canvas.At(x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    FXOwner owner{{20, 20, 40, 20}};
    Canvas canvas{100, 100};
};

TEST_F(ShadowDrawingTest, ADropShadowIsABlurredMovedCopyThatNeverCoversTheShape)
{
    // Both ways of blurring must meet the same conditions, which are loose enough not to depend on
    // exact pixel values.
    for (const char* approximation : {"0", "1"})
    {
        // A new image for each round, since a second shadow over the first would add up. The stack
        // is rebuilt too, so no cached image is carried over.
        Canvas fresh(100, 100);
        owner.stack = ReadStack(owner, std::string(R"(fx1="drop-shadow" fx1-drop-shadow-radius="4")"
                                                   R"( fx1-drop-shadow-offset="2,3")"
                                                   R"( fx1-drop-shadow-allow-approximation=")") +
                                           approximation + "\"");
        // The white shape goes down before the layer that normally lies beneath it. Any shadow
        // painted over the shape would then darken its pixels, which InsideUnchanged would notice.
        fresh.g.setColour(juce::Colours::white);
        fresh.g.fillRect(20, 20, 40, 20);
        owner.PaintLayer(fresh, FXLayer::BelowContent);
        // InsideUnchanged and the checks below read canvas, so the finished image is handed over
        // to it.
        std::swap(canvas.image, fresh.image);
        EXPECT_TRUE(InsideUnchanged(juce::Colours::white)) << "approximation " << approximation;
        // Moved by (2, 3), the shape ends at pixel (61, 42), which is outside the original. The
        // pixel (66, 47) used for the fading check lies five further on each axis, beyond the
        // radius of 4.
        EXPECT_GT(canvas.AlphaAt(61, 42), 0) << "approximation " << approximation;
        EXPECT_EQ(canvas.AlphaAt(10, 10), 0) << "far from the shadow";
        EXPECT_GT(canvas.AlphaAt(61, 42), canvas.AlphaAt(66, 47)) << "fading outward";
    }
}

TEST_F(ShadowDrawingTest, AnInnerShadowDarkensTheInsideEdgeOnly)
{
    for (const char* approximation : {"0", "1"})
    {
        // The canvas is shared by both rounds, so the first round's shadow has to be wiped before
        // the white shape is drawn again.
        canvas.image.clear(canvas.image.getBounds());
        FillRectangle();
        owner.stack = ReadStack(owner, std::string(R"(fx1="inner-shadow" fx1-inner-shadow-radius="4")"
                                                   R"( fx1-inner-shadow-allow-approximation=")") +
                                           approximation + "\"");
        owner.PaintLayer(canvas, FXLayer::AboveContent);
        // The shadow is black on white, so a lower red value means a darker pixel. (20, 30) lies
        // on the left edge and (40, 20) on the top edge, while (40, 30) is the centre, 10 pixels
        // from the nearest edge and out of reach of radius 4.
        EXPECT_LT(canvas.At(20, 30).getRed(), 200) << "approximation " << approximation;
        EXPECT_LT(canvas.At(40, 20).getRed(), 200) << "approximation " << approximation;
        EXPECT_GT(canvas.At(40, 30).getRed(), 240) << "the middle keeps its colour";
        EXPECT_TRUE(OutsideUntouched()) << "approximation " << approximation;
    }
}

TEST_F(ShadowDrawingTest, ScaledRadiiBelowOnePixelAndTransparentColoursDrawNothing)
{
    // Drawn straight through ShadowEffect without a component, so the scale can be passed in for
    // each call.
    const juce::Path square = [] {
        juce::Path p;
        p.addRectangle(30.0f, 30.0f, 20.0f, 20.0f);
        return p;
    }();
    ShadowEffect shadow{true, juce::Colours::black, 1.5f, {}, false};
    shadow.DrawForPath(canvas.g, square, 0.5f);
    EXPECT_TRUE(canvas.IsUntouched()) << "1.5 × 0.5 truncates to 0";
    shadow.mColour = juce::Colours::transparentBlack;
    // The radius is raised well above one pixel, so the zero alpha is the only thing left that can
    // stop the drawing.
    shadow.mRadius = 8.0f;
    shadow.DrawForPath(canvas.g, square, 1.0f);
    shadow.DrawForRectangle(canvas.g, square.getBounds(), 1.0f);
    EXPECT_TRUE(canvas.IsUntouched()) << "alpha 0";
    // The counterpart to the checks above: with a visible colour and a radius of exactly one pixel
    // something is drawn, so the empty canvas earlier was not due to the path or the canvas.
    shadow.mColour = juce::Colours::black;
    shadow.mRadius = 2.0f;
    shadow.DrawForPath(canvas.g, square, 0.5f);
    EXPECT_FALSE(canvas.IsUntouched()) << "2 × 0.5 gives 1";
}

TEST(ComponentFXTest, ADropShadowPaintsBeyondTheComponentByTheScaledRadius)
{
    FXOwner owner({20, 20, 40, 20});
    owner.scale = 1.5f;
    owner.stack = ReadStack(owner, R"(fx1="drop-shadow" fx1-drop-shadow-radius="3" fx1-drop-shadow-offset="2,-2"
        fx2="inner-shadow" fx2-inner-shadow-radius="9")");
    // R' = round(4.5) = 5; the offset scaled and truncated: (3, -3).
    EXPECT_EQ(owner.stack->GetEffects()[0]->GetPaintBounds(), juce::Rectangle<int>(18, 12, 50, 30));
    // The radius of 9 adds nothing, because an inner shadow stays within the shape.
    EXPECT_EQ(owner.stack->GetEffects()[1]->GetPaintBounds(), owner.getBounds()) << "inside only";
    EXPECT_EQ(owner.stack->UnitePaintBounds(owner.getBounds()), juce::Rectangle<int>(18, 12, 50, 30));
}

/** Counts the draws of a drop shadow. */
class CountingDropShadow : public ComponentDropShadow
{
public:
    using ComponentDropShadow::ComponentDropShadow;
    // Counts and then really draws, so the same run can check both the number of draws and the
    // pixels. With the cache on, the count rises only when the cached image has to be made again.
    void Draw(juce::Graphics& g, juce::Rectangle<int> area) override
    {
        ++draws;
        ComponentDropShadow::Draw(g, area);
    }
    int draws = 0;
};

TEST(ComponentFXTest, TheCacheIsDrawnOnceUntilTheComponentMovesOrIsResized)
{
    FXOwner owner({20, 20, 40, 20});
    CountingDropShadow effect(owner);
    effect.mShadow = {true, juce::Colours::black, 4.0f, {2, 3}, false};
    Canvas canvas(100, 100);
    // In the component's coordinates, and larger than the shadow's own (-2, -1, 48, 28). The
    // canvas origin is not moved here, so the component's corner falls on pixel (0, 0), and (41,
    // 22) matches (61, 42) in the drawing test above.
    const juce::Rectangle<int> area(-10, -10, 60, 40);
    effect.Paint(canvas.g, area);
    effect.Paint(canvas.g, area);
    EXPECT_EQ(effect.draws, 1);
    EXPECT_GT(canvas.AlphaAt(41, 22), 0) << "the cached image lands where it was drawn";
    // The centre of the shape. The shape itself is not painted, so alpha 0 here means that the
    // shadow was cut out beneath it.
    EXPECT_EQ(canvas.AlphaAt(20, 10), 0) << "never over the shape";

    // Size and position change one at a time, with a paint after each, so either change alone is
    // shown to discard the cached image.
    owner.setSize(50, 20);
    effect.Paint(canvas.g, area);
    EXPECT_EQ(effect.draws, 2) << "resized";
    owner.setTopLeftPosition(25, 20);
    effect.Paint(canvas.g, area);
    EXPECT_EQ(effect.draws, 3) << "moved";

    // Two paints without the cache take the count from 3 to 5; switching the effect off then
    // leaves it at 5.
    effect.SetUseCache(false);
    effect.Paint(canvas.g, area);
    effect.Paint(canvas.g, area);
    EXPECT_EQ(effect.draws, 5) << "no cache: every paint draws";
    effect.SetOn(false);
    effect.Paint(canvas.g, area);
    EXPECT_EQ(effect.draws, 5) << "off";
}

/** An effect type the stack does not know. */
class UnknownFX : public ComponentDropShadow
{
public:
    using ComponentDropShadow::ComponentDropShadow;
    // The class is still a ComponentDropShadow, so only this name makes it unknown. CopyTo
    // therefore goes by the type name, and a new effect class has to be added there.
    std::string GetTypeName() const override { return "glow"; }
};

TEST(ComponentFXTest, CopiesTakeEveryFieldButTheCacheAndSkipUnknownTypes)
{
    FXOwner source({0, 0, 30, 30});
    source.stack = ReadStack(source, R"(fx1="inner-shadow" fx1-inner-shadow-radius="5" fx1-inner-shadow-offset="1,1"
        fx1-inner-shadow-over-children="1" fx1-use-cache="0" fx2="drop-shadow" fx2-drop-shadow-color="#80FF0000"
        fx2-drop-shadow-allow-approximation="0")");
    // A third effect, placed after the two known ones, so the copy should hold two.
    source.stack->Append(std::make_unique<UnknownFX>(source));
    Canvas canvas(30, 30);
    // Fills the source's cache. Without a cached image here, the later check that the copy has
    // none would prove nothing.
    source.stack->GetEffects()[1]->Paint(canvas.g, {0, 0, 30, 30});
    ASSERT_TRUE(source.stack->GetEffects()[1]->HasCachedImage());

    FXOwner destination({5, 5, 30, 30});
    ::Corvane::Test::CapturingLogSink log;
    source.stack->CopyTo(destination);
    // The destination had no stack, so CopyTo has to create one and hand it over through the
    // owner.
    ASSERT_NE(destination.stack, nullptr);
    ASSERT_EQ(destination.stack->GetEffects().size(), 2u);
    EXPECT_TRUE(log.Contains("Trying to copy unknown FX type :glow. Maybe you forgot to add it to the "
                             "ComponentFXStack::CopyTo() method."));
    const auto& inner = dynamic_cast<const ComponentInnerShadow&>(*destination.stack->GetEffects()[0]);
    EXPECT_EQ(inner.GetLayer(), FXLayer::AboveChildren);
    EXPECT_FALSE(inner.UsesCache());
    EXPECT_FLOAT_EQ(inner.mShadow.mRadius, 5.0f);
    EXPECT_EQ(inner.mShadow.mOffset, juce::Point<int>(1, 1));
    const auto& drop = dynamic_cast<const ComponentDropShadow&>(*destination.stack->GetEffects()[1]);
    EXPECT_EQ(drop.mShadow.mColour, juce::Colour(0x80FF0000u));
    EXPECT_FALSE(drop.mAllowApproximation);
    EXPECT_FALSE(drop.HasCachedImage()) << "the cache is never copied";

    // Drops the message from the copy above, so the next check can only match what the direct call
    // logs.
    log.Clear();
    // The target is an inner shadow, so the types do not match; this is logged and does not throw.
    drop.CopyToImpl(*source.stack->GetEffects()[0]);
    EXPECT_TRUE(log.Contains("Trying to copy an ComponentDropShadow into a component FX that is not a "
                             "ComponentDropShadow."));
}

TEST(StateColoursTest, DisabledWinsOverHoveredWhenGiven)
{
    FXOwner owner({0, 0, 10, 10});
    TableShared context;
    XmlText both(R"(<w line="#FF000001" hover-line="#FF000002" disable-line="#FF000003"/>)");
    XmlText hoverOnly(R"(<w line="#FF000001" hover-line="#FF000002"/>)");
    StateColours colours;
    // Before InitFromXML there is no owner to ask for its state, and the result is the default
    // transparent colour.
    EXPECT_EQ(colours.GetColour(), juce::Colour()) << "no owner";

    // The variants are found by putting hover- and disable- before the attribute name.
    colours.InitFromXML("line", &both.Root(), nullptr, context, &owner);
    EXPECT_EQ(colours.GetColour(), juce::Colour(0xFF000001u));
    // No second InitFromXML is needed: the owner's state is read at the time of GetColour, so the
    // owner has to stay alive as long as the colours are asked for.
    owner.hovered = true;
    EXPECT_EQ(colours.GetColour(), juce::Colour(0xFF000002u));
    // Hovered stays true from here on, so the result shows which state wins.
    owner.setEnabled(false);
    EXPECT_EQ(colours.GetColour(), juce::Colour(0xFF000003u));

    // Reading again on the same object removes the earlier disabled colour. The owner is still
    // disabled and hovered, so the hover colour is next in line.
    colours.InitFromXML("line", &hoverOnly.Root(), nullptr, context, &owner);
    EXPECT_EQ(colours.GetColour(), juce::Colour(0xFF000002u)) << "disabled and hovered, no disabled colour";
    XmlText none(R"(<w/>)");
    // An element without attributes leaves the normal colour from the previous read. The owner is
    // still both disabled and hovered, so a variant that had survived would show here.
    colours.InitFromXML("line", &none.Root(), nullptr, context, &owner);
    EXPECT_EQ(colours.GetColour(), juce::Colour(0xFF000001u)) << "the normal colour is kept, the variants dropped";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
