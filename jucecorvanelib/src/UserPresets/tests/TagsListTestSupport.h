#pragma once

// The tag list built by the UI builder over a real browser controller that
// holds the real tag list model: five user presets, the seven colour tags
// (Red, Orange and Yellow shown), the tag files' folder, the GUI's popups,
// a pointer held by the test and a menu runner that answers.

#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/UserPresets/TagDetailComponent.h"
#include "jucecorvanelib/src/UserPresets/TagsListComponent.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"
#include "jucecorvanelib/src/widgets/cables/ICablePointer.h"

#include "../../PresetBrowser/tests/BrowserViewFixture.h"
#include "../../PresetBrowser/tests/PresetListTestSupport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

using Corvane::Test::Click;

/** A main pointer the test presses and moves. */
class HeldPointer : public ICablePointer
{
public:
    std::uint32_t GetMilliseconds() const override { return 0; }
    juce::Point<float> GetScreenPosition() const override { return position; }
    bool IsButtonDown() const override { return down; }
    juce::Point<float> position;
    bool down = false;
};

/** A component that drags the presets it is given. */
class FakeDragSource : public juce::Component, public IPresetDragSource
{
public:
    std::string GetFirstDraggedPresetPath() override { return presets.empty() ? "" : presets.front().path; }
    std::vector<DraggedPreset> GetDraggedPresets() override { return presets; }
    int GetNbDraggedPresets() override { return static_cast<int>(presets.size()); }
    std::vector<DraggedPreset> presets;
};

inline const std::string kTagListStyle =
    "item-h=\"30\" text-color=\"ffeeeeee\" item-active-color=\"ff0000ff\" item-hover-color=\"ff00ff00\" "
    "text-color-active=\"ffffffff\" text-color-hover=\"ffffff00\" switch-color=\"ff00ff00\" tag-icon-x=\"10\"";

class TagsListTest : public PresetListTest
{
protected:
    void TearDown() override
    {
        tagList = nullptr;
        PresetListTest::TearDown();
    }

    /** The browser over the real model, its tag files' folder made. */
    void MakeTagBrowser(int count = 5)
    {
        auto made = std::make_unique<TagsListModel>();
        model = made.get();
        MakeBrowser(count, false, std::move(made));
        model->Bind(*browser);
        model->Reload();
        std::filesystem::create_directories(GetTagFolder(Model()));
    }

    /** The GUI's message and text-input popups in "P" (400 × 300 at y 300). */
    static std::string Popups()
    {
        return "<smartcomponent title=\"P\" x=\"0\" y=\"300\" w=\"400\" h=\"300\">" +
            Popup("message-popup", "MessagePopup", PopupParts("MessagePopup")) +
            Popup("text-input-popup", "TextInputPopup",
                  PopupParts("TextInputPopup", "12", 200,
                             "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"140\" w=\"300\" "
                             "h=\"20\" editable=\"1\"/>")) +
            "</smartcomponent>";
    }

    /** The "Liked Sounds Button", the list "Tags" and the popups; null on a
        failed build (the builder's error in Error()). */
    TagsListComponent* BuildTags(const std::string& attributes = kTagListStyle, const std::string& sections = {})
    {
        const std::string popups = Popups();
        if (!Build("<button title=\"Liked Sounds Button\" x=\"0\" y=\"0\" w=\"300\" h=\"30\"/>"
                   "<tagslistcomponent title=\"Tags\" x=\"0\" y=\"40\" w=\"300\" h=\"250\" " + attributes + "/>" +
                       popups,
                   sections))
            return nullptr;
        tagList = dynamic_cast<TagsListComponent*>(Find("Tags"));
        if (tagList != nullptr)
            tagList->SetPointer(pointer);
        return tagList;
    }

    /** A popup over the whole 400 × 300 parent. */
    static std::string Popup(const std::string& tag, const std::string& name, const std::string& children)
    {
        return "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">" + children + "</" + tag +
               ">";
    }
    /** Runs a slot of no argument of the component. */
    static void RunSlot(DeclarativeUI::SmartComponent& component, const std::string& name)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(component.GetSlot(name, entry)) << name;
        DeclarativeUI::SignalConnector::SlotFunction<void()>(entry)();
    }
    /** The popup's button of that slot, clicked. */
    static void Press(ZTopLevelComponent& popup, int slot)
    {
        auto* popupBase = dynamic_cast<IMessagePopup*>(&popup);
        ASSERT_NE(popupBase, nullptr);
        DeclarativeUI::SmartComponent* button = popupBase->GetButtonSlot(slot).button;
        ASSERT_NE(button, nullptr);
        popup.onSmartComponentClicked(button, DeclarativeUI::Test::EventOn(*button));
    }

    /** Runs the work posted so far. */
    static void RunPosted()
    {
        bool done = false;
        juce::MessageManager::callAsync([&done] { done = true; });
        for (int pump = 0; pump < 1000 && !done; ++pump)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        ASSERT_TRUE(done);
    }

    TagDetailComponent& Row(int index)
    {
        TagDetailComponent* row = tagList->GetTagItem(index);
        if (row == nullptr)
            throw std::runtime_error("no row " + std::to_string(index));
        return *row;
    }
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < tagList->GetItemCount(); ++i)
            names.push_back(tagList->GetTagItem(i)->tag.name);
        return names;
    }
    std::vector<int> ActiveRows() const
    {
        std::vector<int> active;
        for (int i = 0; i < tagList->GetItemCount(); ++i)
            if (tagList->GetItem(i)->GetToggleState())
                active.push_back(i);
        return active;
    }

    // The browser belongs to the preset manager once made.
    Database& Db() { return Model().GetDatabase(); }
    std::vector<std::string> Column(const std::string& sql, const std::vector<SqlValue>& values = {})
    {
        return Corvane::Test::ColumnOf(Db(), sql, values);
    }

    /** The tag's file as stored. */
    JsonData::Tag TagFileOf(const std::string& name)
    {
        nlohmann::json document;
        JsonData::Tag data;
        EXPECT_TRUE(ParseJsonFile(GetTagFolder(Model()) + "/" + name + ".json", document, data)) << name;
        return data;
    }
    int ShownInTable(const std::string& name)
    {
        const std::vector<std::string> shown = Column("SELECT show_in_menu FROM Tags_V2 WHERE name = ?", {name});
        return shown.size() == 1 ? std::stoi(shown.front()) : -1;
    }
    std::vector<std::string> TaggedNames(const std::string& tag)
    {
        return Column("SELECT pi.name FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key "
                      "JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = ? ORDER BY pi.name",
                      {tag});
    }
    juce::DragAndDropTarget::SourceDetails DragOver(juce::Component& source, juce::Component& row)
    {
        return {juce::var("ROW_PRESET_DRAG"), &source, row.getBounds().getCentre()};
    }
    /** The given presets of the fixture as a drag. */
    void Drag(FakeDragSource& source, const std::vector<int>& presets)
    {
        for (int index : presets)
        {
            IPresetDragSource::DraggedPreset preset;
            preset.path = paths.at(static_cast<std::size_t>(index));
            source.presets.push_back(preset);
        }
    }
    MessagePopup* Messages() const { return dynamic_cast<MessagePopup*>(Find("MessagePopup")); }
    TextInputPopup* TextInput() const { return dynamic_cast<TextInputPopup*>(Find("TextInputPopup")); }

    TagsListModel* model = nullptr;
    TagsListComponent* tagList = nullptr;
    HeldPointer pointer;
    std::function<void(int)> pendingMenu;
};

} // namespace Corvane::JuceCorvaneLib::Test
