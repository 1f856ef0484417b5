#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

/** The MIDI configuration manager a controller hands out. */
class IMidiConfigManager
{
public:
    virtual ~IMidiConfigManager() = default;
    virtual std::size_t GetConfigurationCount() const = 0;
    virtual const std::string& GetCurrentConfigurationName() const = 0;
};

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
        float lastIncoming = -1.0f;
        float lastParameter = -1.0f;
        int flag = 0;
    };

    MidiConfigManagerStandIn();

    std::size_t GetConfigurationCount() const override { return mConfigurationNames.size(); }
    const std::string& GetCurrentConfigurationName() const override { return mCurrentConfigurationName; }

    const std::vector<std::string>& GetFallbackNames() const { return mFallbackNames; }
    const std::array<std::string, 16>& GetTexts() const { return mTexts; }
    const std::vector<TakeoverEntry>& GetTakeoverTable(std::size_t index) const { return mTakeover[index]; }
    const std::unordered_map<std::string, int>& GetLookup() const { return mLookup; }

private:
    std::vector<std::string> mConfigurationNames;
    std::string mCurrentConfigurationName;
    std::vector<std::string> mFallbackNames;
    std::array<std::string, 16> mTexts;
    std::array<std::vector<TakeoverEntry>, 2> mTakeover;
    std::unordered_map<std::string, int> mLookup;
};

} // namespace Corvane::WrapperLib
