#pragma once

#include "jucecorvanelib/src/Utils/ComponentDefinitionMatch.h"
#include "jucecorvanelib/src/debug/WidgetEditorPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
class CodeBox;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetPreviewer;

/** The editing side of the widget editor: one component definition of the
    running GUI, and the predefined styles it and its descendants use, as
    editable XML. Return re-renders the preview; the save buttons write the
    edited element back into the GUI file it came from, inside the resources
    folder. Message thread only; not copyable. */
class WidgetEditorAdvancedPanel : public WidgetEditorPanel, public juce::TextEditor::Listener
{
public:
    WidgetEditorAdvancedPanel(IWidgetPreviewSource* source, DeclarativeUI::SmartComponent* panel,
                              WidgetEditor* editor);
    ~WidgetEditorAdvancedPanel() override;

    void Init(DeclarativeUI::UIBuilder& builder) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

    /** Empty texts, labels and locations; only the code boxes and labels show. */
    void EraseAll();
    /** The definition of that name in the running GUI's components, with the
        styles it and its descendants use, depth first. */
    void LoadComponent(const std::string& name);
    /** Shows the current texts, file labels and the buttons that apply. */
    void RefreshEditors();
    /** Writes the edited style (true) or component (false) into its file;
        the outcome shows in the notification label. False when nothing was
        written. */
    bool Save(bool style);
    /** The preview of the current texts. */
    void Preview();

    /** The styles a definition and its descendants use, following each
        parent chain; a name met again on one chain ends it. Appends texts and
        their locations (whose nodes are not kept). */
    void CollectStyles(const XmlNode& element);

    std::string componentText;
    std::vector<std::string> styleTexts;
    ComponentDefinitionMatch componentLocation;
    std::vector<ComponentDefinitionMatch> styleLocations;

    std::size_t GetCurrentStyleIndex() const { return mCurrentStyleIndex; }
    WidgetPreviewer* GetPreviewer() const { return mPreviewer.get(); }
    CodeBox* GetComponentEditor() const { return mComponentEditor; }
    CodeBox* GetStyleEditor() const { return mStyleEditor; }
    DeclarativeUI::SmartComponent* GetPreviewerComponent() const { return mPreviewerComponent; }
    DeclarativeUI::SmartComponent* GetComponentFileLabel() const { return mComponentFileLabel; }
    DeclarativeUI::SmartComponent* GetStyleFileLabel() const { return mStyleFileLabel; }
    DeclarativeUI::SmartComponent* GetNotificationLabel() const { return mStyleCountLabel; }
    Button* GetPreviousButton() const { return mPreviousButton; }
    Button* GetNextButton() const { return mNextButton; }
    Button* GetComponentSaveButton() const { return mComponentSaveButton; }
    Button* GetStyleSaveButton() const { return mStyleSaveButton; }
    Button* GetEraseAllButton() const { return mEraseAllButton; }

private:
    void ShowStyle(std::size_t index);
    void Notify(const std::string& text, bool error);
    /** resources folder + fileName, or "" (logged and shown) when it lies outside. */
    std::string ResolveInResources(const std::string& fileName);
    ComponentDefinitionMatch Find(const std::string& name, const char* section);
    /** The "predef-xml-file" names of the main file's style section. */
    void ReadStyleFiles();

    DeclarativeUI::SmartComponent* mPreviewerComponent = nullptr;
    CodeBox* mComponentEditor = nullptr;
    CodeBox* mStyleEditor = nullptr;
    DeclarativeUI::SmartComponent* mComponentFileLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleFileLabel = nullptr;
    DeclarativeUI::SmartComponent* mStyleCountLabel = nullptr;
    Button* mPreviousButton = nullptr;
    Button* mNextButton = nullptr;
    Button* mComponentSaveButton = nullptr;
    Button* mStyleSaveButton = nullptr;
    Button* mEraseAllButton = nullptr;
    std::size_t mCurrentStyleIndex = 0;
    std::unique_ptr<XmlDocument> mSearchDocument;
    std::unique_ptr<XmlDocument> mComponentDocument; // holds the component location's node
    std::vector<std::string> mStyleFiles;
    std::unique_ptr<WidgetPreviewer> mPreviewer;
};

} // namespace Corvane::JuceCorvaneLib::Debug
