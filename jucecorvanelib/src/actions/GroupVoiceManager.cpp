/*
 * Lets each voice be assigned to a group and tracks which group is being edited. Create pairs a
 * combobox with an edit button for each voice, and AddVoice subscribes to both. A click on the
 * button selects that voice's group for editing, while a click on the combobox opens a menu whose
 * result ends in ApplyChoice. The displayed combobox index is the source for a voice's group, so
 * it must be up to date before NotifyGroupChanged, where every change of the edited group ends,
 * refreshes the buttons and emits the signal.
 */
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <cfloat>
#include <set>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<GroupVoiceManager> GroupVoiceManager::Create(XmlNode& node, const std::string& title,
                                                             DeclarativeUI::SShared& context)
{
    (void)context.GetRequiredAttribute("nb-voices", &node, nullptr, {});
    const int voices = XMLUtils::TruncateToInt(
        XMLUtils::GetComputedAttributeOr("nb-voices", &node, nullptr, 0.0, context.GetDoubleConstants(), DBL_MAX));
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    // May be null; creating a new group then assigns the voice without copying a part.
    IPresetManager* presets =
        context.controllerGenerator != nullptr ? context.controllerGenerator->GetPresetManager() : nullptr;
    auto manager = std::make_unique<GroupVoiceManager>(title, presets, voices, context.controllerGenerator,
                                                       parameters.paramIndex);
    if (const XmlAttribute* prefix = XMLUtils::FindAttribute("group-prefix", &node, nullptr))
        manager->SetGroupPrefix(std::string(XMLUtils::ValueOf(*prefix)));
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            if (XMLUtils::NameOf(*child) != "children")
                return;
            // Returns the name with the component so that the type checks below can name the
            // culprit. The components must already be registered in the context.
            const auto find = [&](const char* attribute) {
                const std::string name = context.GetRequiredAttribute(attribute, child, nullptr, {});
                const auto found = context.components.find(name);
                if (found == context.components.end() || found->second == nullptr)
                    CORVANE_THROW("Child component " + name + " not found for GroupVoiceManager " + title);
                return std::make_pair(name, found->second);
            };
            const auto [groupName, group] = find("group_component");
            auto* combobox = dynamic_cast<Combobox*>(group);
            if (combobox == nullptr)
                CORVANE_THROW("Child component " + groupName + " should be a combobox for GroupVoiceManager " +
                              title);
            const auto [editName, edit] = find("edit_component");
            auto* button = dynamic_cast<Button*>(edit);
            if (button == nullptr)
                CORVANE_THROW("Child component " + editName + " should be a button for GroupVoiceManager " + title);
            manager->AddVoice(combobox, button);
        },
        0);
    return manager;
}

GroupVoiceManager::GroupVoiceManager(const std::string& title, IPresetManager* presetManager, int voiceCount,
                                     DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : ISmartComponentListener(title + "_Listener"), IViewControlled(generator, std::vector<int>{paramId}, nullptr),
      mPresetManager(presetManager), mVoiceCount(voiceCount)
{
    RegisterSignal("CurrentEditedGroupChanged", &mEditedGroupChanged);
    RegisterSlot<void()>("EditGroup1", [this] { EditFirstVoicesGroup(); });
}

void GroupVoiceManager::AddVoice(Combobox* combobox, Button* button)
{
    button->AddListener(this);
    combobox->AddListener(this);
    // The voice number is the position in the list, so the order of the "children" elements
    // decides which voice a pair controls.
    mVoices.push_back({static_cast<int>(mVoices.size()), button, combobox});
    // Tested after the insertion, so the message counts the offending child: a third one with a
    // limit of 2 reports 3 and Max=2.
    if (mVoices.size() > static_cast<std::size_t>(mVoiceCount))
        CORVANE_THROW("Too many children [" + std::to_string(mVoices.size()) + "] for component " +
                      GetListenerName() + "[Max=" + std::to_string(mVoiceCount) + "]");
}

int GroupVoiceManager::GetVoiceGroupIdx(int voice) const
{
    // Both limits are needed: fewer pairs may have been added than voices declared, and the index
    // must exist in the list.
    if (voice < 0 || voice >= mVoiceCount || static_cast<std::size_t>(voice) >= mVoices.size())
    {
        CLOG("parameters", CLog::kError, "GroupVoiceManager : Invalid Voice Idx : ", voice);
        return 0;
    }
    const Combobox& combobox = *mVoices[static_cast<std::size_t>(voice)].groupCombobox;
    const int group = combobox.GetParamIdxDisplayed();
    // There can be as many groups as voices, numbered from 0. With 4 voices, 0 to 3 are accepted;
    // anything else is logged and read as group 0.
    if (group >= 0 && group < mVoiceCount)
        return group;
    CLOG("parameters", CLog::kError, "GroupVoiceManager : Invalid Value for GroupID recorded for combobox ",
         combobox.getName().toStdString(), " : ", group);
    return 0;
}

void GroupVoiceManager::NotifyGroupChanged()
{
    CLOG("gui", CLog::kNotice, "GroupVoiceManager : GroupChanged ");
    // Several buttons can be on together: voices in groups 0, 1 and 0 with group 0 edited light
    // the first and the third. The signal follows once all buttons are set.
    for (const GroupVoiceEntry& entry : mVoices)
        entry.editButton->SetToggleState(GetVoiceGroupIdx(entry.voice) == mEditedGroup);
    mEditedGroupChanged(mEditedGroup);
}

void GroupVoiceManager::EditFirstVoicesGroup()
{
    // Without voices the edited group stays as it was, but listeners are still notified.
    if (!mVoices.empty())
        mEditedGroup = GetVoiceGroupIdx(0);
    NotifyGroupChanged();
}

void GroupVoiceManager::onAllGUILoaded()
{
    EditFirstVoicesGroup();
}

void GroupVoiceManager::UpdateViewFromModel(int)
{
    const int group = GetParameterControllerAt(0).GetDiscreteIndex();
    // A repeated value ends here, so it neither sets the buttons again nor sends another signal.
    if (group == mEditedGroup)
        return;
    mEditedGroup = group;
    NotifyGroupChanged();
}

void GroupVoiceManager::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    for (std::size_t i = 0; i < mVoices.size(); ++i)
    {
        const GroupVoiceEntry& entry = mVoices[i];
        if (component == entry.editButton)
        {
            mEditedGroup = GetVoiceGroupIdx(entry.voice);
            NotifyGroupChanged();
            continue;
        }
        if (component == entry.groupCombobox)
        {
            RunGroupMenu(i);
            return;
        }
    }
}

juce::PopupMenu GroupVoiceManager::BuildGroupMenu() const
{
    // The set removes duplicates and sorts: voices in groups 2, 0 and 2 give the entries 1 and 3.
    std::set<int> used;
    for (const GroupVoiceEntry& entry : mVoices)
        used.insert(GetVoiceGroupIdx(entry.voice));
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    // PopupMenu returns 0 when dismissed, so ids start at 1: group 0 has id 1. The callback takes
    // the 1 off again.
    for (const int group : used)
        menu.addItem(group + 1, mGroupPrefix + std::to_string(group + 1), true, false);
    // Offered only while a group is free. Its id comes back as mVoiceCount, a number that no
    // existing group can have.
    if (used.size() < static_cast<std::size_t>(mVoiceCount))
    {
        menu.addSeparator();
        menu.addItem(mVoiceCount + 1, "Create New group");
    }
    return menu;
}

void GroupVoiceManager::RunGroupMenu(std::size_t voice)
{
    juce::PopupMenu menu = BuildGroupMenu();
    juce::Component::SafePointer<Combobox> combobox(mVoices[voice].groupCombobox);
    // The callback may run after this object is gone, so it holds a weak reference and tests it
    // before touching any member.
    std::weak_ptr<bool> alive = mAlive;
    MenuRunner::Show(menu, *mVoices[voice].groupCombobox, [this, combobox, alive, voice](int result) {
        // The editor may have been closed, or rebuilt, while the menu was open.
        if (alive.expired() || combobox == nullptr || voice >= mVoices.size() ||
            mVoices[voice].groupCombobox != combobox.getComponent())
            return;
        ApplyChoice(voice, result - 1);
    });
}

void GroupVoiceManager::ApplyChoice(std::size_t voice, int chosen)
{
    const int index = mVoices[voice].voice;
    if (chosen == mVoiceCount)
    {
        // Collected afresh, as the groups may have changed while the menu was open.
        std::set<int> used;
        for (const GroupVoiceEntry& entry : mVoices)
            used.insert(GetVoiceGroupIdx(entry.voice));
        chosen = 0;
        // Takes the lowest free group: with 4 voices and groups 0, 1 and 3 in use it stops at 2.
        // The bound keeps the result at 3 or less even if no group is free.
        while (chosen < mVoiceCount - 1 && used.count(chosen) != 0)
            ++chosen;
        CLOG("gui", CLog::kNotice, "Assign Voice ", index, " to NEW group ", chosen);
        // Must come before mEditedGroup is overwritten below, or the new group would be copied
        // onto itself instead of receiving the part edited until now.
        if (mPresetManager != nullptr)
            (void)mPresetManager->CopyPartOntoPart(mEditedGroup, chosen);
    }
    else
        CLOG("gui", CLog::kNotice, "Assign Voice ", index, " to group ", chosen);
    // A dismissed menu arrives as −1 and changes nothing.
    if (chosen < 0)
        return;
    // Switched first, because NotifyGroupChanged reads the groups back from the comboboxes to set
    // the buttons.
    mVoices[voice].groupCombobox->SwitchToIdx(chosen);
    mEditedGroup = chosen;
    NotifyGroupChanged();
}

void GroupVoiceManager::onSmartComponentDeleted(SmartComponent* deleted)
{
    // Unsubscribes from all the other components but leaves the one being deleted alone.
    for (const GroupVoiceEntry& entry : mVoices)
    {
        if (entry.editButton != deleted)
            entry.editButton->RemoveListener(this);
        if (entry.groupCombobox != deleted)
            entry.groupCombobox->RemoveListener(this);
    }
    // Losing one component drops every voice, so no entry keeps pointing to a deleted one. A menu
    // still open then finds its index out of range and does nothing.
    mVoices.clear();
}

} // namespace Corvane::JuceCorvaneLib
