/*
 * Runs sound-designer panels in tests against a real browser and controller, with the outer parts
 * replaced by recorders and switches. The fixture creates one JUCE GUI session per suite, and each
 * test has its own temporary presets root. A test writes its presets, calls Browser() to index
 * them and then Make() to build the controller on the same manager. Held tasks keep the controller
 * busy until released, and Paint renders a component into an image without a window.
 */
#pragma once

#include "SoundDesignerTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <future>
#include <optional>

namespace Corvane::Test
{

/** The real browser, with the pack list and the preset loading recorded. */
class RecordingBrowser : public JuceCorvaneLib::PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;

    // An unset list falls through to the real browser, while a list that is set but empty means no
    // packs at all.
    std::vector<std::string> GetPackNames(std::int32_t bankKind, std::int32_t mode, std::int32_t instrument) override
    {
        return packNames ? *packNames : PresetBrowserController::GetPackNames(bankKind, mode, instrument);
    }
    // Nothing is loaded: the call is noted and reported as a success, so tests check the arguments
    // in loads instead of a loaded preset.
    bool LoadPresetFromPath(bool asynchronous, std::int32_t marker, const std::string& path, std::int32_t readFlags,
                            bool unused) override
    {
        loads.push_back({asynchronous, marker, path, readFlags, unused});
        return true;
    }

    // The fields follow the parameter order of LoadPresetFromPath, which the brace initialisation
    // there depends on.
    struct Load
    {
        bool asynchronous;
        std::int32_t marker;
        std::string path;
        std::int32_t readFlags;
        bool unused;
    };
    std::optional<std::vector<std::string>> packNames;
    std::vector<Load> loads;
};

/** A preset manager in sound-design mode or in validator mode. */
class ModalPresetManager : public DesignerPresetManager
{
public:
    // Both answers are read from plain flags at each call, so a test can switch modes while the
    // panels exist.
    bool IsSoundDesignerMenuOffered() const override { return soundDesignMarker; }
    bool IsValidatorMode() const override { return validatorMarker; }

    bool soundDesignMarker = true;
    bool validatorMarker = false;
};

/** The sound-designer panels on an X display of their own: the test thread
    is the message thread, timers are driven by hand, and presets live in a
    temporary presets root. */
class SoundDesignerGuiTest : public ::testing::Test
{
protected:
    using Controller = JuceCorvaneLib::SoundDesignManager::SoundDesignerModeController;

    static void SetUpTestSuite()
    {
        // The display must be ready before JUCE starts its GUI, since that is when JUCE connects
        // to it.
        PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    SoundDesignerGuiTest()
    {
        Resources::GetInstance().SetResourcesFolder(mResources.Path());
        mManager.productFolder = Root() + "/Trellion 3";
    }
    ~SoundDesignerGuiTest() override
    {
        // Release comes first so that a held task can leave its wait before the controller is told
        // to stop it.
        Release();
        if (mController)
            mController->StopTask();
    }

    // Resolves symbolic links, so paths built from the root compare equal to resolved ones even if
    // the temporary folder is reached through a link.
    std::string Root() const { return std::filesystem::canonical(mRoot.Path()).generic_string(); }

    RecordingBrowser& Browser()
    {
        JuceCorvaneLib::PresetBrowserServices services;
        services.population = std::make_unique<FakePopulationHooks>();
        // A fixed time keeps whatever the browser derives from its clock the same on each run.
        services.clock = [] { return std::int64_t{1'700'000'000}; };
        auto browser = std::make_unique<RecordingBrowser>(Root() + "/db.db3", &mManager,
                                                          std::vector<std::string>{"Trellion 3"}, std::move(services));
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty. The
        // manager owns the browser from then on, so mBrowser must not be used after the manager
        // replaces it.
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mBrowser->Init(false);
        mBrowser->RefreshPresetList(true, false);
        return *mBrowser;
    }

    static Controller::Options TestOptions(const std::string& root)
    {
        Controller::Options options;
        options.presetsRoot = root;
        options.references = TestReferences();
        // The factory returns null, so controllers made here run without a spell checker.
        options.makeSpellChecker = [] { return std::unique_ptr<JuceCorvaneLib::ISpellChecker>(); };
        return options;
    }

    Controller& Make()
    {
        // On a second call the new controller is built before the assignment destroys the former
        // one, and references from earlier calls become invalid.
        mController = std::make_unique<Controller>(&mManager, 2, TestOptions(Root()));
        return *mController;
    }

    /** A preset every check accepts, changed by the editor; its path. */
    std::string WritePreset(const std::string& relative,
                            const std::function<void(JuceCorvaneLib::PresetData&)>& edit = {}) const
    {
        return WriteAcceptedPreset(Root() + "/Trellion 3/" + relative, edit);
    }

    /** Starts a worker task that runs until Release. */
    bool StartHeldTask(Controller& controller)
    {
        // A promise can be fulfilled only once, so each held task gets a new one.
        mRelease = std::promise<void>();
        mReleased = false;
        // Shared because the task is stored as a copyable function and a plain future can't be
        // copied. The lambda keeps its own copy and so doesn't depend on the fixture's members.
        std::shared_future<void> held = mRelease.get_future().share();
        return controller.RunTask([held] { held.wait(); }, true);
    }
    void Release()
    {
        // Makes repeated calls harmless: a second set_value would throw. The flag starts as true,
        // so releasing without a held task does nothing.
        if (!mReleased)
        {
            mReleased = true;
            mRelease.set_value();
        }
    }

    static juce::Image Paint(juce::Component& component)
    {
        // The image takes the component's current size, so the component must have been given one
        // first. It starts fully transparent, and pixels left unpainted stay that way.
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g(image);
        component.paintEntireComponent(g, false);
        return image;
    }

    CapturingLogSink mSink;
    TempFolder mRoot;
    TempFolder mResources;
    ModalPresetManager mManager;
    RecordingBrowser* mBrowser = nullptr; // owned by mManager
    RecordingObserver mObserver;
    // Declared after the manager, the observer and the folders, so it is destroyed before them.
    std::unique_ptr<Controller> mController;
    std::promise<void> mRelease;
    bool mReleased = true;
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

} // namespace Corvane::Test
