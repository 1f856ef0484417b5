// The voice group manager built from GUI files: the edited group's lit
// edit buttons, the group menu and its answers (existing group, new group
// copied from the edited one, dismissed, gone before the answer), values
// outside the groups and the build errors.

#include "jucecorvanelib/src/actions/GroupVoiceManager.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Deletes the component as its parent would. */
inline void DeleteGroupComponent(SmartComponent& component)
{
    // Deletion goes through the parent, which owns the child. If the parent were not a
    // SmartComponent the cast to a reference would throw, so the test fails instead of leaving the
    // component in place.
    dynamic_cast<SmartComponent&>(*component.getParentComponent()).DeleteNamedChild(&component);
}

constexpr int kEdited = 100;
constexpr int kFirstVoice = 101;

// Records which group was copied onto which and reports success, so the tests can check the copy
// without any real preset.
class CopyingPresets : public LoadingPresetManager
{
public:
    bool CopyPartOntoPart(std::int32_t from, std::int32_t to) override
    {
        copies.emplace_back(from, to);
        return true;
    }
    std::vector<std::pair<int, int>> copies;
};

/** One menu item as the runner received it. */
struct MenuEntry
{
    int id;
    std::string text;
    bool header;
    bool separator;
    bool operator==(const MenuEntry& o) const
    {
        return id == o.id && text == o.text && header == o.header && separator == o.separator;
    }
};

// Copies the entries out, because the menu does not have to outlive the runner's call. The
// iterator starts in front of the first item, so next() has to come before getItem().
std::vector<MenuEntry> Items(const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({item.itemID, item.text.toStdString(), item.isSectionHeader, item.isSeparator});
    }
    return items;
}

class VoiceGroups : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        presets = &copying;
        Param(kEdited, "Edited", 0.0f, {"1", "2", "3", "4"});
        // Five voice parameters, one more than nb-voices allows, so that the test for too many
        // children can build a fifth voice.
        for (int i = 0; i < 5; ++i)
            Param(kFirstVoice + i, "Grp" + std::to_string(i), 0.0f, {"1", "2", "3", "4"});
        // No menu opens. The runner notes the items and keeps the callback, so a test can answer
        // later and change things in between.
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
            shown.push_back(Items(menu));
            pending = std::move(done);
        });
    }
    void TearDown() override
    {
        // The runner is set for the whole class and holds this. If it stayed, a menu shown by a
        // later test would call into a destroyed fixture.
        MenuRunner::SetRunner({});
        LinkingTest::TearDown();
    }
    GroupVoiceManager& Build(int voices = 4, const std::string& attributes = {})
    {
        if (!BuildVoices(voices, attributes))
            throw std::runtime_error(recording->GetLastError());
        return Action<GroupVoiceManager>("V");
    }
    // The order of the children decides the voice index. The recorder is connected in the GUI file
    // itself, so it also receives the signal sent when loading ends. nb-voices stays at 4 whatever
    // number of voices is passed.
    bool BuildVoices(int voices, const std::string& attributes = {})
    {
        std::string widgets;
        std::string children;
        for (int i = 0; i < voices; ++i)
        {
            const std::string n = std::to_string(i);
            widgets += "<combobox title=\"C" + n + "\" param=\"Grp" + n + "\" show-popup=\"0\" x=\"0\" y=\"0\" "
                       "w=\"40\" h=\"20\"/><button title=\"E" + n + "\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>";
            children += "<children group_component=\"C" + n + "\" edit_component=\"E" + n + "\"/>";
        }
        return BuildActions("<recorder title=\"r\"/><groupvoicemanager title=\"V\" nb-voices=\"4\" param=\"Edited\" " +
                                attributes + ">" + children +
                                "</groupvoicemanager><connect src=\"V\" signal=\"CurrentEditedGroupChanged\" "
                                "dest=\"r\" slot=\"Int\"/>",
                            {}, widgets + "<label title=\"L\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>");
    }
    Combobox& Box(int voice) const { return dynamic_cast<Combobox&>(Component("C" + std::to_string(voice))); }
    bool Lit(int voice) const { return dynamic_cast<Button&>(Component("E" + std::to_string(voice))).GetToggleState(); }
    // The middle of the item's share of 0..1, away from the edges where rounding could pick a
    // neighbour: group 2 of 4 is 2.5 / 4 = 0.625, item 7 of 8 is 7.5 / 8 = 0.9375.
    static float ValueOf(int group, int items) { return (static_cast<float>(group) + 0.5f) / static_cast<float>(items); }
    /** The voice's group set from outside. */
    void SetGroup(int voice, int group, int items = 4) { Edit(Box(voice), kFirstVoice + voice, ValueOf(group, items)); }
    /** The voice's group before the GUI is built. */
    void StartGroup(int voice, int group, int items = 4) { reporting.params[kFirstVoice + voice].value = ValueOf(group, items); }
    void Answer(int result)
    {
        ASSERT_TRUE(pending);
        // The callback is taken out before it is called, so a menu opened by the answer could
        // store a new one without it being lost. The explicit nullptr is needed because a
        // moved-from callback is not sure to be empty.
        auto done = std::move(pending);
        pending = nullptr;
        done(result);
    }
    std::vector<int>& Signals() { return Action<Recorder>("r").ints; }

    /** The voice's combobox pressed: it reports its click on mouse down. */
    void Press(int voice)
    {
        Combobox& box = Box(voice);
        box.mouseDown(MakeMouseEvent({2.0f, 2.0f, &box, 2.0f, 2.0f, juce::ModifierKeys::leftButtonModifier}));
    }

    CopyingPresets copying;
    std::vector<std::vector<MenuEntry>> shown;
    MenuRunner::Callback pending;
};

TEST_F(VoiceGroups, AfterLoadingTheFirstVoicesGroupIsEdited)
{
    GroupVoiceManager& manager = Build();
    SetGroup(0, 2);
    SetGroup(3, 2);
    // Moving voices 0 and 3 to group 2 did not change the edited group by itself. This slot makes
    // the group of the first voice the edited one, and the buttons of all its members light up,
    // here voices 0 and 3.
    CallSlot<void()>(manager, "EditGroup1");
    EXPECT_EQ(manager.GetEditedGroup(), 2);
    EXPECT_TRUE(Lit(0));
    EXPECT_FALSE(Lit(1));
    EXPECT_TRUE(Lit(3));
    EXPECT_EQ(Signals(), (std::vector<int>{0, 2})) << "once after loading, once for the slot";

    // With four items 0.6 still selects index 2, the group edited already. 0.1 selects index 0 and
    // does emit, which lights voice 1.
    Edit(manager, kEdited, 0.6f);
    EXPECT_EQ(manager.GetEditedGroup(), 2) << "the group already edited emits nothing";
    EXPECT_EQ(Signals().size(), 2u);
    Edit(manager, kEdited, 0.1f);
    EXPECT_EQ(Signals().back(), 0);
    EXPECT_TRUE(Lit(1));
}

TEST_F(VoiceGroups, CreatingANewGroupCopiesTheEditedGroupIntoIt)
{
    Build();
    Press((2));
    ASSERT_EQ(shown.size(), 1u);
    // All four voices are in group 0, so the menu offers only G1. An item's id is the group index
    // plus 1, which keeps 0 free for a dismissed menu. Id 5, one past the last group, creates a
    // new group.
    EXPECT_EQ(shown[0], (std::vector<MenuEntry>{{0, "Assign To", true, false},
                                           {1, "G1", false, false},
                                           {0, "", false, true},
                                           {5, "Create New group", false, false}}));
    Answer(5);
    // The edited group 0 is copied onto the first free one, index 1, so the new group starts with
    // the same sound. Voice 2 moves there, and the new group becomes the edited one.
    EXPECT_EQ(copying.copies, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(Box(2).GetParamIdxDisplayed(), 1);
    EXPECT_EQ(Action<GroupVoiceManager>("V").GetEditedGroup(), 1);
    EXPECT_TRUE(Lit(2));
    EXPECT_FALSE(Lit(0));
    EXPECT_EQ(Signals().back(), 1);
}

TEST_F(VoiceGroups, FourGroupsInUseLeaveNoNewGroupAndADismissalChangesNothing)
{
    for (int i = 0; i < 4; ++i)
        StartGroup(i, i);
    Build(4, "group-prefix=\"Grp\"");
    Press((0));
    ASSERT_EQ(shown.size(), 1u);
    // With every group taken, both the separator and the item for a new group are left out.
    EXPECT_EQ(shown[0], (std::vector<MenuEntry>{{0, "Assign To", true, false},
                                           {1, "Grp1", false, false},
                                           {2, "Grp2", false, false},
                                           {3, "Grp3", false, false},
                                           {4, "Grp4", false, false}}));
    const std::size_t signals = Signals().size();
    // 0 is the result of a menu closed without a choice. It must not be turned into an index,
    // which would be -1.
    Answer(0);
    EXPECT_EQ(Signals().size(), signals);
    EXPECT_EQ(Box(0).GetParamIdxDisplayed(), 0);

    Press((0));
    // Id 3 means group index 2. That group exists already, so the voice only joins it and nothing
    // is copied over it.
    Answer(3);
    EXPECT_EQ(Box(0).GetParamIdxDisplayed(), 2);
    EXPECT_TRUE(copying.copies.empty());
}

TEST_F(VoiceGroups, AnAnswerAfterTheComboboxIsGoneDoesNothing)
{
    GroupVoiceManager& manager = Build();
    Press((1));
    // The combobox disappears while its menu is still waiting for an answer. The late answer must
    // not reach the deleted widget, nor start a copy for it.
    DeleteGroupComponent(Box(1));
    Answer(5);
    EXPECT_TRUE(copying.copies.empty());
    EXPECT_TRUE(manager.GetVoices().empty()) << "a deleted widget empties the voices";

    Build();
    Press((1));
    recording.reset(); // the manager goes with the GUI
    // The callback outlives the manager itself here, so it has to find out that the manager is
    // gone before it uses it.
    Answer(5);
    EXPECT_TRUE(copying.copies.empty());
}

TEST_F(VoiceGroups, AValueOutsideTheGroupsReadsAsGroupZero)
{
    // The parameter now has eight items, while the manager knows four groups. The combobox goes on
    // showing item 7, but the manager reads it as group 0 so that it cannot index past its groups.
    reporting.params[kFirstVoice + 1].items = {"1", "2", "3", "4", "5", "6", "7", "8"};
    StartGroup(1, 7, 8);
    GroupVoiceManager& manager = Build();
    EXPECT_EQ(Box(1).GetParamIdxDisplayed(), 7);
    EXPECT_EQ(manager.GetVoiceGroupIdx(1), 0);
    // An index with no voice behind it gives group 0 as well, so callers need no range check of
    // their own.
    EXPECT_EQ(manager.GetVoiceGroupIdx(9), 0);
}

TEST_F(VoiceGroups, BuildErrors)
{
    EXPECT_FALSE(BuildVoices(5));
    EXPECT_TRUE(FailedWith("Too many children [5] for component V_Listener[Max=4]"));
    // L exists but is neither a combobox nor a button, so these cases separate a wrong kind of
    // widget from a missing one. Both roles are checked, each with its own message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<children group_component=\"Q\" edit_component=\"E0\"/>", "Child component Q not found for GroupVoiceManager V"},
        {"<children group_component=\"L\" edit_component=\"E0\"/>",
         "Child component L should be a combobox for GroupVoiceManager V"},
        {"<children group_component=\"C0\" edit_component=\"L\"/>",
         "Child component L should be a button for GroupVoiceManager V"},
        {"<children edit_component=\"E0\"/>", "Attribute (group_component) required not defined"},
    };
    for (const auto& [children, message] : cases)
    {
        // The build is spelled out here and not done through BuildVoices, because the child
        // elements themselves are what is wrong. C0, E0 and L are present in each case, so only
        // the part under test can fail.
        EXPECT_FALSE(BuildActions("<groupvoicemanager title=\"V\" nb-voices=\"4\" param=\"Edited\">" + children +
                                      "</groupvoicemanager>",
                                  {},
                                  "<combobox title=\"C0\" param=\"Grp0\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/><button title=\"E0\" x=\"0\" "
                                  "y=\"0\" w=\"9\" h=\"9\"/><label title=\"L\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>"));
        EXPECT_TRUE(FailedWith(message)) << message;
    }
    EXPECT_FALSE(BuildActions("<groupvoicemanager title=\"V\" param=\"Edited\"/>"));
    EXPECT_TRUE(FailedWith("Attribute (nb-voices) required not defined"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
