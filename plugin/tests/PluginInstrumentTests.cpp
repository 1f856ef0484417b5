// The built bundle initialised as a host does it: its parameters are those
// of the product's content description with the default preset's values,
// named and shown as the engine means them, host values go in and come back
// and move the sound, and the instrument terminates and leaves the module.

#include "plugin/tests/ModuleEnvironment.h"
#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"

#include "basictools/singleton/CSingleton.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using Corvane::Test::TestHost;
using namespace Steinberg;

namespace
{
// Four tests enter the module through the shared TestHost, exercise one instrument and leave the
// module again. Two of them hold the raw factory and component, so they check reference counts and
// terminate themselves; the other two use a TestInstance, render blocks and compare how bright the
// sound is. Expected parameters come from the product description, which the test program loads on
// its own side. Whatever a test obtained from the module has to be released before ModuleExit.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new Corvane::Test::ModuleEnvironment);

/** The product's content description as this test reads it. */
const Corvane::WrapperLib::InstrumentParamDesc& ProductDescriptors()
{
    using namespace Corvane::WrapperLib;
    constexpr std::int32_t kInstrument = 2;
    // The static initialiser loads the description once per process, and later calls reuse what it
    // left in the singleton. A failed load is remembered too, so each later caller reports it
    // again.
    static const bool read = [] {
        ContentLoader loader(kInstrument, true, {});
        return Corvane::MultiThreadLoader::Load(loader, TRELLION_RESOURCES_DIR "/trellion_plugin.xml", "Test Host") ==
               1;
    }();
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a reference.
    EXPECT_TRUE(read);
    return Corvane::CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(kInstrument);
}

/** Enters the module and creates the instrument's component (not initialised). */
void CreateInstrument(TestHost& host, IPluginFactory*& factory, Vst::IComponent*& component)
{
    // A failed ASSERT returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. On success the caller owns one reference to the
    // factory and one to the component.
    ASSERT_TRUE(host.ModuleEntry());
    factory = host.GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    ASSERT_EQ(factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component)), kResultOk);
}
} // namespace

// Compares each parameter's start value with the Init preset or the description, then writes
// in-range and out-of-range values to one parameter, and finally checks that terminate and release
// leave nothing behind.
TEST(PluginInstrument, InitialisesWithTheProductParametersAndTakesHostValues)
{
    TestHost& host = TestHost::Instance();
    IPluginFactory* factory = nullptr;
    Vst::IComponent* component = nullptr;
    ASSERT_NO_FATAL_FAILURE(CreateInstrument(host, factory, component));
    // The controller is queried from the component itself, so one object serves both roles. This
    // smart pointer holds a further reference to it.
    FUnknownPtr<Vst::IEditController> controller(component);
    ASSERT_TRUE(controller);

    ASSERT_EQ(component->initialize(static_cast<Vst::IHostApplication*>(&host.GetHostApplication())), kResultOk);
    const auto& descriptors = ProductDescriptors().mVstParamDescriptors;
    // Equal counts let the loop below use a descriptor's index as its parameter id.
    ASSERT_EQ(controller->getParameterCount(), static_cast<int32>(descriptors.size()));
    // A first start installs the factory presets and starts on the default one.
    Corvane::JuceCorvaneLib::PresetData init;
    ASSERT_TRUE(Corvane::JuceCorvaneLib::PresetData::ReadPresetFile(
        TRELLION_FACTORY_PRESETS "/Trellion 3/Factory/Essentials/Init", init, 0));
    for (std::size_t j = 0; j < descriptors.size(); ++j)
    {
        // The host's default: a data default reads as 0, and every value lies in 0..1.
        const auto& defaultValue = descriptors[j].mDefaultValue;
        // A value stored in the preset wins over the description's default. Without one, a float
        // default of 4.0 is expected as 1.0, and a default that is not a float as 0.
        const auto preset = init.floatValues.find(descriptors[j].mName);
        const float expected = preset != init.floatValues.end() ? preset->second
                               : defaultValue.IsFloat()         ? std::clamp(defaultValue.GetFloat(), 0.0f, 1.0f)
                                                                : 0.0f;
        // A macro's position after the load is the mapping manager's.
        if (descriptors[j].mName.rfind("__Macro", 0) == 0)
            continue;
        ASSERT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(static_cast<Vst::ParamID>(j))), expected)
            << descriptors[j].mName;
    }

    const Vst::ParamID id = 0;
    const double before = controller->getParamNormalized(id);
    EXPECT_EQ(controller->setParamNormalized(id, 0.3), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(id)), 0.3f);
    // The two ends answer differently: 1.5 is refused with kResultFalse, while -1.0 returns
    // kResultOk. Neither moves the stored 0.3.
    EXPECT_EQ(controller->setParamNormalized(id, 1.5), kResultFalse);
    EXPECT_EQ(controller->setParamNormalized(id, -1.0), kResultOk);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(id)), 0.3f);
    // Had the parameter started at 0.3, reading 0.3 back would not show that the write arrived.
    EXPECT_NE(before, 0.3);

    EXPECT_EQ(component->terminate(), kResultOk);
    // The controller's reference keeps the object callable after terminate, which must have
    // emptied the parameter list.
    EXPECT_EQ(controller->getParameterCount(), 0);
    // Dropping this reference first makes the component's own the last one, so the release below
    // can return 0.
    controller = nullptr;
    EXPECT_EQ(component->release(), 0u);
    factory->release();
    EXPECT_TRUE(host.ModuleExit());
}

namespace
{
/** The spectral centroid (Hz) of the samples: their magnitude spectrum
    (Hann window) weighting each frequency. */
double Centroid(const std::vector<float>& samples, double sampleRate)
{
    const std::size_t n = samples.size();
    double weighted = 0.0;
    double total = 0.0;
    // A plain Fourier sum per bin, with cost growing as the square of the sample count. Bin 0, the
    // constant offset, is left out, and the loop stops below half the sample rate. With 2048
    // samples at 48 kHz, bin k stands for k * 23.4375 Hz.
    for (std::size_t k = 1; k < n / 2; ++k)
    {
        double re = 0.0;
        double im = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n));
            // Taking k * i modulo n drops whole turns before the conversion, so the angle stays
            // below 2 pi and keeps its precision. With n = 2048, k = 1000 and i = 3, 3000 becomes
            // 952.
            const double phase = 2.0 * M_PI * static_cast<double>(k * i % n) / static_cast<double>(n);
            re += window * samples[i] * std::cos(phase);
            im -= window * samples[i] * std::sin(phase);
        }
        const double magnitude = std::hypot(re, im);
        weighted += magnitude * static_cast<double>(k) * sampleRate / static_cast<double>(n);
        total += magnitude;
    }
    // Silence, or fewer than four samples, leaves the total at zero and yields 0 instead of a
    // division by zero.
    return total > 0.0 ? weighted / total : 0.0;
}
} // namespace

// Checks the displayed text of ten parameters at three positions each, then plays one held note at
// a low and a high cutoff and compares the spectral centroids.
TEST(PluginInstrument, AHostSeesEnglishNamesEngineTextsAndAMovingCutoff)
{
    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    {
        // The inner scope destroys the instance before ModuleExit runs.
        Corvane::Test::TestInstance instrument(host);
        ASSERT_TRUE(instrument.Ready());
        struct Shown
        {
            const char* title;
            double values[3];
            const char* texts[3];
        };
        // Positions are normalised, 0 to 1. The input choices are written as a list index over
        // 159, so 46.0 / 159.0 selects entry 46, "Filter 1".
        const Shown shown[] = {
            {"Filter 1 Cutoff", {0.2, 0.5, 1.0}, {"0.200 kHz", "7.01 kHz", "22.0 kHz"}},
            {"Filter 1 Mode", {0.0, 0.34, 1.0}, {"Multimode 12dB", "LowPass 24dB", "Band 24dB"}},
            {"Envelope AUX2 Attack", {0.0, 0.25, 0.5}, {"0.000 ms", "89.7 ms", "1346 ms"}},
            {"Envelope VCA1 Release", {0.05, 0.2, 0.7}, {"207 ms", "2070 ms", "34500 ms"}},
            {"Amplifier 1 Level", {0.0, 0.5, 0.75}, {"-100 dB", "-12.0 dB", "0.000 dB"}},
            {"Oscillator 3 Fine Tune", {0.0, 0.5, 1.0}, {"0.941", "1.00", "1.06"}},
            {"LFO 1 Rate", {0.0, 0.2, 1.0}, {"0.006 Hz", "0.100 Hz", "20.0 Hz"}},
            {"Oscillators 1-3 Coarse", {0.0, 0.5, 1.0}, {"0.016", "1.000", "64.000"}},
            {"Voices", {0.0, 0.5, 1.0}, {"1 voices", "17 voices", "32 voices"}},
            {"Amplifier 1 Input", {0.0, 3.0 / 159.0, 46.0 / 159.0}, {"None", "Oscillator 1 Sine", "Filter 1"}},
        };
        for (const Shown& parameter : shown)
        {
            const auto id = instrument.FindParameter(parameter.title);
            ASSERT_TRUE(id.has_value()) << parameter.title;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(instrument.ValueText(*id, parameter.values[i]), parameter.texts[i])
                    << parameter.title << " at " << parameter.values[i];
        }

        // The subtractive patch: oscillator 1's sawtooth through filter 1's
        // 24 dB low-pass into amplifier 1, played at two cutoffs the host sets.
        const auto id = [&](const char* title) { return instrument.FindParameter(title).value_or(0); };
        Vst::ParamValue width = 0.0;
        // The pulse width is known as a plain value, 0.02, and the controller converts it to the
        // normalised one a host sends.
        width = instrument.mController->plainParamToNormalized(id("Oscillator 1 Pulse Width"), 0.02);
        const std::vector<std::pair<Vst::ParamID, double>> patch = {
            {id("Oscillator 1 Pulse Width"), width},
            {id("Filter 1 Input"), 1.0 / 159.0},
            {id("Filter 1 Mode"), 1.0 / 3.0},
            {id("Amplifier 1 Input"), 46.0 / 159.0},
        };
        ASSERT_TRUE(instrument.StartProcessing(48000.0, 256));
        double centroids[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            // Both passes send the whole patch again, so the cutoff is the one value that differs
            // between them.
            auto changes = patch;
            changes.emplace_back(id("Filter 1 Cutoff"), i == 0 ? 0.2 : 0.8);
            // The note starts in the first pass and no later block ends it, so both measurements
            // hear the same held note.
            ASSERT_TRUE(instrument.Process(i == 0 ? std::vector<std::int16_t>{60} : std::vector<std::int16_t>{},
                                           changes));
            for (int block = 0; block < 20; ++block) // the filter settles
                ASSERT_TRUE(instrument.Process({}));
            std::vector<float> sound;
            for (int block = 0; block < 8; ++block)
            {
                ASSERT_TRUE(instrument.Process({}));
                sound.insert(sound.end(), instrument.Left().begin(), instrument.Left().end());
            }
            centroids[i] = Centroid(sound, 48000.0);
        }
        // A ratio avoids fixing absolute frequencies: a first centroid of 500 Hz requires more
        // than 1000 Hz in the second pass.
        EXPECT_GT(centroids[1], 2.0 * centroids[0]) << centroids[0] << " Hz, then " << centroids[1] << " Hz";
    }
    EXPECT_TRUE(host.ModuleExit());
}

// The first macro moves both filters' cutoffs: the host turning it up
// brightens a held note, turning it back restores the note. Hosts list a
// macro under its name, "Brightness" in a new instance.
TEST(PluginInstrument, TheHostsFirstMacroBrightensAHeldNoteAndZeroRestoresIt)
{
    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    {
        Corvane::Test::TestInstance instrument(host);
        ASSERT_TRUE(instrument.Ready());
        const auto id = [&](const char* title) { return instrument.FindParameter(title).value_or(0); };
        const Vst::ParamID macro = id("Brightness");
        // The lookup gives 0 for a title it does not find, so this also stops the test when no
        // parameter is called "Brightness".
        ASSERT_EQ(macro, 3012u) << "the first macro's host id";
        const Vst::ParamValue width =
            instrument.mController->plainParamToNormalized(id("Oscillator 1 Pulse Width"), 0.02);
        const std::vector<std::pair<Vst::ParamID, double>> patch = {
            {id("Oscillator 1 Pulse Width"), width},
            {id("Filter 1 Input"), 1.0 / 159.0},
            {id("Filter 1 Mode"), 1.0 / 3.0},
            {id("Amplifier 1 Input"), 46.0 / 159.0},
            {id("Filter 1 Cutoff"), 0.2}, // where the macro's range starts
            {macro, 0.0},
        };
        ASSERT_TRUE(instrument.StartProcessing(48000.0, 256));
        ASSERT_TRUE(instrument.Process({60}, patch));
        // An envelope still moving would shift the centroid by itself and blur the comparison of
        // the first and third readings.
        for (int block = 0; block < 400; ++block) // the envelopes reach their sustain
            ASSERT_TRUE(instrument.Process({}));
        double centroids[3] = {};
        // The first and last positions are equal, so the third reading shows whether the macro's
        // effect is fully undone.
        const double position[3] = {0.0, 1.0, 0.0};
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(instrument.Process({}, {{macro, position[i]}}));
            for (int block = 0; block < 200; ++block) // the filter settles
                ASSERT_TRUE(instrument.Process({}));
            std::vector<float> sound;
            for (int block = 0; block < 8; ++block)
            {
                ASSERT_TRUE(instrument.Process({}));
                sound.insert(sound.end(), instrument.Left().begin(), instrument.Left().end());
            }
            centroids[i] = Centroid(sound, 48000.0);
        }
        EXPECT_GT(centroids[1], 1.5 * centroids[0]) << centroids[0] << " Hz, then " << centroids[1] << " Hz";
        // With a first reading of 400 Hz, the raised macro must give more than 600 Hz and the
        // return must land between 360 and 440 Hz.
        EXPECT_NEAR(centroids[2], centroids[0], 0.1 * centroids[0]) << centroids[2] << " Hz with the macro back at 0";
    }
    EXPECT_TRUE(host.ModuleExit());
}

// Checks the last MIDI channel's unit, program list and bus mapping, one controller assignment and
// the refusals just past each range, then that terminate empties the units.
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
        // Seventeen units are the root and one for each of 16 channels. Channels count from 0 and
        // their units from 1, so channel 15 has unit 16 and program list 15.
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
        // Program indices start at 0 but the names at 1, so the last index, 127, reads
        // "ProgramChange 128".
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
        // Helper parameters lie in runs of 130 per channel: channel 2, controller 7 is 2 * 130 + 7
        // = 267 places after the first. Controllers therefore run from 0 to 129, and 130 is
        // refused below.
        EXPECT_EQ(id, firstHelper + 2 * 130 + 7);
        EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 130, id), kResultFalse);
    }

    EXPECT_EQ(component->terminate(), kResultOk);
    // The pointers of the block above are gone by now, so the interface is queried afresh; the
    // component's reference still keeps the object alive.
    FUnknownPtr<Vst::IUnitInfo> units(component);
    EXPECT_EQ(units->getUnitCount(), 0) << "terminate empties the units";
    EXPECT_EQ(units->getProgramListCount(), 0);
    // As with any extra reference, this one has to go before the release that is expected to
    // return 0.
    units = nullptr;
    EXPECT_EQ(component->release(), 0u);
    factory->release();
    EXPECT_TRUE(host.ModuleExit());
}
