// The test browser (three folders of leaves) built from GUI files, shared
// by the tests without and with a display.

#pragma once

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/WidgetRow.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{

using ::Corvane::Test::MessageOf;
using DeclarativeUI::Test::EventOn;

/** Three folders of leaves (Pads, Bass, Keys, and Lone with one leaf), or
    folders only; the initial node is chosen by path. */
class TestBrowser : public IMCBBrowser
{
public:
    using IMCBBrowser::IMCBBrowser;

    // Static because the factory calls Create with a fixed set of arguments, which leaves no room
    // for test settings. A test sets it before the browser is shown; an empty path means no
    // initial node.
    inline static std::string initialPath;
    // When true, the entries below the folders are created as non-leaf nodes too, so the tree has
    // no leaf at all.
    inline static bool foldersOnly = false;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
    {
        return std::make_unique<TestBrowser>(node, name, builder);
    }

    // Builds a new tree on each call and moves it into the browser. It reads foldersOnly at that
    // moment, so a later change of the flag shows only after the next call.
    void CreateDataTree() override
    {
        auto root = std::make_unique<MCBTreeNode>("", false);
        // The unnamed root is not an entry itself: its four children fill the first column. Its
        // depth of -1 is set before they are added.
        root->SetDepth(-1);
        const auto folder = [&](const std::string& name, std::vector<std::string> leaves) {
            // AddChild takes ownership and returns a plain pointer to the stored node, which stays
            // usable here because root holds it.
            MCBTreeNode* f = root->AddChild(std::make_unique<MCBTreeNode>(name, name + "/", false));
            for (const std::string& leaf : leaves)
                if (!foldersOnly)
                    f->AddChild(std::make_unique<MCBTreeNode>(leaf, true));
                else
                    f->AddChild(std::make_unique<MCBTreeNode>(leaf, false));
        };
        folder("Pads", {"Warm", "Soft", "Airy"});
        folder("Bass", {"Deep", "Sub"});
        folder("Keys", {"EP", "Organ", "Grand"});
        folder("Lone", {"Only"});
        SetDataTree(std::move(root));
    }
    // Returns null for an empty path, before a tree exists, or when FindByPath has no match.
    MCBTreeNode* GetInitialNode() override
    {
        return initialPath.empty() || GetDataTree() == nullptr ? nullptr : GetDataTree()->FindByPath(initialPath);
    }
    // Records the name instead of deleting any data, and reports success so that the base goes on
    // to drop the node. The name is copied into a string that does not depend on the node.
    bool RemoveNodeData(MCBTreeNode* node) override
    {
        removed.push_back(std::string(node->GetName()));
        return true;
    }
    void SaveSelection() override {}
    // Uses isVisible, as JUCE's isShowing would also need a window on the screen, which tests
    // without a display do not have.
    bool IsBrowserShowing() const override { return isVisible(); }

    std::vector<std::string> removed;
};

// Binds p1 to parameter 1 and so on up to p5 and 5 (i = 0 gives "p1" and "1"). The ids must match
// those that SetUp puts in the table.
inline std::string Params()
{
    std::string text;
    for (int i = 0; i < 5; ++i)
        text += "<multiple_params title=\"p" + std::to_string(i) + "\" param=\"" + std::to_string(i + 1) + "\"/>";
    return text;
}

// No column is called "none", so this row is dedicated to no list and serves as the default
// through item-template="IT".
inline const char* const kRowTemplate =
    "<MCBBrowsertextitem title=\"IT\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" list-names=\"none\" "
    "bg-color-pre-selected=\"FF00FF00\"/>";

inline const char* const kMessagePopup =
    "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
    "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
    "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"300\" h=\"100\"/>"
    "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 3\" x=\"200\" y=\"160\" w=\"90\" h=\"30\"/>"
    "</message-popup>";

class MCBBrowserTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        RegisterBrowserViews();
        // The initialiser of a function-local static runs once per process, so the widget is
        // registered a single time however many tests run.
        static const bool registered = [] {
            DeclarativeUI::UIBuilder::GetWidgetFactory().Register("testmcbbrowser", WidgetRow(&TestBrowser::Create));
            return true;
        }();
        (void)registered;
        InputBuilderTest::SetUp();
        // Statics outlive a fixture, so both settings are put back before each test; otherwise one
        // test's choice would leak into the next.
        TestBrowser::initialPath = "Pads/Warm";
        TestBrowser::foldersOnly = false;
        // Parameters 1 to 4 hold texts: 1 and 3 take the path and name of the selection, 2 and 4
        // are written on pre-selection. Parameter 5 is the legacy switch.
        for (int id = 1; id <= 4; ++id)
            table.params[id] = Data("p" + std::to_string(id), 256);
        table.params[5] = Discrete("legacy", {"off", "on"});
    }

    /** A browser with one declared column in a scrolled row and a list
        template for the deeper ones. */
    TestBrowser* Make(const std::string& attributes = "animation-duration-ms=\"0\"", const std::string& inner = {},
                      const std::string& outer = kMessagePopup)
    {
        // The attributes land inside the opening browser tag, inner becomes further children, and
        // outer is placed beside the browser. Only L0 is declared, so a second column has to come
        // from the template LT.
        const std::string gui =
            "<testmcbbrowser title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" zoomable-component=\"Z\" "
            "list-container=\"Row\" list-template=\"LT\" item-template=\"IT\" " +
            attributes + ">" + Params() + kRowTemplate + inner +
            "<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"150\" h=\"200\" attached_comp=\"Row\">"
            "<smartcomponent title=\"Row\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" check-bounds=\"0\">"
            "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
            "</smartcomponent></zoomablecomponent>"
            "<MCBBrowserlistcontainer title=\"LT\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
            "</testmcbbrowser>" +
            outer;
        // Removes the widgets of an earlier Make before their builder is replaced. A browser
        // pointer from that earlier call is invalid from here on.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        auto* browser = dynamic_cast<TestBrowser*>(Find("B"));
        if (browser != nullptr)
        {
            log.Listen(*browser, "ParentItemNameChanged");
            log.Listen(*browser, "FirstColumnItemNameChanged");
            log.Listen(*browser, "ItemNameChanged");
            log.Listen(*browser, "ItemPathChanged");
        }
        return browser;
    }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test continues. The click is delivered as a mouseUp alone, straight to the row.
    static void ClickRow(IMCBBrowser& browser, std::size_t column, std::int64_t row)
    {
        ASSERT_LT(column, browser.GetLists().size());
        IMCBBrowserItem* item = browser.GetLists()[column]->GetRow(row);
        ASSERT_NE(item, nullptr);
        item->mouseUp(EventOn(*item, 5.0f, 5.0f));
    }

    // Returns the ids of the data writes in order and empties the whole table log, other entries
    // included. "data 12 x" has its next space at index 7, so two characters are taken: "12".
    // Without a second space, substr stops at the end of the entry.
    std::vector<std::string> TakeParamWrites()
    {
        std::vector<std::string> writes;
        for (const std::string& entry : table.log)
            if (entry.rfind("data ", 0) == 0)
                writes.push_back(entry.substr(5, entry.find(' ', 5) - 5));
        table.log.clear();
        return writes;
    }

    SignalLog log;
};

} // namespace Corvane::JuceCorvaneLib::Test
