// The built bundle initialised as a host does it: its parameters are those
// of the product's content description, host values go in and come back, and
// the instrument terminates and leaves the module.

#include "plugin/tests/TestHost.h"

#include "basictools/singleton/CSingleton.h"
#include "testsupport/TempFolder.h"
#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using Corvane::Test::TestHost;
using namespace Steinberg;

namespace
{
/** The module's user folders in a temporary folder, and a display the GUI
    library can use, before any test touches the module. */
class ModuleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mFolder.Path() + "/config").c_str(), 1);
        Corvane::Test::PrepareXDisplayForJuce();
    }

private:
    Corvane::Test::TempFolder mFolder;
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

/** The product's content description as this test reads it. */
const Corvane::WrapperLib::InstrumentParamDesc& ProductDescriptors()
{
    using namespace Corvane::WrapperLib;
    constexpr std::int32_t kInstrument = 2;
    static const bool read = [] {
        ContentLoader loader(kInstrument, true, {});
        return Corvane::MultiThreadLoader::Load(loader, TRELLION_RESOURCES_DIR "/trellion_plugin.xml", "Test Host") ==
               1;
    }();
    EXPECT_TRUE(read);
    return Corvane::CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(kInstrument);
}

/** Enters the module and creates the instrument's component (not initialised). */
void CreateInstrument(TestHost& host, IPluginFactory*& factory, Vst::IComponent*& component)
{
    ASSERT_TRUE(host.ModuleEntry());
    factory = host.GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    ASSERT_EQ(factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)), kResultOk);
}
} // namespace

TEST(PluginInstrument, InitialisesWithTheProductParametersAndTakesHostValues)
{
    TestHost& host = TestHost::Instance();
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    ASSERT_NO_FATAL_FAILURE(CreateInstrument(host, factory, component));
    FUnknownPtr<Vst::IEditController> controller(component);
    ASSERT_TRUE(controller);

    ASSERT_EQ(component->initialize(static_cast<Vst::IHostApplication*>(&host.GetHostApplication())), kResultOk);
    const auto& descriptors = ProductDescriptors().mVstParamDescriptors;
    ASSERT_EQ(controller->getParameterCount(), static_cast<int32>(descriptors.size()));
    for (std::size_t j = 0; j < descriptors.size(); ++j)
    {
        // The host's default: a data default reads as 0, and every value lies in 0..1.
        const auto& defaultValue = descriptors[j].mDefaultValue;
        const float expected = defaultValue.IsFloat() ? std::clamp(defaultValue.GetFloat(), 0.0f, 1.0f) : 0.0f;
        ASSERT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(static_cast<Vst::ParamID>(j))), expected)
            << descriptors[j].mName;
    }

    const Vst::ParamID id = 0;
    const double before = controller->getParamNormalized(id);
    EXPECT_EQ(controller->setParamNormalized(id, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(id)), 0.3f);
    EXPECT_EQ(controller->setParamNormalized(id, 1.5), kResultFalse);
    EXPECT_EQ(controller->setParamNormalized(id, -1.0), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(id)), 0.3f);
    EXPECT_NE(before, 0.3);

    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), 0);
    controller = nullptr;
    EXPECT_EQ(component->release(), 0u);
    factory->release();
    EXPECT_TRUE(host.ModuleExit());
}

TEST(PluginInstrument, ShowsChannelUnitsAndMapsMidiControllersToItsHelpers)
{
    TestHost& host = TestHost::Instance();
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    ASSERT_NO_FATAL_FAILURE(CreateInstrument(host, factory, component));
    ASSERT_EQ(component->initialize(static_cast<Vst::IHostApplication*>(&host.GetHostApplication())), kResultOk);

    {
        FUnknownPtr<Vst::IUnitInfo> units(component);
        ASSERT_TRUE(units);
        ASSERT_GE(units->getUnitCount(), 17);
        Vst::UnitInfo unit{};
        ASSERT_EQ(units->getUnitInfo(16, unit), kResultTrue);
        EXPECT_EQ(unit.id, 16);
        EXPECT_EQ(unit.parentUnitId, Vst::kRootUnitId);
        EXPECT_EQ(unit.programListId, 15);
        ASSERT_EQ(units->getProgramListCount(), 16);
        Vst::ProgramListInfo list{};
        ASSERT_EQ(units->getProgramListInfo(15, list), kResultTrue);
        EXPECT_EQ(list.programCount, 128);
        Vst::String128 name{};
        ASSERT_EQ(units->getProgramName(15, 127, name), kResultTrue);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), u"ProgramChange 128");
        Vst::UnitID channelUnit = -1;
        EXPECT_EQ(units->getUnitByBus(Vst::kEvent, Vst::kInput, 0, 15, channelUnit), kResultTrue);
        EXPECT_EQ(channelUnit, 16);
        EXPECT_EQ(units->getUnitByBus(Vst::kEvent, Vst::kInput, 0, 16, channelUnit), kResultFalse);

        FUnknownPtr<Vst::IMidiMapping> mapping(component);
        ASSERT_TRUE(mapping);
        const std::uint32_t firstHelper = ProductDescriptors().mFirstMIDIHelper;
        Vst::ParamID id = 0;
        ASSERT_EQ(mapping->getMidiControllerAssignment(0, 2, 7, id), kResultOk);
        EXPECT_EQ(id, firstHelper + 2 * 130 + 7);
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 130, id), kResultFalse);
    }

    EXPECT_EQ(component->terminate(), kResultOk);
    FUnknownPtr<Vst::IUnitInfo> units(component);
    EXPECT_EQ(units->getUnitCount(), 0) << "terminate empties the units";
    EXPECT_EQ(units->getProgramListCount(), 0);
    units = nullptr;
    EXPECT_EQ(component->release(), 0u);
    factory->release();
    EXPECT_TRUE(host.ModuleExit());
}
