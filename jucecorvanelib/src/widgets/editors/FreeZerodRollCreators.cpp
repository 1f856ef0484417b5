/*
 * Turns three kinds of XML element into the note grid, velocity lane and range strip of a free
 * zerod roll. Each creator takes the shared context from the builder, asks it for the node's style
 * and reads the constructor's values through the helpers in the unnamed namespace. The grid and
 * the lane then read further attributes from the same node once they exist. The lane and the strip
 * are given the name of a roll, whereas the grid is given a row count and a lowest note.
 */
#include "jucecorvanelib/src/widgets/editors/FreeZerodRollCreators.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeVelocityRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollRangeDisplay.h"

#include "basictools/exception/CException.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamListInfo;
using DeclarativeUI::ParametersAttributes;
using DeclarativeUI::SmartComponent;
using DeclarativeUI::UIBuilder;
using DeclarativeUI::WidgetFamilyTables;

namespace
{
// Limits the row count, and also the lowest note plus the row count, which keeps the top row
// within MIDI notes 0 to 127.
constexpr int kMaxRows = 128;

int Integer(const char* attribute, const XmlNode& node, const XmlNode* style, int fallback,
            DeclarativeUI::SShared& context)
{
    return XMLUtils::GetAttribute<int>(attribute, &node, style, fallback, context.GetDoubleConstants(), INT_MAX);
}

// The default of 32 is shared, so a grid, lane and strip whose elements leave the length out agree
// with each other.
int TrackMaxLength(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context)
{
    return Integer("track-max-length", node, style, 32, context);
}

std::string RollName(const XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context)
{
    // An element without the attribute gives an empty name, not an error. Constants in a given
    // name are expanded first.
    const XmlAttribute* found = XMLUtils::FindAttribute("free-zerod-roll", &node, style);
    return found == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*found));
}
} // namespace

std::unique_ptr<SmartComponent> FreeZerodRollCreators::CreateRoll(XmlNode& node, const std::string& name,
                                                                  UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    ParamListInfo info(ParametersAttributes(node, name, context, "param"));
    const XmlNode* style = context.GetStyledNode(&node);

    const int rows = Integer("rows-count", node, style, kMaxRows, context);
    if (rows < 1 || rows > kMaxRows)
        CORVANE_THROW("Number of rows should be between 1 and 128 to be a valid zerod roll");
    const int minNote = Integer("min-midi-note", node, style, 0, context);
    // The top row holds note minNote + rows - 1, which may not pass 127: with 88 rows the lowest
    // note may be 40 but not 41, and with 128 rows only 0 is left.
    if (minNote > kMaxRows - rows)
        CORVANE_THROW("Minimum midi note should be smaller than 128 - " + std::to_string(rows));
    if (minNote < 0)
        CORVANE_THROW("Minimum midi note should positive or null");
    const int length = TrackMaxLength(node, style, context);
    if (length < 0)
        CORVANE_THROW("Track length note should positive or null");

    // Rows, length and lowest note are constructor arguments, so the checks have to come before
    // this point. A throw then leaves no half-built widget behind.
    auto roll = std::make_unique<FreeZerodRoll<kCapacity>>(
        name, &builder, info.AddExpectedNames(WidgetFamilyTables::GetFreeZerodRollTitles()), rows, length, minNote);
    roll->ReadFreeZerodRollAttributes(node, style, context);
    return roll;
}

std::unique_ptr<SmartComponent> FreeZerodRollCreators::CreateVelocityRoll(XmlNode& node, const std::string& name,
                                                                          UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    ParamListInfo info(ParametersAttributes(node, name, context, "param"));
    const XmlNode* style = context.GetStyledNode(&node);
    const int length = TrackMaxLength(node, style, context);
    auto lane = std::make_unique<FreeVelocityRoll<kCapacity>>(
        name, &builder, info.AddExpectedNames(WidgetFamilyTables::GetFreeVelocityRollTitles()),
        RollName(node, style, context), length);
    lane->ReadFreeVelocityRollAttributes(node, style, context);
    return lane;
}

std::unique_ptr<SmartComponent> FreeZerodRollCreators::CreateRangeDisplay(XmlNode& node, const std::string& name,
                                                                          UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const int length = TrackMaxLength(node, style, context);
    const std::string rollName = RollName(node, style, context);
    // Read for its errors only: 1024 notes is the one capacity built.
    Integer("nb-notes", node, style, kCapacity, context);
    return std::make_unique<FreeZerodRollRangeDisplay<kCapacity>>(name, rollName, length);
}

} // namespace Corvane::JuceCorvaneLib
