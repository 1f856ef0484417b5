#pragma once

// The popups' tests: GUI files built into a 600 × 500 root whose child "P"
// (500 × 400) the popups open over, with popup trees written per test.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/dialogs/IEditableCombobox.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

/** The parts of a popup named `name`: a title, its icon, a message 100 high
    and the buttons listed (1 to 3), each 30 high with its top 40 above the
    bottom of a `height`-high popup. */
inline std::string PopupParts(const std::string& name, const std::string& buttons = "123", int height = 200,
                              const std::string& extra = {})
{
    std::string parts = "<smartcomponent title=\"" + name + " Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
                        "<smartcomponent title=\"" + name + " Title Icon\" x=\"300\" y=\"0\" w=\"20\" h=\"20\"/>"
                        "<smartcomponent title=\"" + name + " Message\" x=\"0\" y=\"40\" w=\"400\" h=\"100\"/>";
    for (char b : buttons)
        parts += "<button title=\"" + name + " Buttons " + std::string(1, b) + "\" x=\"" +
                 std::to_string((b - '1') * 100) + "\" y=\"" + std::to_string(height - 40) +
                 "\" w=\"90\" h=\"30\"/>";
    return parts + extra;
}

inline std::string PopupElement(const std::string& tag, const std::string& name, const std::string& children,
                                const std::string& attributes = {})
{
    return "<" + tag + " title=\"" + name + "\" x=\"50\" y=\"50\" w=\"400\" h=\"200\" " + attributes + ">" +
           children + "</" + tag + ">";
}

/** An editable combo box ("test-editable-combobox") whose text is the test's. */
class TestCombobox : public DeclarativeUI::SmartComponent, public IEditableCombobox
{
public:
    using SmartComponent::SmartComponent;
    std::string GetComboboxText() const override { return text; }
    TextBox* GetComboboxTextBox() override { return nullptr; }
    std::string text;
};

class PopupBuilderTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    void SetUp() override
    {
        // Tags are registered before the first build of the program.
        static const bool registered = [] {
            DeclarativeUI::UIBuilder::GetWidgetFactory().Register(
                "test-editable-combobox", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
                    return std::make_unique<TestCombobox>(name);
                });
            return true;
        }();
        (void)registered;
        BuilderTest::SetUp();
        root.setSize(600, 500);
    }
    /** Builds the popups inside "P"; false on a failed build. */
    bool BuildInParent(const std::string& children)
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        return Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"600\" h=\"500\">"
                     "<smartcomponent title=\"P\" x=\"0\" y=\"0\" w=\"500\" h=\"400\">" +
                     children + "</smartcomponent></components></gui>");
    }
    template <typename W>
    W* Get(const std::string& name) const
    {
        return dynamic_cast<W*>(Find(name));
    }
    /** A click on one of the popup's parts as its listener hears it (a
        release off the desktop does not count as over the button). */
    static void Click(ZTopLevelComponent& popup, DeclarativeUI::SmartComponent& part)
    {
        EXPECT_EQ(popup.GetWatchedComponents().count(&part), 1u) << "the popup listens to " << part.getName();
        popup.onSmartComponentClicked(&part, DeclarativeUI::Test::EventOn(part));
    }
};

} // namespace Corvane::JuceCorvaneLib::Test
