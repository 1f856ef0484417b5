// The MPE settings mirror, the key colours sent to the host's keyboard, the
// parameter sections and the knob list.

#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// The registry is a singleton shared by every test in the process, so this id has to differ from
// the 34 and 35 that the later tests register.
constexpr std::int32_t kKeysInstrument = 33;

/** Well-known keyboard and MPE parameters, with "FirstPlayableNote" over
    ten value names. */
void KeysInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    // SetUp calls this before each fixture test while the registry outlives them, so only the
    // first call may build the description.
    if (registry.HasInstrument(kKeysInstrument))
        return;
    registry.CreateInstrumentDesc(kKeysInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kKeysInstrument);
    for (const char* name : {"MPE_Enabled", "MPE_GlobalChannel", "MPE_SlideCC", "MPE_NoteChannelsNb", "Split Mode",
                             "Split Point", "Bass On/Off", "Grey Keys", "Lower Split", "Upper Split", "MIDI Mode"})
        Described(desc, name, true, 0.0f);
    ParamDescriptor& first = Described(desc, "FirstPlayableNote", true, 0.0f);
    // The descriptor below keeps a pointer to this list, so the list has to be an entry of desc; a
    // local one would dangle once this function returns.
    ItemList& notes = desc.AppendEntry();
    for (int note = 0; note < 10; ++note)
        notes.mItems.push_back(std::to_string(note));
    first.mIsList = true;
    first.mItemList = &notes;
}

// Each test gets a fresh controller, so parameter values, colours and send counts don't carry
// over; only the registered instrument is shared.
class KeyColourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The description has to be registered first, because the live slot is built from its id.
        KeysInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kKeysInstrument);
    }

    // The lookup result is dereferenced unchecked, so the name must be one that KeysInstrument
    // added.
    std::uint32_t Id(std::string_view name) { return *mController.GetWellKnownParamId(WellKnownIndexOf(name), 0); }
    // Changes the value alone. Neither the MPE mirror nor the key colours follow until the test
    // calls the matching update method, which lets it check that call by itself.
    void Set(std::string_view name, float value)
    {
        mController.GetParam(Id(name))->SetValue(ParamValue(value), ParamOrigin::kSilent, 0);
    }
    /** The codes of keys first..last all equal `code`. */
    bool Range(int first, int last, int code) const
    {
        for (int key = first; key <= last; ++key)
            if (mController.mKeyColours[key] != code)
                return false;
        return true;
    }

    StateController mController;
};

TEST_F(KeyColourTest, MpeMirrorConvertsAndReportsChanges)
{
    struct Case
    {
        const char* name;
        float value;
        std::function<std::int32_t(const BaseController&)> read;
        std::int32_t expected;
    };
    const auto slide = [](const BaseController& c) { return c.GetMpeSettings().mSlideController; };
    const auto channels = [](const BaseController& c) { return c.GetMpeSettings().mNoteChannels; };
    // Covers the ends of the ranges and the switching points: note channels run from 1 to 15, 0.5
    // already counts as enabled, while the global channel is still 0 at 0.5 and becomes 15 at
    // 0.51.
    const Case cases[] = {
        {"MPE_SlideCC", 1.0f, slide, 119},
        {"MPE_NoteChannelsNb", 0.0f, channels, 1},
        {"MPE_NoteChannelsNb", 1.0f, channels, 15},
        {"MPE_Enabled", 0.5f, [](const BaseController& c) { return std::int32_t{c.GetMpeSettings().mEnabled}; }, 1},
        {"MPE_GlobalChannel", 0.5f, [](const BaseController& c) { return c.GetMpeSettings().mGlobalChannel; }, 0},
        {"MPE_GlobalChannel", 0.51f, [](const BaseController& c) { return c.GetMpeSettings().mGlobalChannel; }, 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        Set(c.name, c.value);
        // What this first call returns depends on what the mirror held before, so only the
        // mirrored value is checked. The repeat below must report false.
        mController.UpdateMPESettings(Id(c.name));
        EXPECT_EQ(c.read(mController), c.expected);
        EXPECT_FALSE(mController.UpdateMPESettings(Id(c.name))) << "an unchanged value is no change";
    }
    // The first row left the slide controller at 119, so 0.5 is a real change. Split Mode is no
    // MPE setting and must report none.
    Set("MPE_SlideCC", 0.5f);
    EXPECT_TRUE(mController.UpdateMPESettings(Id("MPE_SlideCC")));
    EXPECT_FALSE(mController.UpdateMPESettings(Id("Split Mode")));
}

TEST_F(KeyColourTest, ZonesFollowTheirParameters)
{
    // A full refresh of an instrument with a first playable note sends only
    // the keys below it.
    Set("FirstPlayableNote", 0.5f);
    mController.UpdateKeyColours(kNoParamId);
    // With ten value names 0.5 selects note 5, so keys 0 to 4 are sent, one send per key.
    EXPECT_EQ(mController.mSends, 5);
    EXPECT_TRUE(Range(0, 4, 17));

    // Split Point 0.5 falls on key 64, which is the first key of the upper zone. Passing the id of
    // one split parameter recolours both zones from the current values of all of them.
    Set("Split Mode", 1.0f);
    Set("Split Point", 0.5f);
    mController.UpdateKeyColours(Id("Split Point"));
    EXPECT_TRUE(Range(0, 63, 1));
    EXPECT_TRUE(Range(64, 127, 6));

    // Split Mode and Split Point keep their values from above, yet the boundary moves from 64 to
    // 48 and the zones now end at 21 and 108. Keys outside them get 17, the code also used below
    // the first playable note.
    Set("Bass On/Off", 1.0f);
    Set("Grey Keys", 0.0f);
    mController.UpdateKeyColours(Id("Grey Keys"));
    EXPECT_TRUE(Range(0, 20, 17));
    EXPECT_TRUE(Range(21, 47, 1));
    EXPECT_TRUE(Range(48, 108, 6));
    EXPECT_TRUE(Range(109, 127, 17));

    // MIDI mode 1 with the lower split at 0: no lower zone key.
    Set("MIDI Mode", 0.25f);
    Set("Lower Split", 0.0f);
    // Step 61 of 129 puts the start of the upper zone at key 60, one below the step number, which
    // leaves step 0 free to mean no key.
    Set("Upper Split", 61.0f / 129.0f);
    mController.UpdateKeyColours(Id("Lower Split"));
    EXPECT_TRUE(Range(0, 35, 17));
    EXPECT_TRUE(Range(36, 48, 10));
    EXPECT_TRUE(Range(49, 59, 17));
    EXPECT_TRUE(Range(60, 84, 6));
    EXPECT_TRUE(Range(85, 127, 17));

    // The steps above have already sent colours, so the check compares with the count so far
    // instead of zero.
    const int sends = mController.mSends;
    mController.UpdateKeyColours(Id("MPE_Enabled"));
    EXPECT_EQ(mController.mSends, sends) << "other parameters send nothing";
}

TEST(ParamSectionTest, NamesArePlacedAndShortened)
{
    constexpr std::int32_t kInstrument = 34;
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    registry.CreateInstrumentDesc(kInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kInstrument);
    struct Param
    {
        const char* display;
        const char* section;
        const char* group;
        std::uint32_t flags;
    };
    // Row order matters: a row's position is its parameter index, and Osc 1 precedes Osc in the
    // result as it does here. An empty section goes to Master and an empty group to Main. Either
    // saved flag is enough to be listed.
    const Param params[] = {
        {"Osc 1 Pitch", "Osc 1", "Pitch", ParamFlags::kSavedInPreset},
        {"Osc 12", "Osc", "", ParamFlags::kSavedInState},
        {"Osc 1 Shape Width", "Osc 1", "Osc 1 Shape", ParamFlags::kSavedInPreset},
        {"Filter Cutoff", "", "Filter", ParamFlags::kSavedInPreset},
        {"Hidden", "", "", 0},
        {"Volume", "", "", ParamFlags::kSavedInPreset},
    };
    for (const Param& p : params)
    {
        ParamDescriptor& d = desc.GetDescriptor(AddParam(desc, p.display, false, p.display));
        d.mParentGroupName = p.section;
        d.mGroupName = p.group;
        d.mFlags = p.flags;
    }
    StateController controller;
    controller.BuildLiveSlot(0, kInstrument);
    const ParamSections sections = controller.BuildParamSections();

    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].mName, "Master") << "Master comes first";
    ASSERT_EQ(sections[0].mGroups.size(), 2u);
    EXPECT_EQ(sections[0].mGroups[0].mName, "Main") << "Main comes first";
    // Hidden has the same empty section and group and stands before Volume, so it would be the
    // first entry here if parameters without flags were listed.
    EXPECT_EQ(sections[0].mGroups[0].mEntries[0].mName, "Volume");
    EXPECT_EQ(sections[0].mGroups[1].mName, "Filter");
    // The index is the position in the instrument's parameter table, here the fourth row, and not
    // the place within the group.
    EXPECT_EQ(sections[0].mGroups[1].mEntries[0].mIndex, 3);
    EXPECT_EQ(sections[0].mGroups[1].mEntries[0].mName, "Cutoff");
    EXPECT_EQ(sections[1].mName, "Osc 1");
    EXPECT_EQ(sections[1].mGroups[0].mEntries[0].mName, "Pitch") << "the name was the section and group";
    // The group name loses its section prefix too: "Osc 1 Shape" becomes "Shape", and "Osc 1 Shape
    // Width" becomes "Width".
    EXPECT_EQ(sections[1].mGroups[1].mName, "Shape");
    EXPECT_EQ(sections[1].mGroups[1].mEntries[0].mName, "Width");
    EXPECT_EQ(sections[2].mName, "Osc");
    EXPECT_EQ(sections[2].mGroups[0].mEntries[0].mName, "Osc 12") << "a rest that starts with a digit stays";

    // The prefix is compared literally, blanks included, and the blank after it goes as well. With
    // a single blank in the name the two-blank prefix doesn't match, and the string is left alone.
    std::string twoBlanks = "Osc  Main Level";
    StripNamePrefix(twoBlanks, "Osc  Main");
    EXPECT_EQ(twoBlanks, "Level");
    std::string untouched = "Osc Main Level";
    StripNamePrefix(untouched, "Osc  Main");
    EXPECT_EQ(untouched, "Osc Main Level");
}

TEST(KnobParamTest, AssignedKnobsComeInControllerOrder)
{
    constexpr std::int32_t kInstrument = 35;
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    registry.CreateInstrumentDesc(kInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kInstrument);
    for (int i = 0; i < 8; ++i)
        desc.GetDescriptor(AddParam(desc, "K" + std::to_string(i), false, "Knob " + std::to_string(i)))
            .mShortDisplayName = i == 0 ? "" : "k" + std::to_string(i);
    StateController controller;
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kInstrument);

    // The order in which the knobs must come back, which isn't ascending by controller number: 16
    // is last. Knob i is given parameter i, so a correct result lists the ids 0 to 7.
    const std::int32_t order[] = {74, 71, 76, 77, 93, 18, 19, 16};
    for (std::uint32_t i = 0; i < 8; ++i)
        controller.mMidi.mKnobs[order[i]] = i;
    const auto all = controller.GetKnobParams();
    ASSERT_EQ(all.size(), 8u);
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(all[i].mId, i);
    EXPECT_EQ(all[0].mName, "Knob 0") << "no short name: the display name";
    EXPECT_EQ(all[1].mName, "k1");

    // Replaces the whole assignment, so the six other controllers drop out without leaving gaps.
    // 93 stands before 16 in the order above, hence parameter 4 comes before 7 although 16 is
    // written first.
    controller.mMidi.mKnobs = {{16, 7}, {93, 4}};
    const auto two = controller.GetKnobParams();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].mId, 4u);
    EXPECT_EQ(two[1].mId, 7u);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
