/*
 * Loads audio files into numbered slots and reports changes to the viewers of each slot. A
 * parameter change enters at UpdateViewFromModel, which finds the slot, loads or clears it,
 * notifies its listeners if the content changed and then emits "HasSampleInSlot". Loads share the
 * single reader mReader, which LoadSampleFile closes on its way out, so two loads must not
 * overlap. Listeners and memory point at each other, and whichever is destroyed first clears the
 * link.
 */
#include "jucecorvanelib/src/widgets/MultiSampleMemory.h"

#include "jucecorvanelib/src/AudioFile/SndfileWrapper.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/SwappableSampleMemory.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <exception>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kSamplePathPrefix = "sample-path-";

std::string MissingFileText(const std::string& path)
{
    return "An error occured when trying to load the sample " + path +
           ". The file may be missing or is not a valid audio file.";
}

/** Closes the reader on every way out of a load. */
struct ReaderCloser
{
    // Refers to the memory's shared reader and does not own it, so the reader can be opened again
    // by the next load.
    SoundFile& file;
    ~ReaderCloser() { SndfileWrapper::Close(file); }
};
} // namespace

MultiSampleMemory::Listener::~Listener()
{
    // The pointer is null when the memory went first. Removal uses the current listenSlot, so code
    // that changes the slot has to move the registration along with it, or the old set keeps a
    // dangling pointer.
    if (memory != nullptr)
        memory->RemoveListener(this, listenSlot);
}

// With no sample path parameters, UpdateViewFromModel ignores each id it is given, and without an
// owner there is no popup to show errors in.
MultiSampleMemory::MultiSampleMemory(std::string title, int memoryIndex, std::size_t slotCount)
    : IViewControlled(nullptr, std::vector<int>{}, nullptr), mTitle(std::move(title)), mMemoryIndex(memoryIndex),
      mListeners(slotCount), mSamples(slotCount), mPaths(slotCount)
{
    mSignals.RegisterSignal("HasSampleInSlot", &mHasSampleInSlot);
}

MultiSampleMemory::MultiSampleMemory(const Declaration& declaration,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     DeclarativeUI::SmartComponent* owner)
    : IViewControlled(generator, declaration.paramIds, nullptr), mTitle(declaration.title),
      mMemoryIndex(declaration.memoryIndex), mMaxDurationMs(declaration.maxDurationMs),
      mListeners(declaration.samplePathIds.size()), mSamples(declaration.samplePathIds.size()),
      mPaths(declaration.samplePathIds.size()), mSamplePathParams(declaration.samplePathIds), mOwner(owner)
{
    // A slot's file name is read with GetDataText, so a parameter that does not hold data is
    // refused here and not at the first load.
    for (const int id : mSamplePathParams)
        if (!GetParameterController(id).IsData())
            CORVANE_THROW("MultiSampleMemory : sample path parameters should all be data.");
    mSignals.RegisterSignal("HasSampleInSlot", &mHasSampleInSlot);
}

MultiSampleMemory::~MultiSampleMemory()
{
    // The loop runs over a copy because a listener may remove itself from its callback. It must
    // still exist afterwards, since its pointer is cleared next. One that follows all slots is in
    // each set and is called once per slot.
    for (auto& listeners : mListeners)
        for (Listener* listener : std::set<Listener*>(listeners))
        {
            listener->OnMemoryDestroyed();
            listener->memory = nullptr;
        }
    SndfileWrapper::Close(mReader);
}

MultiSampleMemory::Declaration MultiSampleMemory::ReadDeclaration(XmlNode& node, DeclarativeUI::SShared& context,
                                                                  const std::string& owner, const std::string& tag)
{
    Declaration d;
    d.title = context.GetRequiredAttribute("title", &node, nullptr, XMLUtils::NameOf(node));
    DeclarativeUI::ParametersAttributes params(node, d.title, context, "param");
    d.memoryIndex = XMLUtils::GetRequiredAttributeAs<int>("memory-index", &node, nullptr,
                                                          context.GetDoubleConstants(), {}, INT_MAX);
    d.maxDurationMs = static_cast<std::uint64_t>(XMLUtils::GetComputedAttributeOr(
        "max-duration", &node, nullptr, 60000.0, context.GetDoubleConstants(), 1.8446744073709552e19));
    d.paramIds = params.paramIndices;
    d.titles = params.entries;
    // Pads missing titles with empty strings, so the loop below can index titles by parameter.
    d.titles.resize(d.paramIds.size());
    // Titles count from 1 and slots from 0, and numbers must appear in rising order. For the
    // titles gain, sample-path-1, sample-path-3, sample-path-2, the 3 is passed over because 2 is
    // expected, and the result is two slots.
    std::size_t next = 1;
    for (std::size_t i = 0; i < d.paramIds.size(); ++i)
        if (d.titles[i] == kSamplePathPrefix + std::to_string(next))
        {
            d.samplePathIds.push_back(d.paramIds[i]);
            ++next;
        }
    if (d.samplePathIds.empty())
        CORVANE_THROW(owner + " : " + tag + " must declare at least one sample with a multiple_params titled " +
                      kSamplePathPrefix + "N.");
    return d;
}

std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(XmlNode& node, DeclarativeUI::SShared& context)
{
    const Declaration d = ReadDeclaration(node, context, "MultiSampleMemory", "multi_sample_memory");
    return std::make_unique<MultiSampleMemory>(d, context.controllerGenerator, context.rootComponent);
}

std::unique_ptr<DeclarativeUI::ISampleMemory> MultiSampleMemory::CreateForBuilder(XmlNode& node,
                                                                                  DeclarativeUI::SShared& context,
                                                                                  bool swappable)
{
    if (swappable)
        return SwappableSampleMemory::Create(node, context);
    return Create(node, context);
}

void MultiSampleMemory::AddListener(Listener* listener, std::int64_t slot)
{
    // Only the sets change here: the caller has to set the listener's memory and listenSlot to
    // match. Adding the same listener twice keeps one entry.
    if (slot == -1)
        for (auto& listeners : mListeners)
            listeners.insert(listener);
    else if (slot >= 0 && static_cast<std::size_t>(slot) < mListeners.size())
        mListeners[static_cast<std::size_t>(slot)].insert(listener);
}

void MultiSampleMemory::RemoveListener(Listener* listener, std::int64_t slot)
{
    if (slot == -1)
        for (auto& listeners : mListeners)
            listeners.erase(listener);
    else if (slot >= 0 && static_cast<std::size_t>(slot) < mListeners.size())
        mListeners[static_cast<std::size_t>(slot)].erase(listener);
}

const SampleData* MultiSampleMemory::GetSample(std::size_t slot) const
{
    return slot < mSamples.size() ? &mSamples[slot] : nullptr;
}

bool MultiSampleMemory::IsSlotEmpty(std::size_t slot) const
{
    // An index outside the slots counts as not empty, so a caller cannot use this as a range
    // check.
    if (slot >= mSamples.size())
        return false;
    const SampleData* sample = GetSample(slot);
    // GetSample is virtual, so an override may return null even for a valid slot; that counts as
    // empty.
    return sample == nullptr || sample->channels == 0;
}

std::string_view MultiSampleMemory::GetSamplePath(std::size_t slot) const
{
    return slot < mPaths.size() ? std::string_view(mPaths[slot]) : std::string_view();
}

bool MultiSampleMemory::ClearSlot(std::size_t slot)
{
    if (slot >= mSamples.size())
        return false;
    // The empty record comes from a virtual method, so a derived memory decides what a cleared
    // slot holds. The result is true even if the slot was empty before.
    mSamples[slot] = MakeEmptySample();
    return true;
}

bool MultiSampleMemory::StoreSample(std::size_t slot, SampleData&& sample)
{
    if (slot >= mSamples.size())
        return false;
    // Neither the listeners nor the signal hear of this. The caller follows up with
    // NotifySampleChanged once the record is in place.
    mSamples[slot] = std::move(sample);
    return true;
}

bool MultiSampleMemory::LoadSampleInSlot(std::size_t slot, const std::string& path)
{
    if (slot >= mSamples.size())
        return false;
    std::string error;
    // A failure without text, as for an unsupported channel count, is neither logged nor shown.
    const bool loaded = LoadSampleFile(path, mSamples[slot], error);
    if (!loaded && !error.empty())
    {
        CLOG("gui", CLog::kWarning, error);
        ShowError(error);
    }
    return loaded;
}

void MultiSampleMemory::ShowError(const std::string& text)
{
    // The popup is looked up at the first error and then cached. While none is found, each later
    // error searches again.
    if (mMessagePopup == nullptr && mOwner != nullptr)
        mMessagePopup = dynamic_cast<IMessagePopup*>(mOwner->FindChildRecursive("MessagePopup", true));
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetKind(IMessagePopup::kError);
    mMessagePopup->ShowMessage(text);
    mMessagePopup->GetComponent().Show();
}

bool MultiSampleMemory::LoadSampleFile(const std::string& path, SampleData& out, std::string& error)
{
    error.clear();
    // Declared outside the try block, so the reader is closed after the handlers too. It also runs
    // when opening failed.
    const ReaderCloser closer{mReader};
    try
    {
        // Only regular files are opened: a FIFO or device named by a preset
        // would block or stream forever on the GUI thread.
        if (GetPathStatus(path) != PathStatus::kFile || !SndfileWrapper::Open(mReader, path) ||
            mReader.handle == nullptr || mReader.info.frames <= 0)
        {
            error = MissingFileText(path);
            return false;
        }
        const int rate = mReader.info.samplerate;
        // Checked before the rate is used as a divisor further down.
        if (rate < 1 || rate > kMaxSampleRate)
        {
            error = path + " has an unsupported sample rate.";
            return false;
        }
        const int channels = mReader.info.channels;
        if (channels != 1 && channels != 2)
            return false;
        // The ms limit ReadAll gets never reaches past kMaxFrames per channel.
        const std::uint64_t capMs = kMaxFrames * 1000 / static_cast<std::uint64_t>(rate);
        // A declared limit of 0 means no limit of its own, but the frame cap still holds. At 48000
        // Hz the cap is 699050 ms, so the default 60000 applies; at 768000 Hz it is 43690 ms and
        // the cap wins.
        const std::uint64_t limitMs = mMaxDurationMs == 0 ? capMs : std::min(mMaxDurationMs, capMs);
        std::vector<float> left;
        std::vector<float> right;
        if (!SndfileWrapper::ReadAll(mReader, left, right, limitMs))
        {
            error = MissingFileText(path);
            return false;
        }
        // Measured from the frames actually read, not from the header. With the minimum of 1 ms at
        // 44100 Hz, 44 frames give about 0.998 ms and are refused, while 45 give about 1.02 ms and
        // pass.
        const float lengthMs = static_cast<float>(left.size()) * (999.99994f / static_cast<float>(rate));
        if (lengthMs < static_cast<float>(mMinimumLengthMs))
        {
            error = path + " length is less than " + std::to_string(mMinimumLengthMs) + "ms.";
            return false;
        }
        SampleData loaded;
        loaded.channels = channels;
        loaded.sampleRate = static_cast<float>(rate);
        // Has to come before the move on the next line, which takes the samples out of left.
        loaded.frames = left.size();
        loaded.channel[0] = std::move(left);
        if (channels == 2)
            loaded.channel[1] = std::move(right);
        // The caller's record is touched only here, after each check has passed, so a failed load
        // leaves the old sample in the slot.
        out = std::move(loaded);
        return true;
    }
    catch (const std::exception& e)
    {
        // Running out of memory while reading also arrives here as a standard exception and
        // becomes a message instead of leaving the load.
        error = "The following error occured when trying to load the sample " + path + ": " + e.what();
    }
    catch (...)
    {
        error = "An unknown error occured when trying to load the sample " + path +
                ". It is possible that you are trying to load a file too heavy for your system.";
    }
    return false;
}

std::size_t MultiSampleMemory::SlotOfParam(int paramId) const
{
    // An unknown id gives the end of the list and so the slot count, which callers test for. If an
    // id is listed twice, the first slot is taken.
    const auto found = std::find(mSamplePathParams.begin(), mSamplePathParams.end(), paramId);
    return static_cast<std::size_t>(found - mSamplePathParams.begin());
}

void MultiSampleMemory::EmitHasSample(std::size_t slot)
{
    mHasSampleInSlot(static_cast<int>(slot), IsSlotEmpty(slot) ? 0 : 1);
}

void MultiSampleMemory::OnAllGUILoaded()
{
    for (const int paramId : mSamplePathParams)
    {
        // Caught per parameter, so one sample that fails does not keep the later slots from
        // loading.
        try
        {
            UpdateViewFromModel(paramId);
        }
        catch (const std::exception& e)
        {
            CLOG("gui", CLog::kError, "[MultiSampleMemory] ", GetName(), ": the sample of parameter ", paramId,
                 " could not be loaded: ", e.what());
        }
    }
}

void MultiSampleMemory::UpdateViewFromModel(int paramId)
{
    const std::size_t slot = SlotOfParam(paramId);
    if (slot >= mSamplePathParams.size())
        return;
    const std::string path = GetParameterController(paramId).GetDataText();
    bool changed = false;
    if (!path.empty())
    {
        // Recorded before loading, so after a failed load GetSamplePath names the new file while
        // the slot still holds the previous sample. The same path given again is loaded again.
        mPaths[slot] = path;
        changed = LoadSampleInSlot(slot, path);
    }
    else if (!mPaths[slot].empty())
    {
        // Reached only if the parameter named a file before. A slot filled through StoreSample has
        // no path and is not wiped by an empty parameter.
        mPaths[slot].clear();
        changed = ClearSlot(slot);
    }
    if (changed)
        NotifySampleChanged(slot);
    // Sent even when nothing changed, so receivers also get the state after a failed load and at
    // startup. It follows the listeners' notification.
    EmitHasSample(slot);
}

// Runs over a copy of the set, because callbacks may add, remove or destroy listeners. Membership
// is tested again before each pointer is used: if the first listener destroys the second, the
// second's destructor has erased it from the set and it is skipped.
void MultiSampleMemory::NotifySampleChanged(std::size_t slot)
{
    if (slot >= mListeners.size())
        return;
    // A listener may move to another slot from its notification.
    for (Listener* listener : std::set<Listener*>(mListeners[slot]))
        if (mListeners[slot].count(listener) != 0 &&
            (listener->listenSlot == static_cast<std::int64_t>(slot) || listener->listenSlot == -1))
            listener->OnSampleChanged(static_cast<std::int64_t>(slot));
}

std::int64_t MultiSampleMemory::ReadListenSlot(const XmlNode& node, const DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const std::string text = context.GetRequiredAttribute("listen-slot", &node, style, {});
    if (text == "all")
        return -1;
    // The expression is computed as a double and the cast drops its fraction, so 2.9 selects slot
    // 2.
    return static_cast<std::int64_t>(
        XMLUtils::GetComputedAttribute("listen-slot", &node, style, context.GetDoubleConstants(), {}, DBL_MAX));
}

} // namespace Corvane::JuceCorvaneLib
