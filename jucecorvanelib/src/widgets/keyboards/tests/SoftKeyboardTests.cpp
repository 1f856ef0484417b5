// The soft keyboard built from GUI files, with template buttons or with key
// images: the layout over its width, presses, glissandi and releases through
// the keys' handlers, and the keys lit by parameter changes.

#include "jucecorvanelib/src/DeclarativeUI/tests/SignalTestOwners.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboardWithImages.h"
#include "jucecorvanelib/src/widgets/keyboards/tests/KeyboardsTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class SoftKeyboardTest : public KeyboardBuildTest
{
protected:
    /** Twelve keys from C 60 over parameters 1 …, white template 100 × 100,
        black 60 × 60. */
    static std::string Element(int width, const std::string& extra = {}, const std::string& children = kTemplates)
    {
        // Seven of the twelve keys are white, so templates of 100 pixels fill 700. The extra
        // attributes join the same tag and must not repeat one that is already set here.
        return R"(<soft-keyboard title="K" x="0" y="0" w=")" + std::to_string(width) +
               R"(" h="100" param="1" nb-keys="12" first-midi-note="60" )" + extra + ">" + children +
               "</soft-keyboard>";
    }
    // The templates are found by name, which starts with the keyboard's own title; another title
    // would need other names.
    static constexpr const char* kTemplates = R"(<ibutton title="K White Key Template" x="0" y="0" w="100" h="100"/>)"
                                              R"(<ibutton title="K Black Key Template" x="0" y="0" w="60" h="60"/>)";
    SoftKeyboard* Build(int width = 703, const std::string& extra = {}, const std::string& children = kTemplates)
    {
        return BuildOne<SoftKeyboard>(Element(width, extra, children), "K");
    }
    // The white keys in order from left to right, picked by note number, since key j plays note 60
    // + j.
    static std::vector<juce::Rectangle<int>> Whites(const SoftKeyboard& k)
    {
        std::vector<juce::Rectangle<int>> bounds;
        for (int j = 0; j < k.GetKeyCount(); ++j)
            if (!SoftKeyboard::IsBlackNote(60 + j))
                bounds.push_back(k.GetKey(j)->getBounds());
        return bounds;
    }
    // Image names come back as full paths, so the tests compare just their ends.
    static bool EndsWith(const std::string& text, const std::string& end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    // The position is relative to the key. The event goes straight to that key's handler, so a
    // black key lying over the point does not intercept it.
    static void Press(IButton& key, float y, float x = 10.0f) { key.mouseDown(MouseAt(key, x, y)); }
};

TEST_F(SoftKeyboardTest, WhiteKeysSpreadTheRemainderOrAreCentred)
{
    SoftKeyboard* stretched = Build(703);
    ASSERT_NE(stretched, nullptr);
    std::vector<int> xs;
    std::vector<int> widths;
    for (const auto& r : Whites(*stretched))
    {
        xs.push_back(r.getX());
        widths.push_back(r.getWidth());
    }
    // White key i starts at i × 703 / 7, rounded down, and reaches to the start of the next one.
    // For example 3 × 100.43 gives 301 and 4 × 100.43 gives 401, so the three spare pixels are
    // spread out and no gap opens.
    EXPECT_EQ(xs, (std::vector<int>{0, 100, 200, 301, 401, 502, 602}));
    EXPECT_EQ(widths, (std::vector<int>{100, 100, 101, 100, 101, 100, 101}));
    // The black key keeps its template's width of 60 and is centred on the border between its
    // neighbours at 100, hence 70 to 130.
    EXPECT_EQ(stretched->GetKey(1)->getBounds(), juce::Rectangle<int>(70, 0, 60, 60)) << "C# between C and D";
    EXPECT_EQ(stretched->GetKey(1)->getName(), "K_Key1");
    EXPECT_FALSE(recording->FindComponent("K White Key Template")->isVisible());

    SoftKeyboard* centred = Build(703, R"(stretch="0")");
    ASSERT_NE(centred, nullptr);
    xs.clear();
    for (const auto& r : Whites(*centred))
    {
        xs.push_back(r.getX());
        EXPECT_EQ(r.getWidth(), 100);
    }
    // Unstretched keys keep the template's width. Of the 3 pixels left over, half, rounded down to
    // 1, goes in front of the first key.
    EXPECT_EQ(xs, (std::vector<int>{1, 101, 201, 301, 401, 501, 601}));

    // A single key has no neighbour to share the width with and must still start at 0. The element
    // is written out because the helper fixes twelve keys.
    auto* single = BuildOne<SoftKeyboard>(
        R"(<soft-keyboard title="K" x="0" y="0" w="300" h="100" param="1" nb-keys="1" first-midi-note="60">)" +
            std::string(kTemplates) + "</soft-keyboard>",
        "K");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetKey(0)->getX(), 0);
}

TEST_F(SoftKeyboardTest, BlackKeysAreInFrontOfTheWhites)
{
    SoftKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    DeclarativeUI::SmartComponent* container = k->GetKeysContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getName(), "K_KeysContainer");
    const int cSharp = container->getIndexOfChildComponent(k->GetKey(1));
    EXPECT_GT(cSharp, container->getIndexOfChildComponent(k->GetKey(0)));
    // A higher child index is nearer the front in JUCE. Key 11 comes after key 1 in note order, so
    // this holds only if the black keys are placed after all the whites and not in sequence with
    // them.
    EXPECT_GT(cSharp, container->getIndexOfChildComponent(k->GetKey(11)));
}

TEST_F(SoftKeyboardTest, TemplatesMustBeButtons)
{
    // The first pair leaves the white template out; the second supplies it as a button of the
    // wrong kind, which has its own message.
    for (const auto& [children, text] :
         {std::pair{std::string(R"(<ibutton title="K Black Key Template" x="0" y="0" w="60" h="60"/>)"),
                    std::string("[SmartComponent] Mandatory child K White Key Template not found")},
          std::pair{std::string(R"(<button title="K White Key Template" x="0" y="0" w="100" h="100"/>)"
                                R"(<ibutton title="K Black Key Template" x="0" y="0" w="60" h="60"/>)"),
                    std::string("[SmartComponent] Mandatory child K White Key Template was found but didn't have "
                                "the expected type")}})
    {
        EXPECT_FALSE(BuildComponents(Element(703, {}, children)));
        EXPECT_EQ(BuildError(), text);
    }
    // The templates are missing here too, but the attribute is reported, as it is read first.
    EXPECT_FALSE(BuildComponents(R"(<soft-keyboard title="K" x="0" y="0" w="70" h="10" param="1" nb-keys="2"/>)"));
    EXPECT_EQ(BuildError(), "Attribute (first-midi-note) required not defined");
}

TEST_F(SoftKeyboardTest, ResizingScalesTheContainerAndKeepsTheKeys)
{
    SoftKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    k->setSize(1406, 200);
    k->UpdateChildrenBounds();
    const juce::AffineTransform t = k->GetKeysContainer()->getTransform();
    // Resizing from 703 × 100 to 1406 × 200 is done by a scale of 2 on the container. The keys
    // inside keep their original coordinates, so the fourth white key still starts at 301.
    EXPECT_FLOAT_EQ(t.mat00, 2.0f);
    EXPECT_FLOAT_EQ(t.mat11, 2.0f);
    EXPECT_EQ(k->GetKey(5)->getX(), 301);
}

TEST_F(SoftKeyboardTest, APressWritesItsHeightAsVelocity)
{
    SoftKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    // The velocity is the height × 127 / 100, rounded down: 50 gives 63.5 and so 63. At the very
    // top this would be 0, which means a release, so a press writes at least 1 / 127.
    for (const auto& [y, value] : {std::pair{0.0f, 1.0f / 127.0f}, std::pair{100.0f, 1.0f},
                                   std::pair{50.0f, 63.0f / 127.0f}})
    {
        TakeWrites();
        Press(*k->GetKey(0), y);
        const auto writes = TakeWrites();
        ASSERT_EQ(writes.size(), 1u) << y;
        EXPECT_EQ(writes[0].paramId, 1);
        EXPECT_FLOAT_EQ(writes[0].value, value) << y;
        EXPECT_TRUE(writes[0].notify);
        // The release writes 0 whatever the height of the pointer.
        k->GetKey(0)->mouseUp(MouseAt(*k->GetKey(0), 10, y));
        const auto release = TakeWrites();
        ASSERT_EQ(release.size(), 1u);
        EXPECT_EQ(release[0].value, 0.0f);
    }
}

TEST_F(SoftKeyboardTest, DraggingPlaysAGlissando)
{
    SoftKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    // All the events below go to the key that was pressed first, as JUCE sends drags to the
    // component where they began. This key sits at 0, 0, so its local positions are also positions
    // on the keyboard.
    IButton& c = *k->GetKey(0);
    Press(c, 90.0f);
    TakeWrites();
    // Height 150 is below the keys, which end at 100. The sounding key is released and nothing
    // replaces it.
    c.mouseDrag(MouseAt(c, 50, 150));
    auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u) << "off the keys";
    EXPECT_EQ(writes[0].paramId, 1);
    EXPECT_EQ(writes[0].value, 0.0f);

    c.mouseDrag(MouseAt(c, 150, 80));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u) << "onto D below the black keys";
    EXPECT_EQ(writes[0].paramId, 3);
    // Entering a key by dragging sets its velocity from the height there: 80 × 1.27 = 101.6, so
    // 101.
    EXPECT_FLOAT_EQ(writes[0].value, 101.0f / 127.0f);

    // Moving within a key does not send its velocity again, even though the height has changed.
    c.mouseDrag(MouseAt(c, 150, 70));
    EXPECT_TRUE(TakeWrites().empty()) << "still on D";

    // The point 80, 30 lies both in C and in the black key over it, which covers 70 to 130 down to
    // 60; the black key wins.
    c.mouseDrag(MouseAt(c, 80, 30));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u) << "D off, C# on";
    EXPECT_EQ(writes[0].paramId, 3);
    EXPECT_EQ(writes[0].value, 0.0f);
    EXPECT_EQ(writes[1].paramId, 2);

    // The first key's handler gets the release, but what has to stop is the key now sounding,
    // parameter 2.
    c.mouseUp(MouseAt(c, 80, 30));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 2) << "the sounding key is released";
    EXPECT_EQ(writes[0].value, 0.0f);
    c.mouseUp(MouseAt(c, 80, 30));
    EXPECT_TRUE(TakeWrites().empty()) << "a release without a press";
}

TEST_F(SoftKeyboardTest, ParameterChangesLightTheKeys)
{
    SoftKeyboard* k = Build();
    ASSERT_NE(k, nullptr);
    generator.params[4].value = 0.5f;
    // Parameter 4 is key 3, as the keys start at parameter 1. Any echo of this change as a write
    // would show up in the last check.
    k->UpdateViewFromModel(4);
    EXPECT_TRUE(k->GetKey(3)->GetToggleState());
    generator.params[4].value = 0.0f;
    k->UpdateViewFromModel(4);
    EXPECT_FALSE(k->GetKey(3)->GetToggleState());
    EXPECT_TRUE(TakeWrites().empty()) << "showing writes nothing";
}

TEST_F(SoftKeyboardTest, AKeyBeyondTheHandledParametersWritesNothing)
{
    // Twelve keys are drawn but parameters exist for just the first five, so key 7 has none to
    // write to.
    SoftKeyboard* k = Build(703, R"(nb-keys-handled="5")");
    ASSERT_NE(k, nullptr);
    Corvane::Test::CapturingLogSink log;
    TakeWrites();
    Press(*k->GetKey(7), 50.0f);
    EXPECT_TRUE(log.Contains("Cannot find index 7 on the parameter controller list (size:5)"));
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(SoftKeyboardTest, TheStartNoteOffsetMovesTheKeysToOtherParameters)
{
    // Parameters 1 to 24 are handled, which leaves room for twelve keys moved up by twelve.
    SoftKeyboard* k = Build(703, R"(nb-keys-handled="24")");
    ASSERT_NE(k, nullptr);
    generator.params[4].value = 0.5f;
    k->UpdateViewFromModel(4);
    // Key 0 is not told of this value through UpdateViewFromModel; it has to light up because
    // changing the offset makes the keys read their parameters again.
    generator.params[13].value = 1.0f;
    DeclarativeUI::Test::Owner sender;
    auto& signal = sender.AddSignal<void(int)>("Offset");
    ASSERT_TRUE(DeclarativeUI::SignalConnector(&sender, k).Connect("Offset", "SetStartNoteOffset"));
    // Key j now uses parameter 1 + 12 + j. Key 3 moves from parameter 4, still at 0.5, to 16 and
    // goes dark, while key 0 moves to 13.
    signal(12);
    EXPECT_EQ(k->GetStartNoteOffset(), 12);
    EXPECT_FALSE(k->GetKey(3)->GetToggleState()) << "parameter 16 is 0";
    EXPECT_TRUE(k->GetKey(0)->GetToggleState()) << "parameter 13";
    EXPECT_EQ(k->GetKey(5)->getX(), 301) << "the layout stays";

    TakeWrites();
    Press(*k->GetKey(0), 100.0f);
    const auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 13);
}

TEST_F(SoftKeyboardTest, KeyImagesMakeTheTemplates)
{
    Write("wp.png", PngBytes(juce::Colours::grey, 100, 100));
    Write("wr.png", PngBytes(juce::Colours::white, 100, 100));
    Write("bp.png", PngBytes(juce::Colours::darkgrey, 60, 60));
    Write("br.png", PngBytes(juce::Colours::black, 60, 60));
    const std::string images = R"(white-pressed="wp.png" white-released="wr.png" black-pressed="bp.png" )"
                               R"(black-released="br.png")";
    Corvane::Test::CapturingLogSink log;
    // The empty children string leaves out the templates, so the image attributes have to supply
    // them, and the same tag yields the derived class.
    auto* k = dynamic_cast<SoftKeyboardWithImages*>(Build(700, images + R"( white-margin="2")", ""));
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(log.Contains("Using old XML description for <soft-keyboard/>, you might consider moving to the new "
                             "description with templates."));
    // The margin is taken off the white key's width: 100 - 2 = 98. The black key shrinks in the
    // same proportion, 58.8 rounded down, while its height stays at 60.
    EXPECT_EQ(k->GetKey(0)->getWidth(), 98);
    EXPECT_EQ(k->GetKey(1)->getWidth(), 58) << "int(60 x 98 / 100)";
    EXPECT_EQ(k->GetKey(1)->getHeight(), 60);
    // The released image is a key's normal background and the pressed one its active background.
    EXPECT_TRUE(EndsWith(k->GetKey(0)->GetImageName("bg-image"), "/wr.png"));
    EXPECT_TRUE(EndsWith(k->GetKey(0)->GetImageName("active-bg-image"), "/wp.png"));
    EXPECT_TRUE(EndsWith(k->GetKey(1)->GetImageName("bg-image"), "/br.png"));
    EXPECT_TRUE(EndsWith(k->GetKey(1)->GetImageName("active-bg-image"), "/bp.png"));

    auto* touching = dynamic_cast<SoftKeyboardWithImages*>(Build(700, images, ""));
    ASSERT_NE(touching, nullptr);
    std::vector<int> xs;
    for (const auto& r : Whites(*touching))
    {
        xs.push_back(r.getX());
        EXPECT_EQ(r.getWidth(), 100);
    }
    // Without a margin, seven keys of 100 fill the 700 pixels exactly and touch each other.
    EXPECT_EQ(xs, (std::vector<int>{0, 100, 200, 300, 400, 500, 600}));

    // All four images are needed once the keyboard is described by images; a missing attribute and
    // a missing file are reported differently.
    EXPECT_FALSE(BuildComponents(Element(700, R"(white-pressed="wp.png" white-released="wr.png" )"
                                              R"(black-released="br.png")",
                                         "")));
    EXPECT_EQ(BuildError(), "Attribute (black-pressed) required not defined");
    EXPECT_FALSE(BuildComponents(Element(700, R"(white-pressed="wp.png" white-released="gone.png" )"
                                              R"(black-pressed="bp.png" black-released="br.png")",
                                         "")));
    EXPECT_EQ(BuildError(), "Can't find image gone.png for component K");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
