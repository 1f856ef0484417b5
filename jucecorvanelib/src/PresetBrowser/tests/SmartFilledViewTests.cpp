// The filter views bound to the browser's filter list controllers, built
// from GUI files and bound by a real browser controller: selection, clicks,
// previews, defaults and the editable, icon and image variants.

#include "BrowserViewFixture.h"

#include "jucecorvanelib/src/PresetBrowser/EditableSmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/FilterSubtypesController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledIcon.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledTypes.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledWithImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using Corvane::JuceCorvaneLib::Test::SignalLog;

namespace
{
// Each preset has its own type, so choosing one type leaves exactly one result: "Keys" gives B.
// Two presets share the bank "Mine", so the packs list has two names for three presets. Tests
// below rely on these counts, so a new row changes the expected texts and sizes.
const std::vector<FixturePreset> kRows = {Preset("A", "Mine", "Bass"), Preset("B", "Mine", "Keys"),
                                          Preset("C", "Other", "Pad")};

// Sits at y 700, below the widgets under test, the tallest of which ends at y 600, so the two
// never overlap.
const std::string kPacks =
    "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"700\" w=\"600\" h=\"40\" item-h=\"30\"/>";

// The tag picks the component class to build, while the title stays the same so that one Get call
// finds any variant. The attributes are pasted into the element as they are and need their own
// quotes, as in item-hover-color="#FF102030".
std::string TypesList(const std::string& tag, const std::string& attributes, int itemHeight = 30)
{
    return "<" + tag + " title=\"List Types Filter\" x=\"0\" y=\"0\" w=\"600\" h=\"40\" item-h=\"" +
           std::to_string(itemHeight) + "\" " + attributes + "/>" + kPacks;
}

// Returns void because ASSERT_TRUE needs a void function. A failed write marks the test as failed
// but only leaves this helper, so the caller carries on.
void WritePng(const std::filesystem::path& path, int width, int height)
{
    std::filesystem::create_directories(path.parent_path());
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics(image).fillAll(juce::Colours::red);
    juce::File file(path.string());
    // FileOutputStream appends to a file that already exists, so without the delete a second write
    // would land behind the old image data.
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

class SmartFilledViewTest : public BrowserViewTest
{
protected:
    // Builds the layout and binds it to kRows, then looks the list up by title. A failed build
    // gives nullptr, which callers assert on while printing Error(). Each call builds anew, so use
    // the pointer from the latest call.
    SmartFilledComponent* Types(const std::string& attributes, const std::string& tag = "smartfilledcomponent")
    {
        if (!BuildBound(TypesList(tag, attributes), kRows))
            return nullptr;
        return Get<SmartFilledComponent>("List Types Filter");
    }
    SmartFilledController& TypesController() { return mBrowser->GetTypesController(); }
};

// -- Bound list ------------------------------------------------------------------------------------

TEST_F(SmartFilledViewTest, AClickSelectsInTheControllerWhichRefiltersThePresets)
{
    // Closing is switched off here, so the count of ended filter browsing has to stay at 0 after
    // the click.
    SmartFilledComponent* types = Types("close-on-click=\"0\"");
    ASSERT_NE(types, nullptr) << Error();
    ASSERT_EQ(types->GetController(), &TypesController());
    EXPECT_TRUE(types->IsControllerBoundLayout());
    ASSERT_EQ(Texts(*types), (std::vector<std::string>{"Bass", "Keys", "Pad"}));
    // The log listens before the click, since it can only hold signals sent after Listen. Entries
    // come out in sending order, with a string argument after the colon.
    SignalLog signals;
    signals.Listen(*types, "ElementClicked");
    signals.Listen(*types, "ElementClickedString");

    Click(*ItemNamed(*types, "Keys"));

    // One click is followed through every stage: the controller's selection, the presets filtered
    // down to B, then the view's own names and toggle state.
    EXPECT_EQ(TypesController().GetSelectedList(), std::vector<std::string>{"Keys"});
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(types->GetSelectedNames(), std::vector<std::string>{"Keys"});
    EXPECT_TRUE(ItemNamed(*types, "Keys")->GetToggleState());
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"ElementClicked", "ElementClickedString:Keys"}));
    EXPECT_EQ(view->filterBrowsingEnded, 0);

    // A click without Ctrl replaces the selection, so "Keys" has to be gone and not just joined by
    // "Bass".
    Click(*ItemNamed(*types, "Bass"));
    EXPECT_EQ(TypesController().GetSelectedList(), std::vector<std::string>{"Bass"}) << "single selection";
}

TEST_F(SmartFilledViewTest, CloseOnClickEndsFilterBrowsingUnlessCtrlIsHeld)
{
    SmartFilledComponent* types = Types("close-on-click=\"1\"");
    ASSERT_NE(types, nullptr) << Error();
    Click(*ItemNamed(*types, "Keys"));
    EXPECT_EQ(view->filterBrowsingEnded, 1);
    // Each click adds one entry to resultButton: 0 for a plain click, 1 for one with Ctrl.
    EXPECT_EQ(view->resultButton, std::vector<int>{0});

    // With Ctrl held the count stays at 1, so browsing goes on and several names can be collected.
    // The list then holds both names in the order they were clicked.
    Click(*ItemNamed(*types, "Pad"), juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(view->filterBrowsingEnded, 1);
    EXPECT_EQ(view->resultButton, (std::vector<int>{0, 1}));
    EXPECT_EQ(TypesController().GetSelectedList(), (std::vector<std::string>{"Keys", "Pad"})) << "Ctrl adds";
}

TEST_F(SmartFilledViewTest, APreviewPanelAsksForTheItemInformationWithItsRowEdges)
{
    std::vector<FixturePreset> rows;
    // Nine banks in three columns fill three whole rows. The column is the index modulo 3: 0 is
    // marked "first", 2 is marked "last" and 1 carries no mark, so B5 (5 % 3 = 2) gives "B5 last".
    for (const char* bank : {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"})
        rows.push_back(Preset(std::string("P") + bank, bank, "Pad"));
    ASSERT_TRUE(BuildBound("<smartfilledcomponent title=\"Grid Packs Filter\" x=\"0\" y=\"0\" w=\"600\" h=\"400\" "
                           "item-h=\"30\" elem-by-row=\"3\" preview-panel=\"1\"/>"
                           "<smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"700\" w=\"600\" "
                           "h=\"40\" item-h=\"30\"/>",
                           rows))
        << Error();
    auto* grid = Get<SmartFilledComponent>("Grid Packs Filter");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(Texts(*grid), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8"}));
    for (std::size_t i = 0; i < 9; ++i)
        Click(*grid->GetItem(i));

    // The same clicks on a list without preview-panel would change the selection, so it is checked
    // after all nine.
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedList().empty()) << "a preview never selects";
    EXPECT_EQ(view->itemInfo, (std::vector<std::string>{"B0 first", "B1", "B2 last", "B3 first", "B4", "B5 last",
                                                        "B6 first", "B7", "B8 last"}));
}

TEST_F(SmartFilledViewTest, ADefaultSelectionIsOneNameTakenWhole)
{
    // The comma is the point of this name: split as a list it would give "a" and "b". No type in
    // kRows has this name either, so the default is selected without a matching item.
    SmartFilledComponent* types = Types("default-selected=\"a,b\"");
    ASSERT_NE(types, nullptr) << Error();
    SignalLog signals;
    signals.Listen(*types, "SelectedNames");
    // Has to come after Listen, or the SelectedNames signal would be missed.
    types->InitAfterAllGUILoaded(); // the builder ran it before the binding

    EXPECT_EQ(TypesController().GetSelectedList(), std::vector<std::string>{"a,b"});
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"SelectedNames:a,b"});
}

TEST_F(SmartFilledViewTest, TheControllersHoveredItemTakesTheHoverColourOrTranslucentWhite)
{
    SmartFilledComponent* types = Types("");
    ASSERT_NE(types, nullptr) << Error();
    TypesController().SetHoveredIndex(1, 0.0f);
    // Without item-hover-color the hovered item gets white at alpha 0x66, which is 102 of 255 or
    // 40 percent. Item 0 is checked as well, to show that the colour goes to the hovered index
    // alone.
    EXPECT_EQ(types->GetItemBackgroundColour(1, false).getARGB(), 0x66FFFFFFu);
    EXPECT_NE(types->GetItemBackgroundColour(0, false).getARGB(), 0x66FFFFFFu);

    // A fresh build with its own colour. The hovered index is set again for the new view, and the
    // colour is used with the alpha it was given, here fully opaque.
    types = Types("item-hover-color=\"#FF102030\"");
    ASSERT_NE(types, nullptr) << Error();
    TypesController().SetHoveredIndex(1, 0.0f);
    EXPECT_EQ(types->GetItemBackgroundColour(1, false).getARGB(), 0xFF102030u);
}

TEST_F(SmartFilledViewTest, WithoutAControllerTheViewIsAPlainFilterList)
{
    // Build instead of BuildBound leaves the list without a controller, so the items have to come
    // from Fill and the selection is kept by the view itself.
    ASSERT_TRUE(Build(TypesList("smartfilledcomponent", ""))) << Error();
    auto* types = Get<SmartFilledComponent>("List Types Filter");
    ASSERT_NE(types, nullptr);
    types->Fill({"x", "y"});
    // With no controller to ask, every name counts as matching, even one that is not in the list.
    EXPECT_TRUE(types->IsMatching("anything"));
    Click(*types->GetItem(1));
    EXPECT_EQ(types->GetSelectedNames(), std::vector<std::string>{"y"});
}

TEST_F(SmartFilledViewTest, ADestroyedViewLeavesItsController)
{
    SmartFilledComponent* types = Types("");
    ASSERT_NE(types, nullptr) << Error();
    // The packs list registers with its own controller, so the types controller has just this one
    // view.
    ASSERT_EQ(TypesController().GetViews().size(), 1u);
    // After this call the types pointer dangles; only the controller may be used from here on.
    root.DeleteAllNamedChildren();
    EXPECT_TRUE(TypesController().GetViews().empty());
    TypesController().RefreshViews(); // no view left to reach (asan)
}

// -- Editable ----------------------------------------------------------------------------------------

class EditableViewTest : public SmartFilledViewTest
{
protected:
    // Adds the trailing " + " item that the tests type into. The cast gives nullptr both when the
    // build failed and when the tag produced another class, so one null check covers both.
    EditableSmartFilledComponent* Editable(const std::string& attributes = {})
    {
        return dynamic_cast<EditableSmartFilledComponent*>(
            Types("last-element=\"1\" last-element-name=\" + \" " + attributes, "editablesmartfilledcomponent"));
    }
    // The plus item is the last one shown, so the list must show at least one item. It is looked
    // up on every call because added names move it to another index.
    static EditableButton& Plus(const SimpleFilledComponent& list) { return *list.GetItem(list.GetShownCount() - 1); }
};

TEST_F(EditableViewTest, AnEditWidthAndColourAreReadFromTheElement)
{
    struct Case
    {
        std::string attributes;
        int width;
        juce::uint32 colour;
    };
    // The first case fixes the defaults, a width of 100 and opaque white. The second shows that an
    // explicit 0 is kept and not taken as "unset".
    for (const Case& c : {Case{"", 100, 0xFFFFFFFFu}, Case{"edit-width=\"0\" edit-text-color=\"#FF00FF00\"", 0,
                                                            0xFF00FF00u},
                          Case{"edit-width=\"140\"", 140, 0xFFFFFFFFu}})
    {
        EditableSmartFilledComponent* list = Editable(c.attributes);
        ASSERT_NE(list, nullptr) << Error();
        EXPECT_EQ(list->GetEditWidth(), c.width) << c.attributes;
        EXPECT_EQ(list->GetEditTextColour().getARGB(), c.colour) << c.attributes;
    }
    // A width that is not a number fails the whole build, so Editable returns nullptr and the
    // error text quotes the bad value.
    EXPECT_EQ(Editable("edit-width=\"abc\""), nullptr) << "no silent 0";
    EXPECT_NE(Error().find("abc"), std::string::npos) << Error();
}

TEST_F(EditableViewTest, TogglingThePlusItemOnWidensItForTyping)
{
    EditableSmartFilledComponent* list = Editable("edit-text-color=\"#FF00FF00\"");
    ASSERT_NE(list, nullptr) << Error();
    EditableButton& plus = Plus(*list);
    ASSERT_EQ(plus.GetText(), " + ");
    // Toggled from code without a click, so the widening hangs on the toggle state and not on the
    // mouse. The 100 is the default edit width.
    plus.SetToggleState(true);
    EXPECT_EQ(plus.getWidth(), 100);
    EXPECT_EQ(plus.GetTextDrawable().GetInheritedTextColour().getARGB(), 0xFF00FF00u);
}

TEST_F(EditableViewTest, AnEmptyNameBringsThePlusBackAsASquare)
{
    EditableSmartFilledComponent* list = Editable();
    ASSERT_NE(list, nullptr) << Error();
    EditableButton& plus = Plus(*list);
    // Taken before the click, because the click widens the item to 100 and the test needs the
    // resting width to compare with.
    const int before = plus.getWidth();
    ASSERT_TRUE(plus.IsEditable());
    Click(plus);
    EXPECT_EQ(plus.getWidth(), 100) << "the edit width";
    EXPECT_TRUE(plus.GetToggleState());
    ASSERT_NE(plus.GetTextEditor(), nullptr);
    ASSERT_TRUE(plus.GetTextEditor()->isVisible());
    TextBox& box = *plus.GetTextEditor();
    box.GetEditor().setText("", false);
    // The focus callback is called directly, so the test does not need real keyboard focus. Losing
    // focus ends the edit just as Return does.
    box.textEditorFocusLost(box.GetEditor());

    // The plus item is looked up again instead of using the earlier reference, since ending the
    // edit may rebuild the items.
    EXPECT_EQ(Plus(*list).GetText(), " + ");
    // Squared, then laid out at the flow's smallest item width.
    EXPECT_EQ(Plus(*list).getWidth(), before);
    // Still Bass, Keys and Pad: an empty name adds nothing to the controller.
    EXPECT_EQ(TypesController().GetItems().size(), 3u);
}

TEST_F(EditableViewTest, ATypedNameJoinsTheControllerSelected)
{
    EditableSmartFilledComponent* list = Editable();
    ASSERT_NE(list, nullptr) << Error();
    EditableButton& plus = Plus(*list);
    Click(plus);
    TextBox& box = *plus.GetTextEditor();
    // The false keeps setText from sending a change message, so the name is taken over only by the
    // Return callback below.
    box.GetEditor().setText("Warm", false);
    box.textEditorReturnKeyPressed(box.GetEditor());

    const auto& items = TypesController().GetItems();
    EXPECT_NE(std::find(items.begin(), items.end(), "Warm"), items.end());
    // No preset has the type "Warm", so the name must be in the items, selected and matching all
    // at once; otherwise the new item would vanish from the list as soon as it was typed.
    EXPECT_EQ(TypesController().GetSelected().count("Warm"), 1u);
    EXPECT_TRUE(TypesController().IsMatching("Warm"));
    // The new name goes in front of the plus item, which has to stay last for Plus to find it.
    EXPECT_EQ(Texts(*list).back(), " + ");
    ASSERT_NE(ItemNamed(*list, "Warm"), nullptr);
    EXPECT_TRUE(ItemNamed(*list, "Warm")->GetToggleState());
}

// -- Icons -----------------------------------------------------------------------------------------

TEST_F(SmartFilledViewTest, AnIconItemShowsItsImageAtTheImagesAspectRatio)
{
    // Built without a controller, so the file paths can be given to Fill as item names. The item
    // height of 40 sets the expected width further down.
    ASSERT_TRUE(Build(TypesList("smartfilledicon", "", 40))) << Error();
    auto* icons = Get<SmartFilledIcon>("List Types Filter");
    ASSERT_NE(icons, nullptr);
    const std::filesystem::path inside = SharedFolder() / "icons/wide.png";
    WritePng(inside, 200, 100);
    const std::filesystem::path outside = std::filesystem::path(mRoot.Path()) / "wide.png";
    WritePng(outside, 200, 100);
    const std::filesystem::path broken = SharedFolder() / "icons/broken.png";
    mResources.WriteFile("Shared/icons/broken.png", "not an image");

    // The order gives the indices used below: 0 is a good image, 1 lies outside the shared folder,
    // 2 cannot be decoded and 3 does not exist.
    icons->Fill({inside.string(), outside.string(), broken.string(), (SharedFolder() / "icons/none.png").string()});

    EditableButton& shown = *icons->GetItem(0);
    EXPECT_TRUE(shown.HasImage("bg-image"));
    // The image is 200 by 100, a ratio of 2, so at an item height of 40 the width is 80.
    EXPECT_EQ(shown.getWidth(), 80);
    EXPECT_FALSE(icons->GetItem(1)->HasImage("bg-image")) << "outside the shared folder";
    EXPECT_FALSE(icons->GetItem(3)->HasImage("bg-image")) << "missing";
    EXPECT_EQ(icons->GetItem(2)->getWidth(), 0) << "undecodable";
    // The path starts with the shared folder as text, but ".." leads out of it, so comparing
    // prefixes alone would give the wrong answer.
    EXPECT_FALSE(SmartFilledIcon::IsIconFile((SharedFolder() / "../wide.png").string()));
}

// -- Image tiles -----------------------------------------------------------------------------------

class ImageViewTest : public SmartFilledViewTest
{
protected:
    void SetUp() override
    {
        SmartFilledViewTest::SetUp();
        // Written before any layout is built, and only for "Mine", so "Other" serves as the pack
        // without an image.
        WritePng(SharedFolder() / "images/sb8_images/packs/Mine.png", 64, 64);
    }
    // Here the packs are the grid under test and the types list takes the place at y 700. The
    // attributes go on the image element only. Returns nullptr when the build fails.
    SmartFilledWithImage* Tiles(const std::string& attributes = {})
    {
        if (!BuildBound("<smartfilledwithimage title=\"List Packs Filter\" x=\"0\" y=\"0\" w=\"600\" h=\"400\" "
                        "item-h=\"150\" elem-by-row=\"4\" image-path=\"" +
                            (SharedFolder() / "images/sb8_images/packs/").string() + "\" " + attributes + "/><smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"700\" "
                                         "w=\"600\" h=\"40\" item-h=\"30\"/>",
                        kRows))
            return nullptr;
        return Get<SmartFilledWithImage>("List Packs Filter");
    }
};

TEST_F(ImageViewTest, TheTileSettingsAndImageAttributesAreRead)
{
    // "2*4" shows that the padding is evaluated as an expression, giving 8. The top padding is
    // left out, so its default of 15 is read back.
    SmartFilledWithImage* tiles = Tiles("image-horizontal-padding=\"2*4\" image-corner=\"5\"");
    ASSERT_NE(tiles, nullptr) << Error();
    EXPECT_EQ(tiles->GetImageHorizontalPadding(), 8);
    EXPECT_EQ(tiles->GetImageTopPadding(), 15);
    EXPECT_EQ(tiles->GetImageCorner(), 5);
    EXPECT_FALSE(tiles->HasArrowKeysNavigation());
    EXPECT_TRUE(tiles->GetFocusResultsAfterClick());
}

TEST_F(ImageViewTest, AnItemsImageChildSitsInsideItsPaddingsAndLetsClicksThrough)
{
    SmartFilledWithImage* tiles = Tiles();
    ASSERT_NE(tiles, nullptr) << Error();
    EditableButton* mine = ItemNamed(*tiles, "Mine");
    ASSERT_NE(mine, nullptr);
    mine->setBounds(10, 20, 120, 150);
    // PlaceItemExtras takes an index, and kRows has just two packs, so "Mine" is at 0 or 1. It is
    // called by hand because the bounds were just set by hand.
    tiles->PlaceItemExtras(static_cast<std::size_t>(mine == tiles->GetItem(0) ? 0 : 1));

    auto* image = mine->FindChildRecursive("List Packs Filter image Mine", false);
    ASSERT_NE(image, nullptr);
    // The image is found by name under its item, but its JUCE parent is the list, so its bounds
    // are in list coordinates and include the item's own position.
    EXPECT_EQ(image->getParentComponent(), tiles);
    // With paddings of 15 the left edge is 10 + 15 = 25 and the top is 20 + 15 = 35. The width is
    // 120 - 2 * 15 = 90, and the height equals the width instead of filling the 150 high item.
    EXPECT_EQ(image->getBounds(), juce::Rectangle<int>(25, 35, 90, 90));
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(image->HasImage("bg-image"));
    // Both start as true, so a false afterwards can only come from the call.
    bool clicksSelf = true, clicksChildren = true;
    image->getInterceptsMouseClicks(clicksSelf, clicksChildren);
    EXPECT_FALSE(clicksSelf);

    EXPECT_EQ(ItemNamed(*tiles, "Other")->FindChildRecursive("List Packs Filter image Other", false), nullptr)
        << "no image name, no child";

    // Dropping "Mine" from the matches only hides its image. The same pointer is expected, so the
    // child is reused and not built again.
    mBrowser->GetPacksController().SetMatchingItems(std::vector<std::string>{"Other"});
    EXPECT_EQ(mine->FindChildRecursive("List Packs Filter image Mine", false), image) << "kept";
    EXPECT_FALSE(image->isVisible()) << "hidden while not matching";
}

// -- Types with their sub-types ----------------------------------------------------------------------

class TypesViewTest : public SmartFilledViewTest
{
protected:
    // Two Bass presets with different sub-types give that type a list of two names, while Keys and
    // Pad have one each.
    SmartFilledTypes* TypeGrid()
    {
        if (!BuildBound(std::string(kTypesGrid) + kPacks,
                        {Preset("A", "Mine", "Bass", "Deep"), Preset("A2", "Mine", "Bass", "Sub"),
                         Preset("B", "Mine", "Keys", "EP"), Preset("C", "Other", "Pad", "Warm")}))
            return nullptr;
        return Get<SmartFilledTypes>("Grid Types Filter");
    }
    // The title settings matter beyond looks: the sub-type lists are placed by the title, and a
    // grid without these settings gets no lists.
    static constexpr const char* kTypesGrid =
        "<smartfilledtypes title=\"Grid Types Filter\" x=\"0\" y=\"0\" w=\"900\" h=\"600\" item-h=\"60\" "
        "elem-by-row=\"1\" display-title-out-of-element=\"1\" title-bounds=\"10,0,200,12\"/>";
};

TEST_F(TypesViewTest, EachTypeGetsAScrollableListOfItsSubtypesUnderItsTitle)
{
    SmartFilledTypes* types = TypeGrid();
    ASSERT_NE(types, nullptr) << Error();
    EXPECT_FALSE(types->HasArrowKeysNavigation());
    EXPECT_EQ(types->GetSubtypesAttributes().itemHeight, 40);
    EXPECT_EQ(types->GetSubtypesAttributes().columns, 0);
    EXPECT_EQ(types->GetSubtypesAttributes().padding, 6);
    ASSERT_EQ(Texts(*types), (std::vector<std::string>{"Bass", "Keys", "Pad"}));
    // Lays the children out now, so the positions read below are up to date.
    types->UpdateChildrenBounds();

    EditableButton& bass = *ItemNamed(*types, "Bass");
    auto* title = bass.FindChildRecursive("Grid Types Filter title Bass", false);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->getHeight(), 12);
    ZoomableComponent* container = types->GetSubtypesContainer(bass);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getName(), "Grid Types Filter subtypes filter zoomable Bass");
    EXPECT_EQ(container->getParentComponent(), types);
    // The container is a child of the grid and not of the item, so its y starts from the item's
    // top edge while its x follows the title.
    EXPECT_EQ(container->getBounds(), juce::Rectangle<int>(title->getX(), bass.getY() + 30, 750, 36));

    SmartFilledComponent* list = types->GetSubtypesList(bass);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getName(), "Grid Types Filter subtypes filter Bass");
    EXPECT_EQ(list->GetZoomableAncestor(), container);
    // All sub-type lists share one controller, which keeps pairs of type name and list to tell
    // them apart.
    EXPECT_EQ(list->GetController(), &mBrowser->GetSubtypesController());
    const auto& registered = mBrowser->GetSubtypesController().GetTypeViews();
    const auto entry = std::find_if(registered.begin(), registered.end(),
                                    [](const auto& e) { return e.first == "Bass"; });
    // Has to be an ASSERT, as the next line dereferences the iterator.
    ASSERT_NE(entry, registered.end());
    EXPECT_EQ(entry->second, list);
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Deep", "Sub"}));
    // Holds only the sub-type of Keys, which shows that the shared controller fills each list by
    // its own type.
    EXPECT_EQ(Texts(*types->GetSubtypesList(*ItemNamed(*types, "Keys"))), std::vector<std::string>{"EP"});
}

TEST_F(TypesViewTest, ATypeThatStopsMatchingHidesItsListAndShowsTheSameOneAgain)
{
    SmartFilledTypes* types = TypeGrid();
    ASSERT_NE(types, nullptr) << Error();
    EditableButton& bass = *ItemNamed(*types, "Bass");
    SmartFilledComponent* list = types->GetSubtypesList(bass);
    ZoomableComponent* container = types->GetSubtypesContainer(bass);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(container->isVisible());

    // Sets the matches directly on the controller, leaving out "Bass". Both the list and its
    // scrolling container must go, or an empty container would stay behind over the grid.
    mBrowser->GetTypesController().SetMatchingItems(std::vector<std::string>{"Keys", "Pad"});
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(container->isVisible());

    mBrowser->GetTypesController().SetMatchingItems(std::vector<std::string>{"Bass", "Keys", "Pad"});
    // The pointers taken before hiding must still be the current ones, so hiding does not delete
    // the list.
    EXPECT_EQ(types->GetSubtypesList(bass), list) << "no new list";
    EXPECT_EQ(types->GetSubtypesContainer(bass), container);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(container->isVisible());
    // One entry for each of the three types: hiding and showing Bass neither removed its entry nor
    // added a second one.
    EXPECT_EQ(mBrowser->GetSubtypesController().GetTypeViews().size(), 3u);
}

TEST_F(TypesViewTest, ATypeItemWithoutTitleGetsNoList)
{
    // The same grid without display-title-out-of-element and title-bounds, so the items have no
    // separate title to place a list under.
    ASSERT_TRUE(BuildBound("<smartfilledtypes title=\"Grid Types Filter\" x=\"0\" y=\"0\" w=\"900\" h=\"600\" "
                           "item-h=\"60\" elem-by-row=\"1\"/>" +
                               kPacks,
                           kRows))
        << Error();
    auto* types = Get<SmartFilledTypes>("Grid Types Filter");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->GetSubtypesList(*ItemNamed(*types, "Bass")), nullptr);
    // No list was created for the other types either, so nothing has registered with the sub-types
    // controller.
    EXPECT_TRUE(mBrowser->GetSubtypesController().GetTypeViews().empty());
}

} // namespace
