// The widget editor: its window built from the shipped GUI file, the
// advanced panel loading, previewing and saving definitions of a GUI in a
// temporary resources folder, and the template catalogue's pages and tiles.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/basics/BasicParameterDescriptor.h"
#include "jucecorvanelib/src/basics/BasicParametersDescriptors.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLoader.h"
#include "jucecorvanelib/src/debug/DebugController.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"
#include "jucecorvanelib/src/debug/WidgetEditorWindow.h"
#include "jucecorvanelib/src/debug/WidgetPreviewer.h"
#include "jucecorvanelib/src/debug/WidgetTemplateComponent.h"
#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/CodeBox.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

namespace fs = std::filesystem;
using DeclarativeUI::SmartComponent;

/** The GUI library on the test's X server, which has no window manager. */
class DesktopEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The X display has to be ready before the initialiser starts JUCE, so the order of these
        // two lines matters.
        Corvane::Test::PrepareXDisplayForJuce();
        mInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Resetting here shuts JUCE down while the test program is still running, not later during the
    // destruction of static objects.
    void TearDown() override { mInitialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mInitialiser;
};
// GoogleTest takes ownership of a registered environment, so nothing here deletes it. Registration
// happens during static initialisation, before the tests run.
[[maybe_unused]] ::testing::Environment* const kDesktop = ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

// Paths are joined by plain string addition, so folder constants such as this one and kTemplates
// must end in a slash.
const std::string kShippedResources = std::string(TRELLION_SOURCE_DIR) + "/resources/";
const std::string kEditorGui = "gui_xml/gui-widget-editor-generated.xml";
const std::string kTemplates = "gui_xml/widgetEditorTemplatesGenerated/";

/** A plain builder per preview, as the product's factory would give. */
class BuilderSource : public IWidgetPreviewSource
{
public:
    // Each call returns a fresh builder that the caller owns, so previews do not share built
    // components. The number passed in is ignored.
    std::unique_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(std::int32_t, SmartComponent* root) override
    {
        ++created;
        return std::make_unique<BasicUIBuilder>(root);
    }
    const BasicShared* GetUIBuilderData() const override { return nullptr; }
    int created = 0;
};

// The press and release go through the component itself, so its listeners hear the click as they
// would in use. EventOn, in contrast, makes an event for tests that call a handler directly.
void Click(SmartComponent& component)
{
    DeclarativeUI::MouseState state;
    state.component = &component;
    component.mouseDown(DeclarativeUI::MakeMouseEvent(state));
    component.mouseUp(DeclarativeUI::MakeMouseEvent(state));
}

juce::MouseEvent EventOn(SmartComponent& component)
{
    DeclarativeUI::MouseState state;
    state.component = &component;
    return DeclarativeUI::MakeMouseEvent(state);
}

/** A temporary resources folder (a sub-folder, so that "../" leaves it)
    holding the shipped editor GUI. */
class WidgetEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The division binds before the addition, so this is the path of the sub-folder followed
        // by a slash. Code below appends relative names straight to it.
        mResources = mFolder / "resources" + "/";
        // The folder is registered before anything else because the window, the widgets and the
        // previews find their files through Resources.
        Resources::GetInstance().SetResourcesFolder(mResources);
        WriteResource(kEditorGui, Corvane::Test::TempFolder::ReadFile(kShippedResources + kEditorGui));
        // The product's fonts, which the widgets ask the registry for.
        std::stringstream fonts(TRELLION_PRODUCT_FONTS);
        // The list has the form name=path|name=path. Each entry is cut at its first equals sign:
        // the right part is the file to copy and the left part its name in the fonts folder.
        for (std::string entry; std::getline(fonts, entry, '|');)
        {
            const std::size_t equals = entry.find('=');
            fs::create_directories(mResources + "fonts");
            fs::copy_file(entry.substr(equals + 1), mResources + "fonts/" + entry.substr(0, equals),
                          fs::copy_options::overwrite_existing);
        }
        // The parameter the shipped templates bind to, as the product names it.
        BasicParameterDescriptor tune;
        tune.name = "Global_MasterTune";
        BasicParametersDescriptors::GetInstance().AddForTest(0, tune);
        // The running GUI the previews build against.
        WriteResource(MainGuiName(),
                      "<rootnode syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></rootnode>\n");
    }
    void TearDown() override
    {
        // The window is destroyed first, while the folder it was built from is still registered
        // with Resources.
        window.reset();
        Resources::GetInstance().SetResourcesFolder("");
    }

    // The returned full path lets a test read the file back later and compare it with what was
    // written.
    std::string WriteResource(const std::string& relative, const std::string& text) const
    {
        return mFolder.WriteFile("resources/" + relative, text);
    }
    // The name is derived from the running module, as the test program has its own base name. A
    // fixed name would not match what the editor looks for.
    std::string MainGuiName() const { return Resources::GetInstance().GetModuleBaseName() + "_gui.xml"; }
    // Copying the templates is left to each test, since some need a catalogue of their own and one
    // needs the folder to be absent.
    void CopyShippedTemplates() const
    {
        fs::copy(kShippedResources + kTemplates, mResources + kTemplates, fs::copy_options::recursive);
    }
    // On a repeated call the new window is built first, and the assignment then destroys the old
    // one. References to the earlier window or its panels are invalid after that.
    WidgetEditorWindow& Open()
    {
        window = std::make_unique<WidgetEditorWindow>(true, &source);
        return *window;
    }
    // These accessors follow pointers without checking them, so call them only after Open() has
    // built the window successfully.
    WidgetEditor& Editor() const { return *window->GetEditor(); }
    WidgetEditorAdvancedPanel& Advanced() const { return *Editor().GetAdvancedPanel(); }
    WidgetEditorCatalogPanel& Catalog() const { return *Editor().GetCatalogPanel(); }
    SmartComponent& Named(const std::string& name) const
    {
        SmartComponent* found = window->GetBuilder()->FindComponent(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    Corvane::Test::TempFolder mFolder;
    std::string mResources;
    BuilderSource source;
    std::unique_ptr<WidgetEditorWindow> window;
};

// -- The window ---------------------------------------------------------------

TEST_F(WidgetEditorTest, TheShippedFileBuildsTheEditorOnTheCatalogue)
{
    CopyShippedTemplates();
    WidgetEditorWindow& w = Open();
    ASSERT_TRUE(w.IsBuilt()) << w.GetBuilder()->GetLastError();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.getName(), "Widget Editor");
    EXPECT_FALSE(w.isAlwaysOnTop());
    // Named does the checking: it records a failure for each name the builder cannot find.
    for (const char* name :
         {"open-templates-panel-button", "open-advanced-editor-panel-button", "catalog-panel", "advanced-editor-panel",
          "side-panel", "catalog-templates", "catalog-templates-previous-button", "catalog-templates-next-button",
          "catalog-templates-back-button", "widget-previewer", "component-editor", "style-editor",
          "component-editor-filename", "style-editor-filename", "style-editor-button-notifications",
          "component-editor-save", "style-editor-previous", "style-editor-next", "style-editor-save",
          "erase-all-button"})
        Named(name);
    EXPECT_TRUE(Named("catalog-panel").isVisible());
    EXPECT_FALSE(Named("advanced-editor-panel").isVisible());
    EXPECT_FALSE(Named("side-panel").isVisible());
    EXPECT_EQ(Named("widget-previewer").GetText(), "No widget to show");

    Click(*Editor().GetAdvancedEditorButton());
    EXPECT_TRUE(Named("advanced-editor-panel").isVisible());
    EXPECT_FALSE(Named("catalog-panel").isVisible());
    // Keeping the address allows a cheap check. If switching back to the templates loaded the
    // catalogue again, the pointer would be expected to change.
    const WidgetEditorCatalogPanel::Catalog* loaded = Catalog().GetCatalog();
    Click(*Editor().GetTemplatesButton());
    EXPECT_TRUE(Named("catalog-panel").isVisible());
    EXPECT_FALSE(Named("advanced-editor-panel").isVisible());
    EXPECT_EQ(Catalog().GetCatalog(), loaded) << "the catalogue loads once";

    int closes = 0;
    // The first press comes before a callback is set and must have no effect. That is why the
    // count ends at 1 although the button is pressed twice.
    w.closeButtonPressed();
    w.SetCloseCallback([&closes] { ++closes; });
    w.closeButtonPressed();
    EXPECT_EQ(closes, 1);
}

TEST_F(WidgetEditorTest, EveryShippedTemplateBuildsInItsTile)
{
    CopyShippedTemplates();
    ASSERT_TRUE(Open().IsBuilt());
    const auto& items = Catalog().GetCatalog()->items;
    const auto& counts = Catalog().GetCatalog()->counts;
    // Entry 0 counts the categories and the entries after it count the templates of each one, so
    // three categories give four entries. The items list likewise starts with the category tiles.
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(items[0].name, "bars");
    EXPECT_EQ(items[1].name, "buttons");
    EXPECT_EQ(items[2].name, "knobs");
    for (std::size_t category = 0; category < 3; ++category)
    {
        // Category 0 is the list of categories, so the tile at index i opens category i + 1. The
        // tile of "bars" at index 0 opens category 1.
        Catalog().onSmartComponentClicked(items[category].tile.get(), EventOn(*items[category].tile));
        ASSERT_EQ(Catalog().GetCurrentCategory(), category + 1);
        int shown = 0;
        for (const WidgetTemplateItem& item : items)
        {
            if (item.category != category + 1)
                continue;
            ++shown;
            ASSERT_TRUE(item.tile->isVisible()) << item.name;
            EXPECT_EQ(item.tile->GetPreview().GetText(), "") << item.name;
            ASSERT_NE(item.tile->GetPreviewer().GetBuilder(), nullptr) << item.name;
            // The title is read from the template's own text, so this finds the very widget the
            // template describes and not just some widget that was built.
            EXPECT_NE(item.tile->GetPreviewer().GetBuilder()->FindComponent(
                          GetAttributeFromText(item.componentText, "title")),
                      nullptr)
                << item.name;
        }
        EXPECT_GE(shown, 2) << items[category].name;
        // The loop has to return to the category list before the next category tile can be opened.
        Click(*Catalog().GetBackButton());
    }
}

TEST_F(WidgetEditorTest, AnEditorFileThatDoesNotBuildLeavesTheWindowHidden)
{
    const std::string shipped = Corvane::Test::TempFolder::ReadFile(kShippedResources + kEditorGui);
    // Each call edits a fresh copy of the shipped text. If the searched part is gone from the
    // shipped file, the expectation names it and replace throws on npos, so a case cannot quietly
    // test an unbroken file.
    const auto without = [&](const std::string& from, const std::string& to) {
        std::string text = shipped;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // A component counts as found only with the right title and the right type: the second case
    // keeps the title "style-editor" but changes the element, and the error is the same as for a
    // missing one. The last case is XML that does not parse.
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {without("title=\"side-panel\"", "title=\"elsewhere\""), "Component \"side-panel\" not found."},
        {without("<codebox title=\"style-editor\"", "<smartcomponent title=\"style-editor\""),
         "Component \"style-editor\" not found."},
        {without("title=\"catalog-panel\"", "title=\"catalogue\""), "Component \"catalog-panel\" not found."},
        {"<rootnode><components>", "Error on parse file"},
    };
    for (const auto& c : cases)
    {
        WriteResource(kEditorGui, c.text);
        // The sink must exist before the window opens, because the failure is logged during
        // construction.
        Corvane::Test::CapturingLogSink sink;
        WidgetEditorWindow& w = Open();
        EXPECT_FALSE(w.IsBuilt()) << c.error;
        EXPECT_FALSE(w.isVisible()) << c.error;
        EXPECT_NE(w.GetBuilder()->GetLastError().find(c.error), std::string::npos) << w.GetBuilder()->GetLastError();
        EXPECT_TRUE(sink.Contains("Condition failed  => isGuiXmlOK\nin file : WidgetEditorWindow.cpp:"));
        EXPECT_TRUE(sink.Contains("\nBuild ui failed for file " + w.GetGuiFilePath())) << c.error;
    }
}

TEST_F(WidgetEditorTest, TheBuildFailureIsReportedOnlyWhileGuiErrorsPass)
{
    WriteResource(kEditorGui, "<rootnode><components>");
    // The logger is shared by the whole test program, so the level is saved here and put back
    // after the loop.
    const int saved = CLog::GetInstance().GetCategoryLevel("gui");
    // At kError the message passes, while at kExcept it is filtered out, which is why the expected
    // result depends on the level. The casts give both values the one type that the braced list
    // needs.
    for (const int level : {static_cast<int>(CLog::kError), static_cast<int>(CLog::kExcept)})
    {
        CLog::GetInstance().SetCategoryLevel("gui", level);
        Corvane::Test::CapturingLogSink sink;
        Open();
        EXPECT_EQ(sink.Contains("Build ui failed for file "), level == CLog::kError) << level;
    }
    CLog::GetInstance().SetCategoryLevel("gui", saved);
}

// -- The advanced panel ---------------------------------------------------------

class WidgetEditorAdvancedTest : public WidgetEditorTest
{
protected:
    void SetUp() override
    {
        WidgetEditorTest::SetUp();
        // This replaces the nearly empty main GUI written by the base SetUp. The files are all in
        // place before the window opens.
        mMain = WriteResource(MainGuiName(), kMain);
        mSecond = WriteResource("gui/second.xml", kSecond);
        WriteResource("gui/styles.xml", "<rootnode syntax_version=\"2\"><predefined-styles>\n"
                                        "<predefined-style title=\"c\" alpha=\"0.75\"/>\n"
                                        "</predefined-styles></rootnode>\n");
        // The name climbs out of the resources folder, so the file lands beside it in the
        // temporary folder. It is still inside the area the test owns.
        WriteResource("../outside.xml", kOutside);
        ASSERT_TRUE(Open().IsBuilt()) << window->GetBuilder()->GetLastError();
        Click(*Editor().GetAdvancedEditorButton());
    }
    // The steps have an order: erasing first drops the styles of an earlier load, loading fills
    // the texts, and the editors and the preview then show them. The returned string is a copy
    // that stays valid after the next load.
    std::string Load(const std::string& name)
    {
        Advanced().EraseAll();
        Advanced().LoadComponent(name);
        Advanced().RefreshEditors();
        Advanced().Preview();
        return Advanced().componentText;
    }
    std::string Notification() const { return Advanced().GetNotificationLabel()->GetText(); }

    // A style title "a:b" means style a with parent b. Both panel and its child inner use a, so
    // its styles turn up twice. The elements "styled" and "looped" use styles that are defined in
    // other files.
    static constexpr const char* kMain =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rootnode syntax_version=\"2\">\n"
        "  <predefined-styles>\n"
        "    <predefined-style title=\"b\" alpha=\"0.5\"/>\n"
        "    <predefined-style title=\"a:b\" bg-color=\"FFFF0000\"/>\n"
        "    <predef-xml-file filename=\"gui/styles.xml\"/>\n"
        "  </predefined-styles>\n"
        "  <components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">\n"
        "    <smartcomponent title=\"panel\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" predefined-style=\"a\">\n"
        "      <smartcomponent title=\"inner\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" predefined-style=\"a\"/>\n"
        "    </smartcomponent>\n"
        "    <smartcomponent title=\"plain\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
        "    <smartcomponent title=\"styled\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" predefined-style=\"c\"/>\n"
        "    <smartcomponent title=\"looped\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" predefined-style=\"s\"/>\n"
        "    <xmlfile_component title=\"More\" filename=\"gui/second.xml\"/>\n"
        "    <xmlfile_component title=\"Outside\" filename=\"../outside.xml\"/>\n"
        "  </components>\n"
        "</rootnode>\n";
    // A style and a component share the title knob1, so a title alone does not say which line to
    // replace. The comment, the tabs and the XML declaration are there to show that a save keeps
    // the rest of the file as it was.
    static constexpr const char* kSecond = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<!-- the knobs -->\n"
                                           "<rootnode>\n"
                                           "\t<predefined-styles>\n"
                                           "\t\t<predefined-style title=\"knob1\" alpha=\"1\"/>\n"
                                           "\t\t<predefined-style title=\"s:s\" alpha=\"1\"/>\n"
                                           "\t</predefined-styles>\n"
                                           "\t<components>\n"
                                           "\t\t<smartcomponent title=\"knob1\" x=\"1\" y=\"2\" w=\"30\" h=\"30\"/>\n"
                                           "\t\t<smartcomponent title=\"knob2\" x=\"5\" y=\"5\" w=\"30\" h=\"30\"/>\n"
                                           "\t</components>\n"
                                           "</rootnode>\n";
    // The main GUI includes this file through "../outside.xml", so it can be loaded although it
    // lies outside the resources folder.
    static constexpr const char* kOutside = "<rootnode><components>"
                                            "<smartcomponent title=\"outsider\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"
                                            "</components></rootnode>\n";
    std::string mMain;
    std::string mSecond;
};

TEST_F(WidgetEditorAdvancedTest, AComponentFromAnIncludedFileIsLabelledWithThatFile)
{
    // The text starts at the tag, without the tabs before it, and runs to the end of its line
    // including the newline.
    const std::string text = Load("knob1");
    EXPECT_EQ(text, "<smartcomponent title=\"knob1\" x=\"1\" y=\"2\" w=\"30\" h=\"30\"/>\n");
    EXPECT_EQ(Advanced().GetComponentFileLabel()->GetText(), "gui/second.xml");
    EXPECT_EQ(Advanced().GetComponentEditor()->GetEditor().getText().toStdString(), text);
    // The file also holds a style named knob1, but the component has no predefined-style
    // attribute, so that style is not collected.
    EXPECT_TRUE(Advanced().styleTexts.empty());
    // Without styles only the component save and erase-all buttons show.
    EXPECT_TRUE(Advanced().GetComponentSaveButton()->isVisible());
    EXPECT_TRUE(Advanced().GetEraseAllButton()->isVisible());
    EXPECT_FALSE(Advanced().GetStyleSaveButton()->isVisible());
    EXPECT_FALSE(Advanced().GetPreviousButton()->isVisible());
    EXPECT_FALSE(Advanced().GetNextButton()->isVisible());
    EXPECT_FALSE(Advanced().GetNotificationLabel()->isVisible());
    // The preview shows it.
    ASSERT_NE(Advanced().GetPreviewer()->GetBuilder(), nullptr);
    EXPECT_NE(Advanced().GetPreviewer()->GetBuilder()->FindComponent("knob1"), nullptr);

    // Erasing empties the stored text and the preview together, so the builder is gone and the
    // placeholder text is back.
    Click(*Advanced().GetEraseAllButton());
    EXPECT_EQ(Advanced().componentText, "");
    EXPECT_EQ(Advanced().GetPreviewer()->GetBuilder(), nullptr);
    EXPECT_EQ(Advanced().GetPreviewerComponent()->GetText(), "No widget to show");
    EXPECT_FALSE(Advanced().GetComponentSaveButton()->isVisible());
}

TEST_F(WidgetEditorAdvancedTest, StylesFollowTheirParentsForEveryElementThatUsesThem)
{
    Load("panel");
    const std::string a = "<predefined-style title=\"a:b\" bg-color=\"FFFF0000\"/>\n";
    const std::string b = "<predefined-style title=\"b\" alpha=\"0.5\"/>\n";
    // Panel uses a, whose parent is b, and inner does the same. Repeats are kept, so the list is
    // a, b, a, b and not just a, b.
    EXPECT_EQ(Advanced().styleTexts, (std::vector<std::string>{a, b, a, b}));
    // Locations run parallel to the texts: entry i tells which file style i came from. Saving
    // depends on the two lists staying in step.
    ASSERT_EQ(Advanced().styleLocations.size(), 4u);
    EXPECT_EQ(Advanced().styleLocations[0].fileName, MainGuiName());
    EXPECT_EQ(Advanced().GetNotificationLabel()->GetText(), "4");
    EXPECT_EQ(Advanced().GetStyleFileLabel()->GetText(), MainGuiName());
    EXPECT_TRUE(Advanced().GetPreviousButton()->isVisible());
    EXPECT_TRUE(Advanced().GetStyleSaveButton()->isVisible());

    const auto shown = [&] { return Advanced().GetStyleEditor()->GetEditor().getText().toStdString(); };
    EXPECT_EQ(shown(), a);
    // At the first style the previous button has no effect; the index does not wrap round to the
    // end.
    Click(*Advanced().GetPreviousButton());
    EXPECT_EQ(Advanced().GetCurrentStyleIndex(), 0u);
    // Five clicks from index 0 pass the end of a list of four, so the index must stop at 3.
    for (int i = 0; i < 5; ++i)
        Click(*Advanced().GetNextButton());
    EXPECT_EQ(Advanced().GetCurrentStyleIndex(), 3u);
    EXPECT_EQ(shown(), b);
    Click(*Advanced().GetPreviousButton());
    EXPECT_EQ(Advanced().GetCurrentStyleIndex(), 2u);
    EXPECT_EQ(shown(), a);

    // A style from a file the style section pulls in.
    Load("styled");
    EXPECT_EQ(Advanced().styleTexts, (std::vector<std::string>{"<predefined-style title=\"c\" alpha=\"0.75\"/>\n"}));
    ASSERT_EQ(Advanced().styleLocations.size(), 1u);
    // The location names the file that holds the style, not the main GUI that pulls it in. A save
    // therefore goes to the right file.
    EXPECT_EQ(Advanced().styleLocations[0].fileName, "gui/styles.xml");

    // A style naming itself as its parent is taken once.
    Load("looped");
    EXPECT_EQ(Advanced().styleTexts, (std::vector<std::string>{"<predefined-style title=\"s:s\" alpha=\"1\"/>\n"}));
}

TEST_F(WidgetEditorAdvancedTest, ReturnPreviewsTheEditedText)
{
    Load("knob1");
    // With false, setText sends no change message, so the panel learns about the new text from the
    // Return handler below.
    Advanced().GetComponentEditor()->GetEditor().setText(
        "<smartcomponent title=\"edited\" x=\"0\" y=\"0\" w=\"8\" h=\"8\"/>", false);
    Advanced().textEditorReturnKeyPressed(Advanced().GetComponentEditor()->GetEditor());
    EXPECT_EQ(Advanced().componentText, "<smartcomponent title=\"edited\" x=\"0\" y=\"0\" w=\"8\" h=\"8\"/>");
    ASSERT_NE(Advanced().GetPreviewer()->GetBuilder(), nullptr);
    EXPECT_NE(Advanced().GetPreviewer()->GetBuilder()->FindComponent("edited"), nullptr);
    // The preview is built anew and not added to, so the widget of the earlier text must be gone.
    EXPECT_EQ(Advanced().GetPreviewer()->GetBuilder()->FindComponent("knob1"), nullptr);
}

TEST_F(WidgetEditorAdvancedTest, SavingReplacesOnlyTheComponentsOwnLine)
{
    Load("knob1");
    // The typed text has no newline at its end, yet the line in the file must still end with one.
    // Without it the next element would move up onto this line.
    Advanced().GetComponentEditor()->GetEditor().setText(
        "<smartcomponent title=\"knob1\" x=\"7\" y=\"2\" w=\"30\" h=\"30\"/>", false);
    Click(*Advanced().GetComponentSaveButton());
    std::string expected = kSecond;
    const std::string old = "<smartcomponent title=\"knob1\" x=\"1\" y=\"2\" w=\"30\" h=\"30\"/>\n";
    // The style of the same name, earlier in the file, stays as it was.
    expected.replace(expected.find(old), old.size(), "<smartcomponent title=\"knob1\" x=\"7\" y=\"2\" w=\"30\" h=\"30\"/>\n");
    // Comparing the whole file shows that the comment, the tabs and the style with the same title
    // are untouched.
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mSecond), expected);
    EXPECT_EQ(Notification(), "Saved gui/second.xml");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mMain), kMain);
}

TEST_F(WidgetEditorAdvancedTest, SavingAStyleWritesItIntoItsFile)
{
    Load("panel");
    // One step forward selects index 1, which is style b, the parent of a. The save below acts on
    // the style that is currently shown.
    Click(*Advanced().GetNextButton());
    Advanced().GetStyleEditor()->GetEditor().setText("<predefined-style title=\"b\" alpha=\"0.25\"/>", false);
    // True saves the current style and false saves the component, so the same call covers both
    // editors.
    ASSERT_TRUE(Advanced().Save(true)) << Notification();
    std::string expected = kMain;
    const std::string old = "<predefined-style title=\"b\" alpha=\"0.5\"/>\n";
    expected.replace(expected.find(old), old.size(), "<predefined-style title=\"b\" alpha=\"0.25\"/>\n");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mMain), expected);
}

TEST_F(WidgetEditorAdvancedTest, ASaveThatCannotBeDoneWritesNothingAndSaysWhy)
{
    Corvane::Test::CapturingLogSink sink;
    Load("knob1");
    // The tag is left open, so the text does not parse and must be rejected before the file is
    // touched.
    Advanced().GetComponentEditor()->GetEditor().setText("<smartcomponent title=\"knob1\"", false);
    EXPECT_FALSE(Advanced().Save(false));
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    // The rest of the message may vary.
    EXPECT_EQ(Notification().rfind("Failed to parse file: ", 0), 0u) << Notification();
    EXPECT_TRUE(Advanced().GetNotificationLabel()->isVisible());
    EXPECT_TRUE(sink.Contains("Failed to parse file: "));

    // A title the file does not hold.
    Advanced().GetComponentEditor()->GetEditor().setText("<smartcomponent title=\"knob9\"/>", false);
    // The text is valid this time, but there is no knob9 to replace in the file. The save fails
    // and does not add a new element.
    EXPECT_FALSE(Advanced().Save(false));
    EXPECT_EQ(Notification().rfind("Not saved: gui/second.xml", 0), 0u) << Notification();
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mSecond), kSecond);

    // A file the main GUI pulls in from outside the resources folder.
    Load("outsider");
    // Loading a definition from outside the folder works; it is the save that is refused. The
    // check on the file below confirms that nothing was written.
    ASSERT_EQ(Advanced().componentLocation.fileName, "../outside.xml");
    EXPECT_FALSE(Advanced().Save(false));
    EXPECT_EQ(Notification(), "Refused GUI file outside the resources folder: " + mResources + "../outside.xml");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mFolder / "outside.xml"), kOutside);
}

TEST_F(WidgetEditorAdvancedTest, AnUnknownNameLoadsNothing)
{
    // An unknown name leaves the panel empty: there is no text, no save button, and a direct call
    // to Save returns false.
    EXPECT_EQ(Load("nothing"), "");
    EXPECT_FALSE(Advanced().GetComponentSaveButton()->isVisible());
    EXPECT_FALSE(Advanced().Save(false));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mMain), kMain);
}

// -- From the debug window --------------------------------------------------------

/** The plug-in's preset manager as the debug window meets it: it also makes
    the preview builders. */
class PreviewingPresetManager : public IPresetManager, public IWidgetPreviewSource
{
public:
    PreviewingPresetManager() : IPresetManager(std::make_unique<PresetLoader>(this)) {}
    std::unique_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(std::int32_t, SmartComponent* root) override
    {
        return std::make_unique<BasicUIBuilder>(root);
    }
    const BasicShared* GetUIBuilderData() const override { return nullptr; }
};

TEST_F(WidgetEditorAdvancedTest, AnAltClickedWidgetOpensInTheEditorOfTheDebugWindow)
{
    // SetUp has already opened a window. It is closed here so that the one made by the controller
    // is the only editor in play.
    window.reset();
    PreviewingPresetManager presets;
    // Declared first: the controller clears its selection when it goes.
    SmartComponent knob("knob1");
    // The debug window opened with the widget editor (Ctrl+Shift+D).
    DebugController controller(&presets, true);
    ASSERT_NE(controller.GetWidgetEditor(), nullptr);
    EXPECT_TRUE(controller.GetWidgetEditor()->isVisible());
    WidgetEditorAdvancedPanel& panel = *controller.GetWidgetEditor()->GetEditor()->GetAdvancedPanel();

    DeclarativeUI::MouseState state;
    state.component = &knob;
    state.mods = juce::ModifierKeys::altModifier;
    // The clicked component carries nothing but its name. The panel uses "knob1" to find the
    // definition in the GUI files, so the text comes from gui/second.xml and not from this object.
    controller.onSmartComponentClicked(&knob, DeclarativeUI::MakeMouseEvent(state));
    EXPECT_EQ(panel.componentText, "<smartcomponent title=\"knob1\" x=\"1\" y=\"2\" w=\"30\" h=\"30\"/>\n");
    EXPECT_EQ(panel.GetComponentFileLabel()->GetText(), "gui/second.xml");
    ASSERT_NE(panel.GetPreviewer()->GetBuilder(), nullptr);
    EXPECT_NE(panel.GetPreviewer()->GetBuilder()->FindComponent("knob1"), nullptr);

    // The button brings the open window forward; it makes no second one.
    WidgetEditorWindow* open = controller.GetWidgetEditor();
    controller.onSmartComponentClicked(&controller.GetWidgetEditorButton(), EventOn(controller.GetWidgetEditorButton()));
    // The same address means that the existing window was reused.
    EXPECT_EQ(controller.GetWidgetEditor(), open);
}

TEST_F(WidgetEditorAdvancedTest, AnEditorThatFailedToBuildCanBeOpenedAgain)
{
    window.reset();
    // The intact file is read before the next line overwrites it, so that it can be put back
    // later.
    const std::string shipped = Corvane::Test::TempFolder::ReadFile(mResources + kEditorGui);
    WriteResource(kEditorGui, "<rootnode><components>");
    PreviewingPresetManager presets;
    DebugController controller(&presets, true);
    // A window that fails to build is not kept. The null pointer is what lets a later press of the
    // button try again.
    EXPECT_EQ(controller.GetWidgetEditor(), nullptr);

    WriteResource(kEditorGui, shipped);
    controller.onSmartComponentClicked(&controller.GetWidgetEditorButton(), EventOn(controller.GetWidgetEditorButton()));
    ASSERT_NE(controller.GetWidgetEditor(), nullptr);
    EXPECT_TRUE(controller.GetWidgetEditor()->IsBuilt());
}

// -- The catalogue ----------------------------------------------------------------

class WidgetCatalogTest : public WidgetEditorTest
{
protected:
    // The folder name becomes the category and the file name the template. Add templates before
    // Open(), since the catalogue is loaded just once.
    void AddTemplate(const std::string& category, const std::string& name, const std::string& text) const
    {
        WriteResource(kTemplates + category + "/" + name, text);
    }
    static std::string Knob(const std::string& title)
    {
        return "<smartcomponent title=\"" + title + "\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>";
    }
    // A tile's visible flag says nothing about whether it is on the page, so its parent is checked
    // too. The result keeps the order of the catalogue and points into it, so it is valid only as
    // long as that catalogue.
    std::vector<const WidgetTemplateItem*> Shown() const
    {
        std::vector<const WidgetTemplateItem*> result;
        for (const WidgetTemplateItem& item : Catalog().GetCatalog()->items)
            if (item.tile != nullptr && item.tile->isVisible() &&
                item.tile->getParentComponent() == Catalog().GetTileContainer())
                result.push_back(&item);
        return result;
    }
    // The index counts through all items, categories first, and not through the tiles on the
    // current page. An index past the end makes at() throw.
    void Select(std::size_t index)
    {
        WidgetTemplateComponent& tile = *Catalog().GetCatalog()->items.at(index).tile;
        Click(tile);
    }
};

TEST_F(WidgetCatalogTest, TwelveTemplatesMakeTwoPages)
{
    // Letters keep the sorted order the same as the creation order, ta to tl. With numbers, t10
    // would sort before t2 and the first names on each page would change.
    for (int i = 0; i < 12; ++i)
        AddTemplate("many", "t" + std::string(1, static_cast<char>('a' + i)) + ".xml", Knob("k" + std::to_string(i)));
    ASSERT_TRUE(Open().IsBuilt());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->name, "many");
    EXPECT_FALSE(Catalog().GetBackButton()->isVisible());
    EXPECT_FALSE(Catalog().GetNextButton()->isVisible());

    Select(0);
    // A page holds eight tiles, so twelve templates need two pages: eight on the first and four on
    // the second, which starts with the ninth name, "ti".
    EXPECT_EQ(Catalog().GetPageCount(), 2u);
    ASSERT_EQ(Shown().size(), 8u);
    EXPECT_EQ(Shown()[0]->name, "ta");
    EXPECT_FALSE(Catalog().GetPreviousButton()->isVisible());
    EXPECT_TRUE(Catalog().GetNextButton()->isVisible());
    EXPECT_TRUE(Catalog().GetBackButton()->isVisible());

    Click(*Catalog().GetNextButton());
    ASSERT_EQ(Shown().size(), 4u);
    EXPECT_EQ(Shown()[0]->name, "ti");
    EXPECT_TRUE(Catalog().GetPreviousButton()->isVisible());
    EXPECT_FALSE(Catalog().GetNextButton()->isVisible());
    EXPECT_TRUE(Catalog().GetBackButton()->isVisible());
    // The button is hidden on the last page, but a click that still reaches it must not move past
    // page index 1.
    Click(*Catalog().GetNextButton());
    EXPECT_EQ(Catalog().GetCurrentPage(), 1u);

    Click(*Catalog().GetBackButton());
    EXPECT_EQ(Catalog().GetCurrentCategory(), 0u);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(WidgetCatalogTest, TilesShareTheContainerWidthOverUpToFourColumns)
{
    for (int i = 0; i < 3; ++i)
        AddTemplate("three", "t" + std::to_string(i) + ".xml", Knob("a" + std::to_string(i)));
    for (int i = 0; i < 5; ++i)
        AddTemplate("five", "t" + std::to_string(i) + ".xml", Knob("b" + std::to_string(i)));
    ASSERT_TRUE(Open().IsBuilt());
    // A fixed width makes the tile sizes predictable. It has to be set before a category is
    // opened, as the tiles are laid out for the width at that time.
    Catalog().GetTileContainer()->setSize(600, 600);
    const struct
    {
        std::size_t categoryTile; // "five" sorts before "three"
        // Each tile is its share of the width less 20. Three tiles share 600 as 200 each, giving
        // 180; five are capped at four columns of 150, giving 130.
        int side;
    } cases[] = {{1, 180}, {0, 130}};
    for (const auto& c : cases)
    {
        // The first pass is already on the category list, so the click matters in the second,
        // where it leaves the category opened before.
        Click(*Catalog().GetBackButton());
        Select(c.categoryTile);
        ASSERT_FALSE(Shown().empty());
        for (const WidgetTemplateItem* item : Shown())
        {
            EXPECT_EQ(item->tile->getWidth(), c.side) << item->name;
            EXPECT_EQ(item->tile->getHeight(), c.side) << item->name;
            // The title is 120 wide and centred: on a tile of 180 it starts at 90 - 60 = 30, on
            // one of 130 at 65 - 60 = 5.
            EXPECT_EQ(item->tile->GetTitle().getBounds(), juce::Rectangle<int>(c.side / 2 - 60, 0, 120, 30));
        }
    }
}

TEST_F(WidgetCatalogTest, FoldersWithoutTemplatesTakeNoNumber)
{
    // This folder sorts first but holds no .xml file. If it took a number, the two real categories
    // would become 2 and 3.
    WriteResource(kTemplates + "a-first/a.txt", "not a template");
    AddTemplate("b-second", "x.xml", Knob("x"));
    AddTemplate("b-second", "empty.xml", "");
    AddTemplate("c-third", "y.xml", Knob("y"));
    ASSERT_TRUE(Open().IsBuilt());
    const auto& catalog = *Catalog().GetCatalog();
    // Two categories with one template each. The empty .xml file in b-second is left out, or its
    // count would be 2.
    EXPECT_EQ(catalog.counts, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(catalog.items[0].name, "b-second");
    EXPECT_EQ(catalog.items[1].name, "c-third");
    Select(1);
    EXPECT_EQ(Catalog().GetCurrentCategory(), 2u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->name, "y");
}

TEST_F(WidgetCatalogTest, AMissingTemplateFolderShowsNoTilesAndLogsOnce)
{
    Corvane::Test::CapturingLogSink sink;
    ASSERT_TRUE(Open().IsBuilt());
    EXPECT_TRUE(Catalog().GetCatalog()->items.empty());
    EXPECT_TRUE(Shown().empty());
    // Opening the templates page again must not search for the folder a second time, which would
    // add another log line.
    Click(*Editor().GetTemplatesButton());
    long lines = 0;
    // The comparison yields 0 or 1, so the sum is the number of lines that hold the message.
    for (const std::string& line : sink.Lines())
        lines += line.find("Widget templates folder not found: " + mResources + kTemplates) != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(WidgetCatalogTest, ATemplateOpensInTheAdvancedPanel)
{
    const std::string style = "<predefined-style title=\"t\" alpha=\"1\"/>\n";
    // The comma after the closing tag separates the component from its style. Neither it nor the
    // newline after it ends up in the component text, while the style keeps its own newline.
    AddTemplate("knobs", "knob.xml",
                "<smartcomponent title=\"k\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" predefined-style=\"t\"/>,\n" + style);
    ASSERT_TRUE(Open().IsBuilt());
    Select(0);
    // Item 0 is the category tile and item 1 the template in it. The first click opens the
    // category, the second hands the template to the advanced panel.
    Select(1);
    EXPECT_TRUE(Named("advanced-editor-panel").isVisible());
    EXPECT_FALSE(Named("catalog-panel").isVisible());
    EXPECT_EQ(Advanced().componentText,
              "<smartcomponent title=\"k\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" predefined-style=\"t\"/>");
    EXPECT_EQ(Advanced().styleTexts, (std::vector<std::string>{style}));
    EXPECT_EQ(Advanced().GetStyleEditor()->GetEditor().getText().toStdString(), style);
    ASSERT_NE(Advanced().GetPreviewer()->GetBuilder(), nullptr);
    EXPECT_NE(Advanced().GetPreviewer()->GetBuilder()->FindComponent("k"), nullptr);
}

TEST(WidgetTemplateText, TheComponentAndEachStyleEndAtAClosingFollowedByAComma)
{
    // Without a comma the whole text, newline included, is the component. Separators and the space
    // after them are dropped, but the last style keeps its line ends. A comma with nothing after
    // it must not produce an empty style.
    const struct
    {
        std::string text;
        std::string component;
        std::vector<std::string> styles;
    } cases[] = {
        {"<knob title=\"k\"/>\n", "<knob title=\"k\"/>\n", {}},
        {"<knob title=\"k\"/>,\n<predefined-style title=\"a:b\" x=\"1\"/>, <predefined-style title=\"b\"/>\n\n",
         "<knob title=\"k\"/>",
         {"<predefined-style title=\"a:b\" x=\"1\"/>", "<predefined-style title=\"b\"/>\n\n"}},
        {"<knob title=\"k\"/>,", "<knob title=\"k\"/>", {}},
    };
    for (const auto& c : cases)
    {
        std::string component;
        // The list starts with an old entry to show that the function clears it and does not
        // append.
        std::vector<std::string> styles{"stale"};
        WidgetEditorCatalogPanel::SplitTemplateText(c.text, component, styles);
        EXPECT_EQ(component, c.component) << c.text;
        EXPECT_EQ(styles, c.styles) << c.text;
    }
}

TEST(WidgetTemplateTile, HoverBrightensEachColourTowardWhiteAndExitRestoresIt)
{
    const struct
    {
        juce::uint32 normal;
        // Each channel's distance to 255 is divided by 1.4 and the result is cut to a whole
        // number. For 0x3C, which is 60, 195 / 1.4 is 139.3 and 255 - 139.3 = 115.7, so 115 or
        // 0x73. White has no distance left and stays, and alpha is unchanged.
        juce::uint32 hover;
    } cases[] = {{0x553C3A45u, 0x5573727Au}, {0x33CCCCCCu, 0x33DADADAu}, {0x22FFFFFFu, 0x22FFFFFFu}};
    for (const auto& c : cases)
        EXPECT_EQ(WidgetTemplateComponent::Brighter(juce::Colour(c.normal)).getARGB(), c.hover) << std::hex << c.normal;

    WidgetTemplateItem item;
    BuilderSource source;
    // The item and the source are declared before the tile that receives them, so they are still
    // alive when the tile is destroyed.
    WidgetTemplateComponent tile(item, &source);
    // The lambda reads the tile's colours anew on each call: the background fill, the first stop
    // of its gradient, and the border.
    const auto colours = [&] {
        return std::vector<juce::uint32>{tile.GetBackground().GetInheritedColour().getARGB(),
                                         tile.GetBackground().GetInheritedGradient().stops.at(0).colour.getARGB(),
                                         tile.GetBorder().GetInheritedColour().getARGB()};
    };
    EXPECT_EQ(colours(), (std::vector<juce::uint32>{0x553C3A45u, 0x22FFFFFFu, 0x33CCCCCCu}));
    tile.onSmartComponentMouseEnter(&tile, EventOn(tile));
    // The gradient stop in the middle is already white, so only the fill and the border change on
    // hover.
    EXPECT_EQ(colours(), (std::vector<juce::uint32>{0x5573727Au, 0x22FFFFFFu, 0x33DADADAu}));
    tile.onSmartComponentMouseExit(&tile, EventOn(tile));
    // Leaving must bring back the exact starting values. Brightening cuts off fractions, so a
    // small drift after a hover would show up here.
    EXPECT_EQ(colours(), (std::vector<juce::uint32>{0x553C3A45u, 0x22FFFFFFu, 0x33CCCCCCu}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test
