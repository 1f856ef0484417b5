/*
 * Owns one engine and carries it from Init to Terminate, translating between the wrapper's ids and
 * the engine's by mIdOffset. Init reads the parameter list into the tables and index, and picks
 * the process function for the engine's info version. Process calls engines of version 1 or less
 * directly; later ones run through mRebufferizer, which works in engine blocks and comes back to
 * ProcessEngineBlock. Messages from processing go into mAudioLog and are written when
 * DrainAudioLog runs. CreateParameterPacket turns a host value into the packet an engine accepts.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"

#include "wrapperlib/src/CorvaneProcessor/Handlers/DenormalControl.h"
#include "jucecorvanelib/src/Performance/IPerformanceManager.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>

namespace Corvane::WrapperLib
{

using Processor::CorvaneMIDIPacket;
using Processor::DataPacket;
using Processor::Info;
using Processor::Info_V6;
using Processor::IProcessor;
using Processor::ParameterInfo;
using Processor::ParameterPacket;
using Processor::ProcessData;

namespace
{
constexpr const char* kProcess = "process";

// Message templates whose placeholders are filled with the pushed values at drain time. They must
// be lasting constants: the log hands back a reference to the template itself, and DrainAudioLog
// recognises kAsyncLoadDuration by its address.
constexpr AudioLogMessage kNoParameterId{"process", CLog::kError, "Trying to send param id -1 to engine"};
constexpr AudioLogMessage kParametersLost{
    "", CLog::kError, "Failed to push parameters from engine, queue is full. %1% packets lost."};
constexpr AudioLogMessage kMidiLost{"", CLog::kError,
                                    "Failed to push Midi Output from engine, queue is full. %1% packets lost."};
constexpr AudioLogMessage kRequiredSizeMismatch{
    "process", CLog::kError,
    "Standalone error: called setUpProcessing with a buffer size of %1%, but called process with a buffer size of "
    "%2%."};
// Written with the handler's name when drained (see DrainAudioLog).
constexpr AudioLogMessage kNotInitialised{"internal", CLog::kError, " The Pluginhandler is not initialized"};
constexpr AudioLogMessage kUnknownEngineParam{
    "internal", CLog::kError, "processor param id %1% not found on audio engine (map size is %2%)"};
constexpr AudioLogMessage kUnnamedEngineParam{"process", CLog::kError, "error paramid unknown: %1%"};
constexpr AudioLogMessage kCannotMap{"parameters", CLog::kError, "couldnot map engine param id %1%"};
constexpr AudioLogMessage kListValueOutside{
    "parameters", CLog::kError, "wrong value to map: desc_value_mapped=%1%, processor_values_size=%2%"};
constexpr AudioLogMessage kEngineValueOutside{
    "parameters", CLog::kError, "wrong value to map: desc_value_mapped=%1%, inProcessorValueNb=%2%"};
constexpr AudioLogMessage kAsyncLoadDuration{"timing", CLog::kNotice, "async load duration: %1% ms."};

/** The name field as text, never reading past its end. */
std::string NameOf(const ParameterInfo& info)
{
    return std::string(info.mName, ::strnlen(info.mName, ParameterInfo::kNameSize));
}

/** Index of a normalised value among `count` steps: truncated, then kept
    within 0 .. count - 1 (NaN gives 0). */
std::int64_t StepIndex(float value, std::size_t count)
{
    // Undoes the scaling index / (count - 1). With 4 steps, index 1 is sent as 0.333, which gives
    // 1.33 and truncates to 1; index 3 is sent as 1.0, which gives 4.0 and is held at 3.
    const double scaled = static_cast<double>(count) * value;
    // Written as a negated comparison so that NaN, for which every ordering is false, also ends
    // here. Converting it to an integer would be undefined.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= static_cast<double>(count))
        return static_cast<std::int64_t>(count) - 1;
    return static_cast<std::int64_t>(scaled);
}

// The steady clock does not jump when the system time is set, so differences between two calls are
// true durations.
std::int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/** The dump file name: the local time in its ctime form without blanks and
    line feeds, then ".dumplog". */
std::string DumpFileName()
{
    // The time has a resolution of one second. Two dumps within the same second get the same name,
    // and DumpData then replaces the first file with the second.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64] = {};
    if (::asctime_r(&local, text) == nullptr)
        return "dump.dumplog";
    std::string name;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ' && *c != '\n')
            name += *c;
    return name + ".dumplog";
}
} // namespace

PlugInHandler::PlugInHandler(std::string name, std::int32_t instrumentType, Processor::IProcessorFactory* factory,
                             IPerformanceManager* performanceManager)
    : mName(std::move(name)),
      mInstrumentType(instrumentType),
      mRebufferizer(mAudioLog),
      mPerformanceManager(performanceManager)
{
    // The handler owns the engine from here on. Without a factory mProcessor stays null, which
    // Initialize reports. The engine is created but not initialised yet.
    if (factory != nullptr)
        mProcessor.reset(factory->CreateProcessor());
}

PlugInHandler::~PlugInHandler()
{
    if (mInitialised)
    {
        try
        {
            // In a destructor a virtual call no longer reaches derived classes; the qualified name
            // makes that plain. An overriding Terminate, such as the one that also ends the
            // pre-processor, must be called before destruction.
            PlugInHandler::Terminate();
        }
        catch (...)
        {
            // An exception that left the destructor would end the program, so it is logged and
            // swallowed.
            CLOG(kProcess, CLog::kError, "Exception while terminating plugins ", mName);
        }
        CLOG(kProcess, CLog::kInfo, "Dtor (call terminate) for plugins ", mName, "...");
    }
    mProcessor.reset(); // before the members the engine may still point to
}

// ---------------------------------------------------------------------------
// Engine call-backs

void PlugInHandler::Log(const char* text, std::int32_t type)
{
    const int level = type == 1 ? CLog::kWarning : type == 2 ? CLog::kError : CLog::kNotice;
    CLOG("external", level, text != nullptr ? text : "");
}

void PlugInHandler::DumpData(const void* data, std::uint32_t size)
{
    // The engine calls this, so standard exceptions from the file system or from string building
    // are logged here rather than thrown into engine code.
    try
    {
        const std::string folder = Resources::GetInstance().GetUserLogFolder();
        const std::string name = DumpFileName();
        const std::string path = folder + name;
        CLOG("external", CLog::kNotice, "Dump data in file ", path);
        std::error_code error;
        // The overload with an error code does not throw. If the folder could not be made, opening
        // the file fails below and that is what gets logged. An empty folder name leads to the
        // same branch, as the file is then never opened.
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        std::ofstream file;
        if (!folder.empty())
            file.open(path, std::ios::binary | std::ios::trunc);
        if (!file.is_open())
        {
            CLOG("external", CLog::kError, "File failed to open", path);
            return;
        }
        // The block is text: it ends at its first NUL byte, and never past its size.
        const char* bytes = static_cast<const char*>(data);
        const void* nul = bytes != nullptr ? std::memchr(bytes, '\0', size) : nullptr;
        // With a size of 100 and a NUL at position 40, 40 bytes are written. Without a NUL it is
        // all 100, and for a null pointer none, which leaves an empty file.
        const std::size_t length = bytes == nullptr ? 0 : nul != nullptr ? static_cast<const char*>(nul) - bytes : size;
        file.write(bytes, static_cast<std::streamsize>(length));
    }
    catch (const std::exception& e)
    {
        CLOG("external", CLog::kError, "Dump data failed: ", e.what());
    }
}

// ---------------------------------------------------------------------------
// Life cycle

void PlugInHandler::ResetBuffers()
{
    mRebufferizer.Reset();
}

bool PlugInHandler::ResetEngine()
{
    if (!CanCallEngine())
        return false;
    // Runs the engine's own Init again but keeps the parameter tables, info copy and offset from
    // the last full Init. The re-blocker is emptied even if the engine refused, so that no samples
    // from before the reset remain in it.
    const bool reset = mProcessor->Init(this);
    if (!reset)
        CLOG(kProcess, CLog::kError, "Processor reset failed");
    mRebufferizer.Reset();
    return reset;
}

bool PlugInHandler::ReportMissingProcessor() const
{
    CLOG(kProcess, CLog::kError, "Processor has not been initialized");
    return false;
}

bool PlugInHandler::Initialize(bool legacyInfo)
{
    if (mProcessor == nullptr)
        return ReportMissingProcessor();
    return Init(0, legacyInfo);
}

// Starts the engine, then rebuilds everything derived from it: tables, index, info copy, process
// function, feedback blocks and re-blocker. The idOffset is added to each id the engine reports,
// so that two engines can share one id space; a handler's own engine uses 0.
bool PlugInHandler::Init(std::uint32_t idOffset, bool legacyInfo)
{
    IProcessor& inProcessor = *mProcessor;
    if (!inProcessor.Init(this))
    {
        CLOG(kProcess, CLog::kError, "Processor init failed");
        return false;
    }

    // The index points into the table's entries, so it has to be emptied before they are
    // destroyed.
    mParameterIndex.Clear();
    mParameterTable.clear();
    mNameTable.clear();
    const std::uint32_t count = inProcessor.GetInfo().mParameterNumber;
    mParameterTable.reserve(count);
    mNameTable.reserve(count);
    mAllContinuous = true;
    bool duplicateName = false;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        ParameterInfo info; // the presets the engine expects: zero name, 0, 1.0, 0, 0, value type, size 0
        std::uint32_t id = 0;
        if (!inProcessor.GetParameterInfoAndId(i, id, info))
        {
            CLOG(kProcess, CLog::kError, "ERROR : Processor Parameters info can not be accessed for idx ", i);
            mParameterTable.clear();
            mNameTable.clear();
            return false;
        }
        // One stepped parameter is enough to clear the flag, which otherwise lets GetValueNb
        // answer without a lookup.
        if (info.mValueCount != 0)
            mAllContinuous = false;
        const std::string name = NameOf(info);
        const std::uint32_t fullId = idOffset + id;
        // With a repeated name the later id wins. The loop goes on, so that every duplicate is
        // logged before the exception below is thrown.
        if (!mNameTable.insert_or_assign(name, fullId).second)
        {
            CLOG(kProcess, CLog::kError, "Duplicate param name: ", name, ", idx: ", i, ", paramId:", fullId);
            duplicateName = true;
        }
        // A repeated id is only logged; the later information replaces the earlier and the table
        // ends up smaller than the engine's count.
        if (!mParameterTable.insert_or_assign(fullId, info).second)
            CLOG(kProcess, CLog::kError, "Duplicate param id: ", fullId, " for param: ", name, ", idx: ", i);
    }
    // Built once the table is complete, because its range comes from the lowest and highest id.
    mParameterIndex.Build(mParameterTable);
    if (duplicateName)
        throw CException("[PluginHandler] Duplicate param name found in processor during initialisation",
                         "Corvane::WrapperLib::PlugInHandler::Init", __LINE__);
    CLOG_CONDITION("internal", inProcessor.GetInfo().mParameterNumber != 0,
                   "ERROR : inProcessor.GetInfo().mParameterNumber empty !");

    // Legacy mode asks for version 1, which leaves the stored version at 0 whatever the engine
    // reports. The process function is then null, and Process takes the direct call.
    mInfo = ReadProcessorInfo(inProcessor, legacyInfo ? 1 : inProcessor.GetInfo().mInfoVersion);
    // Versions that share a process call are grouped. Each version from 2 to 9 gets a function,
    // which ProcessEngineBlock relies on, as it calls the pointer without a test.
    switch (mInfo.mInfoVersion)
    {
    case 2: mProcessFunction = &IProcessor::Process_V2; break;
    case 3: mProcessFunction = &IProcessor::Process_V3; break;
    case 4:
    case 5: mProcessFunction = &IProcessor::Process_V4; break;
    case 6:
    case 7: mProcessFunction = &IProcessor::Process_V6; break;
    case 8:
    case 9: mProcessFunction = &IProcessor::Process_V8; break;
    default: mProcessFunction = nullptr; break; // version 0: the direct version-1 call
    }

    // Blocks kept from an earlier Init keep their samples.
    mFeedbackBlocks.resize(mInfo.mFeedbackChannelNumber);
    // The pointers are taken after the resize, since growing the vector may move the blocks.
    mFeedbackPointers.resize(mFeedbackBlocks.size());
    for (std::size_t i = 0; i < mFeedbackBlocks.size(); ++i)
        mFeedbackPointers[i] = mFeedbackBlocks[i].data();

    mIdOffset = idOffset;
    std::uint32_t highestId = 0;
    for (const auto& entry : mParameterTable)
        highestId = std::max(highestId, entry.first);
    // One entry for every id up to the highest, hence the + 1: a highest id of 124 needs 125
    // entries. The sum is made in size_t so that the largest 32-bit id does not wrap to 0.
    mReportedIn.assign(mParameterTable.empty() ? 0 : std::size_t{highestId} + 1, 0);
    // Engines of version 1 or less are handed the host's buffers directly and have no use for the
    // re-blocker.
    if (mInfo.mInfoVersion > 1)
        mRebufferizer.SetUp(mInfo, idOffset, highestId);
    mInitialised = true;
    return true;
}

Info_V6 PlugInHandler::ReadProcessorInfo(IProcessor& processor, std::uint32_t version)
{
    Info_V6 result;
    // A reference to the base part of the result: assigning to it fills the common fields and
    // leaves the sample-rate limits alone. Only version 9 copies those as well.
    Info& fields = result;
    switch (version)
    {
    case 9:
    {
        const Info_V6& source = processor.GetInfo_V9();
        fields = source;
        result.mSampleRateMin = source.mSampleRateMin;
        result.mSampleRateMax = source.mSampleRateMax;
        break;
    }
    case 6:
    case 7:
    case 8: fields = processor.GetInfo_V6(); break;
    case 5:
    case 4:
    case 3:
    case 2:
    {
        const Info& source = processor.GetInfo();
        fields.mParameterNumber = source.mParameterNumber;
        fields.mOutputChannelNumber = source.mOutputChannelNumber;
        fields.mInputChannelNumber = source.mInputChannelNumber;
        fields.mFeedbackChannelNumber = source.mFeedbackChannelNumber;
        fields.mBlockSize = source.mBlockSize;
        fields.mInfoVersion = source.mInfoVersion;
        // Auxiliary inputs are read from version 4 on and the MIDI-output flag from version 5 on.
        // For older engines both fields keep their defaults.
        if (version >= 4)
            fields.mAuxInputChannelNumber = source.mAuxInputChannelNumber;
        if (version >= 5)
            fields.mMidiOutputFlag = source.mMidiOutputFlag;
        break;
    }
    default:
    {
        // Versions 0 and 1, legacy and unknown ones: the stored version stays 0.
        const Info& source = processor.GetInfo();
        fields.mParameterNumber = source.mParameterNumber;
        fields.mOutputChannelNumber = source.mOutputChannelNumber;
        fields.mInputChannelNumber = source.mInputChannelNumber;
        break;
    }
    }
    return result;
}

// The engine is first asked which block size it wants at this rate. Info copy and re-blocker are
// adjusted to it, and only then does the engine get the rate. A refused size returns before the
// engine's SetSampleRate is called.
bool PlugInHandler::SetUpProcessing(float* sampleRate)
{
    if (!mInitialised)
    {
        CLOG("init", CLog::kError, "PlugInHandler : audio engine not yet initialized");
        return false;
    }
    if (sampleRate == nullptr)
        return false;
    if (mInfo.mInfoVersion > 1)
    {
        const std::uint32_t blockSize = mProcessor->GetBlockSize(*sampleRate);
        // A refused size changes nothing: the info copies and the engine's
        // records keep the previous one.
        if (blockSize >= kMaxBlockSize)
        {
            CLOG(kProcess, CLog::kError, "New buffer size (", blockSize, ") is bigger than max allowed (", kMaxBlockSize,
                 ")");
            return false;
        }
        if (blockSize == 0)
        {
            CLOG(kProcess, CLog::kError, "New buffer size (0) is not a valid engine block size");
            return false;
        }
        // For versions 2 and 3 only the re-blocker learns the new size; from 4 on it also goes
        // into the info copy and from there into the engine's record.
        if (mInfo.mInfoVersion >= 4)
        {
            mInfo.mBlockSize = blockSize;
            WriteInfoBack();
        }
        mRebufferizer.SetBlockSize(blockSize);
        CLOG(kProcess, CLog::kNotice, "Changed rebufferized buffer size to ", blockSize, " samples");
    }
    CLOG(kProcess, CLog::kNotice, "SetUpProcessing to audio engine, samplerate=", *sampleRate);
    return mProcessor->SetSampleRate(sampleRate);
}

// Copies the info into the record the engine keeps for its version. SetUpProcessing calls it from
// version 4 on, so versions 2 and 3 need no case.
void PlugInHandler::WriteInfoBack()
{
    IProcessor& processor = *mProcessor;
    const Info& fields = mInfo;
    switch (mInfo.mInfoVersion)
    {
    case 4: processor.mInfoV4 = fields; break;
    case 5: processor.mInfoV5 = fields; break;
    case 6:
    case 7:
    // The cast restricts the assignment to the common fields, so the record's sample-rate limits
    // keep their values. Version 9 writes them separately.
    case 8: static_cast<Info&>(processor.mInfoV6) = fields; break;
    case 9:
        static_cast<Info&>(processor.mInfoV6) = fields;
        processor.mInfoV6.mSampleRateMin = mInfo.mSampleRateMin;
        processor.mInfoV6.mSampleRateMax = mInfo.mSampleRateMax;
        break;
    default: break;
    }
}

bool PlugInHandler::SetRequiredBlockSize(std::optional<std::uint32_t> blockSize)
{
    // An oversized request also lifts the requirement that was in force, so later blocks are not
    // checked against it. An empty optional lifts it as well, but counts as success.
    if (blockSize && *blockSize >= kMaxBlockSize)
    {
        mRebufferizer.SetRequiredBlockSize(std::nullopt);
        return false;
    }
    mRebufferizer.SetRequiredBlockSize(blockSize);
    return true;
}

bool PlugInHandler::Terminate()
{
    if (!mInitialised)
    {
        CLOG(kProcess, CLog::kError, "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    // If the engine refuses, nothing is cleared and the handler stays initialised, so the call can
    // be repeated.
    if (mProcessor != nullptr && !mProcessor->Terminate())
        return false;
    // Index before table, for the same reason as in Init.
    mParameterIndex.Clear();
    mParameterTable.clear();
    mNameTable.clear();
    mInitialised = false;
    return true;
}

// Polls the engine and reacts to changes: the start of a load stores the time, its end logs the
// duration. Engines below version 7 are not asked and count as not loading.
bool PlugInHandler::UpdateLoadingState()
{
    if (mInfo.mInfoVersion < 7 || mProcessor == nullptr)
        return false;
    const bool loading = mProcessor->IsLoading();
    if (loading != mLoading)
    {
        const std::int64_t now = NowNanoseconds();
        if (loading)
            mLoadStart = now;
        else
            mAudioLog.Push(kAsyncLoadDuration, (now - mLoadStart) / 1000000);
    }
    mLoading = loading;
    return loading;
}

void PlugInHandler::DrainAudioLog()
{
    mAudioLog.Drain([this](const AudioLogMessage& message, const AudioThreadLog::Values& values) {
        // Load durations are treated apart: they are written with the handler's name and also
        // recorded with the performance manager, if there is one. All other messages are written
        // as they are.
        if (&message != &kAsyncLoadDuration)
        {
            AudioThreadLog::Write(message, values);
            return;
        }
        CLOG(message.mCategory, message.mLevel, mName, ": ", AudioThreadLog::Format(message, values));
        if (mPerformanceManager != nullptr)
            mPerformanceManager->SetNamedValue(mName + ": async load duration", "ms", static_cast<float>(values[0]));
    });
    // Messages that found no room are reported as a number, after those that did.
    AudioThreadLog::ReportDropped(mAudioLog.TakeDropped());
}

// ---------------------------------------------------------------------------
// Parameters

const ParameterInfoMap& PlugInHandler::GetParameterInfoMap(int) const
{
    return mParameterTable;
}

const ParameterInfo* PlugInHandler::FindParameterInfo(int, std::uint32_t id) const
{
    // The first argument, which selects the engine's or the pre-processor's table, has no effect
    // here. MultiPlugInHandler overrides the method to honour it.
    return mParameterIndex.Find(id);
}

bool PlugInHandler::SetParameterByDescriptor(const ParamDescriptor& descriptor, float value)
{
    return CanCallEngine() && mProcessor->SetParameter(descriptor.mEngineParamId, value);
}

bool PlugInHandler::GetParameter(std::uint32_t id, float& value)
{
    return CanCallEngine() && mProcessor->GetParameter(id, value);
}

bool PlugInHandler::SetDataParameter(std::uint32_t id, const void* data, std::uint32_t* size)
{
    return CanCallEngine() && mProcessor->SetDataParameter(id, data, size);
}

bool PlugInHandler::GetDataParameter(std::uint32_t id, void* data, std::uint32_t* size)
{
    return CanCallEngine() && mProcessor->GetDataParameter(id, data, size);
}

bool PlugInHandler::SetParameter(const ParameterPacket& packet)
{
    if (!CanCallEngine())
        return false;
    // The engine's own answer is ignored: the result tells the caller whether this id triggers a
    // transition.
    mProcessor->SetParameter(packet.mId, packet.mValue);
    return IsTransitionTriggerParameter(packet.mId);
}

bool PlugInHandler::IsPreProcessorParameter(std::uint32_t) const
{
    // This and the other pre-processor methods below are the answers of a handler that has none.
    // They let callers treat both kinds of handler alike; MultiPlugInHandler overrides them.
    return false;
}

std::optional<std::uint32_t> PlugInHandler::FindPreProcessorParameterId(const std::string&) const
{
    return std::nullopt;
}

void PlugInHandler::BindSharedParameter(std::uint32_t id, std::uint32_t otherId)
{
    // A second binding of the same id replaces the first.
    mSharedParameters[id] = otherId;
}

bool PlugInHandler::IsPreProcessorActive() const
{
    return false;
}

std::int32_t PlugInHandler::GetPreProcessorValueNb(std::uint32_t) const
{
    return 0;
}

void PlugInHandler::SetPreProcessorHandler(PrePlugInHandler*) {}

void PlugInHandler::SetPreProcessorActive(bool) {}

void PlugInHandler::AddPreProcessorForwardedParameter(std::uint32_t) {}

void PlugInHandler::AddTransitionTriggerParameter(std::uint32_t id)
{
    mTransitionTriggers.insert(id);
}

const SharedParameterMap& PlugInHandler::GetSharedParameterMap() const
{
    return mSharedParameters;
}

std::optional<std::uint32_t> PlugInHandler::FindParameterId(const std::string& name) const
{
    const auto it = mNameTable.find(name);
    if (it == mNameTable.end())
        return std::nullopt;
    // The id found already includes the offset given to Init.
    return it->second;
}

std::int32_t PlugInHandler::GetValueNb(std::uint32_t id) const
{
    if (mAllContinuous)
        return 0;
    const ParameterInfo* info = mParameterIndex.Find(id);
    // Zero stands for a continuous parameter and also for an id the table does not have.
    return info == nullptr ? 0 : info->mValueCount;
}

bool PlugInHandler::IsTransitionTriggerParameter(std::uint32_t id) const
{
    return mTransitionTriggers.count(id) != 0;
}

// ---------------------------------------------------------------------------
// Packets and scaling

bool PlugInHandler::CreateParameterPacket(const ParamDescriptor& descriptor, float value,
                                          ParameterPacket& packet) const
{
    // Both fields are written before any check, so the packet is changed even when the call
    // returns false. Offset 0 places the change at the start of the block.
    packet.mId = descriptor.mEngineParamId;
    packet.mOffset = 0;
    // Every host change passes here: the failures are told elsewhere.
    const ParameterInfo* info =
        mInitialised ? FindParameterInfo(static_cast<int>(descriptor.mTransmission), descriptor.mEngineParamId) : nullptr;
    // An entry with an empty name is treated like a missing one: no packet goes out for it.
    if (info == nullptr || info->mName[0] == '\0')
        return ReportNoPacket(descriptor, info, CLOG_HERE);
    if (!descriptor.mIsList)
    {
        packet.mValue = value; // a continuous value goes as it is
        return true;
    }
    // On the audio thread messages are pushed into the log and written later. A null pointer tells
    // the code below, and the scaling, to write directly.
    AudioThreadLog* audioLog = mOnAudioThread.load(std::memory_order_relaxed) ? &mAudioLog : nullptr;
    float result = -1.0f;
    // A failed scaling is logged, but the packet is still delivered.
    if (!ScaleParamValueToIProcessor(descriptor, value, info->mValueCount, result, audioLog))
    {
        if (audioLog != nullptr)
            audioLog->Push(kCannotMap, descriptor.mEngineParamId.Load());
        else
            CLOG_LOCATED("parameters", CLog::kError, "couldnot map");
    }
    packet.mValue = result; // the unscaled value when the scaling failed
    return true;
}

bool PlugInHandler::ReportNoPacket(const ParamDescriptor& descriptor, const ParameterInfo* info,
                                   const CLog::Location& where) const
{
    // Tells the reasons apart in the order CreateParameterPacket meets them: not initialised, id
    // unknown, name empty. Every path returns false, so the caller can return the result as its
    // own. Pushed messages carry numbers only; the descriptor's name appears just in the directly
    // written form.
    AudioThreadLog* audioLog = mOnAudioThread.load(std::memory_order_relaxed) ? &mAudioLog : nullptr;
    if (!mInitialised)
    {
        if (audioLog != nullptr)
            audioLog->Push(kNotInitialised);
        else
            CLOG("internal", CLog::kError, " The Pluginhandler is not initialized ", where);
        return false;
    }
    if (info == nullptr)
    {
        const int which = static_cast<int>(descriptor.mTransmission);
        const std::size_t tableSize = GetParameterInfoMap(which).size();
        if (audioLog != nullptr)
            audioLog->Push(kUnknownEngineParam, descriptor.mEngineParamId.Load(), static_cast<std::int64_t>(tableSize));
        else
            CLOG("internal", CLog::kError, where, "processor param id ", descriptor.mEngineParamId.Load(), " (",
                 descriptor.mName, ") not found on audio engine (map size is ", tableSize, ") '", mName, "'");
        return false;
    }
    if (audioLog != nullptr)
        audioLog->Push(kUnnamedEngineParam, descriptor.mEngineParamId.Load());
    else
        CLOG(kProcess, CLog::kError, where, "error paramid unknown");
    return false;
}

bool PlugInHandler::ScaleParamValueToIProcessor(const ParamDescriptor& descriptor, float value,
                                                std::int32_t valueCount, float& result, AudioThreadLog* audioLog)
{
    // Set first, so that every failure below leaves the unscaled value in the result.
    result = value;
    if (!descriptor.mIsList)
        return true;
    const ItemList& list = descriptor.GetItemList();
    const std::size_t items = list.mItems.size();
    // Three steps: normalised value to list position, position to engine value, engine value back
    // to 0..1. With 3 items, engine values {0, 2, 5} and 6 engine steps, 0.5 gives position 1,
    // engine value 2 and the result 2 / 5 = 0.4.
    std::int64_t index = items == 0 ? 0 : StepIndex(value, items);
    if (!list.mAutomaticValues)
    {
        if (static_cast<std::size_t>(index) >= list.mProcessorValues.size())
        {
            if (audioLog != nullptr)
                audioLog->Push(kListValueOutside, index, static_cast<std::int64_t>(list.mProcessorValues.size()));
            else
                CLOG("parameters", CLog::kError, "wrong value to map", CLog::Var("desc_value_mapped", index),
                     CLog::Var("processor_values_size", list.mProcessorValues.size()));
            return false;
        }
        index = list.mProcessorValues[static_cast<std::size_t>(index)];
    }
    // An engine that reports no steps is taken to have as many as the list has items.
    const auto count = valueCount != 0 ? static_cast<std::uint32_t>(valueCount) : static_cast<std::uint32_t>(items);
    // Compared as unsigned, so a negative engine value becomes huge and is refused together with
    // those that are too large. A count of 0 refuses everything.
    if (static_cast<std::uint32_t>(index) < count)
    {
        // With a single step the divisor would be 0; the one possible value is 0.
        result = count - 1 != 0 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
        return true;
    }
    if (audioLog != nullptr)
        audioLog->Push(kEngineValueOutside, index, count);
    else
        CLOG_LOCATED("parameters", CLog::kError, "wrong value to map", CLog::Var("desc.mName", descriptor.mName),
                     CLog::Var("desc_value_mapped", index), CLog::Var("inProcessorValueNb", count));
    return false;
}

float PlugInHandler::ScaleIProcessorValueToParam(const ParamDescriptor& descriptor, float value,
                                                 std::int32_t valueCount)
{
    if (!descriptor.mIsList)
        return value;
    const ItemList& list = descriptor.GetItemList();
    const std::size_t items = list.mItems.size();
    const std::size_t count = valueCount != 0 ? static_cast<std::uint32_t>(valueCount) : items;
    // The way back: 0.4 with 6 steps gives engine value 2, found at position 1 of {0, 2, 5}, and 1
    // / (3 - 1) = 0.5. If an engine value occurs twice, the first position is used.
    const std::int64_t engineIndex = count == 0 ? 0 : StepIndex(value, count);
    const auto found = std::find(list.mProcessorValues.begin(), list.mProcessorValues.end(), engineIndex);
    if (found != list.mProcessorValues.end())
    {
        const auto position = static_cast<float>(found - list.mProcessorValues.begin());
        return items > 1 ? position / static_cast<float>(items - 1) : 0.0f;
    }
    CLOG_LOCATED("parameters", CLog::kError, "wrong value to map", CLog::Var("inDesc.mName", descriptor.mName),
                 CLog::Var("processor_values_size", list.mProcessorValues.size()),
                 CLog::Var("processor_int", engineIndex), CLog::Var("inProcessorValueNb", valueCount));
    // An engine value missing from the list is logged and shown as the first item.
    return 0.0f;
}

// ---------------------------------------------------------------------------
// Processing

bool PlugInHandler::Process(ProcessData& data)
{
    if (!CanCallEngine())
        return false;
    // The direct call passes the host's structure as it is, without id translation or output
    // collection.
    if (mInfo.mInfoVersion <= 1)
    {
        ScopedFlushDenormals flush;
        return mProcessor->Process(&data);
    }
    return ProcessBlocks(data);
}

bool PlugInHandler::ProcessPreProcessor(ProcessData&)
{
    return false;
}

bool PlugInHandler::ProcessBlocks(ProcessData& data)
{
    const std::optional<std::uint32_t>& required = mRebufferizer.GetRequiredBlockSize();
    // The check comes before any data is handed over, so a refused block leaves the engine
    // untouched.
    if (required && *required != data.mFrameCount)
    {
        mAudioLog.Push(kRequiredSizeMismatch, *required, data.mFrameCount);
        return false;
    }
    // Most blocks carry no data value: they pay for no floating-point mode switch.
    if (data.mDataIn != nullptr && data.mDataInCount != 0)
    {
        ScopedFlushDenormals flush;
        for (std::uint32_t i = 0; i < data.mDataInCount; ++i)
        {
            const DataPacket& packet = data.mDataIn[i];
            // Ids below the offset belong to another engine, and subtracting would wrap them to
            // huge ones. With an offset of 120, id 122 reaches the engine as 2.
            if (packet.mId < mIdOffset)
                continue;
            // The packet is const and the engine takes a pointer to the size, so it gets a copy.
            std::uint32_t size = packet.mSize;
            mProcessor->SetDataParameter(packet.mId - mIdOffset, packet.mData, &size);
        }
    }
    const bool result = mRebufferizer.Process(data, *this);
    // Runs once per host block, after all engine blocks in it are done.
    CollectEngineOutputs(data);
    return result;
}

void PlugInHandler::CollectEngineOutputs(ProcessData& data)
{
    DataPacket* dataOut = nullptr;
    std::uint32_t dataCount = 0;
    if (mProcessor->GetOutputDataParameterChanges(&dataOut, &dataCount))
    {
        // The entries stay the engine's; only their ids move into our id space.
        data.mDataOut = dataOut;
        // A count without a list becomes 0, so the loop below never follows a null pointer.
        data.mDataOutCount = dataOut != nullptr ? dataCount : 0;
        if (mIdOffset != 0)
            for (std::uint32_t i = 0; i < data.mDataOutCount; ++i)
                dataOut[i].mId += mIdOffset;
    }
    // Engines with the MIDI-output flag fill the lists the re-blocker hands on.
    if (mInfo.mMidiOutputFlag)
        return;
    CorvaneMIDIPacket* events = nullptr;
    std::uint32_t count = 0;
    const bool any = mProcessor->GetOutputMidiEvents(&events, &count);
    // Cleared before the early returns, so that a block without events does not show the count of
    // an earlier one.
    data.mMidiOutCount = 0;
    if (!any || data.mMidiOut == nullptr || events == nullptr || count == 0)
        return;
    // The host's list has a fixed capacity. The first events are kept and the number of the others
    // is logged.
    const std::uint32_t kept = std::min(count, ProcessDataWithBuffers::kMidiOutCapacity);
    std::copy_n(events, kept, data.mMidiOut);
    data.mMidiOutCount = kept;
    if (count > kept)
        mAudioLog.Push(kMidiLost, count - kept);
}

bool PlugInHandler::ProcessEngineBlock(ProcessDataWithBuffers& block)
{
    ScopedFlushDenormals flush;
    IProcessor& processor = *mProcessor;
    // The engine takes a block's values and events at its start: they go
    // in the order of their samples (values first at one sample), so a
    // panic after a note-on in the same engine block releases that note.
    const std::uint32_t values = block.mParametersInCount;
    // Lives outside the lambda, so each call goes on where the last one stopped and every value is
    // sent once. This relies on the values being sorted by offset.
    std::uint32_t next = 0;
    const auto setUpTo = [&](std::int64_t offset) {
        for (; next < values && block.mParametersIn[next].mOffset <= offset; ++next)
        {
            const ParameterPacket& packet = block.mParametersIn[next];
            if (packet.mId == ParameterPacket::kNoParameter)
                mAudioLog.Push(kNoParameterId);
            else if (packet.mId >= mIdOffset)
                processor.SetParameter(packet.mId - mIdOffset, packet.mValue);
        }
    };
    processor.BeginParameterChanges();
    std::uint32_t event = 0;
    for (; event < block.mMidiInCount; ++event)
    {
        // With values at 0 and 64 and events at 32 and 96, the engine gets value 0, event 32,
        // value 64, event 96.
        setUpTo(block.mMidiIn[event].mOffset);
        // Once all values are out, the remaining events need no change brackets between them. This
        // event has not been sent yet; the loop after the last EndParameterChanges begins with it.
        if (next == values)
            break;
        // The bracket is closed around each event, so that the engine receives the values before
        // it as a finished set of changes.
        processor.EndParameterChanges();
        processor.ProcessMidiEvent(&block.mMidiIn[event]);
        processor.BeginParameterChanges();
    }
    // Sends the values that lie after the last event, or all of them when there are no events.
    setUpTo(std::numeric_limits<std::int64_t>::max());
    processor.EndParameterChanges();
    for (; event < block.mMidiInCount; ++event)
        processor.ProcessMidiEvent(&block.mMidiIn[event]);

    const bool result = (processor.*mProcessFunction)(&block);

    ParameterPacket* packets = nullptr;
    std::uint32_t count = 0;
    const bool any = processor.GetOutputParameterChanges(&packets, &count);
    // Cleared first, so that a block without changes does not pass on the previous block's count.
    block.mParametersOutCount = 0;
    if (any && packets != nullptr && count != 0)
    {
        const std::uint32_t kept = std::min(count, ProcessDataWithBuffers::kParametersOutCapacity);
        for (std::uint32_t i = 0; i < kept; ++i)
        {
            // The stamp marks the parameter as reported by the engine in this block. Ids beyond
            // the vector are passed on without one.
            if (packets[i].mId < mReportedIn.size())
                mReportedIn[packets[i].mId] = mBlockStamp;
            // The packet is copied and the offset added to the copy, so the engine's own list
            // keeps its ids.
            block.mParametersOut[i] = packets[i];
            block.mParametersOut[i].mId += mIdOffset;
        }
        block.mParametersOutCount = kept;
        if (count > kept)
            mAudioLog.Push(kParametersLost, count - kept);
    }
    return result;
}

float PlugInHandler::GetEngineValue(std::uint32_t id)
{
    float value = 0.0f;
    // The offset test comes first and keeps the subtraction from wrapping. An id of another engine
    // and one the engine cannot answer both read as 0.
    if (id < mIdOffset || !mProcessor->GetParameter(id - mIdOffset, value))
        return 0.0f;
    return value;
}

} // namespace Corvane::WrapperLib
