// The "vst" and "internal" sections and the parameters the framework adds to
// every instrument: program changes, browsing and hardware controls, MPE,
// the MIDI-CC helpers and the reserved internal parameters.

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/DescriptionLog.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/xml/XmlAttributes.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/GeneratedItemLists.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParamMappingReader.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterContainers.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <initializer_list>
#include <optional>
#include <sstream>

namespace Corvane::WrapperLib
{

namespace
{
// Must match what AddReservedVstParameters adds before the helpers: 16 program changes, 29
// browsing rows, 3 * 16 per-channel MPE parameters and 1 global brightness make 94. Change it
// together with those lists, because the descriptor storage is reserved from it.
constexpr std::size_t kReservedVstCount = 94;
// Counts the 5 parameters a product may declare itself, the 2 * 20 mapped ones and the 18 others
// added by AddReservedInternalParameters. The mapped ones are counted even when they are not
// added, which only reserves more than is used.
constexpr std::size_t kReservedInternalCount = 63;
constexpr int kMappedParamCount = 20;
constexpr int kMidiChannels = static_cast<int>(kMidiCcHelperChannels);
constexpr std::uint32_t kHelperControllersPerChannel = kMidiCcHelperControllersPerChannel;
constexpr std::size_t kMidiCcHelperParamCount = kMidiCcHelperCount;
constexpr std::uint32_t kIndexMask = kParamIndexMask;
// MIDI numbers its controllers 0 to 127; pitch bend and channel pressure take the two numbers
// above, which is how a channel comes to have 130 helper controllers.
constexpr int kPitchBendController = 129;
constexpr int kChannelPressureController = 128;
constexpr int kBrightnessController = 74;
constexpr std::uint32_t kNotTransmitted = Transmission::kNotTransmitted;

/** The only child of that name; a missing or second one throws. */
const XmlNode& SectionNode(const XmlNode& root, const char* name)
{
    const XmlNode* section = FindXmlChild(&root, name);
    if (section == nullptr)
        CORVANE_THROW(std::string("Node (") + name + ") required not defined ");
    if (NextXmlSibling(section) != nullptr)
        CORVANE_THROW(std::string("Only one ") + name + " node is allowed");
    return *section;
}

// Looks up the processor that receives the engine-bound reserved parameters. An empty instance
// name is how a failed lookup shows, so it is turned into an exception before any parameter is
// bound to that processor's id.
const ProcessorDescriptor& MainProcessor(const ContentLoader::ParametersParsingHelper& helper)
{
    const ProcessorDescriptor& main =
        CSingleton<ProcessorDescriptors>::GetInstance().FindProcessorDescriptor(helper.mMainProcessorName);
    if (main.mProcessorInstanceName.empty())
        CORVANE_THROW("No main processor !");
    return main;
}

// Builds the common start of a reserved parameter. The clear mask is applied before the set mask,
// so a flag in both ends up set, and default flags in neither mask are kept. Nothing is sent to
// the engine unless the caller changes the transmission afterwards.
ParamDescriptor Reserved(std::string name, std::uint32_t clearFlags, std::uint32_t setFlags, ParamValue value)
{
    ParamDescriptor descriptor;
    descriptor.mName = std::move(name);
    descriptor.mFlags = (descriptor.mFlags & ~clearFlags) | setFlags;
    descriptor.mDefaultValue = std::move(value);
    descriptor.mTransmission = kNotTransmitted;
    return descriptor;
}

ParamValue ZeroBytes(std::size_t size)
{
    ParamValue value;
    const std::vector<std::uint8_t> zeros(size, 0);
    value.SetData(zeros.data(), zeros.size());
    return value;
}

// Makes the parameter a list whose processor values are the item positions, so {"Off", "On"} gives
// 0 and 1. Reordering the items therefore changes what each value means. The list is owned by
// descriptors and the parameter only points to it, so the entry has to stay where it is.
void SetItems(ParamDescriptor& descriptor, InstrumentParamDesc& descriptors, std::vector<std::string> items)
{
    ItemList& list = descriptors.AppendEntry();
    list.mItems = std::move(items);
    for (std::size_t i = 0; i < list.mItems.size(); ++i)
        list.mProcessorValues.push_back(static_cast<std::int32_t>(i));
    descriptor.mIsList = true;
    descriptor.mItemList = &list;
}

/** first, then the numbers from 1 to last. */
std::vector<std::string> NumberedItems(std::string first, int last, const std::string& prefix = {})
{
    // Because first takes position 0, the item at position i shows the number i.
    // NumberedItems("Off", 9, "Btn") gives ten items, with "Btn3" at position 3; a last of 0
    // leaves only first.
    std::vector<std::string> items{std::move(first)};
    for (int i = 1; i <= last; ++i)
        items.push_back(prefix + std::to_string(i));
    return items;
}

// Overrides the not-transmitted default set by Reserved. The engine name is passed separately from
// the parameter's own name, though the callers here give the same text for both.
void SendToMainProcessor(ParamDescriptor& descriptor, const ProcessorDescriptor& main, const std::string& engineName)
{
    descriptor.mTransmission = Transmission::kToProcessor;
    descriptor.mProcessorId = main.mProcessorId;
    descriptor.mProcessorParamName = engineName;
}
} // namespace

// Fills the descriptors in a fixed order: count both sections, reserve, read the content's vst
// parameters, add the reserved vst ones, then do the same for the internal section. Ids follow
// from the order of adding, so moving a step changes them or breaks the run checks in
// AddReservedVstParameters.
void ContentLoader::ReadParameterSections()
{
    const XmlNode& vst = SectionNode(*mRoot, "vst");
    const XmlNode& internal = SectionNode(*mRoot, "internal");
    InstrumentParamDesc& descriptors = Descriptors();

    std::unique_ptr<ParametersParsingHelper> helper = CreateParametersParsingHelper(
        descriptors, true, mReadProcessors, mAllowAssignableInternalParam, mMidiAssignableByDefault);
    helper->mMainProcessorName = mMainProcessorName;

    // Descriptors must not move once registered: reserve from the count pass.
    // Pinned ids may leave room below the table's end: reserve past it.
    const std::size_t vstCount = CountParameters(vst, *helper, mContext) + kReservedVstCount +
                                 (mReadProcessors ? kMidiCcHelperParamCount : 0) + (mIdTable ? mIdTable->End() : 0);
    const std::size_t internalCount = CountParameters(internal, *helper, mContext) + kReservedInternalCount;
    descriptors.ReserveDescriptors(vstCount, internalCount);
    // The helper gets a pointer to the table held by this loader, or nullptr when there is none,
    // so mIdTable must not be replaced while parameters are being added.
    helper->UseIdTable(mIdTable ? &*mIdTable : nullptr);

    ReadAndInsertParamsTags(vst, mContext, *helper, ParamNamingContext());

    if (mReadProcessors && CLog::GetInstance().IsEnabled("parameters", CLog::kInfo))
    {
        std::ostringstream list;
        list << "VST Parameters:\n";
        for (std::size_t i = 0; i < descriptors.mVstParamDescriptors.size(); ++i)
        {
            const ParamDescriptor& descriptor = descriptors.mVstParamDescriptors[i];
            // The listing covers the leading automatable parameters and ends at the first
            // descriptor without the flag.
            if ((descriptor.mVstFlags & VstFlags::kCanAutomate) == 0)
                break;
            list << i << ": " << descriptor.mDisplayName << "\n";
        }
        CLOG("parameters", CLog::kInfo, list.str());
    }

    // The two arrays are read in step, so the name and the controller at the same index belong
    // together and both must be extended at once.
    for (std::size_t i = 0; i < kMidiCcHelperParamNames.size(); ++i)
        descriptors.SetupMidiChannelGroup(std::string(kMidiCcHelperParamNames[i]), kMidiCcHelperControllers[i]);

    CLOG(kDescriptionLog, CLog::kInfo, "[XML] Init Vst Reserved parameters.");
    AddReservedVstParameters(*helper, mReadProcessors);
    CLOG(kDescriptionLog, CLog::kInfo, "[XML] Init Vst Reserved parameters done.");
    // Comes after the last vst parameter, reserved ones and helpers included, and before the
    // helper is switched to the internal section below.
    helper->FillRetiredIds();

    // The same helper goes on with the internal section. The automatable flag starts afresh, so
    // what the vst section left in it does not carry over.
    helper->mIsVstSection = false;
    helper->mAllAutomatableSoFar = true;
    ReadAndInsertParamsTags(internal, mContext, *helper, ParamNamingContext());
    AddReservedInternalParameters(*helper);
}

// Adds the framework's vst parameters as one unbroken run of ids, then, if asked, the MIDI-CC
// helpers as a second one. Each id is checked as soon as AddParameter returns it, so a pinned id
// that falls elsewhere stops loading with an exception instead of shifting later lookups.
void ContentLoader::AddReservedVstParameters(ParametersParsingHelper& helper, bool withMidiCcHelpers)
{
    InstrumentParamDesc& descriptors = *helper.mDescriptors;
    // The engine binding and the MIDI-CC lookups count on consecutive ids
    // for the reserved parameters and for the helpers.
    std::optional<std::uint32_t> runStart;
    std::uint32_t runLength = 0;
    // The first id of a run is taken as it comes; each later one must equal the start plus the
    // number already added. With a start of 200 and three parameters added, the next id has to be
    // 203.
    const auto inRun = [&](std::uint32_t id, const std::string& name) {
        if (!runStart)
            runStart = id;
        else if (id != *runStart + runLength)
            CORVANE_THROW("Parameter " + name + ": its id " + std::to_string(id) + " breaks the run of reserved ids.");
        ++runLength;
    };
    const auto addInRun = [&](ParamDescriptor&& descriptor) {
        // The name is copied first because the descriptor is moved into AddParameter before inRun
        // needs the name for its message.
        const std::string name = descriptor.mName;
        inRun(helper.AddParameter(std::move(descriptor)), name);
    };
    for (int channel = 0; channel < kMidiChannels; ++channel)
    {
        ParamDescriptor programChange;
        addInRun(std::move(MakeProgramChangeDescriptor(programChange, helper, channel)));
    }
    // The run starts with the program change of channel 0, so this id is the base for the offsets
    // of everything added up to the helpers.
    descriptors.mFirstReservedVst = *runStart;

    struct BrowsingParam
    {
        const char* mName;
        const char* mDisplayName;
        bool mMidiAssignable;
    };
    // The row order fixes the ids. A new row shifts every reserved parameter after it and also
    // calls for a change to kReservedVstCount, and to kCentredDefaults if it goes among the first
    // eleven.
    static constexpr BrowsingParam kBrowsingParams[] = {
        {"Select Preset Timeout", nullptr, false},
        {"Browse Preset", "Navigate through presets", true},
        {"Validate Preset", "Select Preset", true},
        {"Browse Filter", "Navigate through filters", true},
        {"Validate Filter", "Add/Remove selected filter", true},
        {"Select Multi Filter", nullptr, false},
        {"Clear Filters", nullptr, false},
        {"Active Filter Preset", nullptr, false},
        {"Active Filter Category", nullptr, false},
        {"Browse Back", nullptr, false},
        {"SendValuesToMIDIController", nullptr, false},
        {"Previous Preset", nullptr, true},
        {"Next Preset", nullptr, true},
        {"HW Controller Shift", nullptr, false},
        {"Select TasteraMk2 Filter", nullptr, false},
        {"Oct Minus", nullptr, false},
        {"Oct Plus", nullptr, false},
        {"HardwareSaveControl", "Saves the current preset", true},
        {"HardwareUndoControl", "Undo the last action", true},
        {"HardwareRedoControl", "Redo the last action", true},
        {"HardwareDisplayControl1", nullptr, false},
        {"HardwareDisplayControl2", nullptr, false},
        {"HardwareDisplayControl3", nullptr, false},
        {"HardwareDisplayControl4", nullptr, false},
        {"HardwareDisplayControl5", nullptr, false},
        {"HardwareDisplayControl6", nullptr, false},
        {"HardwareDisplayControl7", nullptr, false},
        {"HardwareDisplayControl8", nullptr, false},
        {"HardwareBackControl", nullptr, false},
    };
    // Rows 0 to 10, up to "SendValuesToMIDIController", start at 0.5, and the rest at 0.
    constexpr std::size_t kCentredDefaults = 11;
    for (std::size_t i = 0; i < std::size(kBrowsingParams); ++i)
    {
        const BrowsingParam& row = kBrowsingParams[i];
        ParamDescriptor descriptor = Reserved(row.mName, ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable,
                                              ParamFlags::kIgnoreOnLoad, ParamValue(i < kCentredDefaults ? 0.5f : 0.0f));
        // Reserved has just cleared this flag for every row, so only the rows marked in the table
        // can be assigned to MIDI.
        if (row.mMidiAssignable)
            descriptor.mFlags |= ParamFlags::kMidiAssignable;
        if (row.mDisplayName != nullptr)
            descriptor.mDisplayName = row.mDisplayName;
        // Assigned rather than combined, so no other vst flag from the default descriptor is left,
        // automation included.
        descriptor.mVstFlags = VstFlags::kReadOnly;
        addInRun(std::move(descriptor));
    }

    const ProcessorDescriptor& main = MainProcessor(helper);
    // Adds one MPE parameter bound to the main processor under its own name, then ties it to a
    // controller. The registration goes by name and comes after the parameter has been added to
    // the run.
    const auto addMpe = [&](const std::string& name, float min, float max, int channel, int controller) {
        ParamDescriptor descriptor =
            Reserved(name, ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable, ParamFlags::kIgnoreOnLoad, ParamValue(0.5f));
        SendToMainProcessor(descriptor, main, name);
        descriptor.mVstFlags = VstFlags::kMidiCcHelper;
        descriptor.mMapping = MakeValueMapping("linear");
        descriptor.mMapping.SetRange(min, max);
        addInRun(std::move(descriptor));
        descriptors.RegisterMidiControllerAssignment(name, channel, controller);
    };
    // Three separate loops keep each kind together across channels instead of grouping by channel.
    // With 16 channels and counting from mFirstReservedVst, pitch bend starts at 16 + 29 = 45,
    // aftertouch at 61, brightness at 77, and the global brightness is at 93. Channels in these
    // names count from 0, whereas the helper names below count from 1.
    for (int channel = 0; channel < kMidiChannels; ++channel)
        addMpe("MPE_PitchBend_" + std::to_string(channel), -1.0f, 1.0f, channel, kPitchBendController);
    for (int channel = 0; channel < kMidiChannels; ++channel)
        addMpe("MPE_Aftertouch_" + std::to_string(channel), 0.0f, 1.0f, channel, kChannelPressureController);
    for (int channel = 0; channel < kMidiChannels; ++channel)
        addMpe("MPE_Brightness_" + std::to_string(channel), 0.0f, 1.0f, channel, kBrightnessController);
    // This and the next two registrations pass -1 in place of a channel number, as they are not
    // tied to a single channel.
    addMpe("MPE_GlobalBrightness", 0.0f, 1.0f, -1, kBrightnessController);
    // Only the assignments are made here for the two VST3_ names; this method adds no parameters
    // for them.
    descriptors.RegisterMidiControllerAssignment("VST3_PitchBend", -1, kPitchBendController);
    descriptors.RegisterMidiControllerAssignment("VST3_AfterTouch", -1, kChannelPressureController);

    // The same condition decides in ReadParameterSections whether room for the helpers is
    // reserved, so the two have to stay in agreement.
    if (!withMidiCcHelpers)
        return;
    // The helpers form a run of their own, which may start at any id, so the check begins again.
    // The start is recorded before the first helper is added, since it marks where they begin.
    runStart.reset();
    runLength = 0;
    helper.RecordMidiCcHelperStart();
    // One descriptor serves as the template for all helpers; only its name changes from one to the
    // next. Both the default and the reset value are -1, below the normalised range of 0 to 1.
    ParamDescriptor midiCcHelper = Reserved({}, ParamFlags::kSavedInState | ParamFlags::kSavedInPreset | ParamFlags::kMidiAssignable, 0, ParamValue(-1.0f));
    midiCcHelper.mVstFlags = VstFlags::kMidiCcHelper;
    midiCcHelper.mResetValueNorm = -1.0f;
    // Channel-major: channel n, controller k is at mFirstMIDIHelper + (n - 1) * 130 + k.
    for (int channel = 1; channel <= kMidiChannels; ++channel)
    {
        // The controller has to be the inner loop for the lookup formula to hold: controller 5 of
        // channel 2 is "MIDI CC helper 5 [2]" at offset 1 * 130 + 5 = 135.
        for (std::uint32_t controller = 0; controller < kHelperControllersPerChannel; ++controller)
        {
            midiCcHelper.mName = "MIDI CC helper " + std::to_string(controller) + " [" + std::to_string(channel) + "]";
            midiCcHelper.mDisplayName.clear();
            inRun(helper.AddParameter(midiCcHelper), midiCcHelper.mName);
        }
    }
}

// Adds the framework's internal parameters behind those the content declares. It has to run after
// the internal section has been read, because that is how the first five can tell whether a
// product has already declared them.
bool ContentLoader::AddReservedInternalParameters(ParametersParsingHelper& helper)
{
    InstrumentParamDesc& descriptors = *helper.mDescriptors;
    const ProcessorDescriptor& main = MainProcessor(helper);
    // Every parameter added here loses MIDI assignment, and its vst flags are reduced to read-only
    // or nothing. Setting any other vst flag on a descriptor below has no effect.
    const auto add = [&helper](ParamDescriptor&& descriptor) {
        descriptor.mFlags &= ~ParamFlags::kMidiAssignable;
        descriptor.mVstFlags = descriptor.mVstFlags == VstFlags::kReadOnly ? VstFlags::kReadOnly : 0;
        helper.AddParameter(std::move(descriptor));
    };
    // The first five were once declared by products; a declaration still wins.
    const auto addUnlessDeclared = [&](ParamDescriptor&& descriptor) {
        // Tests whether an id was found, not its value, so a declared parameter with id 0 counts
        // as well. The product's descriptor stays as it is and the one built here is dropped.
        if (descriptors.GetParamIdFromName(descriptor.mName))
        {
            CLOG(kDescriptionLog, CLog::kWarning, "Internal parameter ", descriptor.mName,
                 " is automatically added on the ContentLoader - please remove it from the param xml file");
            return;
        }
        add(std::move(descriptor));
    };
    const std::vector<std::string> offOn{"Off", "On"};
    // Mostly passed as the clear mask, which keeps a parameter out of both the saved state and the
    // presets.
    const std::uint32_t unsaved = ParamFlags::kSavedInState | ParamFlags::kSavedInPreset;

    addUnlessDeclared(Reserved("CPU", unsaved, ParamFlags::kNotSetModified, ParamValue(0.0f)));
    {
        // Saved with the state and in the preference file but not in presets, so loading a preset
        // leaves the user's channel alone. The position in the list equals the channel number,
        // with 0 for "All".
        ParamDescriptor d =
            Reserved("MIDI Channel", ParamFlags::kSavedInPreset, ParamFlags::kSavedInState | ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified, 0.0f);
        SetItems(d, descriptors, NumberedItems("All", 16));
        d.mTextDesc = "Defines the instrument input MIDI channel";
        addUnlessDeclared(std::move(d));
    }
    {
        ParamDescriptor d = Reserved("MIDI Assign", unsaved, ParamFlags::kNotSetModified | ParamFlags::kIgnoreOnLoad, 0.0f);
        SetItems(d, descriptors, offOn);
        d.mTextDesc = "Enables the MIDI learn mode";
        addUnlessDeclared(std::move(d));
    }
    addUnlessDeclared(
        Reserved("ParamIdMidiAssignmentChanged", unsaved, ParamFlags::kNotSetModified | ParamFlags::kIgnoreOnLoad, ZeroBytes(24)));
    addUnlessDeclared(
        Reserved("CurrentParamIdSelectedForMidiCCAssignment", unsaved, ParamFlags::kNotSetModified | ParamFlags::kIgnoreOnLoad, -1.0f));

    // Gives __Mapped__0 to __Mapped__19, then __HW_Mapped__0 to __HW_Mapped__19. All of them start
    // from the same four-byte data value holding -1, meaning no parameter.
    if (mOmnirackParams)
    {
        ParamValue none;
        const std::int32_t noParam = -1;
        none.SetData(&noParam, sizeof(noParam));
        for (const char* base : {"__Mapped__", "__HW_Mapped__"})
        {
            for (int i = 0; i < kMappedParamCount; ++i)
            {
                // Here the mask goes in as the flags to set, not to clear, so the mappings are
                // saved with both the state and the presets, unlike most parameters in this
                // method.
                ParamDescriptor d = Reserved(base + std::to_string(i), 0, unsaved, none);
                d.mMappingRoles = MappingRoles::kIsMappingParam;
                add(std::move(d));
            }
        }
    }
    {
        ParamDescriptor d = Reserved("MIDI Controller", unsaved, ParamFlags::kIgnoreOnLoad, 0.5f);
        // Read-only is the one vst flag that add lets through.
        d.mVstFlags = VstFlags::kReadOnly;
        // Falls back to a single "None" so that the list is never empty when no controller names
        // were read.
        SetItems(d, descriptors, mControllerNames.empty() ? std::vector<std::string>{"None"} : mControllerNames);
        d.mTextDesc = "Sets the MIDI Controller type for the MIDI mapping";
        add(std::move(d));
    }
    {
        // The data default has a fixed size of 32 bytes, all zero. The name is saved with the
        // state but not with presets.
        ParamDescriptor d =
            Reserved("MidiControllerName", ParamFlags::kSavedInPreset, ParamFlags::kSavedInState | ParamFlags::kNotSetModified, ZeroBytes(32));
        d.mVstFlags = VstFlags::kReadOnly;
        add(std::move(d));
    }
    add(Reserved("Hardware Display", unsaved, ParamFlags::kNotSetModified, ZeroBytes(1024)));
    add(Reserved("Preview Mode", unsaved, ParamFlags::kNotSetModified, 0.0f));
    {
        ParamDescriptor d =
            Reserved("Hardware TasteraMk2 Filter Display", unsaved | ParamFlags::kSavedInPrefFile, ParamFlags::kNotSetModified, 0.0f);
        SetItems(d, descriptors, NumberedItems("Off", 9, "Btn"));
        add(std::move(d));
    }
    {
        ParamDescriptor d =
            Reserved("Hardware TasteraMk2 Filter Mode", unsaved | ParamFlags::kSavedInPrefFile, ParamFlags::kNotSetModified, 0.0f);
        SetItems(d, descriptors, {"Category", "Preset"});
        add(std::move(d));
    }
    {
        // Kept in the preference file only, so it is shared by projects instead of being stored in
        // each. The display name differs from the name, and lookups have to use the latter.
        ParamDescriptor d = Reserved("MIDITakeOverMode", unsaved, ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified, 1.0f);
        d.mDisplayName = "Fader Pick-Up Mode";
        SetItems(d, descriptors, {"None", "Hook", "Scale"});
        add(std::move(d));
    }
    {
        ParamDescriptor d = Reserved("GUI Visible", unsaved, ParamFlags::kNotSetModified, 0.0f);
        SendToMainProcessor(d, main, "GUI Visible");
        SetItems(d, descriptors, offOn);
        add(std::move(d));
    }
    {
        // Only the engine name is set, without SendToMainProcessor, so the transmission stays at
        // not transmitted. The values are positions in kPluginHostTypeNames, whose order therefore
        // matters.
        ParamDescriptor d = Reserved("PluginHostType", unsaved, ParamFlags::kNotSetModified, 0.0f);
        d.mProcessorParamName = "PluginHostType";
        SetItems(d, descriptors, {kPluginHostTypeNames.begin(), kPluginHostTypeNames.end()});
        add(std::move(d));
    }
    {
        ParamDescriptor d = Reserved("PolyLimiter", unsaved, ParamFlags::kNotSetModified, 0.0f);
        SendToMainProcessor(d, main, "PolyLimiter");
        // Gives 513 items, "None" at position 0 and then 1 to 512, so the value sent to the engine
        // is the number shown. PolyBudget below works the same way up to 1000.
        SetItems(d, descriptors, NumberedItems("None", 512));
        add(std::move(d));
    }
    {
        ParamDescriptor d = Reserved("PolyBudget", unsaved, ParamFlags::kNotSetModified, 0.0f);
        SendToMainProcessor(d, main, "PolyBudget");
        SetItems(d, descriptors, NumberedItems("None", 1000));
        add(std::move(d));
    }
    {
        ParamDescriptor d = Reserved("PolyMaxAllowedCPU", unsaved, ParamFlags::kNotSetModified, 0.0f);
        SendToMainProcessor(d, main, "PolyMaxAllowedCPU");
        add(std::move(d));
    }
    {
        // The reverse of its neighbours: it is saved in presets, but not in the state or the
        // preference file.
        ParamDescriptor d = Reserved("HardwareMappingChanged", ParamFlags::kSavedInState | ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified,
                                     ParamFlags::kSavedInPreset, 0.0f);
        SetItems(d, descriptors, offOn);
        add(std::move(d));
    }
    {
        ParamDescriptor d =
            Reserved("EnableAccessibility", unsaved | ParamFlags::kSavedInPrefFile, ParamFlags::kNotSetModified | ParamFlags::kIgnoreOnLoad, 0.0f);
        SetItems(d, descriptors, offOn);
        add(std::move(d));
    }
    // Both start switched on and are saved nowhere, so each new instance begins with them on.
    for (const auto& [name, display] : {std::pair{"HardwareReceiveSoftConnect", "Hardware Receive Soft Connect"},
                                        std::pair{"HardwareSendSoftConnect", "Hardware Send Soft Connect"}})
    {
        ParamDescriptor d = Reserved(name, unsaved | ParamFlags::kSavedInPrefFile, ParamFlags::kNotSetModified | ParamFlags::kIgnoreOnLoad, 1.0f);
        d.mDisplayName = display;
        d.mVstFlags = VstFlags::kReadOnly;
        SetItems(d, descriptors, offOn);
        add(std::move(d));
    }
    add(Reserved("WarnSafetyClip", unsaved, ParamFlags::kNotSetModified, 0.0f));
    {
        // Has the same flags and items as "MIDI Channel" above but goes through add directly,
        // without the check for a product's own declaration.
        ParamDescriptor d = Reserved("GlobalInputMidiChannel", ParamFlags::kSavedInPreset,
                                     ParamFlags::kSavedInState | ParamFlags::kSavedInPrefFile | ParamFlags::kNotSetModified, 0.0f);
        SetItems(d, descriptors, NumberedItems("All", 16));
        d.mTextDesc = "Defines the global input MIDI channel";
        add(std::move(d));
    }
    return true;
}

// Checks that a numbered family of parameters is either absent or complete. Having no member
// numbered 1 counts as absent and passes; otherwise 1 to 128 must lie next to each other in the
// same list, in order.
bool ContentLoader::CheckParameterRun(const std::string& baseName)
{
    InstrumentParamDesc& descriptors = Descriptors();
    const auto first = descriptors.GetParamIdFromName(baseName + "1");
    if (!first)
        return true;
    // The bits above the index mask tell the section: any of them set means the internal list,
    // none the vst list. The remaining bits are the position within that list.
    const std::uint32_t index = *first & kIndexMask;
    const auto& list =
        (*first & ~kIndexMask) != 0 ? descriptors.mInternalParamDescriptors : descriptors.mVstParamDescriptors;
    constexpr std::uint32_t kRunLength = 128;
    // If number 1 is at index 10, the list needs at least 138 entries and number 128 must be at
    // index 137. The sum is widened to size_t before adding, and a list that is too short skips
    // the loop, so nothing is read past its end.
    bool complete = std::size_t{index} + kRunLength <= list.size();
    for (std::uint32_t k = 0; complete && k < kRunLength; ++k)
        complete = list[index + k].mName == baseName + std::to_string(k + 1);
    if (!complete)
        CLOG(kDescriptionLog, CLog::kError,
             "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard gui "
             "automatically");
    return complete;
}

// Adjusts and verifies parameters that must already be registered, so it can only run after the
// sections have been read. A false result can come after some descriptors have been changed, as
// the flags are set along the way.
bool ContentLoader::CheckCorvaneMandatoryParameterDescriptors()
{
    InstrumentParamDesc& descriptors = Descriptors();
    // Changes the registered descriptor in place through the returned reference; the other flags
    // keep their values.
    const auto neverSavedIgnoredOnLoad = [&descriptors](std::uint32_t id) {
        ParamDescriptor& descriptor = descriptors.GetDescriptorForCorvaneMandatoryParameter(id);
        descriptor.mFlags = (descriptor.mFlags & ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset)) | ParamFlags::kIgnoreOnLoad;
    };
    // This one is optional: content without it passes.
    if (const auto presetLoading = descriptors.GetParamIdFromName("PresetLoading"))
        neverSavedIgnoredOnLoad(*presetLoading);
    if (!CheckParameterRun("KeyboardNote") || !CheckParameterRun("NoteColor"))
        return false;
    // The two VST3_ parameters below are required only when processors are read.
    if (!mReadProcessors)
        return true;
    // Both must exist, and the first one missing ends the check with an error in the log. Keeping
    // them out of saved data and ignoring them on load means that restoring a project or preset
    // does not bring back an old value.
    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"})
    {
        const auto id = descriptors.GetParamIdFromName(name);
        if (!id)
        {
            CLOG(kDescriptionLog, CLog::kError, "[XML] Cannot find mandatory parameter ", name);
            return false;
        }
        neverSavedIgnoredOnLoad(*id);
    }
    return true;
}

} // namespace Corvane::WrapperLib
