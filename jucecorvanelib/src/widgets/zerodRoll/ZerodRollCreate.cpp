// ZerodRoll: the "pianoroll" element and the settings every roll variant reads.
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWithFloatParams.h"

#include "basictools/exception/CException.h"

#include <climits>
#include <cstdlib>
#include <limits>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** A negative count is none. */
std::uint32_t CountAttribute(const char* name, const XmlNode& node, const XmlNode* style, std::uint32_t fallback,
                             const XMLUtils::DoubleConstants& constants)
{
    // FindAttribute is given both the node and its style, so a count may come from either of them.
    const XmlAttribute* found = XMLUtils::FindAttribute(name, &node, style);
    // With the attribute absent, the caller's fallback is returned as it stands, without the clamp
    // below.
    if (found == nullptr)
        return fallback;
    // Reading over the full signed range lets a negative number reach the test on the next line.
    // Cast straight to unsigned, -3 would become 4294967293 rows; here it becomes 0.
    const int value = XMLUtils::ReadAttributeInRange<int>(*found, constants, INT_MIN, INT_MAX);
    return value < 0 ? 0u : static_cast<std::uint32_t>(value);
}
} // namespace

// Picks the roll variant before anything is built, then constructs the plain roll and fills in its
// settings. The settings step has to follow construction, because it writes to the object's own
// fields and uses its name in error messages.
std::unique_ptr<DeclarativeUI::SmartComponent> ZerodRoll::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    // Only the exact text "float" selects the other variant. A missing attribute or any other
    // value, "Float" included, ends up as the plain roll.
    std::string type = "data";
    if (const XmlAttribute* found = XMLUtils::FindAttribute("param-type", &node, style))
        type = context.ExpandConstants(XMLUtils::ValueOf(*found));
    if (type == "float")
        return ZerodRollWithFloatParams::Create(node, name, builder);

    // A count of 0 is possible here, so code that divides by rows or steps has to test for it
    // first, as Draw and UpdateHoverMode do.
    const std::uint32_t rows = CountAttribute("rows-count", node, style, 4, context.GetDoubleConstants());
    const std::uint32_t steps = CountAttribute("steps-count", node, style, 32, context.GetDoubleConstants());
    const bool edit = XMLUtils::GetBoolAttributeOr("edit", &node, style, false, context.GetDoubleConstants());
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto roll = std::make_unique<ZerodRoll>(name, &builder, info, rows, steps, edit);
    roll->ReadZerodRollAttributes(node, style, context);
    return roll;
}

// Flags and numbers pass the field's present value as their fallback, so an absent attribute
// leaves the setting as it was constructed. The order matters in two places: the free-draw checks
// and the select-all flag depend on settings read before them.
void ZerodRoll::ReadZerodRollAttributes(XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    // The field is written only when the attribute is found, which keeps the default colour
    // otherwise.
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = ZColour::GetColourFromAttribute(found, context);
    };
    const auto flag = [&](const char* attribute, bool& field) {
        field = XMLUtils::GetBoolAttributeOr(attribute, &node, style, field, constants);
    };
    const auto number = [&](const char* attribute, float& field) {
        field = XMLUtils::GetAttribute<float>(attribute, &node, style, field, constants,
                                              std::numeric_limits<float>::max());
    };
    const auto integer = [&](const char* attribute, int& field) {
        field = XMLUtils::GetAttribute<int>(attribute, &node, style, field, constants, INT_MAX);
    };

    Settings& s = settings;
    colour("bg-dark", s.bgDark);
    colour("bg-light", s.bgLight);
    colour("col-inactive-color", s.inactive);
    colour("lines-color", s.lines);
    colour("steps-color", s.steps);
    colour("edited-note-color", s.editedNote);
    colour("track-length-color", s.trackLength);
    colour("playback-line-color", s.playbackLine);
    flag("enable-step-edit", s.enableStepEdit);
    flag("show-param-in-step", s.showParamInStep);
    flag("show-selected-step", s.showSelectedStep);
    flag("show-param1-as-note", s.showParam1AsNote);
    flag("show-param2-as-velocity", s.showParam2AsVelocity);
    flag("reset-param2", s.resetParam2);
    number("param1-default-val", s.param1Default);
    number("param2-default-val", s.param2Default);
    number("param1-sensitivity", s.param1Sensitivity);
    number("param2-sensitivity", s.param2Sensitivity);
    flag("color-key-rows", s.colourKeyRows);
    // May be negative; Draw wraps the sum of row and offset into 0 to 11.
    integer("color-key-rows-offset", s.colourKeyRowsOffset);
    flag("multi-select", s.multiSelect);
    flag("free-draw", s.freeDraw);
    flag("enable-drag-top-step", s.dragTopStep);
    flag("length-in-half-steps", s.halfSteps);
    integer("max-steps-per-column", s.maxStepsPerColumn);
    // Both combinations are refused while the roll is being created. The exception leaves Create
    // as well, so no half-configured roll is handed out.
    if (s.freeDraw)
    {
        if (s.multiSelect)
            CORVANE_THROW(getName().toStdString() + " : can't have both free-draw mode and multiselect");
        if (s.maxStepsPerColumn > 1)
            CORVANE_THROW(getName().toStdString() + " : can't be both polyphonic and free-draw mode");
    }
    flag("enable-del-key", s.delKey);
    // Select-all needs a selection to fill, so its attribute is ignored unless multi-select is on.
    if (s.multiSelect)
        flag("enable-select-all", s.selectAll);
    flag("enable-notes-resizing", s.notesResizing);
    // The delete key and select-all are the two things keyPressed handles, so focus is requested
    // only if one of them is enabled.
    setWantsKeyboardFocus(s.delKey || s.selectAll);
}

} // namespace Corvane::JuceCorvaneLib
