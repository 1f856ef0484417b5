/*
 * Builds the header strip of the MIDI assignment table from the column set that the table itself
 * supplies, so both take their columns from one definition. A builder without an assignment
 * manager gets an ordinary SmartComponent under the same name instead, so the caller receives a
 * component either way.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentResultListHeader.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"

#include "basictools/log/CLog.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

MidiAssignmentResultListHeader::MidiAssignmentResultListHeader(const std::string& name,
                                                               const ResultListAttributes& attributes)
    : ResultListHeader(name, attributes)
{
    SetColumns(MidiAssignmentResultList::MakeColumns(true));
}

std::unique_ptr<DeclarativeUI::SmartComponent> MidiAssignmentResultListHeader::Create(XmlNode& node,
                                                                                     const std::string& name,
                                                                                     DeclarativeUI::UIBuilder& builder)
{
    if (builder.GetMidiAssignmentManager() == nullptr)
    {
        static bool logged = false;
        // The flag is static and exchange returns its previous value, so the first component built
        // this way logs the warning and later ones stay silent.
        if (!std::exchange(logged, true))
            CLOG("gui", CLog::kWarning, "no MIDI assignment manager: ", name, " is built as a plain component");
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    }
    return std::make_unique<MidiAssignmentResultListHeader>(name, ResultList::GetResultListAttribute(node, builder, name));
}

} // namespace Corvane::JuceCorvaneLib
