#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class Combobox;
class IPresetManager;

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

struct GroupVoiceEntry
{
    int voice = 0;
    Button* editButton = nullptr;
    Combobox* groupCombobox = nullptr;
};

/** The action "groupvoicemanager": voices assigned to groups by their
    group combobox, one edited group whose voices' edit buttons are lit
    ("CurrentEditedGroupChanged" tells it). A click on a voice's combobox
    offers "Assign To" the groups in use and "Create New group", which copies
    the edited group's part of the preset into the new group. The menu is
    asynchronous; its answer is dropped when the combobox or the manager is
    gone. Slot "EditGroup1". Message thread only. */
class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    static std::unique_ptr<GroupVoiceManager> Create(XmlNode& node, const std::string& title,
                                                     DeclarativeUI::SShared& context);

    GroupVoiceManager(const std::string& title, IPresetManager* presetManager, int voiceCount,
                      DeclarativeUI::IParameterControllerGenerator* generator, int paramId);

    /** Throws past the number of voices. */
    void AddVoice(Combobox* combobox, Button* button);
    void SetGroupPrefix(std::string prefix) { mGroupPrefix = std::move(prefix); }

    /** The group voice's combobox shows; 0 (logged) when out of range. */
    int GetVoiceGroupIdx(int voice) const;
    void NotifyGroupChanged();
    /** The menu offered for the voice, as shown. */
    juce::PopupMenu BuildGroupMenu() const;

    void UpdateViewFromModel(int paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onAllGUILoaded() override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    int GetEditedGroup() const { return mEditedGroup; }
    const std::vector<GroupVoiceEntry>& GetVoices() const { return mVoices; }

private:
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;

    void EditFirstVoicesGroup();
    void RunGroupMenu(std::size_t voice);
    void ApplyChoice(std::size_t voice, int chosen);

    IPresetManager* mPresetManager = nullptr;
    int mVoiceCount = 0;
    std::vector<GroupVoiceEntry> mVoices;
    int mEditedGroup = -1;
    std::string mGroupPrefix = "G";
    boost::signals2::signal<void(int)> mEditedGroupChanged;
    /** Menu answers arrive later: they check that the manager still lives. */
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib
