#pragma once

#include "jucecorvanelib/src/widgets/scrolling/ResultListHeader.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The column header of the MIDI assignment list: "Ch", "CC", "Control",
    "Min" and "Max" over the list's columns. */
class MidiAssignmentResultListHeader : public ResultListHeader
{
public:
    MidiAssignmentResultListHeader(const std::string& name, const ResultListAttributes& attributes);

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);
};

} // namespace Corvane::JuceCorvaneLib
