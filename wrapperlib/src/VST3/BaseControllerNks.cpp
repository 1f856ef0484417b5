// NKS hosts: the parameter metadata, the host's vendor requests and the
// messages to its keyboard, the developer's NKS2 viewer, and the link a
// VST2 wrapper gives the controller.

#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "platform/nks/NksMetadataWriter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/Nks2Viewer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kNksCategory = "parameters";
constexpr const char* kWhiteSpace = " \t\n\v\f\r";
// Ids 0 to 104 go to the instrument name lookup in GetNks2ViewerPath; anything outside that range
// gets an empty name instead.
constexpr std::int32_t kInstrumentTableSize = 105;

std::string Lower(std::string text)
{
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which bytes above 127 are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

/** "Filter On/Off" → "Filter"; a name that is only "On/Off" stays. */
std::string WithoutOnOff(const std::string& name)
{
    // Lower changes bytes in place and keeps the length, so a position found in the lowered copy
    // also holds in the original name.
    const auto position = Lower(name).find("on/off");
    if (position == std::string::npos)
        return name;
    const std::string before = name.substr(0, position);
    const auto begin = before.find_first_not_of(kWhiteSpace);
    // Nothing but white space stands before the mark, so the full name is kept rather than
    // returning an empty one.
    if (begin == std::string::npos)
        return name;
    // For "Filter On/Off" the mark is at 7 and the part before it is "Filter ". The first and last
    // visible characters are at 0 and 5, which gives a length of 6. Text after the mark is dropped
    // too.
    return before.substr(begin, before.find_last_not_of(kWhiteSpace) - begin + 1);
}

/** The waveform symbol of a lower-cased value name; none for "off" and "on". */
std::optional<std::string> WaveformName(const std::string& value)
{
    // An empty result is not skipped quietly: it leaves Attributes one symbol short, and
    // Attributes then gives up the whole selector.
    if (value == "off" || value == "on")
        return std::nullopt;
    // The first match wins, so the order of these tests matters: "random square" becomes "Rand",
    // not "square".
    if (Contains(value, "rand"))
        return "Rand";
    if (Contains(value, "noise"))
        return "noise";
    if (Contains(value, "square"))
        return "square";
    // "saw up" gives "saw", "saw down" gives "saw2" and a plain "saw" gives "saw3".
    if (Contains(value, "saw"))
        return Contains(value, "up") ? "saw" : Contains(value, "down") ? "saw2" : "saw3";
    if (Contains(value, "sine"))
        return "sine";
    if (Contains(value, "tri"))
        return "triangle";
    if (Contains(value, "s & h") || Contains(value, "s&h") || Contains(value, "snh"))
        return "S&H";
    // An unknown name still yields a symbol, which keeps the symbol count equal to the number of
    // list entries.
    return "default";
}

/** The drawing hint of a host-visible parameter, if it gets one. */
std::optional<nks::ParameterAttributes> Attributes(const ParamDescriptor& d)
{
    const float min = d.mMapping.GetMin();
    const float max = d.mMapping.GetMax();
    // A range symmetric about zero, such as -12 to 12, is settled here before names are looked at;
    // -12 to 24 goes on to the tests below.
    if (min < 0.0f && max == -min)
        return nks::ParameterAttributes{1, 0, 0, {}};
    // The display name decides here, while the waveform test below reads mName. A list parameter
    // called "On/Off" falls through to that test.
    if (Contains(Lower(d.mDisplayName), "on/off") && !d.mIsList)
        return nks::ParameterAttributes{2, 0, 2, {"Off", "On"}};
    const auto& values = d.GetItemList().mItems;
    const std::string name = Lower(d.mName);
    // A waveform selector has to be a list with at least three entries and have "wave" or "shape"
    // in its name.
    if (!d.mIsList || values.size() < 3 || !(Contains(name, "wave") || Contains(name, "shape")))
        return std::nullopt;
    nks::ParameterAttributes selector{3, 6, static_cast<std::uint32_t>(values.size()), {}};
    for (const std::string& value : values)
        if (auto waveform = WaveformName(Lower(value)))
            selector.displayValues.push_back(std::move(*waveform));
    // The selector already states the full entry count, so a partial symbol list would contradict
    // it. Five entries with one "Off" give four symbols, and the parameter gets no attributes.
    if (selector.displayValues.size() != values.size())
        return std::nullopt;
    return selector;
}
} // namespace

//--- Metadata ---------------------------------------------------------------------

Steinberg::int32 PLUGIN_API BaseController::getMetadata(Steinberg::IBStream* stream)
{
    if (stream == nullptr)
        return 1;
    // Both handlers below turn an exception into the failure result 1, so none passes through this
    // interface call into the host.
    try
    {
        nks::Metadata metadata;
        nks::NavigationSection performance{"Main", {}};
        for (const KnobParam& knob : GetKnobParams())
        {
            CLOG(kNksCategory, CLog::kInfo, "[NKS] Performance: ", knob.mName);
            performance.parameters.push_back({knob.mId, knob.mName});
        }
        // The "Main" section is added even when no knob has a parameter; it is then empty.
        metadata.navigation.performanceMode.push_back(std::move(performance));

        // Sections become navigation groups and their groups become navigation sections, in the
        // order BuildParamSections gives them.
        for (const ParamSection& section : BuildParamSections())
        {
            nks::NavigationGroup group{section.mName, {}};
            for (const ParamGroup& paramGroup : section.mGroups)
            {
                nks::NavigationSection navigationSection{paramGroup.mName, {}};
                for (const ParamSectionEntry& entry : paramGroup.mEntries)
                {
                    const std::string name = WithoutOnOff(entry.mName);
                    CLOG(kNksCategory, CLog::kInfo, "[NKS] Group: ", section.mName, " Section:", paramGroup.mName,
                         " Parameter:", name);
                    // The index is the parameter's position in mVstParamDescriptors, the same
                    // number that keys descriptiveInfo below.
                    navigationSection.parameters.push_back({static_cast<std::uint32_t>(entry.mIndex), name});
                }
                group.sections.push_back(std::move(navigationSection));
            }
            metadata.navigation.groups.push_back(std::move(group));
        }

        // Stays 0 when the instrument in slot 0 has no descriptor table; the writer then runs with
        // a count of 0 and BuildParamSections has returned no groups.
        std::uint32_t parameterCount = 0;
        if (const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(mLiveSet.GetSlot(0).mInstrumentId))
        {
            parameterCount = static_cast<std::uint32_t>(descriptors->mVstParamDescriptors.size());
            for (std::uint32_t i = 0; i < parameterCount; ++i)
            {
                const ParamDescriptor& d = descriptors->mVstParamDescriptors[i];
                // The same filter as in BuildParamSections, so attributes go to parameters that
                // also appear in the navigation. Change both together. Skipped entries leave gaps
                // in the keys and don't renumber the rest.
                if (d.mVstFlags == VstFlags::kMidiCcHelper ||
                    (d.mFlags & (ParamFlags::kSavedInState | ParamFlags::kSavedInPreset)) == 0)
                    continue;
                if (auto attributes = Attributes(d))
                    metadata.descriptiveInfo.emplace(i, std::move(*attributes));
            }
        }

        std::vector<char> bytes;
        std::string error;
        if (!nks::NksMetadataWriter(parameterCount).Write(metadata, bytes, error))
        {
            CLOG(kNksCategory, CLog::kError, "[NKS] Failed to write");
            CLOG(kNksCategory, CLog::kDebug, "[NKS] ", error);
            return 1;
        }
        Steinberg::int32 written = 0;
        const auto size = static_cast<Steinberg::int32>(bytes.size());
        // A short write counts as a failure even when the stream reports success.
        if (stream->write(bytes.data(), size, &written) != Steinberg::kResultOk || written != size)
        {
            CLOG(kNksCategory, CLog::kError, "[NKS] Wrote ", written, " of ", size, " bytes");
            return 1;
        }
        return 0;
    }
    catch (const std::exception& e)
    {
        CLOG(kNksCategory, CLog::kError, "[NKS] Failed to write: ", e.what());
    }
    catch (...)
    {
        CLOG(kNksCategory, CLog::kError, "[NKS] Failed to write");
    }
    return 1;
}

//--- Host requests and messages -------------------------------------------------

Steinberg::int32 PLUGIN_API BaseController::vendorSpecific(Steinberg::int32 opcode, Steinberg::int64 argument,
                                                           void* data)
{
    // VST3 requests arrive here and VST2 ones through HandleVst2VendorRequest; both end in the
    // same notifier method.
    return mNksHostNotifier.HandleHostRequest(opcode, argument, data);
}

void BaseController::SendKeyColour(std::uint8_t key, std::uint8_t colour)
{
    mNksHostNotifier.SendMessage20(key, colour);
}

void BaseController::SendNksKey(std::uint8_t note, bool on)
{
    mNksHostNotifier.SendMessage19(note, on ? 1 : 0);
}

// Passing a null effect also switches the save reads back from the one-chunk rule.
void BaseController::SetVst2Host(Vst2::AEffect* effect, Vst2::audioMasterCallback audioMaster)
{
    mNksHostNotifier.SetVst2Host(effect, audioMaster);
    // A VST2 host reads one chunk per save.
    mHost.SaveReads().SetReadsAreWholeSaves(effect != nullptr);
}

Vst2::VstIntPtr BaseController::HandleVst2VendorRequest(std::int32_t index, Vst2::VstIntPtr value, void* ptr)
{
    return mNksHostNotifier.HandleHostRequest(index, value, ptr);
}

bool BaseController::IsVst2NksHost()
{
    return mNksHostNotifier.IsNKSHost();
}

bool BaseController::IsVst2Automatable(std::uint32_t paramId)
{
    // The ids are looked up by reserved name on each call, so no fixed number has to match here.
    for (const std::string_view name : {"Previous Preset", "Next Preset"})
        if (GetReservedVstParamIdByName(name) == paramId)
            return true;
    return false;
}

//--- NKS2 viewer -------------------------------------------------------------------

std::string BaseController::GetNks2ViewerPath() const
{
    const std::int32_t instrument = mLiveSet.GetSlot(0).mInstrumentId;
    // The range check comes before the cast to unsigned, which would turn -1 into a huge index. An
    // id out of range gives the file name "_NKS2.txt" with nothing in front.
    const std::string name =
        instrument >= 0 && instrument < kInstrumentTableSize
            ? JuceCorvaneLib::GetInstrumentTypeName(static_cast<std::uint32_t>(instrument))
            : std::string();
    return GetKnownFolderPath(KnownFolder::Desktop) + "/" + name + "_NKS2.txt";
}

void BaseController::OpenNks2Viewer()
{
    try
    {
        juce::PopupMenu menu;
        // An earlier viewer file is overwritten, and binary mode keeps line ends as they are
        // written.
        std::ofstream file(GetNks2ViewerPath(), std::ios::out | std::ios::trunc | std::ios::binary);
        if (file.is_open())
            Nks2Viewer::Build(GetKnobParams(), BuildParamSections(), file, menu);
        else
            CLOG(kNksCategory, CLog::kError, "[NKS] Cannot write ", GetNks2ViewerPath());
        // The menu is shown even if the file could not be opened; it is empty then, and the log
        // holds the reason.
        ShowNks2ViewerMenu(menu);
    }
    catch (const std::exception& e)
    {
        CLOG(kNksCategory, CLog::kError, "[NKS] NKS2 viewer: ", e.what());
    }
}

void BaseController::ShowNks2ViewerMenu(juce::PopupMenu& menu)
{
    // Returns at once, without waiting for a choice, so the caller's local menu may go out of
    // scope while the window is open.
    menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition());
}

} // namespace Corvane::WrapperLib
