#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

/** How a parameter catches up with a controller whose position differs from
    the parameter's value. */
enum MidiTakeoverMode : std::int32_t
{
    kTakeoverNone = 0,
    kTakeoverHook = 1,
    kTakeoverScale = 2,
    kTakeoverLegacyRelative = 3,
    kTakeoverKnob = 4,
    kTakeoverGlobal = 5
};

/** One controller-table entry. Ranges are stored with 7 bits. */
struct MidiCCAssignment
{
    std::int32_t paramId = -1;
    std::int32_t relative = 0;
    std::uint8_t min = 0;
    std::uint8_t max = 127;
    std::int32_t takeoverMode = kTakeoverNone;
    bool ignore = false;
    bool editable = false;
    bool onlyIfChanged = false;
    bool nonExclusive = false;
};

/** One RPN or NRPN entry. Ranges are stored with 14 bits. */
struct MidiRPNAssignment
{
    bool sendByAction = false;
    std::int32_t paramId = -1;
    std::uint16_t min = 0;
    std::uint16_t max = 16383;
    bool editable = false;
    bool nonExclusive = false;
};

/** The answer of a controller lookup; paramId −1 with found set means an
    entry without parameter. */
struct MidiAssignmentInfo
{
    std::int32_t paramId = 0;
    bool found = false;
    float min = 0.0f;
    float max = 1.0f;
    std::int32_t takeoverMode = kTakeoverNone;
    bool relative = false;
    bool ignore = false;
    bool onlyIfChanged = false;
};

/** One MIDI configuration: which parameter each controller, RPN and NRPN
    number drives on each channel, and the index back from parameters.
    A value type; its operations never check ranges (callers do) and never
    touch the modified flag (the manager owns it). */
class MidiAssignmentConfig
{
public:
    static constexpr int kNbChannels = 16;
    static constexpr int kNbControllersPerChannel = 130;
    static constexpr int kNbAssignableControllers = kNbChannels * kNbControllersPerChannel;
    static constexpr int kNbRpnNumbers = 16384;
    static constexpr std::size_t kMaxNameLength = 127;

    enum Kind : std::int32_t
    {
        kKindCC = 0,
        kKindRPN = 1,
        kKindNRPN = 2
    };

    struct IndexItem
    {
        std::int32_t number = -1; // controller or RPN/NRPN number
        std::int32_t channel = -1;
        std::int32_t kind = kKindCC;
    };

    using CCTable = std::unordered_map<std::int32_t, MidiCCAssignment>;
    using RPNTable = std::unordered_map<std::int32_t, MidiRPNAssignment>;
    using ParamIndex = std::multimap<std::int32_t, IndexItem>;

    MidiAssignmentConfig() = default;

    static std::int32_t ControllerKey(std::int32_t controller, std::int32_t channel)
    {
        return controller + channel * kNbControllersPerChannel;
    }
    static std::int32_t RPNKey(std::int32_t number, std::int32_t channel) { return number + channel * kNbRpnNumbers; }
    static std::uint8_t QuantiseCC(float value);
    static std::uint16_t QuantiseRPN(float value);

    void SetNameAndFactory(std::string_view name, bool factory);
    void SetName(std::string_view name);
    std::string_view GetName() const { return std::string_view(mName.data()); }

    bool HasController(std::int32_t controller, std::int32_t channel) const;
    std::int32_t GetParamForController(std::int32_t controller, std::int32_t channel) const;
    MidiAssignmentInfo GetAssignment(std::int32_t controller, std::int32_t channel) const;
    float GetControllerMin(std::int32_t controller, std::int32_t channel) const;
    float GetControllerMax(std::int32_t controller, std::int32_t channel) const;
    bool IsControllerRelative(std::int32_t controller, std::int32_t channel) const;
    bool IsControllerEditable(std::int32_t controller, std::int32_t channel) const;
    bool IsControllerNonExclusive(std::int32_t controller, std::int32_t channel) const;
    void SetControllerMinMax(std::int32_t controller, std::int32_t channel, float min, float max);
    void SetControllerRelative(std::int32_t controller, std::int32_t channel, bool relative);
    void SetControllerTakeover(std::int32_t controller, std::int32_t channel, std::int32_t mode);
    bool SetControllerEditable(std::int32_t controller, std::int32_t channel, bool editable);
    void SetControllerNonExclusive(std::int32_t controller, std::int32_t channel, bool nonExclusive);
    void AssignController(std::int32_t controller, std::int32_t channel, std::int32_t paramId, bool ignore,
                          bool onlyIfChanged);
    void UnassignController(std::int32_t controller, std::int32_t channel);

    void AssignRPN(std::int32_t number, std::int32_t channel, std::int32_t paramId, bool sendByAction, bool isNrpn);
    void UnassignRPN(std::int32_t number, std::int32_t channel, bool isNrpn);
    std::pair<float, float> GetRPNMinMax(std::int32_t number, std::int32_t channel, bool isNrpn) const;
    void SetRPNMinMax(std::int32_t number, std::int32_t channel, float min, float max, bool isNrpn);
    void SetRPNEditable(std::int32_t number, std::int32_t channel, bool editable, bool isNrpn);
    void SetRPNNonExclusive(std::int32_t number, std::int32_t channel, bool nonExclusive, bool isNrpn);
    bool IsRPNNonExclusive(std::int32_t number, std::int32_t channel, bool isNrpn) const;
    std::pair<bool, std::int32_t> GetParamForRPN(std::int32_t number, std::int32_t channel) const;
    std::pair<bool, std::int32_t> GetParamForNRPN(std::int32_t number, std::int32_t channel) const;

    /** Takes the user's part of a controller configuration from the source:
        the parameters and ranges of this configuration's editable entries. */
    void CopyEditableAssignmentsFrom(const MidiAssignmentConfig& source);

    /** Sizes the tables for about that many entries (file reads). */
    void Reserve(std::size_t entries);

    const CCTable& GetCCTable() const { return mCC; }
    const RPNTable& GetRPNTable(bool isNrpn) const { return isNrpn ? mNRPN : mRPN; }
    const ParamIndex& GetParamIndex() const { return mParamIndex; }

    bool IsModified() const { return mModified; }
    void SetModified(bool modified) { mModified = modified; }
    bool IsReadOnly() const { return mReadOnly; }
    void SetReadOnly(bool readOnly) { mReadOnly = readOnly; }
    bool IsFactory() const { return mFactory; }
    void SetFactory(bool factory) { mFactory = factory; }

private:
    const MidiCCAssignment* FindCC(std::int32_t controller, std::int32_t channel) const;
    MidiCCAssignment* FindCC(std::int32_t controller, std::int32_t channel);
    RPNTable& Rpn(bool isNrpn) { return isNrpn ? mNRPN : mRPN; }
    const RPNTable& Rpn(bool isNrpn) const { return isNrpn ? mNRPN : mRPN; }
    void EnforceExclusiveAssignment(std::int32_t paramId, const IndexItem& newKey);
    void RemoveIndexItem(std::int32_t paramId, const IndexItem& item);

    std::array<char, kMaxNameLength + 1> mName{};
    CCTable mCC;
    RPNTable mRPN;
    RPNTable mNRPN;
    ParamIndex mParamIndex;
    bool mModified = false;
    bool mReadOnly = true;
    bool mFactory = false;
};

} // namespace Corvane::JuceCorvaneLib
