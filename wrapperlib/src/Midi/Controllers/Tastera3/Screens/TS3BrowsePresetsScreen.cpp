// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowsePresetsScreen.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3Format.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Midi/OutputHWManager.h"

namespace Corvane::WrapperLib
{

namespace
{
// A preset of this instrument type has no icon of its own on this screen: its icons come from the
// instruments of its parts.
constexpr std::uint32_t kPlayerType = 60;
} // namespace

TS3BrowsePresetsScreen::TS3BrowsePresetsScreen(std::string title, IOutputHWManager* hardwareManager, bool hotswap)
    : TS3Screen2L(std::move(title), hardwareManager), mHotswap(hotswap)
{
    // A negative icon number becomes 0 before the cast, since -1 would otherwise wrap to
    // 4294967295.
    RegisterSlot<void(int)>("SetSelectedIcon", [this](int icon) {
        SetSelectedIcon(icon < 0 ? 0u : static_cast<std::uint32_t>(icon));
        Display(true);
    });
    // The bridge announces every preset it shows and every edit of the loaded one.
    mBrowser->mPresetUpdated.connect([this] { UpdateScreenContent(true); });
}

void TS3BrowsePresetsScreen::OnUIBuilt(SysexShared& context)
{
    // The base class builds the screen first; the content is then filled in without a draw,
    // display being false.
    TS3Screen2L::OnUIBuilt(context);
    UpdateScreenContent(false);
}

// Combines two presets: the one the bridge shows gives the name and the second line, while the
// loaded one gives the icons of whatever is not being browsed. Without an OutputHWManager behind
// the browser nothing changes and nothing is drawn.
void TS3BrowsePresetsScreen::UpdateScreenContent(bool display)
{
    auto* bridge = mBrowser != nullptr ? dynamic_cast<OutputHWManager*>(mBrowser->GetHardwareManager()) : nullptr;
    if (bridge == nullptr)
        return;
    const JuceCorvaneLib::PresetDataId& shown = bridge->GetShownPreset().id;
    JuceCorvaneLib::IPresetManager* presets = bridge->GetOwner().GetPresetManager();
    const JuceCorvaneLib::PresetDataId loaded =
        presets != nullptr ? presets->GetCurrentPresetId() : JuceCorvaneLib::PresetDataId();
    const bool browsing = bridge->IsBrowsing();

    // The asterisk marks the loaded preset only; while browsing, the name stays bare even if the
    // update flag is set.
    std::string name = OutputHWManager::GetPresetDisplayName(bridge->GetShownPreset());
    if (!browsing && bridge->GetDisplayUpdateFlag())
        name += "*";
    SetLineText(0, name);

    std::uint32_t first = 0;
    std::uint32_t second = 0;
    if (browsing)
    {
        // The browsed part takes its icon from the shown preset and the other part keeps the
        // loaded one's. With part 1 browsed, the left icon follows the shown preset and the right
        // one is the loaded part 2; with part 2, the shown instrument moves to the right and the
        // loaded part 1 takes the left. Part 0 takes both icons from the shown preset.
        first = shown.instrumentType == kPlayerType ? shown.GetPartInstrument(1) : shown.instrumentType;
        const std::int32_t part = bridge->GetOwner().GetBrowsedPart();
        if (part == 1)
            second = loaded.GetPartInstrument(2);
        else if (part != 0)
        {
            second = first;
            first = loaded.GetPartInstrument(1);
        }
        else
            second = shown.GetPartInstrument(2);
    }
    else if (loaded.instrumentType == kPlayerType)
    {
        first = loaded.GetPartInstrument(1);
        second = loaded.GetPartInstrument(2);
    }
    else
        first = loaded.instrumentType;

    const auto left = TS3Format::TypeIconFromCode(first);
    auto right = TS3Format::TypeIconFromCode(second);
    // A hot-swap screen repeats the left icon when the second code has none, so both sides match.
    if (mHotswap && !right)
        right = left;
    mLeftIcon = left ? std::optional<std::uint16_t>(*left) : std::nullopt;
    mRightIcon = right ? std::optional<std::uint16_t>(*right) : std::nullopt;

    // A hot-swap screen leaves its second line untouched here. On the other screen the split
    // prompt takes precedence over the subtype, and the type stands in for an empty subtype.
    if (!mHotswap)
    {
        if (mSplitShortcut)
            SetLineText(1, "PRESS A KEY TO SET SPLIT POINT");
        else
        {
            const std::string subtype = shown.GetSubtype();
            SetLineText(1, !subtype.empty() ? subtype : shown.GetType());
        }
    }
    if (display)
        Display(true);
}

bool TS3BrowsePresetsScreen::HandleEvent(const ControllerEvent& event)
{
    IOutputHWManager* manager = mBrowser != nullptr ? mBrowser->GetHardwareManager() : nullptr;
    if (manager == nullptr)
        return false;
    if (const auto* turn = std::get_if<EncoderTurnEvent>(&event))
    {
        manager->BrowseRelativePreset(turn->mSteps, false);
        return true;
    }
    if (const auto* click = std::get_if<EncoderClickEvent>(&event))
    {
        // The click acts on release; the press is still reported as handled.
        if (!click->mPressed)
        {
            if (mHotswap)
                manager->ValidatePreset(false);
            else
                manager->BrowseRelativePreset(0, true);
        }
        return true;
    }
    return false;
}

} // namespace Corvane::WrapperLib
