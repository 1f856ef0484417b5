#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstddef>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Stand-in for the free zerod roll's range strip: it keeps what it was
    built with and draws nothing until the strip itself is built. */
template <std::size_t N>
class FreeZerodRollRangeDisplay : public DeclarativeUI::SmartComponent
{
public:
    FreeZerodRollRangeDisplay(const std::string& name, std::string rollName, int trackMaxLength)
        : SmartComponent(name), mRollName(std::move(rollName)), mTrackMaxLength(trackMaxLength)
    {
    }

    static constexpr std::size_t kCapacity = N;
    const std::string& GetRollName() const { return mRollName; }
    int GetTrackMaxLength() const { return mTrackMaxLength; }

private:
    std::string mRollName;
    int mTrackMaxLength;
};

} // namespace Corvane::JuceCorvaneLib
