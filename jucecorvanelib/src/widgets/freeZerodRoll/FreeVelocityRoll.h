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

/** Stand-in for the free zerod roll's velocity lane: it keeps what it was
    built with and draws nothing until the lane itself is built. */
template <std::size_t N>
class FreeVelocityRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    FreeVelocityRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamListInfo info, std::string rollName, int trackMaxLength)
        : SmartComponent(name),
          IViewControlledWithParamList(generator, this, info),
          mInfo(std::move(info)),
          mRollName(std::move(rollName)),
          mTrackMaxLength(trackMaxLength)
    {
    }

    void ReadFreeVelocityRollAttributes(XmlNode&, const XmlNode*, DeclarativeUI::SShared&) { mAttributesRead = true; }
    void UpdateViewFromModel(int) override {}

    const DeclarativeUI::ParamListInfo& GetInfo() const { return mInfo; }
    const std::string& GetRollName() const { return mRollName; }
    int GetTrackMaxLength() const { return mTrackMaxLength; }
    bool AttributesRead() const { return mAttributesRead; }

private:
    DeclarativeUI::ParamListInfo mInfo;
    std::string mRollName;
    int mTrackMaxLength;
    bool mAttributesRead = false;
};

} // namespace Corvane::JuceCorvaneLib
