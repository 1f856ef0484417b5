// Placing a component against a reference component: the alignment codes,
// the attributes with their older names, the aligned positions and the
// checks against the parent.

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

using Corvane::Test::MessageOf;

TEST(ReferencePositionParse, CodesOfAlignmentTexts)
{
    // The codes of the two halves add up, in either order: TO is 1 and LI is 16, giving 17, while
    // LI with BO is 16 + 3 = 19. C adds nothing, so BOC is plain BO and CC is 0. The text "0" has
    // a code of its own, 128, and must not be confused with the centre's 0.
    const std::pair<const char*, int> cases[] = {
        {"TOLI", 17}, {"LIBO", 19}, {"BOC", 3}, {"CRO", 32}, {"CC", 0}, {"C", 0}, {"0", 128},
        {"TI", 2},    {"BI", 4},    {"LO", 8},  {"RI", 24}, {"BORO", 35},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(ReferencePosition::ParseAlignment(text), code) << text;
}

TEST(ReferencePositionParse, BadTextsQuoteWhatFailed)
{
    // When the first half is good and the second is not, only the second is quoted, as for TOXO.
    // The other texts, the empty one included, are quoted whole.
    const std::pair<const char*, const char*> cases[] = {
        {"TOL", "\"TOL\""}, {"X", "\"X\""}, {"XO", "\"XO\""}, {"CL", "\"CL\""}, {"", "\"\""}, {"TOXO", "\"XO\""},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(MessageOf([&] { ReferencePosition::ParseAlignment(text); }),
                  std::string("bad alignment syntax for reference position: ") + quoted)
            << text;
}

/** A 400 × 300 parent with a reference at (100, 100, 50, 20) inside a
    nested panel, and the placed 30 × 10 component. */
class ReferencePositionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.setBounds(0, 0, 400, 300);
        // Nested origins add up, 60 + 40 and 40 + 60, so a position worked out in the panel's
        // coordinates instead of the parent's would differ.
        panel.setBounds(60, 40, 200, 200);
        reference.setBounds(40, 60, 50, 20); // (100, 100) in the parent
        parent.addAndMakeVisible(panel);
        panel.addAndMakeVisible(reference);
        parent.addAndMakeVisible(component);
        component.setSize(30, 10);
        position.referenceNames = {"Ref"};
        // Names are registered separately from JUCE's child lists; the reference sits two levels
        // below the parent that ResolveReferences is given.
        parent.AddNamedChild(&panel);
        panel.AddNamedChild(&reference);
    }
    void TearDown() override
    {
        // Detached innermost first, while all the components are still alive.
        panel.DetachNamedChild(&reference);
        parent.DetachNamedChild(&panel);
    }

    /** Reads the attributes of one element. */
    void Read(const std::string& attributes)
    {
        // Held in a member, so the parsed element stays alive after this call until the next Read
        // or the end of the test.
        mDocument = std::make_unique<XmlDocument>("<c " + attributes + "/>", XmlParseMode::kDefault, "c");
        position.ReadAttributes(mDocument->Root(), nullptr, "c", context);
    }

    SShared context;
    SmartComponent parent{"parent"};
    SmartComponent panel{"panel"};
    SmartComponent reference{"Ref"};
    SmartComponent component{"c"};
    ReferencePosition position;
    std::unique_ptr<XmlDocument> mDocument;
};

TEST_F(ReferencePositionTest, AlignedPositions)
{
    position.ResolveReferences(parent);
    ASSERT_EQ(position.referenceName, "Ref");
    struct Case
    {
        const char* alignment;
        float x, y;
    };
    // Pinned as the formulas stand: "LI" aligns right edges, "TI" bottom edges.
    const Case cases[] = {
        {"TOLI", 120, 90}, // above, right edges aligned
        {"BORO", 150, 120},
        {"C", 110, 105},
        {"TILO", 70, 110},
        {"BIRI", 100, 100},
    };
    // With the reference at (100, 100, 50, 20) and a 30 × 10 component, TOLI gives x = 100 + 50 -
    // 30 = 120 and y = 100 - 10 = 90. C gives 100 + (50 - 30) / 2 = 110 and 100 + (20 - 10) / 2 =
    // 105. TILO gives 100 - 30 = 70 and 100 + 20 - 10 = 110.
    for (const Case& c : cases)
    {
        position.alignment = ReferencePosition::ParseAlignment(c.alignment);
        position.ComputePosition(component);
        EXPECT_FLOAT_EQ(position.x, c.x) << c.alignment;
        EXPECT_FLOAT_EQ(position.y, c.y) << c.alignment;
    }
}

TEST_F(ReferencePositionTest, PaddingIsScaledWithTheComponent)
{
    OpenGLRenderState state;
    state.SetScale(2.0f);
    component.ZDrawable::SetScaleSource(&state);
    position.ResolveReferences(parent);
    Read("rf-alignment=\"BO\" rf-padding-alignment=\"10\"");
    position.ComputePosition(component);
    // BO alone gives 100 + 20 = 120; the padding of 10 doubles with the scale and is subtracted,
    // which moves the component up.
    EXPECT_FLOAT_EQ(position.y, 120.0f - 20.0f);
    // The state is a local while the component belongs to the fixture, so the pointer has to be
    // cleared before the test returns.
    component.ZDrawable::SetScaleSource(nullptr);
}

TEST_F(ReferencePositionTest, InitKeepsFractionsOfTheParent)
{
    position.ResolveReferences(parent);
    Read("rf-alignment=\"TOLI\"");
    // ComputePosition leaves pixels in x and y; InitRefPosition goes on to divide them by the
    // parent's size, here 120 / 400 and 90 / 300, both 0.3.
    position.InitRefPosition(component);
    EXPECT_FLOAT_EQ(position.x, 120.0f / 400.0f);
    EXPECT_FLOAT_EQ(position.y, 90.0f / 300.0f);
    EXPECT_FALSE(position.explicitPosition);
}

TEST_F(ReferencePositionTest, ExplicitPositionAndDefaultPlacement)
{
    position.ResolveReferences(parent);
    Read("rf-x=\"40\" rf-y=\"30\"");
    position.InitRefPosition(component);
    // Set because the position came from rf-x and rf-y; 40 / 400 and 30 / 300 both give 0.1.
    EXPECT_TRUE(position.explicitPosition);
    EXPECT_FLOAT_EQ(position.x, 0.1f);
    EXPECT_FLOAT_EQ(position.y, 0.1f);

    // A fresh object without any attributes read, so neither an alignment nor a position has been
    // asked for.
    ReferencePosition above;
    above.referenceNames = {"Ref"};
    above.ResolveReferences(parent);
    above.InitRefPosition(component);
    EXPECT_FLOAT_EQ(above.x, 100.0f / 400.0f); // left edges aligned, just above
    EXPECT_FLOAT_EQ(above.y, 90.0f / 300.0f);
}

TEST_F(ReferencePositionTest, ComponentWiderThanItsParentFails)
{
    position.ResolveReferences(parent);
    component.setSize(500, 10);
    position.alignment = ReferencePosition::ParseAlignment("BORI");
    // The reported x is the parent's width less the component's, 400 - 500 = -100.
    EXPECT_EQ(MessageOf([&] { position.InitRefPosition(component); }),
              "Component not well positionned - x:-100.000000");
}

TEST_F(ReferencePositionTest, ComponentTooHighNamesTheReference)
{
    position.ResolveReferences(parent);
    // The bottom edge would be at 20 + 290 = 310, past the parent's 300.
    component.setSize(30, 290);
    position.x = 10;
    position.y = 20;
    EXPECT_EQ(MessageOf([&] { position.InitRefPosition(component); }),
              "Component too high - y:20.000000 h:290 ph:300 for component Ref");
}

TEST_F(ReferencePositionTest, AttributeErrorsAndOlderNames)
{
    EXPECT_EQ(MessageOf([&] { Read("rf-alignment=\"TO\" rf-x=\"3\""); }),
              "c : rf-alignment is not compatible with rf-{x|y}[-rel]");

    // Alignment "0" may be combined with rf-x, unlike TO above. A new object keeps the failed read
    // from having any influence.
    ReferencePosition unaligned;
    mDocument = std::make_unique<XmlDocument>("<c rf-alignment=\"0\" rf-x=\"3\"/>", XmlParseMode::kDefault, "c");
    EXPECT_NO_THROW(unaligned.ReadAttributes(mDocument->Root(), nullptr, "c", context));

    // Must exist before ReadAttributes, which logs the replaced names.
    Corvane::Test::CapturingLogSink sink;
    ReferencePosition older;
    mDocument = std::make_unique<XmlDocument>("<c custom-comp-x=\"12\" change-comp-pos=\"0\"/>",
                                              XmlParseMode::kDefault, "c");
    older.ReadAttributes(mDocument->Root(), nullptr, "c", context);
    // Still in pixels, since InitRefPosition has not run.
    EXPECT_FLOAT_EQ(older.x, 12.0f);
    EXPECT_FALSE(older.changePosition);
    EXPECT_TRUE(sink.Contains("Old xml parameter used for component c: replace custom-comp-x by rf-x"));
    // The advice is given only for an older name that is present in the element.
    EXPECT_FALSE(sink.Contains("custom-comp-y"));
}

TEST_F(ReferencePositionTest, MissingReferenceThrows)
{
    // Replaces the name given in SetUp, so the lookup starts from the same tree but finds no
    // match.
    position.referenceNames = {"Nowhere"};
    EXPECT_EQ(MessageOf([&] { position.ResolveReferences(parent); }),
              "[SmartComponent] Mandatory child Nowhere not found");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
