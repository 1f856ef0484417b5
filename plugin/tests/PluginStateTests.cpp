// The host state of the built bundle: what one instance saves, a fresh one
// restores, through the VST3 interfaces only.

#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <string>

using Corvane::Test::TestHost;
using Instance = Corvane::Test::TestInstance;
using namespace Steinberg;


TEST(PluginState, AFreshInstanceRestoresWhatAnotherSaved)
{
    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    {
        Instance source(host);
        ASSERT_TRUE(source.Ready());
        const Vst::ParamID id = 0;
        ASSERT_EQ(source.mController->setParamNormalized(id, 0.7), kResultOk);

        auto stream = owned(new MemoryStream);
        ASSERT_EQ(source.mComponent->getState(stream), kResultOk);
        const std::string saved(stream->getData(), static_cast<std::size_t>(stream->getSize()));
        EXPECT_EQ(saved.rfind("22 serialization::archive", 0), 0u);
        EXPECT_NE(saved.find("__STATE__RESERVED__MODIFIED"), std::string::npos);

        Instance target(host);
        ASSERT_TRUE(target.Ready());
        EXPECT_NE(static_cast<float>(target.mController->getParamNormalized(id)), 0.7f);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        // A host hands the state to both sides of the instrument.
        ASSERT_EQ(target.mComponent->setState(stream), kResultOk);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(target.mController->setState(stream), kResultOk);
        EXPECT_FLOAT_EQ(static_cast<float>(target.mController->getParamNormalized(id)), 0.7f);

        auto again = owned(new MemoryStream);
        ASSERT_EQ(target.mController->getState(again), kResultOk);
        EXPECT_EQ(std::string(again->getData(), static_cast<std::size_t>(again->getSize())), saved)
            << "what was restored saves the same";

        auto garbage = owned(new MemoryStream);
        const std::string bytes = "not a state";
        garbage->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), nullptr);
        garbage->seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(target.mComponent->setState(garbage), kResultFalse);
        EXPECT_FLOAT_EQ(static_cast<float>(target.mController->getParamNormalized(id)), 0.7f);
    }
    EXPECT_TRUE(host.ModuleExit());
}

namespace
{
std::string SaveState(Instance& instance)
{
    auto stream = owned(new MemoryStream);
    EXPECT_EQ(instance.mController->getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

void RestoreState(Instance& instance, const std::string& bytes)
{
    for (auto* side : {static_cast<Vst::IComponent*>(instance.mComponent), static_cast<Vst::IComponent*>(nullptr)})
    {
        auto stream = owned(new MemoryStream);
        stream->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), nullptr);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(side != nullptr ? side->setState(stream) : instance.mController->setState(stream), kResultOk);
    }
}
} // namespace

TEST(PluginState, ARestoredStateSavesTheSameBytesWhetherItsPresetWasEditedOrNot)
{
    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    {
        Instance instance(host);
        ASSERT_TRUE(instance.Ready());
        const auto tune = instance.FindParameter("Master Tune");
        ASSERT_TRUE(tune);
        const std::string unedited = SaveState(instance);
        ASSERT_EQ(instance.mController->setParamNormalized(*tune, 0.3), kResultOk);
        const std::string edited = SaveState(instance);
        ASSERT_NE(edited, unedited);

        // Each restored after an edit of the other.
        RestoreState(instance, unedited);
        EXPECT_EQ(SaveState(instance), unedited) << "the modified mark is cleared again";
        ASSERT_EQ(instance.mController->setParamNormalized(*tune, 0.7), kResultOk);
        RestoreState(instance, edited);
        EXPECT_EQ(SaveState(instance), edited);
        RestoreState(instance, unedited);
        EXPECT_EQ(SaveState(instance), unedited);
    }
    EXPECT_TRUE(host.ModuleExit());
}
