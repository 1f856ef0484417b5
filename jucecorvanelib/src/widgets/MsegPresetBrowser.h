#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/LocalPresetManager.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;
class IUndoSystem;

namespace DeclarativeUI
{
class UIBuilder;
}

/** The "msegpresetbrowser" element: a scrolling row of preset buttons for an
    envelope's local presets. Its children "<name>_Slot<k>" give the visible
    places, "<name>_Preset<k>" stand for the manager's presets in order, and
    "<name>_ScrollLeft" / "<name>_ScrollRight" scroll. A clicked preset loads
    into the envelope its parameter selects, as one undo step whose undo and
    redo emit "PresetLoaded" too, so that the envelope redraws. Message
    thread only. */
class MsegPresetBrowser : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public LocalPresetManager::GuiHandler
{
public:
    static constexpr const char* kUndoName = "MSEG Envelope : Preset Load";

    MsegPresetBrowser(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                      DeclarativeUI::SShared& shared);
    ~MsegPresetBrowser() override;

    static std::unique_ptr<MsegPresetBrowser> Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /** Loads preset i into the current target (what a click on its button does). */
    void LoadPreset(std::size_t index);

    std::uint64_t GetFirstVisible() const { return mFirstVisible; }
    int GetTarget() const { return mTarget; }
    int GetScrollStep() const { return mScrollStep; }
    bool IsIndexAtZero() const { return mIndexAtZero; }
    std::size_t GetPresetButtonCount() const { return mPresetButtons.size(); }
    std::size_t GetSlotCount() const { return mSlots.size(); }
    boost::signals2::signal<void()>& GetPresetLoadedSignal() { return mPresetLoaded; }

private:
    void Layout();
    void ScrollLeft();
    void ScrollRight();
    void ShowLoadError();
    void Forget();
    IUndoSystem* FindUndo() const;
    DeclarativeUI::SmartComponent* FindRequired(const std::string& suffix, const char* missing);

    DeclarativeUI::SShared& mShared;
    std::vector<DeclarativeUI::SmartComponent*> mSlots;
    std::vector<DeclarativeUI::SmartComponent*> mPresetButtons;
    DeclarativeUI::SmartComponent* mScrollLeft = nullptr;
    DeclarativeUI::SmartComponent* mScrollRight = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    std::uint64_t mFirstVisible = 0;
    int mTarget = 0;
    int mScrollStep = 1;
    bool mIndexAtZero = false;
    boost::signals2::signal<void()> mPresetLoaded;
};

} // namespace Corvane::JuceCorvaneLib
