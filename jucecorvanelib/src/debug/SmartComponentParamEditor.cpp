/*
 * Shows the parameter behind the picked component, mEdited, and collects display names typed for
 * it. OnComponentChanged reads the controller and records its id in mCurrentParamId; Return or
 * loss of focus in the name row then files the text under that id. The names live in a map of this
 * panel and are not passed to the controller. When a parameter is shown again, its stored name
 * takes precedence over the controller's title.
 */
#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/debug/SetupTitle.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
constexpr const char* kDisplayNameRow = "display_name";
constexpr int kEditorRowX = 50;
constexpr int kEditorRowTop = 50;
constexpr int kEditorMinRowWidth = 350;
constexpr int kEditorRowHeight = 40;
} // namespace

SmartComponentParamEditor::SmartComponentParamEditor(const std::string& name)
    : DebugComponentEditor(name), mTitle(std::make_unique<DeclarativeUI::SmartComponent>(name + "_title"))
{
    AddRow("param");
    AddRow("val");
    // The name row is the one this class listens to; text typed in the other two is not stored.
    AddRow(kDisplayNameRow).GetTextEditor().addListener(this);
    SetupTitle(*mTitle, *this, "Param Editor");
}

SmartComponentParamEditor::~SmartComponentParamEditor()
{
    // The rows belong to the base class and still exist in this body, so the listener can be
    // removed before the panel goes.
    if (ComponentAttributeEditor* row = FindRow(kDisplayNameRow))
        row->GetTextEditor().removeListener(this);
    removeChildComponent(mTitle.get());
    mTitle.reset();
}

void SmartComponentParamEditor::OnComponentChanged()
{
    std::string id;
    std::string value;
    std::string displayName;
    // The cast gives null both for no component and for one without a parameter controller; either
    // way the three texts stay empty and clear the rows.
    if (const auto* controlled = dynamic_cast<const DeclarativeUI::IViewControlled*>(mEdited))
    {
        try
        {
            const IParameterController& controller = controlled->GetParameterController(-1);
            id = controller.GetName();
            const auto stored = mDisplayNames.find(id);
            displayName = stored != mDisplayNames.end() ? stored->second : controller.GetTitle();
            std::ostringstream text;
            // The classic locale keeps the decimal point whatever the global locale is: 0.5 is
            // shown as 0.5000.
            text.imbue(std::locale::classic());
            text << std::fixed << std::setprecision(4) << controller.GetValue();
            value = text.str();
            // Set last, after every controller call has succeeded, so a failed read does not make
            // its id the target for storing.
            mCurrentParamId = id;
        }
        catch (const CException&)
        {
            // Controllers not created yet: the rows stay empty.
            id.clear();
            // The exception can come after the id or name was read, so the texts are emptied
            // together and no half-filled set is shown.
            value.clear();
            displayName.clear();
        }
    }
    const std::pair<const char*, const std::string*> rows[] = {
        {"param", &id}, {"val", &value}, {kDisplayNameRow, &displayName}};
    for (const auto& [name, text] : rows)
        if (ComponentAttributeEditor* row = FindRow(name))
            row->GetTextEditor().setText(juce::String::fromUTF8(text->c_str()), true);
}

void SmartComponentParamEditor::UpdateChildrenBounds()
{
    mTitle->setBounds(25, 0, getWidth(), 50);
    int y = kEditorRowTop;
    for (const auto& row : mRows)
    {
        // A row keeps a width above the minimum. Its height is set first, so the next row starts
        // 40 lower: 50, 90, 130.
        row->setBounds(kEditorRowX, y, std::max(row->getWidth(), kEditorMinRowWidth), kEditorRowHeight);
        y += row->getHeight();
        // The constructor does not show the rows; they become visible at layout. Repeating the
        // call for a row that is already a child is harmless.
        addAndMakeVisible(*row);
    }
    repaint();
}

void SmartComponentParamEditor::textEditorReturnKeyPressed(juce::TextEditor&)
{
    StoreDisplayName();
}

void SmartComponentParamEditor::textEditorFocusLost(juce::TextEditor&)
{
    StoreDisplayName();
}

void SmartComponentParamEditor::StoreDisplayName()
{
    if (mEdited == nullptr || mCurrentParamId.empty())
        return;
    // emplace leaves an existing entry alone: once "Gain" is stored for an id, a later "Volume"
    // changes nothing. Return followed by loss of focus can therefore call this twice without
    // effect on the first entry.
    if (const ComponentAttributeEditor* row = FindRow(kDisplayNameRow))
        mDisplayNames.emplace(mCurrentParamId, row->GetValueText());
}

std::string SmartComponentParamEditor::GetStoredDisplayName(const std::string& paramId) const
{
    const auto found = mDisplayNames.find(paramId);
    // An empty result can also mean that an empty text was stored.
    return found != mDisplayNames.end() ? found->second : std::string();
}

} // namespace Corvane::JuceCorvaneLib::Debug
