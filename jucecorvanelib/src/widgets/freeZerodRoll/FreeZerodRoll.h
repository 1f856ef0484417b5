#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <cstddef>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** Stand-in for the free zerod roll's note grid of N notes: it keeps what it
    was built with and draws nothing until the grid itself is built. */
template <std::size_t N>
class FreeZerodRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    FreeZerodRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  DeclarativeUI::ParamListInfo info, int rows, int trackMaxLength, int minMidiNote)
        : SmartComponent(name),
          IViewControlledWithParamList(generator, this, info),
          mInfo(std::move(info)),
          mRows(rows),
          mTrackMaxLength(trackMaxLength),
          mMinMidiNote(minMidiNote)
    {
    }

    /** The grid's own attributes, read after construction. */
    void ReadFreeZerodRollAttributes(XmlNode&, const XmlNode*, DeclarativeUI::SShared&) { mAttributesRead = true; }
    void UpdateViewFromModel(int) override {}

    const DeclarativeUI::ParamListInfo& GetInfo() const { return mInfo; }
    int GetRows() const { return mRows; }
    int GetTrackMaxLength() const { return mTrackMaxLength; }
    int GetMinMidiNote() const { return mMinMidiNote; }
    bool AttributesRead() const { return mAttributesRead; }

private:
    DeclarativeUI::ParamListInfo mInfo;
    int mRows;
    int mTrackMaxLength;
    int mMinMidiNote;
    bool mAttributesRead = false;
};

} // namespace Corvane::JuceCorvaneLib
