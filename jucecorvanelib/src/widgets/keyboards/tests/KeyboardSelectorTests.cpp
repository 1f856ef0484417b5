// The keyboard selector built from GUI files: its key layout, the checks of
// its declaration, how it keeps the zone in order through its parameters,
// its slots and signals, zone editing and playing with the mouse, painting.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SignalTestOwners.h"
#include "jucecorvanelib/src/widgets/keyboards/KeyboardSelector.h"
#include "jucecorvanelib/src/widgets/keyboards/tests/KeyboardsTestSupport.h"
#include "testsupport/CapturingLogSink.h"

#include <utility>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The four colours all differ, so one painted pixel tells both the kind of key and whether it lies
// in the zone; inactive means outside the zone.
constexpr const char* kColours =
    R"(white-inactive="FF808080" white-active="FFFFFFFF" black-inactive="FF202020" black-active="FF000000")";

// One parameter declaration of the selector: the title names the role and the number is the
// parameter id bound to it. The order in which these strings are joined matters, since NotePressed
// is refused anywhere but at the end.
std::string Role(const std::string& title, int id)
{
    return R"(<multiple_params title=")" + title + R"(" param=")" + std::to_string(id) + R"("/>)";
}

const std::string kZone = Role("FirstNote", 1) + Role("LastNote", 2);
const std::string kFading = Role("LowFading", 4) + Role("HighFading", 5);
// This id is the first of a run with one parameter per key. Key n of a keyboard starting at note
// 36 uses 100 + (n - 36), so note 40 is parameter 104 and note 96 is parameter 160.
const std::string kPressed = Role("NotePressed", 100);

class KeyboardSelectorTest : public KeyboardBuildTest
{
protected:
    void SetUp() override
    {
        KeyboardBuildTest::SetUp();
        // The base fixture names ids 0 to 39, which covers the zone, fading and root parameters
        // but not the run of pressed notes that starts at 100.
        for (int id = 100; id < 230; ++id)
            generator.params[id].name = "p" + std::to_string(id);
    }
    /** "K", 720 × 100, 61 keys from 36 unless the attributes say otherwise. */
    std::string Element(const std::string& attributes, const std::string& params) const
    {
        // A width of 720 is chosen so that the 36 white keys between notes 36 and 96 get exactly
        // 20 pixels each, which keeps the expected positions easy to work out.
        return R"(<keyboardselector title="K" x="0" y="0" w="720" h="100" )" + attributes + " " + kColours + ">" +
               params + "</keyboardselector>";
    }
    // Building empties the root first, so a pointer from an earlier call must not be used after
    // the next one. The result is null when the build failed or the component has another type,
    // hence the assertion after each call.
    KeyboardSelector* Build(const std::string& params, const std::string& attributes = R"(nb-keys="61" first-key="36")")
    {
        return BuildOne<KeyboardSelector>(Element(attributes, params), "K");
    }
    // Note parameters hold the note number divided by 127, so 0 and 1 stand for notes 0 and 127.
    static float Note(int n) { return static_cast<float>(n) / 127.0f; }
    // Changes the stored value without telling a selector that is already built. Call
    // UpdateViewFromModel with the same id afterwards, or set the value before Build.
    void Set(int id, float value) { generator.params[id].value = value; }
    // Aims at the centre of the key in the selector's own coordinates. The offset dy moves the
    // pointer down along the same key, to show that height does not change the note.
    static juce::MouseEvent At(KeyboardSelector& k, juce::Rectangle<int> key, float dy = 0.0f)
    {
        return MouseAt(k, static_cast<float>(key.getCentreX()), static_cast<float>(key.getCentreY()) + dy);
    }
};

TEST_F(KeyboardSelectorTest, KeysAreLaidOutOverTheWhiteKeys)
{
    KeyboardSelector* k = Build(kZone);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetWhiteKeyCount(), 36);
    EXPECT_EQ(k->GetKeyRect(37), juce::Rectangle<int>(12, 0, 14, 50)) << "C# of 36";
    EXPECT_EQ(k->GetKeyRect(36).getX(), 0);
    EXPECT_EQ(k->GetKeyRect(96).getRight(), 719);
    // Right edges may not step back from one note to the next, although black keys overlap their
    // white neighbours.
    for (int note = 37; note < 96; ++note)
        EXPECT_LE(k->GetKeyRect(note).getRight(), k->GetKeyRect(note + 1).getRight()) << note;

    // Constant spacing gives every note the same slot.
    KeyboardSelector* c = Build(kZone, R"(nb-keys="12" first-key="60" constant-spaced-notes="1")");
    // Twelve slots share 720 pixels, 60 each, so note 61 starts at 60. Here a black key has the
    // full height of 100 instead of half of it.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetKeyRect(61), juce::Rectangle<int>(60, 0, 60, 100));
}

TEST_F(KeyboardSelectorTest, InconsistentDeclarationsAreRefused)
{
    struct Case
    {
        const char* attributes;
        std::string params;
        const char* error;
    };
    // Each row breaks one rule. Note 37 is black; 36 + 62 - 1 = 97 is black too; 124 + 6 - 1 = 129
    // is past 127 although both 124 and 129 would be white. The Velocity message contains " : "
    // itself, which survives because BuildError cuts at the first such separator, the one after
    // the file name.
    const std::vector<Case> cases{
        {R"(nb-keys="61" first-key="37")", kZone, "K: first key must be white"},
        {R"(nb-keys="62" first-key="36")", kZone, "K: last key must be white"},
        {R"(nb-keys="6" first-key="124")", kZone, "K: keys must be in [0,127]"},
        {R"(nb-keys="61" first-key="36")", kZone + Role("LowFading", 4), "K: You need to provide both 2 fading parameters or none"},
        {R"(nb-keys="61" first-key="36")", kPressed + kZone, "K: NotePressed must be the last parameter."},
        {R"(nb-keys="61" first-key="36" is-real-kbd="1")", kZone, "K: Can't be real kbd if no note linked"},
        {R"(nb-keys="61" first-key="36")", Role("FirstNote", 1),
         "K: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."},
        {R"(nb-keys="61" first-key="36")", Role("Velocity", 1), "K : unsupported parameter Velocity"},
        {R"(first-key="36")", kZone, "Attribute (nb-keys) required not defined"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildComponents(Element(c.attributes, c.params))) << c.error;
        EXPECT_EQ(BuildError(), c.error);
    }
    // The same element with every optional pair complete and NotePressed at the end must build, so
    // the refusals above come from the broken rule and not from the shared markup.
    EXPECT_TRUE(BuildComponents(Element(R"(nb-keys="61" first-key="36")", kZone + kFading + kPressed)))
        << recording->GetLastError();
}

TEST_F(KeyboardSelectorTest, TheZoneStaysInOrderThroughItsParameters)
{
    Set(1, Note(40));
    Set(2, Note(60));
    KeyboardSelector* k = Build(kZone + kFading);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetZoneFirstNote(), 40);
    EXPECT_EQ(k->GetZoneLastNote(), 60);
    EXPECT_FLOAT_EQ(k->GetFadingRatio(), 0.2f);
    // Drops whatever was written while building, so that the first recorded write below belongs to
    // the change under test.
    TakeWrites();

    // The last note moved below the first takes the first with it.
    Set(2, Note(30));
    k->UpdateViewFromModel(2);
    auto writes = TakeWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].paramId, 1);
    EXPECT_FLOAT_EQ(writes[0].value, Note(30));
    // Moving the other end of the zone is a real change of a parameter, so it notifies, unlike the
    // correction of a fade further down.
    EXPECT_TRUE(writes[0].notify);
    EXPECT_EQ(k->GetZoneFirstNote(), 30);
    EXPECT_EQ(k->GetZoneLastNote(), 30);

    // A low fade that would pass the high one is written back, silently.
    Set(1, Note(40));
    Set(2, Note(60));
    k->UpdateViewFromModel(1);
    k->UpdateViewFromModel(2);
    Set(5, Note(10));
    k->UpdateViewFromModel(5);
    TakeWrites();
    // Fades are lengths in notes counted inwards from the zone's ends. With the zone 40 to 60 and
    // a high fade of 10, the high fading note is 50. A low fade of 15 would reach 55, so it is cut
    // to 10 and both meet at 50.
    Set(4, Note(15));
    k->UpdateViewFromModel(4);
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 4);
    EXPECT_FLOAT_EQ(writes[0].value, Note(10));
    EXPECT_FALSE(writes[0].notify);
    EXPECT_EQ(k->GetLowFadingNote(), 50);
    EXPECT_EQ(k->GetHighFadingNote(), 50);
}

TEST_F(KeyboardSelectorTest, SlotsSetTheZoneAndColours)
{
    KeyboardSelector* k = Build(kZone);
    ASSERT_NE(k, nullptr);
    DeclarativeUI::Test::Owner sender;
    auto& zone = sender.AddSignal<void(int, int)>("Zone");
    auto& colour = sender.AddSignal<void(const std::string&)>("Colour");
    // Slots are looked up by name, so a renamed slot shows up here and not when compiling. Without
    // the assertion the calls below would reach nothing.
    ASSERT_TRUE(DeclarativeUI::SignalConnector(&sender, k).Connect("Zone", "SetActiveZone"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(&sender, k).Connect("Colour", "SetBlackActiveColor"));
    TakeWrites();

    struct Case
    {
        int low, high, first, last;
    };
    // Both arguments are taken as 8-bit values before the limit.
    for (const Case& c : {Case{200, 300, 127, 44}, Case{10, 20, 10, 20}})
    {
        zone(c.low, c.high);
        EXPECT_EQ(k->GetZoneFirstNote(), c.first);
        EXPECT_EQ(k->GetZoneLastNote(), c.last);
        // Taking the writes also empties the record, so each pass sees just its own two: the first
        // note, then the last.
        const auto writes = TakeWrites();
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].paramId, 1);
        EXPECT_FLOAT_EQ(writes[0].value, Note(c.first));
        EXPECT_EQ(writes[1].paramId, 2);
        EXPECT_FLOAT_EQ(writes[1].value, Note(c.last));
    }

    colour("FF00FF00");
    EXPECT_EQ(k->GetAttributes().blackActive.getARGB(), 0xFF00FF00u);
    // The sink has to exist before the bad string is sent, because it is there to catch the
    // message logged during that call.
    Corvane::Test::CapturingLogSink log;
    colour("zz");
    // An unreadable colour does not leave the previous green in place; it becomes white with zero
    // alpha.
    EXPECT_EQ(k->GetAttributes().blackActive.getARGB(), 0x00FFFFFFu);
    EXPECT_TRUE(log.Contains("Colour \"zz\" is not a hexadecimal ARGB colour")) << "junk is said, not silent";
    // One call sets the pressed colours of both kinds of key. A white active and a black inactive
    // one are checked, to cover both distinctions.
    k->SetAllPressedColor("80112233");
    EXPECT_EQ(k->GetAttributes().whitePressedActive.getARGB(), 0x80112233u);
    EXPECT_EQ(k->GetAttributes().blackPressedInactive.getARGB(), 0x80112233u);
}

TEST_F(KeyboardSelectorTest, ThePointerFindsTheKeyUnderIt)
{
    KeyboardSelector* k = Build(kZone);
    ASSERT_NE(k, nullptr);
    // These are the five black keys of the lowest octave and one from the highest. Each is probed
    // just inside both edges, where it overlaps a white key and has to win over it.
    for (const int black : {37, 39, 42, 44, 46, 94})
    {
        const juce::Rectangle<int> r = k->GetKeyRect(black);
        for (const int x : {r.getX() + 1, r.getCentreX(), r.getRight() - 1})
            EXPECT_EQ(k->NoteAt(x), black) << "x " << x;
    }
    EXPECT_EQ(k->NoteAt(5), 36);
    // D spans 20 to 40, but the black key on its left reaches 26, so 30 is clear of it.
    EXPECT_EQ(k->NoteAt(30), 38);
    EXPECT_EQ(k->NoteAt(715), 96);
    // A position beyond the keys gives last note + 1 rather than an error or the last key; the
    // drag tests depend on this value.
    EXPECT_EQ(k->NoteAt(900), 97) << "right of the last key";
}

TEST_F(KeyboardSelectorTest, ARealKeyboardPlaysThroughItsNoteParameters)
{
    KeyboardSelector* k = Build(kZone + kPressed, R"(nb-keys="61" first-key="36" is-real-kbd="1")");
    ASSERT_NE(k, nullptr);
    TakeWrites();
    // Note 40 is the fifth key, so the press goes to 100 + 4 = 104. The value is a plain 1,
    // whatever the height of the press.
    k->mouseDown(At(*k, k->GetKeyRect(40), 30.0f));
    auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 104);
    EXPECT_FLOAT_EQ(writes[0].value, 1.0f);
    EXPECT_TRUE(writes[0].notify);

    k->mouseDrag(At(*k, k->GetKeyRect(40), 10.0f));
    EXPECT_TRUE(TakeWrites().empty()) << "still the same key";
    // The old key must be released before the new one sounds, so the 0 for parameter 104 comes
    // ahead of the write to 105.
    k->mouseDrag(At(*k, k->GetKeyRect(41), 30.0f));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].paramId, 104);
    EXPECT_FLOAT_EQ(writes[0].value, 0.0f);
    EXPECT_EQ(writes[1].paramId, 105);

    // Beyond the last key nothing is held.
    k->mouseDrag(MouseAt(*k, 900.0f, 50.0f));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 105);
    EXPECT_FLOAT_EQ(writes[0].value, 0.0f);
    EXPECT_EQ(k->GetHeldNote(), KeyboardSelector::kNoNote);
    // The drag has already released the note, so letting the button go must not write a second 0.
    k->mouseUp(MouseAt(*k, 900.0f, 50.0f));
    EXPECT_TRUE(TakeWrites().empty());

    k->mouseDown(At(*k, k->GetKeyRect(96)));
    k->mouseUp(At(*k, k->GetKeyRect(96)));
    writes = TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].paramId, 160);
    EXPECT_FLOAT_EQ(writes[1].value, 0.0f);

    // Pressed notes come from the parameters.
    Set(106, 0.5f);
    // Parameter 106 is the seventh of the run, hence note 36 + 6 = 42. A value of 0.5 already
    // counts as pressed and 0 as released.
    k->UpdateViewFromModel(106);
    EXPECT_TRUE(k->IsNotePressed(42));
    Set(106, 0.0f);
    k->UpdateViewFromModel(106);
    EXPECT_FALSE(k->IsNotePressed(42));
}

TEST_F(KeyboardSelectorTest, DraggingEditsTheZoneAndSignalsIt)
{
    Set(1, Note(40));
    Set(2, Note(80));
    Set(3, Note(60));
    KeyboardSelector* k = Build(kZone + Role("RootNote", 3));
    ASSERT_NE(k, nullptr);
    // The receiver's slots append to these vectors by reference, so they are declared before it
    // and outlive it.
    std::vector<std::pair<int, int>> zones;
    std::vector<int> roots;
    DeclarativeUI::Test::Owner receiver;
    receiver.AddSlot<void(int, int)>("Zone", [&](int a, int b) { zones.emplace_back(a, b); });
    receiver.AddSlot<void(int)>("Root", [&](int note) { roots.push_back(note); });
    ASSERT_TRUE(DeclarativeUI::SignalConnector(k, &receiver).Connect("ActiveZoneDragged", "Zone"));
    ASSERT_TRUE(DeclarativeUI::SignalConnector(k, &receiver).Connect("RootNoteDragged", "Root"));
    k->InitAfterAllGUILoaded();
    // The pair 127, 0, with its first note above its last, signals that no zone is being dragged.
    // It is sent once after loading and again at the end of each drag.
    ASSERT_EQ(zones, (std::vector<std::pair<int, int>>{{127, 0}}));
    zones.clear();
    TakeWrites();

    // The low edge follows the pointer; an unchanged drag writes nothing.
    k->mouseDown(At(*k, k->GetKeyRect(40)));
    EXPECT_EQ(k->GetInteractionState(), KeyboardSelector::kLowEdge);
    EXPECT_TRUE(TakeWrites().empty()) << "the press is on the first note already";
    k->mouseDrag(At(*k, k->GetKeyRect(43)));
    k->mouseDrag(At(*k, k->GetKeyRect(43)));
    auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 1);
    EXPECT_FLOAT_EQ(writes[0].value, Note(43));
    EXPECT_EQ(k->GetZoneFirstNote(), 43);
    k->mouseUp(At(*k, k->GetKeyRect(43)));
    // The press reports the zone as it stands, the first drag reports the new one and the release
    // sends the idle pair. The repeated drag to note 43 adds no signal, just as it adds no write.
    EXPECT_EQ(zones, (std::vector<std::pair<int, int>>{{40, 80}, {43, 80}, {127, 0}}));
    zones.clear();

    // The whole zone moves by whole notes, never past 127.
    k->mouseMove(At(*k, k->GetKeyRect(62)));
    EXPECT_EQ(k->GetInteractionState(), KeyboardSelector::kWholeZone);
    k->mouseDown(At(*k, k->GetKeyRect(62)));
    k->mouseDrag(At(*k, k->GetKeyRect(64)));
    EXPECT_EQ(k->GetZoneFirstNote(), 45);
    EXPECT_EQ(k->GetZoneLastNote(), 82);
    // From the grab at 62 to 97 is 35 notes, so 43 and 80 become 78 and 115. The zone keeps its
    // width of 37 notes.
    k->mouseDrag(MouseAt(*k, 900.0f, 50.0f));
    EXPECT_EQ(k->GetZoneFirstNote(), 78) << "the note after the last key is 97";
    EXPECT_EQ(k->GetZoneLastNote(), 115);
    k->mouseUp(At(*k, k->GetKeyRect(64)));
    ASSERT_FALSE(zones.empty());
    EXPECT_EQ(zones.back(), (std::pair<int, int>{127, 0}));

    // The root marker drags the root note.
    const juce::Rectangle<int> marker = k->GetRootMarkerRect();
    ASSERT_FALSE(marker.isEmpty());
    k->mouseDown(MouseAt(*k, static_cast<float>(marker.getCentreX()), static_cast<float>(marker.getCentreY())));
    EXPECT_EQ(k->GetInteractionState(), KeyboardSelector::kRootMarker);
    k->mouseDrag(At(*k, k->GetKeyRect(65), 30.0f));
    EXPECT_EQ(k->GetRootNote(), 65);
    k->mouseUp(At(*k, k->GetKeyRect(65)));
    // The press reports the unmoved root 60, the drag 65, and the release sends 255 as the idle
    // value. As the vector was not cleared before, this also shows that neither loading nor the
    // zone drags signalled a root note.
    EXPECT_EQ(roots, (std::vector<int>{60, 65, 255}));
}

TEST_F(KeyboardSelectorTest, PaintingDrawsTheZoneUnlessItCoversEveryKey)
{
    auto paint = [](KeyboardSelector& k) {
        // The image starts fully transparent, so an alpha of 0 means that nothing was drawn at
        // that pixel.
        juce::Image image(juce::Image::ARGB, k.getWidth(), k.getHeight(), true);
        juce::Graphics g(image);
        k.paintEntireComponent(g, false);
        return image;
    };
    // Notes 0 to 127 cover every key, the case in which the attribute below keeps the keyboard
    // from being drawn.
    Set(1, 0.0f);
    Set(2, 1.0f);
    KeyboardSelector* hidden =
        Build(kZone, R"(nb-keys="61" first-key="36" dontDisplayIfAllRangeAvailable="1")");
    ASSERT_NE(hidden, nullptr);
    const juce::Image blank = paint(*hidden);
    EXPECT_EQ(blank.getPixelAt(100, 80).getAlpha(), 0) << "only the base drawing";

    Set(1, Note(48));
    Set(2, Note(72));
    // Two notes of fading at each end leave 50 to 70 at full strength, so the notes 60 and 61
    // probed below show pure colours.
    Set(4, Note(2));
    Set(5, Note(2));
    KeyboardSelector* k = Build(kZone + kFading);
    ASSERT_NE(k, nullptr);
    const juce::Image image = paint(*k);
    // The lower row meets the white keys beneath the ends of the black ones; the black keys are
    // probed 50 pixels higher.
    const int keyY = 20 + 70;
    EXPECT_EQ(image.getPixelAt(k->GetKeyRect(40).getCentreX(), keyY).getARGB(), 0xFF808080u) << "white outside";
    EXPECT_EQ(image.getPixelAt(k->GetKeyRect(60).getCentreX(), keyY).getARGB(), 0xFFFFFFFFu) << "white inside";
    EXPECT_EQ(image.getPixelAt(k->GetKeyRect(61).getCentreX(), 20 + 20).getARGB(), 0xFF000000u) << "black inside";
    EXPECT_EQ(image.getPixelAt(k->GetKeyRect(37).getCentreX(), 20 + 20).getARGB(), 0xFF202020u) << "black outside";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
