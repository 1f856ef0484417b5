// OutputHWManager: what the displays show: presets, filter items, the liked
// message and the value of a parameter a knob just moved.

#include "wrapperlib/src/Midi/OutputHWManager.h"

#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::BrowseDisplayRecord;
using JuceCorvaneLib::PresetData;
using JuceCorvaneLib::PresetDataId;

namespace
{
// Announce compares Now() with mLastAnnouncement in nanoseconds and scales its millisecond limits
// by this.
constexpr std::int64_t kNanosPerMs = 1'000'000;
// Dividing a parameter id by this gives its slot: id 3,000,042 belongs to slot 3, and ids below
// 1,000,000 give slot 0.
constexpr std::uint32_t kSlotIdStride = 1'000'000;

// One preset type with its icon number for list rows and the one for titles.
struct TypeIcons
{
    const char* mName;
    std::uint16_t mList;
    std::uint16_t mTitle;
};

// The numbers must stay below 256, since the callers cast the result of GetTypeIcon to a single
// byte. The 0 in the "Template" row reads the same as the answer for an unknown type.
constexpr TypeIcons kTypeIcons[] = {
    {"Bass", 3, 4},           {"Brass & Winds", 5, 6}, {"Drums", 11, 12},   {"Electric Zerod", 13, 14},
    {"Keys", 24, 25},         {"Lead", 26, 27},        {"Organ", 31, 32},   {"Pad", 33, 34},
    {"Zerod", 40, 41},        {"Sequence", 45, 46},    {"Sound Effects", 47, 48},
    {"Strings", 49, 50},      {"Template", 51, 0},     {"Custom", 53, 54},  {"Vocal", 55, 56},
};

// The liked flag is left out on purpose of the comparison: liking a preset must not turn it into a
// different one for ComputeBrowsing.
bool SameIdentity(const PresetDataId& a, const PresetDataId& b)
{
    return a.name == b.name && a.pack == b.pack && a.instrumentType == b.instrumentType;
}

// Both parts need an instrument. A type 60 preset with only one part filled fails here, and
// ComputeBrowsing then looks at its first child instead.
bool IsFullMulti(const PresetData& preset)
{
    return preset.id.mode == PresetDataId::kModeMulti &&
           (preset.id.instrumentType == 1 || preset.id.instrumentType == 60) && preset.id.GetPartInstrument(1) != 0 &&
           preset.id.GetPartInstrument(2) != 0;
}

// The product is truncated, not rounded, then clamped: 0.5 gives 63, 1.0 gives 127, and -0.2 gives
// -25, which becomes 0.
std::uint8_t ToByte127(float x)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(x * 127.0f), 0, 127));
}
} // namespace

//--- Preset texts ----------------------------------------------------------------

std::uint16_t OutputHWManager::GetTypeIcon(const std::string& type, bool list)
{
    // The match is exact and case-sensitive. A type outside the table, or an empty one, yields 0.
    for (const TypeIcons& row : kTypeIcons)
        if (type == row.mName)
            return list ? row.mList : row.mTitle;
    return 0;
}

std::string OutputHWManager::GetPresetDisplayName(const PresetData& preset)
{
    return preset.id.name.empty() ? "Browse to load" : preset.id.name;
}

std::string OutputHWManager::GetInstrumentName(const PresetData& preset)
{
    // Types from 105 up are not looked up and give an empty name, which ShowPresetScreen replaces
    // with "Preset".
    return preset.id.instrumentType < 105 ? JuceCorvaneLib::GetInstrumentTypeName(preset.id.instrumentType)
                                          : std::string();
}

bool OutputHWManager::IsPlaylistDisplay(const PresetData& preset) const
{
    // Playlist mode in the browser decides on its own. Outside it, a preset that carries a
    // playlist reference still counts, unless it was restored from the host's state.
    const JuceCorvaneLib::IPresetBrowserController* browser = mOwner.GetBrowserController();
    if (browser != nullptr && browser->IsPlaylistMode())
        return true;
    return preset.id.GetPlaylistPreset() != 0 && !preset.id.restoredFromHostState;
}

std::pair<std::string, std::string> OutputHWManager::GetPlaylistTexts(bool browsing, bool current) const
{
    const JuceCorvaneLib::IPresetBrowserController* browser = mOwner.GetBrowserController();
    const JuceCorvaneLib::IBrowserPlaylistController* playlists =
        browser != nullptr ? browser->GetPlaylistController() : nullptr;
    // Without a playlist controller both texts are empty, so callers need no check of their own.
    if (playlists == nullptr)
        return {};
    // While browsing, the texts follow the highlighted row rather than the playlist's current
    // entry.
    if (browsing)
        return {playlists->GetHighlightedSongName(), playlists->GetHighlightedPresetLabel(true)};
    auto [song, preset] = playlists->GetCurrentSongAndPresetName();
    if (current)
    {
        // With current set, the preset text is the name stored for the current entry. It is
        // emptied when there is no current entry or when that entry is a song row, which holds no
        // preset.
        const std::int32_t entry = playlists->GetCurrentEntryIndex();
        preset = entry >= 0 && !playlists->IsSongRow(entry) ? playlists->GetEntryIdentity(entry).name : std::string();
    }
    return {song, preset};
}

//--- Presets ---------------------------------------------------------------------

bool OutputHWManager::ComputeBrowsing(const PresetData& shown) const
{
    // With no preset manager there is no loaded preset to differ from, so nothing counts as
    // browsed.
    JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager();
    if (presets == nullptr)
        return false;
    const PresetData loaded = presets->GetCurrentPresetShape();
    const std::int32_t part = mOwner.GetBrowsedPart();
    bool browsing = false;
    // Parts count from 1: part 2 is compared with children[1]. If the loaded preset has too few
    // children, the whole-preset cases below apply. The last two cases are reached only by a
    // loaded type 60 preset that is not a full multi and has a child, which is what makes front()
    // valid on the loaded side.
    if (part > 0 && loaded.children.size() >= static_cast<std::size_t>(part))
        browsing = !SameIdentity(loaded.children[static_cast<std::size_t>(part - 1)], shown.id);
    else if (loaded.id.instrumentType != 60 || IsFullMulti(loaded) || loaded.children.empty())
        browsing = !SameIdentity(loaded.id, shown.id);
    else if (!shown.children.empty())
        browsing = !SameIdentity(loaded.children.front(), shown.children.front());
    else
        browsing = !SameIdentity(loaded.id.IsMulti() ? loaded.id : loaded.children.front(), shown.id);

    // A converted full multi shows its own parts as loaded.
    if (browsing && part == 0 && loaded.id.instrumentType == 60 && IsFullMulti(loaded) && loaded.id.convertedToMulti &&
        shown.id.name == loaded.id.name)
        for (std::size_t child = 0; child < std::min<std::size_t>(2, loaded.children.size()); ++child)
            if (SameIdentity(loaded.children[child], shown.id))
                browsing = false;
    return browsing;
}

void OutputHWManager::ShowPreset(const PresetData& preset, bool notifyBrowser, bool markLoaded)
{
    // A refusal by the screen tree must come before the assignments below, so that mShownPreset
    // and mBrowsing keep describing what is displayed.
    if (mSysexBrowser != nullptr && !mSysexBrowser->AcceptsPresetChange())
        return;
    const PresetData copy = preset;
    mShownPreset = copy;
    // This must be settled before anything is drawn: the screen builders read mBrowsing to choose
    // the texts and the star. markLoaded skips the comparison.
    mBrowsing = markLoaded ? false : ComputeBrowsing(mShownPreset);

    if (mSysexBrowser != nullptr)
    {
        // When the shown preset counts as loaded, the manager's own identity is sent. It can
        // differ from the shown one in fields that SameIdentity ignores, such as the liked flag.
        JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager();
        mSysexBrowser->UpdateFromPreset(mBrowsing || presets == nullptr ? mShownPreset.id
                                                                        : presets->GetCurrentPresetId());
        if (notifyBrowser)
            mSysexBrowser->mPresetUpdated();
    }
    else if (IsTSE3Controller())
    {
        // The lights follow at most every 100 ms, the last request always.
        if (!mBrowsing)
        {
            // The first request lights up at once and starts the period. Further ones only set the
            // flag, so three quick calls give one refresh now and one pending, not three.
            if (IsTimerActive(kLedsTimer))
                mLedsPending = true;
            else
            {
                RefreshTSE3LEDs();
                StartTimerFor(kLedsTimer, kLedsPeriod);
            }
        }
        // The screen is not held back with the lights; it is sent on each call.
        ShowTSE3PresetScreen(mShownPreset);
    }
    else
        ShowPresetScreen(mShownPreset);
}

void OutputHWManager::ShowCurrentPreset(bool notifyBrowser)
{
    if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
        ShowPreset(presets->GetCurrentPreset(), notifyBrowser, true);
}

void OutputHWManager::OnPresetChanged(const PresetDataId& preset)
{
    // Only an identity arrives here, with no claim that it is loaded, so ComputeBrowsing decides
    // between browsed and loaded.
    ShowPreset(PresetData(preset), false, false);
}

void OutputHWManager::ShowPresetScreen(const PresetData& preset)
{
    if (IsPlaylistDisplay(preset))
    {
        // Asking for the current entry's text makes field 2 empty, not a stale name, when the
        // playlist stands on a song row.
        const auto [song, text] = GetPlaylistTexts(mBrowsing, true);
        SetHardwareDisplay(EncodeIndexedTexts({{1, song}, {2, text}, {3, song}}), true);
        return;
    }
    std::string name = GetPresetDisplayName(preset);
    std::string loadedName;
    if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
        loadedName = presets->GetCurrentPresetId().name;
    // The star marks the loaded preset. With "Pad A" loaded, browsing "Pad B" shows " Pad B",
    // while a browsed preset that is also named "Pad A", say from another pack, still gets the
    // star.
    name = (mBrowsing && name != loadedName ? " " : "*") + name;
    const std::string instrument = GetInstrumentName(preset);
    const std::string subtype = preset.id.GetSubtype();
    SetHardwareDisplay(EncodeIndexedTexts({{1, instrument.empty() ? "Preset" : instrument},
                                           {2, name},
                                           {3, subtype.empty() ? preset.id.GetType() : subtype},
                                           {4, preset.id.liked ? GetLikedPrefix() : ""}}),
                       true);
}

void OutputHWManager::ShowTSE3PresetScreen(const PresetData& preset)
{
    const bool partBrowsed = mOwner.GetBrowsedPart() != 0;
    const std::string title = partBrowsed ? EncodeHeaderText(42, mPartTitle) : EncodeHeaderText(0, "");
    const std::string subtype = preset.id.GetSubtype();
    const std::string type = preset.id.GetType();
    // This becomes the first byte of the screen. It depends on the file path and not on mBrowsing,
    // so two presets with the same name but different files are told apart.
    std::uint8_t number = 31;
    if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
    {
        // An identity without a file path is never the loaded file.
        const std::string path = preset.id.GetPresetFilePath("");
        if (!path.empty() && presets->GetCurrentPresetId().GetPresetFilePath("") == path)
            number = 28;
    }
    std::string second = subtype.empty() ? type : subtype;
    // The string has length one even when the type has no icon: the field then holds a zero byte
    // and is not empty.
    std::string third(1, static_cast<char>(GetTypeIcon(type, false)));
    // Control of a part takes precedence over the playlist texts, but not while a part is being
    // browsed. The displayed number is one less than the state: mPartLEDState 3 reads "Controlling
    // Part 2".
    if (!partBrowsed && IsEssentialBrowserControllingPart())
    {
        second = "Controlling Part " + std::to_string(mPartLEDState - 1);
        third = "\t";
    }
    else if (IsPlaylistDisplay(preset))
    {
        // Only the song is used, so the preset text of the pair does not matter here.
        second = GetPlaylistTexts(mBrowsing, false).first;
        third.clear();
    }
    const std::string screen = std::string(1, static_cast<char>(number)) +
                               EncodeFields({{1, GetPresetDisplayName(preset)}, {2, second}, {3, third}});
    // The like, the playlist and the controlled part may have changed the buttons.
    mTSE3Browser->RefreshButtons();
    SetTSE3Screens(screen, title, EssentialButtonsPayload());
}

void OutputHWManager::ShowTSE3Message(const std::string& title, const std::string& text)
{
    if (!IsTSE3Controller())
        return;
    // The third field is one zero byte rather than an empty string, the same form
    // ShowTSE3PresetScreen uses for a type without an icon.
    SetHardwareDisplay(std::string(1, '\x17') + EncodeFields({{1, title}, {2, text}, {3, std::string(1, '\0')}}),
                       true);
}

//--- Filter items and the liked message ------------------------------------------

void OutputHWManager::ShowFilterItem(const BrowseDisplayRecord& item)
{
    // The screen tree comes first and receives the raw item, without the cutting and centring done
    // for the text displays.
    if (mSysexBrowser != nullptr)
    {
        mSysexBrowser->mFilterItem(item);
        return;
    }
    if (IsTSE3Controller())
    {
        // Outside the filter state the item is dropped. SetBrowsingActive therefore enters
        // kBrowsingFilters before it shows the current item.
        if (IsEssentialBrowserBrowsingFilters())
            ShowTSE3FilterItem(item);
        return;
    }
    if (IsPocketa3Controller())
    {
        BuildFilterItemScreen(item, false, true, mFilterCategory == 2 ? 2 : 1);
        return;
    }
    const JuceCorvaneLib::IPresetBrowserController* browser = mOwner.GetBrowserController();
    // The arrows disappear only when a playlist is being browsed without filters. With no browser
    // controller they stay.
    const bool arrows = !(browser != nullptr && browser->IsPlaylistMode() && !browser->IsFilterBrowsing());
    BuildFilterItemScreen(item, arrows, false, 0);
}

void OutputHWManager::ShowTSE3FilterItem(const BrowseDisplayRecord& item)
{
    // An item with neither value nor title leaves the previous screen in place.
    if (item.mValue.empty() && item.mTitle.empty())
        return;
    // The row's icon is looked up from the value and the header's from the title, so a value that
    // is not a type name gets icon 0.
    const std::string screen =
        std::string(1, '\x1b') +
        EncodeFields({{1, item.mValue}, {3, std::string(1, static_cast<char>(GetTypeIcon(item.mValue, true)))}});
    SetTSE3Screens(screen, EncodeHeaderText(static_cast<std::uint8_t>(GetTypeIcon(item.mTitle, false)), item.mTitle),
                   EssentialButtonsPayload());
}

void OutputHWManager::SendNavigationEntry(const std::string& text, const std::string& category,
                                          const std::string& extra, bool isCurrentPreset)
{
    BrowseDisplayRecord item;
    item.mValue = text;
    item.mTitle = category;
    item.mDetail = extra;
    // A non-zero number is what BuildFilterItemScreen turns into the star before the text.
    item.mNumber = isCurrentPreset ? 1 : 0;
    ShowFilterItem(item);
}

void OutputHWManager::BuildFilterItemScreen(const BrowseDisplayRecord& item, bool arrows, bool bankArrows,
                                            std::uint8_t mode)
{
    std::string first = item.mTitle.substr(0, 16);
    if (arrows)
        first = ArrowedLine(first);
    // The star counts towards the 16 characters, so a marked value of 16 characters loses its last
    // one.
    std::string second = ((item.mNumber != 0 ? "*" : "") + item.mValue).substr(0, 16);
    second = bankArrows && !second.empty() ? ArrowedLine(second) : CenterText(second, 16);
    // Without a detail the third field repeats the first, arrows included.
    const std::string third = item.mDetail.empty() ? first : item.mDetail;
    std::map<std::uint8_t, std::string> fields = {{1, first}, {2, second}, {3, third}};
    if (mode != 0)
        fields[4] = std::string("i") + static_cast<char>(mode);
    SetHardwareDisplay(EncodeIndexedTexts(fields), true);
}

// Returns whether the change was displayed. False means the keyboard's flags rule the message out,
// and then no timer is started.
bool OutputHWManager::ShowLikedState(bool liked, const std::string& name)
{
    if (mSysexBrowser != nullptr)
    {
        mSysexBrowser->mLikeChanged(liked ? 1 : 0);
        return true;
    }
    if ((mOwner.GetCurrentControllerFlags() & kDontDisplayLikeAnimation) != 0)
        return false;
    const std::string text = std::string(liked ? "Liked" : "Unliked") + " " + name;
    SetHardwareDisplay(EncodeIndexedTexts({{1, text}, {2, ""}, {3, text}}), true);
    StartTimerFor(kLikedTimer, kRestorePeriod);
    return true;
}

//--- Parameter values ------------------------------------------------------------

bool OutputHWManager::IsPedalController(std::int32_t controller)
{
    // For these controllers the moving value is not drawn on the keyboard, though its text and
    // announcement are still updated by RefreshParameter.
    switch (controller)
    {
    case 1:
    case 11:
    case 64:
    case 66:
    case 67:
    case 68:
    case 129:
        return true;
    default:
        return false;
    }
}

void OutputHWManager::OnControllerValueApplied(std::uint32_t id, float value, std::int32_t controller,
                                               bool takeoverMode4, bool applied)
{
    if ((mOwner.GetCurrentControllerFlags() & kDisplayValues) != 0)
        ShowParameterValue(id, value, controller, takeoverMode4, applied);
}

std::string OutputHWManager::FormatValue(const ParamDescriptor& descriptor, std::uint32_t id, float x)
{
    if (descriptor.mIsList)
    {
        const std::size_t count = descriptor.GetItemCount();
        if (count == 0)
            return {};
        // The range is split into equal steps. With 4 items, 0.5 gives index 2, and 1.0 gives 4,
        // which the clamp brings back to 3.
        const auto index =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(count) * x), 0,
                                     static_cast<std::int64_t>(count) - 1);
        return descriptor.GetItemList().mItems[static_cast<std::size_t>(index)];
    }

    const std::uint32_t slot = id / kSlotIdStride;
    const auto update = mOwner.FindSlotParam(slot, "TOOLTIP_UPDATE");
    const std::int32_t textIndex = mOwner.GetEngineTextIndex(id);
    // The slot formats this text itself. The index is written as a request and the ids are kept,
    // so that RefreshParameter can read the answer later. The empty result tells
    // ShowParameterValue to keep the text it has until then.
    if (update && textIndex != -1)
    {
        mOwner.WriteFloatParam(*update, static_cast<float>(textIndex));
        if (const auto text = mOwner.FindSlotParam(slot, "TOOLTIP_TEXT"))
        {
            mTooltipTextId = *text;
            mTooltipUpdateId = *update;
            mTooltipIndex = textIndex;
        }
        return {};
    }

    std::string value = FormatFloatWithPrecision(descriptor.mMapping.NormalizedToPlain(x),
                                                 descriptor.mMapping.GetDisplayPrecision());
    if (!descriptor.mUnit.empty())
    {
        // Units starting with a pair of scales are reduced to the first: "s-ms" prints as "s" and
        // "ms-s" as "ms".
        std::string unit = descriptor.mUnit;
        if (unit.rfind("s-ms", 0) == 0)
            unit = "s";
        else if (unit.rfind("ms-s", 0) == 0)
            unit = "ms";
        value += " " + unit;
    }
    return value;
}

void OutputHWManager::ShowParameterValue(std::uint32_t id, float x, std::int32_t controller, bool knob, bool caught)
{
    // The first parameter to move owns the display for the hold period, and values of other
    // parameters are dropped meanwhile. Further values of the owner do not restart the timer, so a
    // parameter still moving afterwards can take over.
    if (!IsTimerActive(kHoldTimer))
        StartTimerFor(kHoldTimer, kHoldPeriod);
    else if (id != mDisplayedId)
        return;

    // RefreshParameter runs later from a timer and works from these members, not from the
    // arguments.
    mController = controller;
    mKnob = knob;
    mDisplayedId = id;
    mDisplayedValue = x;

    std::string name;
    // The name comes from the first id and the value from the last. The limit of 8 steps ends the
    // walk even if mapping sources point at each other.
    std::uint32_t shown = id;
    bool unassigned = false;
    // A mapping source shows its single destination's value under its own name.
    for (int depth = 0; depth < 8; ++depth)
    {
        const ParamDescriptor* descriptor = mOwner.FindDescriptor(shown);
        if (descriptor == nullptr)
            return;
        if (mOwner.IsMappingSource(shown))
        {
            if (name.empty())
                name = mOwner.GetMappingDisplayName(shown);
            const auto destination = mOwner.GetSingleMappedParam(shown);
            if (!destination)
            {
                unassigned = true;
                break;
            }
            shown = *destination;
            continue;
        }
        // The visibility check applies only to ids below 1,000,000; parameters of the higher slots
        // skip it.
        if (shown < kSlotIdStride && !mOwner.IsShownOnHardware(shown))
            return;
        if (name.empty())
            name = descriptor->mDisplayName.empty() ? descriptor->mName : descriptor->mDisplayName;
        // A std::string can hold zero bytes, which would otherwise stay in the name that is
        // encoded and announced.
        name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
        // This must be cleared before FormatValue, which sets it again only when it has asked a
        // slot for its text. A leftover id would start the tooltip timer for the wrong parameter.
        mTooltipTextId = -1;
        const std::string value = FormatValue(*descriptor, shown, x);
        if (!value.empty())
            mValueText = value;
        break;
    }
    if (unassigned)
    {
        name = "Unassigned";
        // With no destination there is no unit or range, so the raw position is shown: 0.5 reads
        // 63.
        mValueText = std::to_string(static_cast<int>(x * 127.0f));
    }
    // The flag makes Announce speak the name before any value of the new parameter.
    if (name != mParamName)
    {
        mParamName = name;
        mNameChanged = true;
    }
    if (!caught)
        mValueText += "*";

    RebuildParameterDisplay(x);
    // The first value of a burst is sent at once. While either timer runs, later values only
    // replace the pending display, and the next timer pass sends the latest.
    if (!IsTimerActive(kRefreshTimer) && !IsTimerActive(kRepeatTimer))
    {
        if (!IsPedalController(controller))
            FlushParameterDisplay();
        StartTimerFor(kRefreshTimer, kShortPeriod);
    }
    if (mTooltipTextId >= 0)
        StartTimerFor(kTooltipTimer, kTooltipPeriod);
    // Started again for each accepted value, so the restore is counted from the last movement.
    StartTimerFor(kRestoreTimer, kRestorePeriod);
}

void OutputHWManager::RebuildParameterDisplay(float x)
{
    if (mSysexBrowser != nullptr)
        StoreBrowserParameterMessage(x);
    else if (IsTSE3Controller())
        BuildTSE3ParameterScreen(x);
    else
        BuildParameterScreen(x);
}

void OutputHWManager::BuildParameterScreen(float x)
{
    // With no text yet, the payload built earlier is left as it is.
    if (mValueText.empty())
        return;
    // Starting from a std::string makes each + append one byte; adding a char to a plain literal
    // would move the pointer instead.
    const std::string control = std::string("c") + static_cast<char>(mController & 0xFF) +
                                static_cast<char>(ToByte127(x)) + ";";
    mPendingPayload = EncodeIndexedTexts({{1, mParamName}, {2, mValueText}, {3, ""}, {4, control}});
}

void OutputHWManager::BuildTSE3ParameterScreen(float x)
{
    if (mValueText.empty())
        return;
    // A name exactly as long as the width is already shortened.
    const std::string name =
        mParamName.size() < kEssentialNameWidth ? mParamName : mParamName.substr(0, kEssentialNameWidth - 1) + "...";
    mPendingPayload = std::string(1, static_cast<char>(mKnob ? 20 : 21)) +
                      EncodeFields({{1, name}, {2, mValueText}, {3, std::string(1, static_cast<char>(ToByte127(x)))}}) +
                      '\x01';
}

void OutputHWManager::StoreBrowserParameterMessage(float x)
{
    if (mValueText.empty())
        return;
    mBrowserNotKnob = !mKnob;
    mBrowserValue = ToByte127(x);
    // Until the first message is stored, FlushParameterDisplay sends nothing to the screen tree.
    mBrowserMessageStored = true;
}

void OutputHWManager::FlushParameterDisplay()
{
    if (mSysexBrowser == nullptr)
    {
        // The payload is kept after sending, so the repeat pass can send it again.
        if (!mPendingPayload.empty())
            SetHardwareDisplay(mPendingPayload, false);
        return;
    }
    // The screen tree draws the value itself (the keyboard's value popup).
    if (mBrowserMessageStored)
        DispatchToBrowser(BrowserParamEvent{mBrowserNotKnob, mParamName, mValueText, mBrowserValue});
}

void OutputHWManager::RefreshParameter(int timerId)
{
    // A slot's text may not be ready at the first read. The request is written again on each pass,
    // and the repeat timer is renewed while the tooltip timer runs, so a late answer still reaches
    // the display.
    if (mTooltipTextId >= 0 && mDisplayedId != 0)
    {
        mOwner.WriteFloatParam(mTooltipUpdateId, static_cast<float>(mTooltipIndex));
        const std::vector<std::uint8_t> data = mOwner.GetDataValue(static_cast<std::uint32_t>(mTooltipTextId));
        // The text ends at the first zero byte, or at the end of the data if there is none.
        const auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
        const std::string text(data.begin(), end);
        if (!text.empty())
            mValueText = text;
        // The position is read afresh from the owner, so it may be newer than the value that
        // started the display.
        RebuildParameterDisplay(mOwner.GetNormalizedValue(mDisplayedId));
        if (IsTimerActive(kTooltipTimer))
            StartTimerFor(kRepeatTimer, kShortPeriod);
    }
    if (!IsPedalController(mController))
        FlushParameterDisplay();
    mOwner.SetHardwareMessageText(mParamName + " " + mValueText);
    Announce();
    // A refresh is followed by one repeat. The repeat does not renew itself here, which ends the
    // cycle once no tooltip is awaited.
    if (timerId == kRefreshTimer)
        StartTimerFor(kRepeatTimer, kShortPeriod);
}

void OutputHWManager::Announce()
{
    if (mOwner.GetPresetManager() == nullptr)
        return;
    const std::int64_t now = Now();
    const std::int64_t elapsed = now - mLastAnnouncement;
    // A new name, or a gap of more than 2 seconds, speaks the name. A gap of 300 ms to 2 seconds
    // speaks the value, and a shorter one nothing.
    if (mNameChanged || elapsed > 2000 * kNanosPerMs)
    {
        mOwner.Announce(mParamName);
        mNameChanged = false;
    }
    else if (elapsed > 300 * kNanosPerMs && !mValueText.empty())
        mOwner.Announce(mValueText);
    // The time is stored even when nothing was spoken, so the gap is measured between calls. With
    // calls every 100 ms the value stays silent until one comes more than 300 ms after the last.
    mLastAnnouncement = now;
}

} // namespace Corvane::WrapperLib
