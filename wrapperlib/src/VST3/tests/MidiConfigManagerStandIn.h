/*
 * Gives a controller a MIDI manager that does no MIDI work: queries return empty results, -1 or
 * nullopt, and requests to load or assign are ignored. The on and ready switches keep the last
 * value passed in, and plain getters read them back. The takeover tables, lookup and texts are
 * exposed read-only so that their starting state can be checked. Resetting rewrites the takeover
 * tables, while applying takeover passes the value straight through without consulting them.
 */
#pragma once

#include "wrapperlib/src/VST3/IMidiConfigManager.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** Stands in for the MIDI configuration manager until MIDI assignment is
    built: the empty state a controller starts with (no configurations, no
    current or fallback names, an empty table of 16 texts and two takeover
    tables whose entries are unset). */
class MidiConfigManagerStandIn : public IMidiConfigManager
{
public:
    /** 16 channels of 130 controllers. */
    static constexpr std::size_t kTakeoverEntries = 2080;

    struct TakeoverEntry
    {
        // Both values start at -1, which lies outside the normalized range 0 to 1, so an unset
        // entry can't be mistaken for a real position.
        float lastIncoming = -1.0f;
        float lastParameter = -1.0f;
        int flag = 0;
    };

    // Both tables get their full size here, so an entry index below kTakeoverEntries is valid from
    // the start.
    MidiConfigManagerStandIn()
        : mTakeover{std::vector<TakeoverEntry>(kTakeoverEntries), std::vector<TakeoverEntry>(kTakeoverEntries)}
    {
        mLookup.max_load_factor(1.0f);
    }

    std::size_t GetConfigurationCount() const override { return mConfigurationNames.size(); }
    const std::string& GetCurrentConfigurationName() const override { return mCurrentConfigurationName; }

    // Nothing is loaded or assigned; takeover lets every value through.
    void SwitchOn(bool on) override { mOn = on; }
    void SetReady(bool ready) override { mReady = ready; }
    void LoadConfigurations(const std::string&, bool) override {}
    std::string GetUserConfigPath() const override { return {}; }
    std::pair<std::string, std::string> GetCurrentPortSettings() const override { return {}; }
    void SelectDefaultConfigForController(const std::string&) override {}
    MidiAssignment GetParamAssignment(std::int32_t, std::int32_t) override { return {}; }
    // Copies the incoming value out and returns true, whatever the controller or the parameter's
    // previous value.
    bool ApplyTakeover(int, std::int32_t, std::int32_t, std::int32_t, float incoming, float& paramValue) override
    {
        paramValue = incoming;
        return true;
    }
    // Overwrites the entries in place; the tables keep their size, so references from
    // GetTakeoverTable stay valid.
    void ResetAllTakeoverStates() override
    {
        for (std::vector<TakeoverEntry>& table : mTakeover)
            std::fill(table.begin(), table.end(), TakeoverEntry{});
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> GetControllersAssignedToParam(std::uint32_t, bool) override
    {
        return {};
    }
    std::int32_t GetParamForController(std::int32_t, std::int32_t) const override { return -1; }
    void AssignParam(std::uint32_t, std::int32_t, std::int32_t) override {}
    std::optional<std::uint32_t> GetParamForRpn(std::uint32_t, bool, std::int32_t) const override
    {
        return std::nullopt;
    }

    bool IsOn() const { return mOn; }
    bool IsReady() const { return mReady; }

    const std::vector<std::string>& GetFallbackNames() const { return mFallbackNames; }
    const std::array<std::string, 16>& GetTexts() const { return mTexts; }
    // The index must be 0 or 1, since the array access does no range check.
    const std::vector<TakeoverEntry>& GetTakeoverTable(std::size_t index) const { return mTakeover[index]; }
    const std::unordered_map<std::string, int>& GetLookup() const { return mLookup; }

private:
    std::vector<std::string> mConfigurationNames;
    std::string mCurrentConfigurationName;
    std::vector<std::string> mFallbackNames;
    std::array<std::string, 16> mTexts;
    std::array<std::vector<TakeoverEntry>, 2> mTakeover;
    std::unordered_map<std::string, int> mLookup;
    bool mOn = false;
    bool mReady = false;
};

} // namespace Corvane::WrapperLib
