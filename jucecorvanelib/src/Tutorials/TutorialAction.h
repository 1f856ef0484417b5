#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/Tutorials/Tutorial.h"
#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class MessagePopup;
class MultipleStepComponentAnimator;
class TutoFocusComponent;
class TutoListComponent;
class TutoTextDisplay;
class ZoomableComponent;

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
class UIBuilder;
}

/** The "tuto_action" of the GUI XML: owns the tutorials read from the
    product's tutorial folder, follows the host's name for the host
    tutorials, and applies a step's actions (preset, parameter values as GUI
    edits, pre-signals sent to named slots with typed arguments).

    Parameter binding: entry 0 is the action's own "param" (the host name,
    −1 without one), the others every parameter the tutorials set.
    Message thread only.

    Sources: TutorialAction.cpp (creation, host name, queries),
    TutorialActionFiles.cpp (reading the tutorial files),
    TutorialActionSteps.cpp (step actions and pre-signals),
    TutorialActionEngine.cpp (starting, closing and moving through steps),
    TutorialActionTour.cpp (the welcome and update tours). */
class TutorialAction : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::Signals,
                       public DeclarativeUI::Slots
{
public:
    /** Prefix of the internal signals that carry pre-signal arguments. */
    static constexpr const char* kPreActionSignalPrefix = "__Internal_PreAction";

    struct Setup
    {
        std::string name;
        std::string tourTitle;
        IPresetManager* presetManager = nullptr;
        std::vector<int> paramIds;
        std::vector<Tutorial> tutorials;
        DeclarativeUI::SShared* context = nullptr;
        std::string folder;
        std::string presetsRoot;
        bool hasCategories = false;
        std::string newsTutoName;
    };

    explicit TutorialAction(Setup setup);
    /** Closes the tutorial editor editing these tutorials. */
    ~TutorialAction() override;
    /** The builder whose GUI the slot "OpenTutorialEditor" opens the
        tutorial editor for (sound-design mode only). */
    void SetBuilder(DeclarativeUI::UIBuilder* builder) { mBuilder = builder; }

    /** The "tuto_action" creator. Throws CException on bad attributes or
        tutorial files the reader refuses as a whole. */
    static std::unique_ptr<TutorialAction> Create(XmlNode& node, const std::string& name,
                                                  IPresetManager* presetManager, DeclarativeUI::SShared& context);

    // -- Reading (TutorialActionFiles.cpp) ---------------------------------------------------
    /** Reads the files (sorted by name, then path) into tutorials; rejected
        tutorials are logged and left out. Attribute errors of the build
        context throw out of the whole reading. */
    static void GetTutosAndParams(std::vector<TutorialFile> files, std::vector<Tutorial>& tutorials,
                                  bool& hasCategories, std::vector<int>& paramIds, std::string& newsTutoName,
                                  DeclarativeUI::SShared& context, const std::string& presetsRoot);

    /** Re-reads the tutorial folder; the parameter binding stays. */
    void ReloadTutorials(DeclarativeUI::SShared& context);

    // -- Queries ----------------------------------------------------------------------------
    /** Index of the first tutorial of that name; −1 (logged) when none. */
    int GetTutoIdFromName(const std::string& name) const;
    std::vector<std::string> GetTutoNames() const;
    std::vector<TutoCategory> GetCategories() const;
    const std::vector<Tutorial>& GetTutorials() const { return mTutorials; }
    const std::string& GetTourTitle() const { return mTourTitle; }
    bool HasCategories() const { return mHasCategories; }
    const std::string& GetNewsTutoName() const { return mNewsTutoName; }
    const std::string& GetHostName() const { return mHostName; }
    const std::string& GetFolder() const { return mFolder; }

    /** The host's name reduced to the names of the host tutorials. */
    static std::string NormaliseHostName(const std::string& name);

    // -- Step actions (TutorialActionSteps.cpp) ----------------------------------------------
    /** Loads the step's preset, sets its parameters and sends its
        pre-signals; false at the first failure (logged). A preset that
        waits its turn (the audio plays, a load is under way) answers true;
        the parameters and pre-signals follow once its values are in force,
        unless the step was left meanwhile or the load gave way. */
    bool ExecuteAction(const TutoStep& step);
    bool SendPreSignal(const TutoPreSignal& signal);
    bool TryRegisterSignal(const std::string& name) override;
    using DeclarativeUI::IViewControlled::TryRegisterSignal;

    void UpdateViewFromModel(int paramId) override;

    // -- Running a tutorial (TutorialActionEngine.cpp) ---------------------------------------
    /** Finds the main panel, title and text viewport; with strict binding a
        missing one throws CException. Then reads the tutorials again. */
    void onAllGUILoaded() override;
    /** Starts tutorial index (closed first by the callers that launch);
        false for an invalid index or when the first step fails. */
    bool LoadTuto(int index);
    bool CloseTuto();
    /** 1 moves to the next step, anything else to the previous one; leaving
        the steps closes the tutorial. False when a step action fails or the
        tutorial's panels are missing. */
    bool GoToStep(int direction);

    /** The user's start: with unsaved changes to the current preset the
        "MessagePopup" asks first. Throws std::runtime_error without it. */
    void LaunchTuto(int index);
    /** As LaunchTuto; an unknown name shows the error popup. */
    void LaunchTutoByName(const std::string& name);

    int GetCurrentTutoIndex() const { return mCurrentTutoIndex; }
    /** The step shown: index and count, as the counter reads them. */
    std::size_t GetStepIndex() const { return mStepIndex; }
    std::size_t GetStepCount() const { return mRunningSteps.size(); }
    const TutoStep* GetCurrentStep() const { return mCurrentStep; }
    /** The Next button's text for the current step: "Close" on the last. */
    bool IsOnLastStep() const { return mCurrentStep != nullptr && mStepIndex + 1 == mRunningSteps.size(); }

private:
    // The tours (TutorialActionTour.cpp).
    enum class Tour
    {
        kNone,
        kWelcome,
        kUpdate
    };
    Tour DueTour() const;
    /** Shows the due tour's popup once; throws std::runtime_error without
        "First Start MessagePopup". */
    void OfferTour();
    bool AcceptTour(bool update);

    void SetAnimatorsImmediate(bool immediate);
    MessagePopup& RequirePopup() const;
    void SwitchLibraryButtonOff() const;
    void RegisterEngineSignalsAndSlots();
    bool SetStepParameter(const TutoParamSet& set);
    /** Sets the step's parameters and sends its pre-signals; false at the
        first failure (logged). */
    bool ApplyStepValues(const TutoStep& step);
    /** Connects the internal signal of the signature to the slot, emits it
        with the arguments and disconnects it. */
    template <typename Signature, typename... Values>
    bool Emit(const std::string& signatureName, DeclarativeUI::Slots& destination, const std::string& slot,
              const std::unique_ptr<boost::signals2::signal<Signature>>& signal, const Values&... values);

    std::string mTourTitle;
    IPresetManager* mPresetManager = nullptr;
    std::vector<Tutorial> mTutorials;
    DeclarativeUI::SShared* mContext = nullptr;
    DeclarativeUI::UIBuilder* mBuilder = nullptr;
    std::string mFolder;
    std::string mPresetsRoot;
    bool mHasCategories = false;
    std::string mNewsTutoName;
    std::string mHostName;

    int mCurrentTutoIndex = -1;
    bool mEverStarted = false;
    std::vector<TutoStep> mRunningSteps;
    const TutoStep* mCurrentStep = nullptr;
    std::size_t mStepIndex = 0;
    /** Counts the steps executed and the tutorial's closes. */
    std::uint64_t mStepSerial = 0;
    /** What a step's load tells on its end checks first. */
    std::shared_ptr<TutorialAction*> mAlive = std::make_shared<TutorialAction*>(this);

    /** Hands the categories to the list and lays it out again. */
    void RefreshList(bool routingHelpOnly);

    TutoFocusComponent* mFocus = nullptr;
    TutoListComponent* mList = nullptr;
    DeclarativeUI::SmartComponent* mMainPanel = nullptr;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    TutoTextDisplay* mTextDisplay = nullptr;
    ZoomableComponent* mTextViewport = nullptr;
    std::vector<MultipleStepComponentAnimator*> mAnimators;

    boost::signals2::signal<void(int)> mTutoLaunched;
    boost::signals2::signal<void()> mTutoLaunchedVoid;
    boost::signals2::signal<void()> mTutoClosedVoid;
    boost::signals2::signal<void()> mTutoHelpLaunched;

    // The internal pre-action signals, made when first asked for.
    std::unique_ptr<boost::signals2::signal<void()>> mVoidSignal;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIntSignal;
    std::unique_ptr<boost::signals2::signal<void(int, int)>> mIntIntSignal;
    std::unique_ptr<boost::signals2::signal<void(int, float)>> mIntFloatSignal;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mStringSignal;
    std::unique_ptr<boost::signals2::signal<void(const std::string&, const std::string&)>> mStringStringSignal;
    std::unique_ptr<boost::signals2::signal<void(const std::string&, int)>> mStringIntSignal;
    std::unique_ptr<boost::signals2::signal<void(const std::string&, int, int)>> mStringIntIntSignal;
    std::unique_ptr<boost::signals2::signal<void(double)>> mDoubleSignal;
    std::unique_ptr<boost::signals2::signal<void(double, double)>> mDoubleDoubleSignal;
    std::unique_ptr<boost::signals2::signal<void(double, int)>> mDoubleIntSignal;
};

} // namespace Corvane::JuceCorvaneLib
