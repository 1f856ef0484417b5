#pragma once

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"

#include "basictools/singleton/CSingleton.h"

namespace Corvane::JuceCorvaneLib
{

/** The process-wide manager of code that runs without a plug-in object:
    no parameters, so no learn, no names and no reserved parameters. */
class BasicMidiAssignmentManager : public IMidiAssignmentManager
{
public:
    static BasicMidiAssignmentManager& GetInstance() { return CSingleton<BasicMidiAssignmentManager>::GetInstance(); }

    bool IsAftertouchController(std::int32_t) const override { return false; }
    bool IsPitchBendController(std::int32_t) const override { return false; }
    bool IsAssignmentTableSize(std::int32_t, std::int32_t) const override { return true; }
    bool IsMidiLearnActive() const override { return false; }
    void SetMidiLearnMode(bool) override {}
    std::uint32_t GetParamIdSelectedForMidiAssignment() override { return static_cast<std::uint32_t>(-1); }
    void SelectParamForMidiLearn(std::uint32_t, bool) override {}
    std::uint32_t GetMidiLearnParamId() const override { return static_cast<std::uint32_t>(-1); }
    std::uint32_t GetAssignmentChangedParamId() const override { return static_cast<std::uint32_t>(-1); }
    std::string GetParamName(std::uint32_t) const override { return {}; }
};

} // namespace Corvane::JuceCorvaneLib
