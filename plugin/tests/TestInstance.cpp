/*
 * Creates the plugin's first factory class, finds its controller and processor sides by interface
 * query and drives them in the order a VST3 host would. Set-up and processing start must succeed
 * before blocks can be played, and stopping and terminating undo the same steps backwards. Two
 * flags record how far the instance has come, so the stopping calls can be repeated and an
 * instance whose initialisation failed is still released.
 */
#include "plugin/tests/TestInstance.h"

#include <public.sdk/source/common/memorystream.h>

namespace Corvane::Test
{

using namespace Steinberg;

namespace
{
// Keeps the low byte of each UTF-16 unit up to the terminating zero, so ASCII titles and units
// come through unchanged.
std::string Narrow(const Vst::TChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}
} // namespace

TestInstance::TestInstance(TestHost& host)
{
    IPluginFactory* factory = host.GetPluginFactory();
    if (factory == nullptr)
        return;
    PClassInfo info;
    // The && stops at the first failure, so createInstance runs only with a class id that was
    // read. The reference it hands out stays in the raw mComponent until the destructor releases
    // it.
    const bool made =
        factory->getClassInfo(0, &info) == kResultOk &&
        factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&mComponent)) == kResultOk;
    factory->release();
    if (!made)
    {
        mComponent = nullptr;
        return;
    }
    mController = FUnknownPtr<Vst::IEditController>(mComponent);
    mProcessor = FUnknownPtr<Vst::IAudioProcessor>(mComponent);
    mInitialised = mComponent->initialize(static_cast<Vst::IHostApplication*>(&host.GetHostApplication())) == kResultOk;
}

void TestInstance::Terminate()
{
    if (mComponent == nullptr)
        return;
    // Processing has to end before terminate(), and mInitialised limits terminate() to a component
    // whose initialize() succeeded.
    StopProcessing();
    if (mInitialised)
        mComponent->terminate();
    mInitialised = false;
}

TestInstance::~TestInstance()
{
    if (mComponent == nullptr)
        return;
    Terminate();
    // These two hold references of their own and drop them before the component's is released.
    mProcessor = nullptr;
    mController = nullptr;
    mComponent->release();
}

std::optional<Vst::ParamID> TestInstance::FindParameter(const std::string& title) const
{
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(i, info) == kResultOk && Narrow(info.title) == title)
            return info.id;
    }
    return std::nullopt;
}

std::string TestInstance::ValueText(Vst::ParamID id, double normalized) const
{
    Vst::String128 text{};
    mController->getParamStringByValue(id, normalized, text);
    std::string shown = Narrow(text);
    // The unit is looked up by id, since the list is indexed by position: text "-6.0" with unit
    // "dB" gives "-6.0 dB".
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(i, info) == kResultOk && info.id == id && info.units[0] != 0)
            shown += " " + Narrow(info.units);
    }
    return shown;
}

bool TestInstance::StartProcessing(double sampleRate, int32 blockSize, Vst::ProcessModes mode)
{
    Vst::ProcessSetup setup{mode, Vst::kSample32, blockSize, sampleRate};
    if (!mProcessor || mProcessor->setupProcessing(setup) != kResultOk || mComponent->setActive(true) != kResultOk)
        return false;
    mProcessor->setProcessing(true);
    mProcessing = true;
    mBlock.SetUp(blockSize, mEvents, mChanges);
    return true;
}

void TestInstance::StopProcessing()
{
    if (!mProcessing)
        return;
    mProcessor->setProcessing(false);
    mComponent->setActive(false);
    mProcessing = false;
}

std::string TestInstance::SaveState()
{
    auto stream = owned(new MemoryStream);
    if (mComponent->getState(stream) != kResultOk)
        return {};
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

bool TestInstance::RestoreState(const std::string& state)
{
    auto stream = owned(new MemoryStream);
    stream->write(const_cast<char*>(state.data()), static_cast<int32>(state.size()), nullptr);
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    if (mComponent->setState(stream) != kResultOk)
        return false;
    // Reading moved the position, so the controller's turn needs a second rewind.
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    return mController->setState(stream) == kResultOk;
}

bool TestInstance::Process(const std::vector<std::int16_t>& notes,
                           const std::vector<std::pair<Vst::ParamID, double>>& changes)
{
    // Without clearing, the last block's notes and changes would be sent again.
    mEvents.Clear();
    mChanges.Clear();
    for (const std::int16_t note : notes)
        mEvents.Note(true, note, 1.0f);
    for (const auto& [id, value] : changes)
        if (!mChanges.Add(id, value))
            return false;
    return mProcessing && mProcessor->process(mBlock.Data()) == kResultOk;
}

} // namespace Corvane::Test
