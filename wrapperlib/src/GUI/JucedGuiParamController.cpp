/*
 * Connects one parameter to the widget that shows and edits it. Widget edits go to the parameter
 * manager under this controller's own origin, and changes from elsewhere return through
 * ParamChangedNotification, which updates the MIDI and mapping overlay and then the view.
 * Descriptive getters read the descriptor, or an empty one when there is none, so a widget without
 * a parameter can still be asked. Work that finishes later, such as a menu choice or a posted
 * refresh, holds a lifetime token and does nothing once the controller is gone. Gestures are
 * counted so that those still open can be ended before a retarget or destruction.
 */
#include "wrapperlib/src/GUI/JucedGuiParamController.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/MessageThreadRule.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiControllerText.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "wrapperlib/src/Macros/IParamMappingManager.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ParamInterface.h"
#include "wrapperlib/src/VST3/IMidiAssignmentManager.h"
#include "wrapperlib/src/VST3/IParamManager.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
// Stands in when a controller has no descriptor. Its flags are cleared so that the flag tests
// answer false, and it is static because getters return references into it.
const ParamDescriptor& EmptyDescriptor()
{
    static const ParamDescriptor descriptor = [] {
        ParamDescriptor d;
        d.mFlags = 0;
        d.mVstFlags = 0;
        return d;
    }();
    return descriptor;
}

// Formats with a fixed number of decimals, so Fixed(1.5, 2) gives "1.50". The buffer size bounds
// the result.
std::string Fixed(double value, int decimals)
{
    char text[64];
    SnprintfC(text, sizeof text, "%.*f", decimals, value);
    return text;
}

/** The digit at a position, or the fallback. */
int DigitAt(const std::string& text, std::size_t position, int fallback)
{
    if (position >= text.size() || text[position] < '0' || text[position] > '9')
        return fallback;
    return text[position] - '0';
}

// Without a message manager the answer is true: there would be no message loop to post to, so the
// caller does its work directly.
bool OnMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

/** The data of a value of the expected size, read as ints; missing bytes read as 0. */
std::array<std::int32_t, 3> ReadInts(const ParamValue& value)
{
    std::array<std::int32_t, 3> ints{};
    const void* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    // Copies at most 12 bytes, so a 24-byte record yields its first three ints and an 8-byte one
    // leaves the third at 0.
    std::memcpy(ints.data(), bytes, std::min(length, sizeof ints));
    return ints;
}

// Data values read as 0, which the mode tests below take as "off".
float FloatOf(const ParamValue& value) { return value.IsFloat() ? value.GetFloat() : 0.0f; }
} // namespace

JucedGuiParamController::JucedGuiParamController(IParamManager& paramManager, int paramId, void* userData,
                                                 JuceCorvaneLib::DeclarativeUI::IViewControlled* view,
                                                 const ParamDescriptor* descriptor,
                                                 IParamMappingManager* mappingManager,
                                                 JuceCorvaneLib::IPresetManager* presetManager)
    : GuiParamController(paramManager, paramId, userData),
      mMappingManager(mappingManager),
      mPresetManager(presetManager),
      mLifetime(std::make_shared<JucedGuiParamController*>(this))
{
    mParamId = paramId;
    mView = view;
    mDescriptor = descriptor;
    // These choices are taken once, after mDescriptor is set because they read it. Retarget leaves
    // them alone, so the destructor unregisters exactly what was registered here.
    mListensMidi = IsMidiAssignable();
    mListensMapping = IsMappable();
    mListensSingleMapping = IsAutomatableSingleMapping();
    mListensTransfer = IsTransferTarget();
    ForEachReservedRegistration(true);
}

JucedGuiParamController::~JucedGuiParamController()
{
    // Open gestures end while the controller is still complete. Clearing the token then turns
    // callbacks that are still queued into no-ops, and the registrations go last.
    EndOpenEdits();
    *mLifetime = nullptr;
    ForEachReservedRegistration(false);
}

// Adds or removes the registrations for the shared mode and selection parameters. Both directions
// use one list of conditions, so a registration added here is removed under the same condition.
void JucedGuiParamController::ForEachReservedRegistration(bool add)
{
    auto internal = [&](std::size_t index) {
        if (add)
            mParamManager.RegisterReservedInternalController(index, 0, this);
        else
            mParamManager.UnregisterReservedInternalController(index, 0, this);
    };
    auto wellKnown = [&](std::size_t index) {
        if (add)
            mParamManager.RegisterWellKnownController(index, 0, this);
        else
            mParamManager.UnregisterWellKnownController(index, 0, this);
    };
    // Learn selection matters to all three roles and is registered once, however many of them
    // apply.
    if (mListensMidi || mListensMapping || mListensSingleMapping)
        internal(kInternalSelectedForLearn);
    if (mListensMidi)
    {
        internal(kInternalAssignmentChanged);
        internal(kInternalMidiAssign);
    }
    if (mListensMapping || mListensSingleMapping)
    {
        wellKnown(kMapAssignModeOn);
        wellKnown(kMapAssignTarget);
        wellKnown(kMacroAssignedChanged);
    }
    if (mListensTransfer)
        wellKnown(kTransferAssignModeOn);
}

void JucedGuiParamController::Retarget(int paramId, const ParamDescriptor* descriptor)
{
    // A gesture belongs to the parameter it began on.
    if (paramId != mParamId)
        EndOpenEdits();
    mParamId = paramId;
    mDescriptor = descriptor;
    // The registration has an id of its own and moves only when the target differs, so a call with
    // the same id just replaces the descriptor.
    if (paramId != mRegisteredId)
    {
        mParamManager.ChangeRegisteredController(this, static_cast<std::uint32_t>(mRegisteredId),
                                                 static_cast<std::uint32_t>(paramId));
        mRegisteredId = paramId;
    }
}

const ParamDescriptor& JucedGuiParamController::Descriptor() const
{
    return mDescriptor != nullptr ? *mDescriptor : EmptyDescriptor();
}

// Null means no parameter, either because the id is -1 or because the manager does not know it and
// throws. The value getters turn that into a neutral answer.
const ParamValue* JucedGuiParamController::FindValue() const
{
    if (mParamId == -1)
        return nullptr;
    try
    {
        return &mParamManager.GetParamInterface(static_cast<std::uint32_t>(mParamId)).GetValue();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

bool JucedGuiParamController::IsReservedInternal(std::uint32_t id, std::size_t index) const
{
    // The manager may have no parameter for this index; the empty result then matches no id.
    const auto reserved = mParamManager.GetReservedInternalParamId(index, 0);
    return reserved && *reserved == id;
}

bool JucedGuiParamController::IsWellKnown(std::uint32_t id, std::size_t index) const
{
    const auto known = mParamManager.GetWellKnownParamId(index, 0);
    return known && *known == id;
}

bool JucedGuiParamController::IsMapAssignOn() const
{
    // A product without the map-assign parameter gives null here, which counts as off.
    const ParamInterface* mode = mParamManager.GetWellKnownParamInterface(kMapAssignModeOn, 0);
    return mode != nullptr && FloatOf(mode->GetValue()) > 0.0f;
}

//--- Notifications ---------------------------------------------------------------

void JucedGuiParamController::ParamChangedNotification(std::uint32_t id, const ParamValue& value,
                                                       std::uint32_t origin)
{
    // Runs on the message thread. A notification may concern this parameter or one of the shared
    // ones registered above, so the overlay is handled before the id is compared with the widget's
    // own.
    JuceCorvaneLib::DeclarativeUI::MessageThreadRule::Check("JucedGuiParamController::ParamChangedNotification");
    bool hasSingleMapping = false;
    std::uint32_t singleTarget = kNoParamId;
    if (IsMappable() && mMappingManager != nullptr)
    {
        // The single mapped parameter is looked up once here, because several overlay cases
        // compare it with the id in the notification.
        if (const auto target = mMappingManager->GetSingleMappedParam(static_cast<std::uint32_t>(mParamId)))
        {
            hasSingleMapping = true;
            singleTarget = *target;
        }
    }
    // A takeover position concerns only the displayed value, so the overlay is left out of it.
    if (IParameterController::mMidiAssignable != nullptr && origin != ParamOrigin::kTakeoverPosition)
        UpdateOverlay(id, value, hasSingleMapping, singleTarget);

    // When MIDI moves the macro this view is linked to, the value is copied to the view's active
    // parameters. They are written as kSystem, so the notifications that follow do not enter this
    // branch again.
    if (origin == ParamOrigin::kMidiController && mView != nullptr)
    {
        const JuceCorvaneLib::IParameterController* linked = mView->GetMacroController();
        if (linked != nullptr && static_cast<std::uint32_t>(linked->mParamId) == id)
            for (std::size_t i = 0; i < mView->GetParamCount(); ++i)
            {
                const auto& entry = mView->GetParam(i);
                if (entry.active && entry.paramId != -1)
                    mParamManager.SetParamValue(ParamOrigin::kSystem, static_cast<std::uint32_t>(entry.paramId),
                                                value);
            }
    }

    // Internal ids have bit 31 set: compared as ints they never match.
    if (origin == mOwnOrigin || mParamId == -1 || id != static_cast<std::uint32_t>(mParamId))
        return;
    // The view is only told the position here. It is not asked to reread the model, as it is for a
    // real change.
    if (origin == ParamOrigin::kTakeoverPosition)
    {
        OnParamValueUpdated(value);
        return;
    }
    // Another widget's edit (every widget listens with its own origin).
    const bool edit = origin >= ParamOrigin::kFirstListener;
    // Saves the previous state so that nested notifications restore it correctly. The guard puts
    // back both the flag and the shared counter even when the view throws, since a leaked count
    // would make later changes look like edits.
    const bool telling = std::exchange(mTellingAnEdit, edit);
    sEditsBeingTold += edit ? 1 : 0;
    const juce::ScopeGuard restored{[this, telling, edit] {
        mTellingAnEdit = telling;
        sEditsBeingTold -= edit ? 1 : 0;
    }};
    OnParamValueChanged(value);
}

// Chooses the case by comparing the notified id with the shared parameters, and does nothing for
// an ordinary id. The caller has checked that the overlay exists.
void JucedGuiParamController::UpdateOverlay(std::uint32_t id, const ParamValue& value, bool hasSingleMapping,
                                            std::uint32_t singleTarget)
{
    JuceCorvaneLib::MidiAssignable& overlay = *IParameterController::mMidiAssignable;
    auto repaint = [&overlay] {
        if (overlay.GetParent() != nullptr)
            overlay.GetParent()->Repaint();
    };
    const std::uint32_t ownId = static_cast<std::uint32_t>(mParamId);

    if (IsReservedInternal(id, kInternalMidiAssign))
    {
        // The end of learn mode also ends a learn started from the menu, even on a widget whose
        // overlay is not MIDI assignable.
        if (FloatOf(value) <= 0.0f)
            mLearnFromMenu = false;
        if (overlay.IsMidiAssignable())
            overlay.SetMidiLearnMode(FloatOf(value) > 0.0f);
        repaint();
    }
    else if (IsReservedInternal(id, kInternalSelectedForLearn))
    {
        // The float passes through a signed 64-bit integer because converting a negative float
        // straight to unsigned is undefined. A value of -1 becomes 0xffffffff this way.
        const auto selected = static_cast<std::uint32_t>(static_cast<std::int64_t>(FloatOf(value)));
        bool flag = selected == ownId;
        // Selecting another parameter cancels the menu's learn for this one.
        if (!flag)
            mLearnFromMenu = false;
        // In map-assign mode the mark follows the mapping instead of the widget's own id: it shows
        // when the selected parameter is this widget's single mapping and cannot be edited as a
        // mapped parameter.
        if (mParamManager.GetWellKnownParamInterface(kMapAssignModeOn, 0) != nullptr && IsMapAssignOn())
            flag = hasSingleMapping && singleTarget == selected &&
                   !(mMappingManager != nullptr && mMappingManager->CanEditMappedParam(ownId));
        if (overlay.IsMidiAssignable() || overlay.IsMappable())
            overlay.SetLearnTarget(flag);
        repaint();
    }
    else if (IsReservedInternal(id, kInternalAssignmentChanged))
    {
        // A wrong size is logged but the record is still read; ReadInts fills missing bytes with
        // 0.
        if (value.GetSize() != 24)
            CLOG("gui", CLog::kError, "ParamIdMidiAssignmentChanged data value size is wrong for param :", id,
                 ", is ", value.GetSize(), " should be :", 24);
        // The first int is the parameter and the second the controller number, with -1 for none.
        const auto record = ReadInts(value);
        const auto changed = static_cast<std::uint32_t>(record[0]);
        if (mLearnFromMenu && changed == ownId && record[1] >= 0)
        {
            // One controller learned: the menu's learn ends, after this
            // notification has reached every widget.
            mLearnFromMenu = false;
            // The widget may be destroyed before the message runs, so it captures the token
            // instead of this.
            std::weak_ptr<JucedGuiParamController*> token = mLifetime;
            juce::MessageManager::callAsync([token] {
                if (const auto alive = token.lock(); alive && *alive != nullptr)
                    if (auto* assignments = dynamic_cast<IMidiAssignmentManager*>(&(*alive)->mParamManager))
                        assignments->SetMidiLearnMode(false);
            });
        }
        const JuceCorvaneLib::IParameterController* linked = mView != nullptr ? mView->GetMacroController() : nullptr;
        // The change concerns this widget when it covers all parameters, its own, its linked macro
        // or its single mapped parameter. Its own id alone would miss assignments that reach it
        // through a macro.
        if (record[0] == -1 || changed == ownId ||
            (linked != nullptr && static_cast<std::uint32_t>(linked->mParamId) == changed) ||
            (hasSingleMapping && singleTarget == changed))
        {
            if (overlay.IsMidiAssignable())
            {
                // Neither parameter nor controller: all assignments were replaced.
                if (record[0] == -1 && record[1] == -1)
                    overlay.ReadAssignment();
                else
                    overlay.SetAssignment(record[2], record[1]);
                repaint();
            }
            // The view is told with -1 instead of a parameter value, as it is the assignment that
            // changed.
            if (mView != nullptr)
                mView->OnParamValueNotified(mParamId, -1.0f);
        }
    }
    else if (IsWellKnown(id, kMacroAssignedChanged))
    {
        if (value.GetSize() != 8)
            CLOG("gui", CLog::kError, "MacroAssignedParamIdChanged data value size is wrong for param :", id, ", is ",
                 value.GetSize(), " should be :", 8);
        // The first int is the parameter and the second whether a macro is assigned. A parameter
        // of -1 clears the mark on every map-assignable widget that receives it.
        const auto record = ReadInts(value);
        if (static_cast<std::uint32_t>(record[0]) == ownId && overlay.IsMapAssignable())
        {
            overlay.SetMacroAssigned(record[1] != 0);
            repaint();
        }
        else if (record[0] == -1 && overlay.IsMapAssignable())
        {
            overlay.SetMacroAssigned(false);
            repaint();
        }
    }
    else if (IsWellKnown(id, kMapAssignTarget))
    {
        if (overlay.IsMapAssignable())
        {
            overlay.SetMapTarget(static_cast<std::uint32_t>(static_cast<std::int64_t>(FloatOf(value))) == ownId);
            repaint();
        }
    }
    else if (IsWellKnown(id, kMapAssignModeOn))
    {
        const bool on = FloatOf(value) > 0.0f;
        // A mapped parameter with more than one mapping keeps the first map mode off, even while
        // assigning is on.
        const bool multiple = hasSingleMapping && mMappingManager != nullptr &&
                              mMappingManager->CollectMappingsForSource(singleTarget).size() > 1;
        // Both modes start from their present state, so a role the overlay does not have leaves
        // its mode unchanged when the pair is written back.
        bool a = overlay.IsMapModeA();
        bool b = overlay.IsMapModeB();
        if (overlay.IsMappable() || overlay.IsMapAssignable())
            a = on && !multiple;
        if (overlay.IsMapAssignable())
            b = on;
        overlay.SetMapModes(a, b);
        repaint();
    }
    else if (IsWellKnown(id, kTransferAssignModeOn))
    {
        if (overlay.IsTransferable())
        {
            overlay.SetTransferMode(FloatOf(value) > 0.0f);
            repaint();
        }
    }
}

// The value is ignored because the view reads the model itself, which also suits data parameters.
void JucedGuiParamController::OnParamValueChanged(const ParamValue&)
{
    if (mView != nullptr)
        mView->UpdateViewFromModel(mParamId);
}

// Data values are dropped here, as the view is handed a float.
void JucedGuiParamController::OnParamValueUpdated(const ParamValue& value)
{
    if (mView != nullptr && value.IsFloat())
        mView->OnParamValueNotified(mParamId, value.GetFloat());
}

//--- Values ------------------------------------------------------------------------

float JucedGuiParamController::GetValue() const
{
    // Answers 0 for an unknown parameter and for one that holds data, so widgets need no check
    // before drawing.
    const ParamValue* value = FindValue();
    return value != nullptr && value->IsFloat() ? value->GetFloat() : 0.0f;
}

JuceCorvaneLib::IParameterController::DataBytes JucedGuiParamController::GetDataValue() const
{
    const ParamValue* value = FindValue();
    if (value == nullptr || !value->IsData())
        return {};
    const void* bytes = nullptr;
    std::size_t length = 0;
    value->GetData(bytes, length);
    // Hands out the value's own bytes without copying them, unlike GetDataText. A missing or float
    // value gives an empty result.
    return {static_cast<const std::uint8_t*>(bytes), length};
}

std::string JucedGuiParamController::GetDataText() const
{
    const DataBytes bytes = GetDataValue();
    if (bytes.data == nullptr || bytes.size == 0)
        return {};
    // The length is given explicitly, so zero bytes inside the data stay in the text.
    return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

bool JucedGuiParamController::IsDefined() const { return !Descriptor().mName.empty(); }
bool JucedGuiParamController::IsDiscrete() const { return Descriptor().mIsList; }
int JucedGuiParamController::GetNbItems() const { return static_cast<int>(Descriptor().GetItemCount()); }

int JucedGuiParamController::GetDiscreteIndex() const
{
    const int n = GetNbItems();
    if (n < 1)
        return 0;
    // Divides the range into n equal parts. With 4 items, 0.5 gives index 2, while 1.0 would give
    // 4 and is clamped to 3.
    return std::clamp(static_cast<int>(static_cast<float>(n) * GetValue()), 0, n - 1);
}

// A list parameter's plain value is its item index; any other goes through the descriptor's
// mapping.
float JucedGuiParamController::GetPlainValue() const
{
    if (IsDiscrete())
        return static_cast<float>(GetDiscreteIndex());
    return Descriptor().mMapping.NormalizedToPlain(GetValue());
}

bool JucedGuiParamController::IsResetable() const { return Descriptor().mResetable; }

int JucedGuiParamController::GetEngineBinding() const
{
    const std::uint32_t engine = Descriptor().mEngineParamId.Load();
    // All bits set means no engine parameter, which callers see as -1.
    return engine == 0xffffffffu ? -1 : static_cast<int>(engine);
}

const std::string& JucedGuiParamController::GetName() const { return Descriptor().mName; }

// The manager's current name comes before the descriptor's display name, which serves when there
// is no parameter or the lookup throws.
std::string JucedGuiParamController::GetTitle() const
{
    if (mParamId != -1)
        try
        {
            return mParamManager.GetParamInterface(static_cast<std::uint32_t>(mParamId)).GetName();
        }
        catch (const std::exception&)
        {
        }
    return Descriptor().mDisplayName;
}

std::string JucedGuiParamController::GetPrefixName() const { return Descriptor().mMidiPrefixName; }
const std::string& JucedGuiParamController::GetInfoText() const { return Descriptor().mTextDesc; }
const std::string& JucedGuiParamController::GetUnit() const { return Descriptor().mUnit; }
const std::vector<std::string>& JucedGuiParamController::GetItems() const { return Descriptor().GetItemList().mItems; }
const ParamValueMapping& JucedGuiParamController::GetMapping() const { return Descriptor().mMapping; }

bool JucedGuiParamController::IsMidiAssignable() const { return Descriptor().HasFlag(ParamFlags::kMidiAssignable); }
bool JucedGuiParamController::IsMappable() const
{
    return (Descriptor().mMappingRoles & MappingRoles::kMappable) != 0;
}
bool JucedGuiParamController::IsAutomatableSingleMapping() const
{
    // Besides being automatable, the parameter may have at most one mapping.
    return (Descriptor().mVstFlags & VstFlags::kCanAutomate) != 0 && Descriptor().mNbMapping <= 1;
}
bool JucedGuiParamController::IsTransferTarget() const
{
    return Descriptor().HasFlag(ParamFlags::kParamTransferTarget);
}
bool JucedGuiParamController::TestSaveFlags() const
{
    const ParamDescriptor& d = Descriptor();
    // False only when the parameter does not mark the state as modified and is saved neither in
    // the state nor in presets. Any one of the three is enough for true.
    return !(d.HasFlag(ParamFlags::kNotSetModified) && !d.HasFlag(ParamFlags::kSavedInState) &&
             !d.HasFlag(ParamFlags::kSavedInPreset));
}
bool JucedGuiParamController::IsBypass() const { return (Descriptor().mVstFlags & VstFlags::kBypass) != 0; }
// The kind is read from the default value's type, so it is known even before the manager can
// supply a current value.
bool JucedGuiParamController::IsData() const { return !Descriptor().mDefaultValue.IsFloat(); }
int JucedGuiParamController::GetDataSize() const { return static_cast<int>(Descriptor().mDefaultValue.GetSize()); }
// IsFilePathData answers with this bit and IsExcludedFromAB with bit 6.
bool JucedGuiParamController::GetFlagBit7() const { return Descriptor().HasFlag(1u << 7); }
bool JucedGuiParamController::GetFlagBit6() const { return Descriptor().HasFlag(1u << 6); }

float JucedGuiParamController::GetDefaultValue() const
{
    // Prefers the normalized default held by the manager; the descriptor's own default is the
    // fallback, and reads as 0 when it is data.
    if (mParamId != -1)
        try
        {
            return mParamManager.GetParamInterface(static_cast<std::uint32_t>(mParamId)).GetDefaultNorm();
        }
        catch (const std::exception&)
        {
        }
    return FloatOf(Descriptor().mDefaultValue);
}

//--- Texts -------------------------------------------------------------------------

std::string JucedGuiParamController::FormatterText() const
{
    // The widget formats; a widget that leaves it to its controller gets the
    // mapping's plain text (the nested call).
    if (mFormatting)
        return Descriptor().mMapping.FormatPlainValue(GetPlainValue(), 0);
    // Marks the outer call while the view formats, because the view may come back through
    // GetValueText. The flag is cleared on the exception path too; left set, later texts would
    // skip the view's formatting.
    mFormatting = true;
    std::string text;
    try
    {
        text = mView->GetParamValueText(mParamId);
    }
    catch (...)
    {
        mFormatting = false;
        throw;
    }
    mFormatting = false;
    return text;
}

// List parameters show the item's name, others a formatted number, each with its unit. Without a
// view a number gives an empty text, except during a nested formatting call.
std::string JucedGuiParamController::GetValueText() const
{
    const auto& items = GetItems();
    const std::string& unit = GetUnit();
    if (!items.empty())
    {
        const std::string& item = items[static_cast<std::size_t>(GetDiscreteIndex())];
        return unit.empty() ? item : item + " " + unit;
    }
    if (mView == nullptr)
        return mFormatting ? Descriptor().mMapping.FormatPlainValue(GetPlainValue(), 0) : std::string();
    const std::string text = FormatterText();
    // A nested call returns the bare number because the outer call adds the unit. Otherwise a view
    // that asks its controller would show it twice.
    if (mFormatting)
        return text;
    return FormatWithUnit(text, unit);
}

// Some units are patterns that choose the scale by size. Under "s-ms" 0.25 becomes "250 ms", and
// under "ms-s" 1500 becomes "1.50 s". Any other unit is appended after a space.
std::string JucedGuiParamController::FormatWithUnit(const std::string& text, const std::string& unit)
{
    if (unit.empty())
        return text;
    const double m = AtofC(text.c_str());
    if (unit.compare(0, 4, "s-ms") == 0 || unit.compare(0, 4, "ms-s") == 0)
    {
        int seconds = 2;
        int millis = 0;
        // An optional suffix sets the decimals, first for seconds and then for milliseconds:
        // "s-ms-prec-1-0" writes 2.5 as "2.5 s" and 0.25 as "250 ms". A character that is not a
        // digit keeps the default.
        if (unit.size() >= 11 && unit.compare(5, 5, "prec-") == 0)
        {
            seconds = DigitAt(unit, 10, seconds);
            if (unit.size() > 12 && unit[11] == '-')
                millis = DigitAt(unit, 12, millis);
        }
        if (unit[0] == 's')
            return m >= 1.0 ? Fixed(m, seconds) + " s" : Fixed(m * 1000.0, millis) + " ms";
        return m >= 1000.0 ? Fixed(m * 0.001, seconds) + " s" : Fixed(m, millis) + " ms";
    }
    if (unit.compare(0, 6, "Hz-kHz") == 0)
    {
        // Defaults give "440.0 Hz" and "2.50 kHz". With "Hz-kHz-prec-0-1" the same values, 440 and
        // 2500, read "440 Hz" and "2.5 kHz".
        int hertz = 1;
        int kilohertz = 2;
        if (unit.size() >= 13 && unit.compare(7, 5, "prec-") == 0)
        {
            hertz = DigitAt(unit, 12, hertz);
            if (unit.size() > 14 && unit[13] == '-')
                kilohertz = DigitAt(unit, 14, kilohertz);
        }
        return m >= 1000.0 ? Fixed(m * 0.001, kilohertz) + " kHz" : Fixed(m, hertz) + " Hz";
    }
    return text + " " + unit;
}

//--- Edits -------------------------------------------------------------------------

bool JucedGuiParamController::BeginEdit()
{
    // Gestures may nest, so they are counted. Each begin needs its own EndEdit, and EndOpenEdits
    // closes what is left.
    ++mOpenEdits;
    mParamManager.BeginParamEdit(mOwnOrigin, static_cast<std::uint32_t>(mParamId));
    return true;
}

bool JucedGuiParamController::EndEdit()
{
    // An end without a begin is refused, so the manager does not receive an unmatched end from
    // here.
    if (mOpenEdits == 0)
        return false;
    --mOpenEdits;
    mParamManager.EndParamEdit(mOwnOrigin, static_cast<std::uint32_t>(mParamId));
    return true;
}

// Called from the destructor and from Retarget, so a failing manager is logged instead of thrown
// on. The count then drops to 0, or the next call would try the same gestures again.
void JucedGuiParamController::EndOpenEdits()
{
    try
    {
        while (mOpenEdits > 0)
            EndEdit();
    }
    catch (const std::exception& e)
    {
        mOpenEdits = 0;
        CLOG("gui", CLog::kError, "Ending the open gestures of parameter ", mParamId, " failed: ", e.what());
    }
}

// Selects this widget's parameter, or the linked macro's, for MIDI learn or mapping, unless the
// menu is offered first. A widget linked to a macro is refused while map-assign mode is on.
bool JucedGuiParamController::SelectForMidiAssignment(bool first, bool second)
{
    const bool mapAssignOn = IsMapAssignOn();
    const JuceCorvaneLib::IParameterController* linked = mView != nullptr ? mView->GetMacroController() : nullptr;
    if (linked != nullptr && mapAssignOn)
        return false;
    // The menu belongs to a plain request: the first flag alone, no linked macro and no assign
    // mode. It returns at once, and the selection happens later if the user picks Learn.
    if (first && !second && linked == nullptr && !mapAssignOn && OffersLearnMenu())
    {
        ShowLearnMenu();
        return true;
    }
    const int selected = linked != nullptr ? linked->mParamId : mParamId;
    mParamManager.SetLastSelectedParameterId(static_cast<std::uint32_t>(selected), first, second);
    if (const auto* assignments = dynamic_cast<const IMidiAssignmentManager*>(&mParamManager);
        assignments != nullptr && assignments->IsMidiLearnActive())
    {
        const auto learnId = mParamManager.GetReservedInternalParamId(kInternalMidiAssign, 0);
        return !(learnId && static_cast<std::int64_t>(*learnId) == mParamId);
    }
    // Outside MIDI learn the result is true only in map-assign mode, for a parameter that can take
    // a single mapping.
    return IsAutomatableSingleMapping() && mapAssignOn;
}

// Also guards ShowLearnMenu, which uses the overlay, the view and its component without testing
// them. The menu is withheld while learn or transfer mode is already on.
bool JucedGuiParamController::OffersLearnMenu() const
{
    const auto* assignments = dynamic_cast<const IMidiAssignmentManager*>(&mParamManager);
    const ParamInterface* transfer = mParamManager.GetWellKnownParamInterface(kTransferAssignModeOn, 0);
    return assignments != nullptr && !assignments->IsMidiLearnActive() && IsMidiAssignable() && mParamId >= 0 &&
           IParameterController::mMidiAssignable != nullptr && mView != nullptr && mView->GetComponent() != nullptr &&
           !(transfer != nullptr && FloatOf(transfer->GetValue()) > 0.0f);
}

void JucedGuiParamController::ShowLearnMenu()
{
    const JuceCorvaneLib::MidiAssignable& overlay = *IParameterController::mMidiAssignable;
    juce::PopupMenu menu;
    menu.addItem(kLearnItem, "Learn MIDI CC");
    // A negative controller number means nothing is assigned, so there is nothing to forget.
    if (overlay.GetControllerNumber() >= 0)
    {
        std::string learned = "Forget " + JuceCorvaneLib::MidiControllerText(overlay.GetControllerNumber());
        // Channels are stored from 0 and shown from 1: channel 0 reads "(channel 1)". A negative
        // channel is left out of the text.
        if (overlay.GetChannel() >= 0)
            learned += " (channel " + std::to_string(overlay.GetChannel() + 1) + ")";
        menu.addItem(kForgetItem, learned);
    }
    // The menu can outlast the widget, for instance across a GUI rebuild, so its callback goes
    // through the token.
    std::weak_ptr<JucedGuiParamController*> token = mLifetime;
    JuceCorvaneLib::MenuRunner::Show(menu, *mView->GetComponent(), [token](int item) {
        if (const auto alive = token.lock(); alive && *alive != nullptr)
            (*alive)->OnLearnMenuItem(item);
    });
}

void JucedGuiParamController::OnLearnMenuItem(int item)
{
    auto* assignments = dynamic_cast<IMidiAssignmentManager*>(&mParamManager);
    // Tested again because the controller may have been retargeted while the menu was open; the
    // choice applies to the parameter held now.
    if (assignments == nullptr || mParamId < 0)
        return;
    const auto id = static_cast<std::uint32_t>(mParamId);
    if (item == kLearnItem)
    {
        CLOG("midi", CLog::kInfo, "Learn from the menu for parameter ", GetName());
        // Set before the selection is made, so that a notification arriving during the call
        // already finds it. UpdateOverlay ends learn mode after one controller only while this is
        // set.
        mLearnFromMenu = true;
        mParamManager.SetLastSelectedParameterId(id, false, true);
    }
    else if (item == kForgetItem)
    {
        CLOG("midi", CLog::kInfo, "Forget from the menu for parameter ", GetName());
        assignments->SetMIDICCAssigned(id, -1, -1, 0, true);
    }
}

// Needed because ParamChangedNotification ignores this controller's own origin, so the widget's
// own edit does not come back to refresh it.
void JucedGuiParamController::RefreshViewAfterEdit()
{
    if (mView == nullptr)
        return;
    if (OnMessageThread())
    {
        mView->UpdateViewFromModel(mParamId);
        return;
    }
    // Off the message thread the refresh is posted. It reads the view and the parameter id when it
    // runs, so a retarget in between refreshes the new parameter.
    std::weak_ptr<JucedGuiParamController*> token = mLifetime;
    juce::MessageManager::callAsync([token] {
        if (const auto alive = token.lock(); alive && *alive != nullptr && (*alive)->mView != nullptr)
            (*alive)->mView->UpdateViewFromModel((*alive)->mParamId);
    });
}

bool JucedGuiParamController::OnGuiValueChanged(float value, bool notify)
{
    std::ostringstream text;
    text << value;
    CLOG("gui", CLog::kInfo, "Gui change to ", text.str(), " - update value for parameter ", GetName(),
         " id:", mParamId);
    // Writing under its own origin keeps the edit from returning to this widget, while other
    // widgets on the parameter treat it as a change. With notify set, the view is refreshed
    // explicitly.
    mParamManager.SetParamValue(mOwnOrigin, static_cast<std::uint32_t>(mParamId), ParamValue(value));
    if (notify)
        RefreshViewAfterEdit();
    return true;
}

// The data counterpart of OnGuiValueChanged, with the same origin and the same optional refresh.
bool JucedGuiParamController::SetData(const std::uint8_t* data, std::size_t size, bool notify)
{
    ParamValue value;
    value.SetData(data, size);
    mParamManager.SetParamValue(mOwnOrigin, static_cast<std::uint32_t>(mParamId), value);
    if (notify)
        RefreshViewAfterEdit();
    return true;
}

bool JucedGuiParamController::IsMidiLearnTarget() const
{
    const auto* assignments = dynamic_cast<const IMidiAssignmentManager*>(&mParamManager);
    // A selection left over from an earlier learn does not count; the mode has to be active now.
    if (assignments == nullptr || !assignments->IsMidiLearnActive())
        return false;
    return static_cast<std::int64_t>(mParamManager.GetParamIdSelectedForMidiAssignment()) == mParamId;
}

bool JucedGuiParamController::ClearMidiLearnSelection()
{
    mParamManager.ClearMidiLearnSelection();
    return true;
}

bool JucedGuiParamController::IsControllerBusy() const
{
    // Without a preset manager nothing can be loading, so the answer is false.
    return mPresetManager != nullptr && mPresetManager->IsBusyLoading();
}

bool JucedGuiParamController::IsSavedInPreset() const { return Descriptor().HasFlag(ParamFlags::kSavedInPreset); }
bool JucedGuiParamController::IsFilePathData() const { return GetFlagBit7(); }
bool JucedGuiParamController::IsExcludedFromAB() const { return GetFlagBit6(); }

bool JucedGuiParamController::IsPresetLoading() const
{
    return mPresetManager != nullptr && mPresetManager->IsPresetLoading();
}

bool JucedGuiParamController::IsValid() const
{
    // Asks whether the manager can supply the parameter now. IsDefined is a different test, which
    // looks only for a name in the descriptor.
    return FindValue() != nullptr;
}

} // namespace Corvane::WrapperLib
