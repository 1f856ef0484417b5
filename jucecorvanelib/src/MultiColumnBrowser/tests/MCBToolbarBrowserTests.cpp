// The toolbar browser built from GUI files over a preset browser controller
// on fixture rows: its groups by type and subtype, the filters a choice
// brings in line, the "Filter" group's own copies, and the missing
// controller.

#include "MCBBrowserTestSupport.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBPresetTreeNode.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/tests/PresetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ctime>
#include <set>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Corvane::Test::FixturePreset;

// The path given here is a placeholder. Controller() replaces it with one below the temporary
// folder before the row is stored.
FixturePreset Row(const std::string& name, const std::string& type, const std::string& subtype)
{
    FixturePreset preset(name, "/presets/Bank/" + name);
    preset.type = type;
    preset.subtype = subtype;
    return preset;
}

// The order in a test is Controller(), SetCurrent(), MakeToolbar(): without a controller no
// toolbar browser is made, and the instrument it lists is taken from the current preset.
class MCBToolbarBrowserTest : public MCBBrowserTest
{
protected:
    // The views go first, while the controller they work with still exists. The controller goes
    // next, before the base class cleans up, as its database lies in the temporary folder.
    void TearDown() override
    {
        root.DeleteAllNamedChildren();
        presetManager.SetPresetBrowserController(nullptr);
        MCBBrowserTest::TearDown();
    }

    /** A browser controller over fixture rows of instrument 2, installed in
        the builder's preset manager. */
    PresetBrowserController& Controller(const std::vector<FixturePreset>& rows)
    {
        auto made = std::make_unique<PresetBrowserController>(mFolder / "db.db3", &presetManager,
                                                              std::vector<std::string>{"Trellion 3"},
                                                              PresetBrowserServices{});
        // The reference is taken before ownership moves to the preset manager. Moving the pointer
        // does not move the object, so it stays valid until TearDown releases the controller.
        PresetBrowserController& controller = *made;
        presetManager.SetPresetBrowserController(std::move(made));
        Database& db = controller.Model().GetDatabase();
        Corvane::Test::AddFixtureInstruments(db);
        // The canonical form resolves symbolic links, which temporary folders are often reached
        // through, so the stored paths have one settled spelling.
        const std::string presets = std::filesystem::canonical(mFolder.Path()).generic_string() + "/presets/Bank/";
        // Taken by value because the path is changed; the shared kRows must stay as it is for the
        // other tests.
        for (FixturePreset row : rows)
        {
            row.filePath = presets + row.name;
            Corvane::Test::AddFixturePreset(db, row);
        }
        // Another instance has just populated: Init fills and removes nothing.
        db.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', '0', ?)",
                   {std::to_string(std::time(nullptr))});
        // Both calls come after the rows and the status entry are stored, since the entry's fresh
        // time is what keeps them from filling the database anew.
        controller.Init(true);
        controller.CheckDatabasePopulated();
        return controller;
    }

    // The instrument is given twice, inside the identity and as the argument, and both must be the
    // same.
    void SetCurrent(const std::string& name, std::uint32_t instrumentType)
    {
        PresetDataId identity;
        identity.name = name;
        identity.instrumentType = instrumentType;
        presetManager.SetCurrentPresetDataWithType(identity, instrumentType);
    }

    MCBToolbarBrowser* MakeToolbar(const std::string& attributes = {})
    {
        const std::string gui =
            "<MCBToolbarPresetBrowser title=\"TB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" list-template=\"LT\" "
            "item-template=\"IT\" animation-duration-ms=\"0\" " +
            attributes + ">" + kRowTemplate +
            "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
            "<MCBBrowserlistcontainer title=\"LT\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
            "</MCBToolbarPresetBrowser>";
        // Clears the views of an earlier call, so a browser pointer from it must not be used
        // afterwards.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        return dynamic_cast<MCBToolbarBrowser*>(Find("TB"));
    }

    // Compares GetName(), not the display name; a null node gives an empty list.
    static std::vector<std::string> Names(const MCBTreeNode* node)
    {
        std::vector<std::string> names;
        if (node != nullptr)
            for (const auto& child : node->GetChildren())
                if (child)
                    names.emplace_back(child->GetName());
        return names;
    }
};

// Two types with two presets each and one with a single preset. E stands before D, so the expected
// order by name cannot come from the order of insertion.
const std::vector<FixturePreset> kRows = {Row("A", "Pad", "Warm Pad"), Row("B", "Pad", "Motion Pad"),
                                          Row("C", "Bass", "Synth Bass"), Row("E", "Bass", "Sub Bass"),
                                          Row("D", "Lead", "Mono Lead")};

TEST_F(MCBToolbarBrowserTest, GroupsFollowTypesAndTheSubtypesOfTheNamedTypes)
{
    Controller(kRows);
    SetCurrent("C", 2);
    // "Nope" matches no type. It stays in the list of named types but adds no group and does not
    // disturb the others.
    MCBToolbarBrowser* browser = MakeToolbar("show-subtypes-for-types=\"Pad;Nope\"");
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetSubtypeTypes(), (std::vector<std::string>{"Pad", "Nope"}));
    EXPECT_EQ(browser->GetInstrumentType(), 2);
    EXPECT_EQ(browser->GetPresetMode(), 2);
    MCBTreeNode* tree = browser->GetDataTree();
    ASSERT_NE(tree, nullptr);
    const std::vector<std::string> groups = Names(tree);
    // Guards the iterator range below, which takes the first three groups and needs them to exist.
    ASSERT_GE(groups.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.begin() + 3),
              (std::vector<std::string>{"All", "Warm Pad", "Motion Pad"}));
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Pad"), 0) << "replaced by its subtypes";
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Ambient Pad"), 0) << "empty groups go";
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Filter"), 0) << "no filter active";
    EXPECT_EQ(Names(tree->GetChildByName("Warm Pad")), std::vector<std::string>{"A"});
    EXPECT_EQ(Names(tree->GetChildByName("Bass")), (std::vector<std::string>{"C", "E"}));
    // Every row is listed under "All" as well as in its own group, so a preset has more than one
    // node. The selection below has to land on the one under "All".
    EXPECT_EQ(tree->GetChildByName("All")->GetChildCount(), kRows.size());
    // The current preset is found under "All".
    ASSERT_NE(browser->GetSelectedNode(), nullptr);
    EXPECT_EQ(browser->GetSelectedNode()->GetName(), "C");
    EXPECT_EQ(browser->GetCurrentColumnName(), "All");
    // Presets cannot be removed through this browser, not even the selected one.
    EXPECT_FALSE(browser->RemoveNodeData(browser->GetSelectedNode()));
}

TEST_F(MCBToolbarBrowserTest, ACurrentPresetWithoutInstrumentListsEveryInstrument)
{
    Controller(kRows);
    MCBToolbarBrowser* browser = MakeToolbar();
    ASSERT_NE(browser, nullptr) << Error();
    // SetCurrent was not called, so there is no instrument to take over and the browser uses 105
    // where the other tests see 2. The preset mode is the same in both.
    EXPECT_EQ(browser->GetInstrumentType(), 105);
    EXPECT_EQ(browser->GetPresetMode(), 2);
}

TEST_F(MCBToolbarBrowserTest, ChoosingInATypeGroupSelectsTheTypeOnceAndFilterNodesOutliveRefreshes)
{
    PresetBrowserController& controller = Controller(kRows);
    SetCurrent("A", 2);
    MCBToolbarBrowser* browser = MakeToolbar("pre-selection=\"0\"");
    ASSERT_NE(browser, nullptr) << Error();
    MCBTreeNode* bass = browser->GetDataTree()->GetChildByName("Bass");
    ASSERT_NE(bass, nullptr);
    // Choosing C in the group "Bass" does two things: it sets the type filter to Bass and makes C
    // the current preset.
    browser->SelectNode(bass->GetChild(0), false);
    EXPECT_EQ(controller.GetTypesController().GetSelected(), std::set<std::string>{"Bass"});
    EXPECT_EQ(browser->GetCurrentColumnName(), "Bass");
    EXPECT_EQ(controller.Model().currentPreset.name, "C");
    // The second preset of the group: the type filter already holds it.
    controller.GetTypesController().SetSelectedItems({"Bass"}, false);
    // With Bass already selected, choosing E must leave the filter alone. Toggling it would empty
    // the selection here.
    browser->SelectNode(bass->GetChild(1), false);
    EXPECT_EQ(controller.GetTypesController().GetSelected(), std::set<std::string>{"Bass"});
    EXPECT_EQ(controller.Model().currentPreset.name, "E");

    // Rebuilt while filtered: a "Filter" group of its own copies.
    controller.GetSubtypesController().SetSelectedItems({"Synth Bass", "Sub Bass"}, false);
    controller.RefreshPresetList(true, true);
    ASSERT_TRUE(controller.HasActiveFilters());
    browser->RefreshData();
    // The "Filter" group stands directly after "All". Both Bass presets pass the subtypes chosen
    // above, hence two children.
    MCBTreeNode* filter = browser->GetDataTree()->GetChild(1);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->GetName(), "Filter");
    ASSERT_EQ(filter->GetChildCount(), 2u);
    // The controller's list is refilled and its filters cleared while the browser keeps its old
    // tree. The nodes below must still have readable presets, which works because they do not
    // point into that list.
    controller.RefreshPresetList(true, true);
    controller.ClearAllFilters(true);
    for (const auto& child : filter->GetChildren())
    {
        auto* preset = dynamic_cast<MCBPresetTreeNode*>(child.get());
        ASSERT_NE(preset, nullptr);
        ASSERT_NE(preset->preset, nullptr);
        EXPECT_EQ(preset->preset->GetType(), "Bass");
    }
}

TEST_F(MCBToolbarBrowserTest, EachBuildListsTheRowsOfThatMomentAndItsNodesPointIntoThem)
{
    PresetBrowserController& controller = Controller(kRows);
    SetCurrent("C", 2);
    MCBToolbarBrowser* browser = MakeToolbar();
    ASSERT_NE(browser, nullptr) << Error();
    // Rebuilds, fetches the tree again and compares each node's name with the preset it points to.
    // A pointer left over from an earlier list, or shifted by one row, would show as a different
    // name.
    const auto rebuildAndCheck = [&](const std::vector<std::string>& expected, const char* stage) {
        browser->CreateDataTree();
        MCBTreeNode* tree = browser->GetDataTree();
        ASSERT_NE(tree, nullptr) << stage;
        EXPECT_EQ(Names(tree->GetChildByName("All")), expected) << stage;
        for (const auto& group : tree->GetChildren())
            for (const auto& child : group->GetChildren())
            {
                auto* leaf = dynamic_cast<MCBPresetTreeNode*>(child.get());
                ASSERT_NE(leaf, nullptr) << stage;
                ASSERT_NE(leaf->preset, nullptr) << stage;
                EXPECT_EQ(leaf->preset->name, leaf->GetName()) << stage;
                // "All" mixes the types. The remaining groups are named after one, as no subtypes
                // were asked for and no filter is active.
                if (group->GetName() != "All")
                {
                    EXPECT_EQ(leaf->preset->GetType(), group->GetName()) << stage;
                }
            }
    };
    rebuildAndCheck({"A", "B", "C", "D", "E"}, "as filled");

    // Fewer rows: nothing of the previous build is left in the list.
    Database& db = controller.Model().GetDatabase();
    // Deleted in the database behind the browser's back, so the next build has to query again. A
    // is one of two Pads, while D was the sole Lead and takes its group with it.
    ASSERT_EQ(db.execute("DELETE FROM Preset_Id WHERE name IN ('A', 'D')"), 0);
    rebuildAndCheck({"B", "C", "E"}, "after deletions");

    // More rows than any build had: the list grows past its old room.
    std::vector<std::string> expected = {"B", "C", "E"};
    const std::string folder = std::filesystem::canonical(mFolder.Path()).generic_string() + "/presets/Bank/";
    // Adds F10 to F49, 40 rows on top of the 3 left. With two digits throughout, the order of
    // insertion is also the order by name, so the expected list needs no sorting.
    for (int i = 10; i < 50; ++i)
    {
        FixturePreset row = Row("F" + std::to_string(i), "Lead", "Mono Lead");
        row.filePath = folder + row.name;
        Corvane::Test::AddFixturePreset(db, row);
        expected.push_back(row.name);
    }
    rebuildAndCheck(expected, "after additions");
}

TEST_F(MCBToolbarBrowserTest, WithoutABrowserControllerAStandInTakesItsPlace)
{
    // Null because the view under "TB" is of another class, not because the build failed; the
    // empty message shows that it went through.
    EXPECT_EQ(MakeToolbar(), nullptr);
    EXPECT_EQ(Message(), "") << "the rest of the GUI builds";
    EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(Find("TB")), nullptr);
}

TEST_F(MCBToolbarBrowserTest, TypeGroupsAreTheAvailableTypesOfTheInstrumentInTheirOrder)
{
    std::vector<FixturePreset> rows = {Row("A", "Lead", "Mono"), Row("B", "bass", "Sub"), Row("C", "Arp", "Up"),
                                       Row("D", "keys", "EP"),   Row("E", "Lead", "Poly"), Row("F", "Hidden", "H"),
                                       Row("G", "Other", "O")};
    // F is hidden and G belongs to instrument 3. Each is the sole preset of its type, so "Hidden"
    // and "Other" must be missing from the groups of instrument 2.
    rows[5].hidden = true;
    rows[6].instrument = 3;
    PresetBrowserController& controller = Controller(rows);
    SetCurrent("A", 2);
    MCBToolbarBrowser* browser = MakeToolbar();
    ASSERT_NE(browser, nullptr) << Error();
    // Sorted without regard to case; by character codes "Lead" would come before "bass" and
    // "keys".
    const std::vector<std::string> types = {"Arp", "bass", "keys", "Lead"};
    ASSERT_EQ(controller.GetAvailableTypes(2, "", 2, 2), types);
    std::vector<std::string> groups = Names(browser->GetDataTree());
    ASSERT_FALSE(groups.empty());
    // The first group, "All", is skipped. The remaining ones must be the controller's available
    // types, in the same order and with nothing added.
    EXPECT_EQ(std::vector<std::string>(groups.begin() + 1, groups.end()), types);
    // "All" lists the instrument's presets in the browser's order.
    std::vector<std::string> listed;
    for (const PresetDataId& preset : controller.GetPresets(2, 2))
        listed.push_back(preset.name);
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // The changed direction takes effect with the next build. It reverses the presets inside the
    // groups: "All" runs from E to A, and "Lead" lists E before A.
    controller.Model().primarySortDescending = true;
    browser->CreateDataTree();
    EXPECT_EQ(Names(browser->GetDataTree()->GetChildByName("All")),
              (std::vector<std::string>{"E", "D", "C", "B", "A"}));
    EXPECT_EQ(Names(browser->GetDataTree()->GetChildByName("Lead")), (std::vector<std::string>{"E", "A"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
