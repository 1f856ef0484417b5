#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/NodeConsumer.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Bits of the flags of a child-element walk, handed unchanged to nested walks. */
namespace ExpandFlags
{
/** Loop variables and array aliases are number constants too, for
    arithmetic attributes. */
inline constexpr int NumericLoopConstants = 1;
/** Every <for> and <array> with a "title" is timed in category "timing". */
inline constexpr int TimeLoops = 2;
/** <array>, <replace> and <group> are errors. */
inline constexpr int RefuseLegacyArrays = 4;
} // namespace ExpandFlags

/** Walks the child elements of parent in document order, carrying out the
    control elements among them (<for>, <if>, <with>, "template:<id>",
    <array> and legacy arrays, <message>; <attribute> is skipped) and handing
    every other child to the consumer, as often and with the constants in
    force that the control elements say. A non-empty nameFilter lets only
    children of exactly that name reach the consumer (control elements are
    carried out whatever their name). The constants a control element defines
    exist while its children are walked. Every failure throws CException out
    of all enclosing walks; nothing is rolled back. */
void ExpandChildNodes(XmlNode& parent, SShared& context, std::string_view nameFilter, const NodeConsumer& consumer,
                      int flags);

/** ExpandChildNodes without a name filter. */
inline void ForEachChildNode(XmlNode& parent, SShared& context, const NodeConsumer& consumer, int flags)
{
    ExpandChildNodes(parent, context, {}, consumer, flags);
}

/** The bindings of a <with> element, in the order of its "src", "src2" ...
    attributes. */
struct WithBindings
{
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, double>> doubles;
    std::vector<std::pair<std::string, juce::Colour>> colours;
};

/** Reads a <with> element: each "src" + i names a constant bound by exactly
    one of "string" + i, "double" + i or "color" + i. */
WithBindings ReadWithNode(const XmlNode& withElement, const SShared& context);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
