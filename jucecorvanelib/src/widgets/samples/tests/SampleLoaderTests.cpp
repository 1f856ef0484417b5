// The sample loader built from GUI files: the duration check and its
// popups, the hand-over to the samples manager with the name signals and
// the short name, the load results, and clearing by deleted files and
// folders.

#include "jucecorvanelib/src/widgets/samples/SampleLoader.h"
#include "jucecorvanelib/src/widgets/samples/tests/SampleWidgetTestSupport.h"

#include "jucecorvanelib/src/AudioFile/SndfileWrapper.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// These ids reappear as literals below: the recording manager notes a hand-over as "path -> id",
// so " -> 5" is an empty path for kSample.
constexpr int kSample = 5;
constexpr int kShort = 6;

// The loader finds this popup by its title, and a build without it fails, so Loader() puts it in
// front of every loader.
const std::string kPopup =
    R"(<message-popup title="MessagePopup" x="50" y="50" w="300" h="200">)"
    R"(<smartcomponent title="MessagePopup Title" x="0" y="0" w="300" h="20"/>)"
    R"(<smartcomponent title="MessagePopup Message" x="0" y="40" w="300" h="100"/>)"
    R"(<button title="MessagePopup Buttons 1" x="0" y="160" w="90" h="30"/></message-popup>)";

class SampleLoaderTest : public SampleWidgetTest
{
protected:
    // The base fixture is set up first because the lines after it fill its generator and name
    // table. Short is a data parameter of 32 bytes, the block size the short-name tests count on.
    void SetUp() override
    {
        SampleWidgetTest::SetUp();
        generator.params[kSample].name = "Sample";
        names["Sample"] = kSample;
        DataParam(kShort, "Short", 32);
    }

    /** A loader "L" on "Sample" with the attributes, beside the shared popup. */
    SampleLoader* Loader(const std::string& attributes = {}, const std::string& children = {})
    {
        // A failed build gives null, so callers assert on the result and print Message() before
        // they use the loader.
        if (!BuildGui(kPopup + R"(<sampleloader title="L" x="0" y="0" w="40" h="20" param="Sample" )" + attributes +
                      ">" + children + "</sampleloader>"))
            return nullptr;
        auto* loader = Get<SampleLoader>("L");
        // Made after the build, so signals sent while the GUI is being built are not in the log.
        // Each call replaces the recorder, and a test that builds several loaders starts each with
        // an empty log.
        recorder = std::make_unique<SignalRecorder>();
        if (loader != nullptr)
            for (const char* signal : {"SampleNameLoaded", "SampleNameLoadedNoExt", "SampleLoaded"})
                recorder->Record(*loader, signal);
        return loader;
    }
    SampleLoader* LoaderWithShortName()
    {
        return Loader({}, R"(<multiple_params title="sample-short-name" param="Short"/>)");
    }
    // Dereferences the look-up unchecked, so it may be used only after Loader() has succeeded.
    MessagePopup& Popup() const { return *Get<MessagePopup>("MessagePopup"); }
    std::string PopupText() const { return Popup().GetMessageComponent()->GetText(); }
    /** A mono file of that many seconds at 8 kHz. */
    std::string Seconds(double seconds, const std::string& name = "s.wav")
    {
        // The same name overwrites the earlier file. 12.5 seconds become 100,000 frames and 0.2
        // seconds become 1,600.
        const std::string path = files / name;
        WriteConstantWav(path, 8000, static_cast<long>(seconds * 8000), {0.0f});
        return path;
    }

    std::unique_ptr<SignalRecorder> recorder;
};

// The limits are in milliseconds: 12.5 s is 12500 and exceeds both maxima, 0.2 s is 200 and misses
// both minima. The text gives a maximum in whole seconds, so 10999 still reads 10, while a minimum
// keeps its fraction and 500 reads 0.5. The trailing space belongs to the expected text.
TEST_F(SampleLoaderTest, DurationsOutsideTheLimitsShowTheirErrorAndHandNothingOver)
{
    struct Case
    {
        std::string attributes;
        double seconds;
        std::string text;
    };
    const std::vector<Case> cases{
        {R"(max-duration="10000")", 12.5, "Sample is longer than 10 seconds "},
        {R"(max-duration="10999")", 12.5, "Sample is longer than 10 seconds "},
        {R"(min-duration="500")", 0.2, "Sample is shorter than 0.5 seconds "},
        {R"(min-duration="1000")", 0.2, "Sample is shorter than 1 seconds "},
    };
    for (const Case& c : cases)
    {
        // The limits come from the element's attributes, so each case needs a build of its own.
        SampleLoader* loader = Loader(c.attributes);
        ASSERT_NE(loader, nullptr) << Message();
        EXPECT_FALSE(loader->LoadSampleChecked(Seconds(c.seconds))) << c.attributes;
        EXPECT_EQ(PopupText(), c.text) << c.attributes;
        EXPECT_EQ(Popup().GetTitleText(), "Error");
        EXPECT_TRUE(Popup().isVisible());
        EXPECT_TRUE(manager.handed.empty()) << c.attributes;
    }
}

// Both limits are inclusive. At 44.1 kHz, 441000 frames are exactly 10 s and 22050 exactly 0.5 s,
// so a comparison that excluded equality would refuse one of the files.
TEST_F(SampleLoaderTest, DurationsOnTheLimitsAreHandedOver)
{
    const std::string atMax = files / "max.wav";
    WriteConstantWav(atMax, 44100, 441000, {0.0f});
    const std::string atMin = files / "min.wav";
    WriteConstantWav(atMin, 44100, 22050, {0.0f});

    SampleLoader* loader = Loader(R"(max-duration="10000" min-duration="500")");
    ASSERT_NE(loader, nullptr) << Message();
    EXPECT_TRUE(loader->LoadSampleChecked(atMax));
    EXPECT_TRUE(loader->LoadSampleChecked(atMin));
    EXPECT_EQ(manager.handed, (std::vector<std::string>{atMax + " -> 5", atMin + " -> 5"}));
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(SampleLoaderTest, AFileThatIsNoSampleShowsTheLibrarysError)
{
    SampleLoader* loader = Loader();
    ASSERT_NE(loader, nullptr) << Message();
    const std::string path = files.WriteFile("x.wav", "not a sound");
    EXPECT_FALSE(loader->LoadSampleChecked(path));
    // LastError is read after the attempt, so the expected text follows what the library reported
    // and is not spelled out here.
    EXPECT_EQ(PopupText(), std::string("An error happened while opening the sample. ") + SndfileWrapper::LastError());
    EXPECT_TRUE(manager.handed.empty());
}

// FileSelected ignores the duration limits and FileSelectedChecked applies them. The 12.5 s file
// goes through the first slot although the maximum is 10 s.
TEST_F(SampleLoaderTest, TheSlotsChooseWhetherToCheck)
{
    SampleLoader* loader = Loader(R"(max-duration="10000")");
    ASSERT_NE(loader, nullptr) << Message();
    const std::string path = Seconds(12.5);
    CallSlot<void(const std::string&)>(*loader, "FileSelected", path);
    EXPECT_EQ(manager.handed, std::vector<std::string>{path + " -> 5"});

    const std::string good = Seconds(1, "good.wav");
    CallSlot<void(const std::string&)>(*loader, "FileSelectedChecked", good);
    ASSERT_EQ(manager.handed.size(), 2u);
    // An empty path must not be judged by the duration of the last file.
    EXPECT_FALSE(loader->LoadSampleChecked(""));
    CallSlot<void(const std::string&)>(*loader, "FileSelectedChecked", std::string());
    // Still the two earlier hand-overs: neither the direct call nor the slot passed the empty path
    // on, and neither raised the popup.
    EXPECT_EQ(manager.handed.size(), 2u);
    EXPECT_FALSE(Popup().isVisible());
}

// The popup is in the GUI here as well, so its staying hidden comes from the attribute and not
// from its absence.
TEST_F(SampleLoaderTest, WithoutThePopupARefusalIsLogged)
{
    CapturingLogSink log;
    SampleLoader* loader = Loader(R"(show-message-popup="0" max-duration="10000")");
    ASSERT_NE(loader, nullptr) << Message();
    EXPECT_FALSE(loader->LoadSampleChecked(Seconds(12.5)));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(manager.handed.empty());
    const std::vector<std::string> lines = CategoryLevelMessages(log);
    // Searched for instead of compared with the whole log, because the sink has been listening
    // since before the build.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "gui | warning | [SAMPLE LOADER] Sample is longer than 10 seconds "),
              lines.end());
}

TEST_F(SampleLoaderTest, ADeletedFileClearsTheSampleWithEmptyNames)
{
    CapturingLogSink log;
    SampleLoader* loader = Loader();
    ASSERT_NE(loader, nullptr) << Message();
    // Drops what the build logged, so the check for an empty log at the end judges the deletion
    // alone.
    log.Clear();
    CallSlot<void()>(*loader, "FileDeleted");
    // Clearing is a hand-over of an empty path. All three signals still fire, the two names with
    // empty text, so listeners can blank what they show.
    EXPECT_EQ(manager.handed, std::vector<std::string>{" -> 5"});
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"SampleNameLoaded()", "SampleNameLoadedNoExt()", "SampleLoaded()"}));
    EXPECT_EQ(loader->GetErrorText(), "");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SampleLoaderTest, AHandOverPublishesTheNamesAndWritesTheShortName)
{
    SampleLoader* loader = LoaderWithShortName();
    ASSERT_NE(loader, nullptr) << Message();
    // No file is written at this path: the loader leaves opening it to the manager and takes the
    // names from the path alone.
    loader->LoadSample("/any/folder/Kick.wav");
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"SampleNameLoaded(Kick.wav)", "SampleNameLoadedNoExt(Kick)",
                                                     "SampleLoaded()"}));
    ASSERT_EQ(generator.data.size(), 1u);
    // The short name fills the whole 32-byte block: four bytes of "Kick" and 28 zeros. It is
    // written without notification.
    std::vector<std::uint8_t> expected(32, 0);
    std::copy_n("Kick", 4, expected.begin());
    EXPECT_EQ(generator.data[0].paramId, kShort);
    EXPECT_EQ(generator.data[0].bytes, expected);
    EXPECT_FALSE(generator.data[0].notify);

    // A full block carries no terminating zero.
    generator.data.clear();
    // 40 characters are cut to the 32 the block holds.
    loader->LoadSample("/s/" + std::string(40, 'n') + ".wav");
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].bytes, std::vector<std::uint8_t>(32, 'n'));
}

TEST_F(SampleLoaderTest, AFailedLoadSetsTheErrorUntilAGoodOne)
{
    CapturingLogSink log;
    SampleLoader* loader = LoaderWithShortName();
    ASSERT_NE(loader, nullptr) << Message();
    log.Clear();
    // The code the recording manager answers the next hand-over with. It is set after the build,
    // so only the load below fails.
    manager.nextCode = 6;
    loader->LoadSample("/s/gone.wav");
    // The widget shows just a short "Error"; the reason goes to the log.
    EXPECT_EQ(loader->GetErrorText(), "Error");
    EXPECT_EQ(CategoryLevelMessages(log), std::vector<std::string>{"internal | error | [SAMPLE LOADER] Error loading "
                                                                   "sample: File not found on filesystem"});
    EXPECT_TRUE(generator.data.empty()) << "no short name for a failed load";
    EXPECT_EQ(recorder->log.size(), 3u) << "the names are published whatever the code";

    manager.nextCode = 0;
    loader->LoadSample("/s/here.wav");
    EXPECT_EQ(loader->GetErrorText(), "");
}

TEST_F(SampleLoaderTest, AResolvedChangeOfItsParameterSetsTheResultAndTheShortName)
{
    SampleLoader* loader = LoaderWithShortName();
    ASSERT_NE(loader, nullptr) << Message();
    // Id 6 is not the loader's own parameter, so the resolved change must leave both the error
    // text and the short name alone.
    manager.Resolved(kSample + 1, 6, "/other/x.wav");
    EXPECT_EQ(loader->GetErrorText(), "");
    EXPECT_TRUE(generator.data.empty());

    // With the loader's own id the code sets the error, yet the short name is still written. That
    // differs from a failed LoadSample, which writes none.
    manager.Resolved(kSample, 6, "/s/Snare.wav");
    EXPECT_EQ(loader->GetErrorText(), "Error");
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(std::string(generator.data[0].bytes.begin(), generator.data[0].bytes.begin() + 5),
              std::string("Snare", 5));
}

TEST_F(SampleLoaderTest, AStoredSampleThatIsGoneShowsTheErrorAfterTheBuild)
{
    // The stored sample and its resolve code have to be in place before the build, because the
    // loader looks at them while the GUI is being set up. For the same reason the log is not
    // cleared afterwards.
    manager.stored[kSample] = ISamplesManager::AudioSample("/s/gone.wav", 0);
    manager.resolveCode = 6;
    CapturingLogSink log;
    SampleLoader* loader = Loader();
    ASSERT_NE(loader, nullptr) << Message();
    EXPECT_EQ(loader->GetErrorText(), "Error");
    EXPECT_TRUE(log.Contains("[SAMPLE LOADER] Error loading sample: File not found on filesystem"));
}

TEST_F(SampleLoaderTest, BuildFailures)
{
    // The false argument builds without a samples manager. The popup is missing too, but the
    // manager is the one reported.
    EXPECT_FALSE(BuildGui(R"(<sampleloader title="L" x="0" y="0" w="40" h="20" param="Sample"/>)", false));
    EXPECT_NE(Message().find("[SAMPLE LOADER] Unable to find samples manager"), std::string::npos) << Message();

    // The element has no param attribute, only the short-name child. The popup is missing here as
    // well, so the message also shows that the parameter is checked before the popup is looked up.
    EXPECT_FALSE(BuildGui(R"(<sampleloader title="L" x="0" y="0" w="40" h="20">)"
                          R"(<multiple_params title="sample-short-name" param="Short"/></sampleloader>)"));
    EXPECT_NE(Message().find("L: Missing required parameter ."), std::string::npos) << Message();

    EXPECT_FALSE(BuildGui(R"(<sampleloader title="L" x="0" y="0" w="40" h="20" param="Sample"/>)"));
    EXPECT_NE(Message().find("Mandatory component MessagePopup not found"), std::string::npos) << Message();
}

TEST_F(SampleLoaderTest, AfterTheManagerWentAwayTheSlotsDoNothing)
{
    SampleLoader* loader = Loader();
    ASSERT_NE(loader, nullptr) << Message();
    EXPECT_EQ(manager.ListenerCount(), 1u);
    // Stands for the manager announcing its end. The loader must drop it and unregister, after
    // which the slots hand nothing over and send no signals.
    loader->OnSamplesManagerDeleted(manager);
    CallSlot<void(const std::string&)>(*loader, "FileSelected", std::string("/s/a.wav"));
    CallSlot<void()>(*loader, "FileDeleted");
    CallSlot<void(const std::string&)>(*loader, "ClearIfMatchAny", std::string("/s"));
    EXPECT_TRUE(manager.handed.empty());
    EXPECT_TRUE(recorder->log.empty());

    EXPECT_EQ(manager.ListenerCount(), 0u);

    RecordingSamplesManager next;
    // A new manager brings the loader back to work: it registers there, and the next load goes to
    // that manager.
    loader->SamplesManagerReplaced(next);
    loader->LoadSample("/s/a.wav");
    EXPECT_EQ(next.handed, std::vector<std::string>{"/s/a.wav -> 5"});
    EXPECT_EQ(next.ListenerCount(), 1u);
    // A replaced manager that lives on no longer holds the loader.
    RecordingSamplesManager last;
    loader->SamplesManagerReplaced(last);
    EXPECT_EQ(next.ListenerCount(), 0u);
    EXPECT_EQ(last.ListenerCount(), 1u);
    // The loader is deleted while the local manager is still alive, which shows that its
    // destruction unregisters it. Left to the fixture, it would outlive that manager.
    root.DeleteAllNamedChildren();
    EXPECT_EQ(last.ListenerCount(), 0u);
}

// The folder slot matches at any depth and ignores a trailing slash, but "/s/Dr" does not match
// "/s/Drums" although it is a prefix of the string. The file slot wants the same path once "./" is
// resolved. With nothing stored, nothing is cleared.
TEST_F(SampleLoaderTest, ClearingComparesWholePathComponents)
{
    struct Case
    {
        std::string slot;
        std::string stored;
        std::string given;
        bool cleared;
    };
    const std::vector<Case> cases{
        {"ClearIfMatchCurrentFolder", "/s/Drums/k.wav", "/s/Drums", true},
        {"ClearIfMatchCurrentFolder", "/s/Drums/k.wav", "/s", true},
        {"ClearIfMatchCurrentFolder", "/s/Drums/k.wav", "/s/Drums/", true},
        {"ClearIfMatchCurrentFolder", "/s/Drums/k.wav", "/s/Dr", false},
        {"ClearIfMatchCurrentFolder", "/s/Drums/k.wav", "/t/Drums", false},
        {"ClearIfMatchCurrent", "/s/Drums/k.wav", "/s/Drums/k.wav", true},
        {"ClearIfMatchCurrent", "/s/Drums/k.wav", "/s/Drums/./k.wav", true},
        {"ClearIfMatchCurrent", "/s/Drums/k.wav", "/s/Drums/k.wav.bak", false},
        {"ClearIfMatchCurrent", "/s/Drums/k.wav", "/s/Drums/k", false},
        {"ClearIfMatchCurrent", "", "/s", false},
        {"ClearIfMatchCurrentFolder", "", "/s", false},
    };
    for (const Case& c : cases)
    {
        SampleLoader* loader = Loader();
        ASSERT_NE(loader, nullptr) << Message();
        // The manager is shared by all cases, so its records are reset each time. The path is
        // stored after the build, which means the slot has to ask the manager when it is called.
        manager.handed.clear();
        manager.stored.clear();
        if (!c.stored.empty())
            manager.stored[kSample] = ISamplesManager::AudioSample(c.stored, 0);
        CallSlot<void(const std::string&)>(*loader, c.slot, c.given);
        EXPECT_EQ(manager.handed, c.cleared ? std::vector<std::string>{" -> 5"} : std::vector<std::string>{})
            << c.slot << " " << c.stored << " / " << c.given;
    }
}

TEST_F(SampleLoaderTest, ClearingAnyTakesEverySampleParameterInside)
{
    SampleLoader* loader = Loader();
    ASSERT_NE(loader, nullptr) << Message();
    // The loader itself is on 5, but the "Any" slots go through all ids the manager lists. 5 and 8
    // lie in or below the folder and are cleared; 7 lies in another folder and stays.
    manager.paramIds = {5, 7, 8};
    manager.stored[5] = ISamplesManager::AudioSample("/s/Drums/k.wav", 0);
    manager.stored[7] = ISamplesManager::AudioSample("/s/Keys/p.wav", 0);
    manager.stored[8] = ISamplesManager::AudioSample("/s/Drums/Hats/h.wav", 0);
    CallSlot<void(const std::string&)>(*loader, "ClearIfMatchAnyFolder", std::string("/s/Drums"));
    EXPECT_EQ(manager.handed, (std::vector<std::string>{" -> 5", " -> 8"}));

    manager.handed.clear();
    manager.stored[7] = ISamplesManager::AudioSample("/s/Keys/p.wav", 0);
    CallSlot<void(const std::string&)>(*loader, "ClearIfMatchAny", std::string("/s/Keys/p.wav"));
    // The file variant clears 7 alone, a parameter that is not the loader's own.
    EXPECT_EQ(manager.handed, std::vector<std::string>{" -> 7"});
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
