// The bank views built from a GUI file with the shared popups, bound by a
// real browser controller: the right-click menu of a bank and what each of
// its items does, with the menu runner and the image chooser answering as
// the test says.

#include "BrowserViewFixture.h"

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/BankImageChooser.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledBankImage.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledBankList.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <filesystem>
#include <functional>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using Corvane::JuceCorvaneLib::Test::PopupElement;
using Corvane::JuceCorvaneLib::Test::PopupParts;

namespace
{
class RecordingToolbar : public IBrowserToolbarView
{
public:
    bool IsPopupShowing() const override { return false; }
    void ExportBank(const std::string& bank) override { exported.push_back(bank); }
    std::vector<std::string> exported;
};

const std::string kTypes =
    "<smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"740\" w=\"600\" h=\"40\" item-h=\"30\"/>";
const std::string kTextEntry =
    "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"140\" w=\"300\" h=\"20\" editable=\"1\"/>";

class BankViewTest : public BrowserViewTest
{
protected:
    void SetUp() override
    {
        BrowserViewTest::SetUp();
        MenuRunner::SetRunner([this](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback done) {
            std::vector<std::string> texts;
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                texts.push_back(it.getItem().text.toStdString());
            menus.push_back(texts);
            pendingMenu = std::move(done);
        });
        BankImageChooser::SetRunner([this](const std::string& title, const std::string& pattern,
                                           BankImageChooser::Callback done) {
            chooser.push_back(title + " " + pattern);
            done(chosenFile);
        });
    }
    void TearDown() override
    {
        MenuRunner::SetRunner({});
        BankImageChooser::SetRunner({});
        BrowserViewTest::TearDown();
    }

    SmartFilledBankList* Banks(const std::string& tag = "smartfilledbanklist")
    {
        const std::string factoryPlayer = GetInstrumentTypeName(60) + " Factory";
        // Rows whose files lie in the data root, so that a bank deletion reaches them.
        const auto inRoot = [this](FixturePreset row) {
            row.filePath = Root() + "/Trellion 3/" + (row.factory ? "Factory/" : "User/") + row.pack + "/" + row.name;
            return row;
        };
        if (!BuildBound("<" + tag + " title=\"List Packs Filter\" x=\"0\" y=\"0\" w=\"900\" h=\"400\" item-h=\"30\"/>" +
                            kTypes +
                            PopupElement("message-popup", "MessagePopup", PopupParts("MessagePopup")) +
                            PopupElement("text-input-popup", "TextInputPopup",
                                         PopupParts("TextInputPopup", "12", 200, kTextEntry)),
                        {inRoot(Preset("A", "Mine", "Bass")), inRoot(Preset("B", "Other", "Keys")),
                         inRoot(Preset("C", "Vintage Keys", "Pad", "Warm", true)),
                         inRoot(Preset("D", "Factory", "Pad", "Warm", true)),
                         inRoot(Preset("E", "Vintage Factory", "Pad", "Warm", true)),
                         inRoot(Preset("F", factoryPlayer, "Pad", "Warm", true))}))
            return nullptr;
        mBrowser->SetToolbar(&toolbar);
        return Get<SmartFilledBankList>("List Packs Filter");
    }
    void RightClick(SimpleFilledComponent& list, const std::string& bank)
    {
        EditableButton* item = ItemNamed(list, bank);
        ASSERT_NE(item, nullptr) << bank;
        Click(*item, juce::ModifierKeys::rightButtonModifier);
    }
    /** Chooses a menu item of the last menu shown. */
    void Choose(int item)
    {
        ASSERT_TRUE(pendingMenu) << "no menu shown";
        auto done = std::move(pendingMenu);
        pendingMenu = nullptr;
        done(item);
    }
    static void Press(ZTopLevelComponent& popup, int slot)
    {
        auto* popupBase = dynamic_cast<IMessagePopup*>(&popup);
        ASSERT_NE(popupBase, nullptr);
        DeclarativeUI::SmartComponent* button = popupBase->GetButtonSlot(slot).button;
        ASSERT_NE(button, nullptr);
        popup.onSmartComponentClicked(button, DeclarativeUI::Test::EventOn(*button));
    }
    std::vector<std::string> BankNames(int kind) { return mBrowser->GetBankNames(kind); }
    /** The presets left in a bank. */
    std::vector<std::string> PresetsOf(const std::string& bank)
    {
        return Column("SELECT pi.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = ?", {bank});
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    MessagePopup& Message() { return *Get<MessagePopup>("MessagePopup"); }
    TextInputPopup& TextInput() { return *Get<TextInputPopup>("TextInputPopup"); }
    std::string MessageText() { return Message().GetMessageComponent()->GetText(); }

    RecordingToolbar toolbar;
    std::vector<std::vector<std::string>> menus;
    MenuRunner::Callback pendingMenu;
    std::vector<std::string> chooser;
    juce::File chosenFile;
};

TEST_F(BankViewTest, ReservedBanksOpenNoMenuAndKeepTheSelection)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    for (const std::string& bank : {std::string("Factory"), std::string("Vintage Factory"),
                                    GetInstrumentTypeName(60) + " Factory"})
        RightClick(*banks, bank);
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedList().empty());
}

TEST_F(BankViewTest, AUserBankOffersItsOperationsAndAFactoryBankOnlyDeletion)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    RightClick(*banks, "Mine");
    const std::filesystem::path image = mBrowser->GetBankImagePath("Mine");
    std::filesystem::create_directories(image.parent_path());
    mResources.WriteFile(std::filesystem::relative(image, mResources.Path()).string(), "png");
    RightClick(*banks, "Mine");
    RightClick(*banks, "Vintage Keys");

    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"Delete bank Mine", "Rename bank Mine", "Export bank Mine",
                                                  "Import image"}));
    EXPECT_EQ(menus[1], (std::vector<std::string>{"Delete bank Mine", "Rename bank Mine", "Export bank Mine",
                                                  "Import image", "Delete image"}));
    EXPECT_EQ(menus[2], std::vector<std::string>{"Delete bank Vintage Keys"});
    EXPECT_TRUE(mBrowser->GetPacksController().GetSelectedList().empty()) << "a right click never selects";
}

TEST_F(BankViewTest, AConfirmationDeletesTheBankOfTheLatestRequest)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kDeleteBank);
    EXPECT_TRUE(Message().isVisible());
    Press(Message(), 1); // Cancel
    EXPECT_EQ(PresetsOf("Mine"), std::vector<std::string>{"A"});

    RightClick(*banks, "Other");
    Choose(SmartFilledBankList::kDeleteBank);
    EXPECT_EQ(Message().GetTitleText(), "Delete");
    EXPECT_EQ(MessageText(), "Are you sure you want to delete bank Other ? This will delete any presets it contains. "
                             "This process cannot be undone.");
    Press(Message(), 0); // Ok
    EXPECT_TRUE(PresetsOf("Other").empty());
    EXPECT_EQ(PresetsOf("Mine"), std::vector<std::string>{"A"});
    EXPECT_FALSE(Message().isVisible());
}

TEST_F(BankViewTest, RenamingGoesThroughTheBrowsersChecks)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kRenameBank);
    TextInputPopup& input = TextInput();
    ASSERT_TRUE(input.isVisible());
    EXPECT_EQ(input.GetTitleText(), "Please choose a new name for this bank :");
    TextBox& box = *input.GetTextBox();
    EXPECT_EQ(box.GetEditor().getText().toStdString(), "Mine");
    box.GetEditor().setText("", false);
    box.GetEditor().insertTextAtCaret("abc/def:ghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(box.GetEditor().getText().toStdString(), "abcdefghijklmnopqrstuvwx") << "24 of the name set";

    struct Case
    {
        std::string name;
        int selectedRows;
        std::string reason;
    };
    for (const Case& c : {Case{"CON", 2, "bank name cannot be used because it's reserved by the system."},
                          Case{"Lead.", 0, "bank name cannot start or end with a dot."}})
    {
        view->selectedRows = c.selectedRows;
        input.Show();
        box.SetTextBoxText(c.name);
        Press(input, 0);
        EXPECT_TRUE(Message().isVisible()) << c.name;
        EXPECT_EQ(Message().GetTitleText(), "Operation canceled") << c.name;
        EXPECT_EQ(MessageText(), c.reason) << Message().GetMessageComponent()->GetText();
        EXPECT_TRUE(Has(BankNames(1), "Mine")) << "nothing renamed";
        Message().Hide();
    }

    view->selectedRows = 0;
    input.Show();
    box.SetTextBoxText("Leads");
    Press(input, 0);
    EXPECT_TRUE(Has(BankNames(1), "Leads"));
    EXPECT_FALSE(Has(BankNames(1), "Mine"));
}

TEST_F(BankViewTest, ExportGoesToTheToolbar)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kExportBank);
    EXPECT_EQ(toolbar.exported, std::vector<std::string>{"Mine"});
}

TEST_F(BankViewTest, AnImportedImageIsStoredAsItsCentredSquare)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    juce::Image wide(juce::Image::ARGB, 300, 200, true);
    wide.clear({0, 0, 50, 200}, juce::Colours::red);
    wide.clear({50, 0, 200, 200}, juce::Colours::blue);
    wide.clear({250, 0, 50, 200}, juce::Colours::green);
    chosenFile = juce::File(mResources.Path()).getChildFile("wide.png");
    {
        juce::FileOutputStream out(chosenFile);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(wide, out));
    }
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kImportImage);

    EXPECT_EQ(chooser, std::vector<std::string>{"Import png Image *.png"});
    const juce::File stored(mBrowser->GetBankImagePath("Mine"));
    const juce::Image square = juce::ImageFileFormat::loadFrom(stored);
    ASSERT_TRUE(square.isValid());
    EXPECT_EQ(square.getWidth(), 200);
    EXPECT_EQ(square.getHeight(), 200);
    EXPECT_EQ(square.getPixelAt(0, 100), juce::Colours::blue) << "cut from x 50";
    EXPECT_EQ(square.getPixelAt(199, 100), juce::Colours::blue);

    RightClick(*banks, "Mine");
    EXPECT_EQ(menus.back().back(), "Delete image");
    Choose(SmartFilledBankList::kDeleteImage);
    EXPECT_FALSE(stored.exists());
}

TEST_F(BankViewTest, AFileThatIsNoImageChangesNothing)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    chosenFile = juce::File(mResources.WriteFile("notes.png", "plain text"));
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kImportImage);
    EXPECT_FALSE(juce::File(mBrowser->GetBankImagePath("Mine")).exists());

    chosenFile = juce::File(); // cancelled
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kImportImage);
    EXPECT_FALSE(juce::File(mBrowser->GetBankImagePath("Mine")).exists());
}

TEST_F(BankViewTest, AFailedWriteKeepsWhatStandsAtThePathAndIsLogged)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    // A folder at the image path: the new file cannot replace it (whoever runs the test).
    const std::filesystem::path stored = mBrowser->GetBankImagePath("Mine");
    std::filesystem::create_directories(stored);
    mResources.WriteFile(std::filesystem::relative(stored / "keep", mResources.Path()).string(), "old");
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    chosenFile = juce::File(mResources.Path()).getChildFile("square.png");
    {
        juce::FileOutputStream out(chosenFile);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    RightClick(*banks, "Mine");
    Choose(SmartFilledBankList::kImportImage);

    EXPECT_EQ(juce::File((stored / "keep").string()).loadFileAsString(), "old");
    bool logged = false;
    for (const std::string& message : mSink.Messages())
        logged = logged || message.rfind("could not find bank image for : " + stored.string() + ". error : ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(BankViewTest, AnAnswerAfterTheViewIsGoneDoesNothing)
{
    SmartFilledBankList* banks = Banks();
    ASSERT_NE(banks, nullptr) << Error();
    RightClick(*banks, "Mine");
    root.DeleteAllNamedChildren();
    Choose(SmartFilledBankList::kDeleteBank); // the view is gone (asan)
    EXPECT_EQ(PresetsOf("Mine"), std::vector<std::string>{"A"});
}

TEST_F(BankViewTest, ImageTilesCarryTheMenuAndIgnoreScreenReaders)
{
    SmartFilledBankList* none = Banks("smartfilledbankimage");
    EXPECT_EQ(none, nullptr) << "not a list";
    auto* tiles = Get<SmartFilledBankImage>("List Packs Filter");
    ASSERT_NE(tiles, nullptr);
    EXPECT_TRUE(tiles->GetFocusResultsAfterClick());
    auto handler = tiles->createAccessibilityHandler();
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::ignored);
    RightClick(*tiles, "Other");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].front(), "Delete bank Other");
    Click(*ItemNamed(*tiles, "Other"));
    EXPECT_EQ(mBrowser->GetPacksController().GetSelectedList(), std::vector<std::string>{"Other"});
}

} // namespace
