/*
 * Loads one component definition and the predefined styles it uses from the GUI XML files, lets
 * both be edited as text, previews them and writes single elements back. Init has to run first,
 * since it looks up the widgets. LoadComponent then fills the public texts and locations, and
 * RefreshEditors puts them on screen. CollectStyles fills styleTexts and styleLocations in step,
 * with mCurrentStyleIndex selecting the entry shown. The searches share mSearchDocument, so a
 * found node lives only until the next search.
 */
#include "jucecorvanelib/src/debug/WidgetEditorAdvancedPanel.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"
#include "jucecorvanelib/src/debug/WidgetPreviewer.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/CodeBox.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "basictools/xml/XmlSectionReplace.h"

#include <filesystem>
#include <set>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
constexpr const char* kComponents = "components";
constexpr const char* kStyles = "predefined-styles";

/** The running editor's constants, copied: the title search sets loop
    variables in the context it is given while it tries a loop. */
class SearchConstants : public BasicShared
{
public:
    // With a null source the constants stay as BasicShared creates them, so a search can run
    // without a builder.
    explicit SearchConstants(const BasicShared* from)
    {
        if (from == nullptr)
            return;
        SetSyntaxVersion(from->GetSyntaxVersion());
        GetStringConstants() = from->GetStringConstants();
        GetColourConstants() = from->GetColourConstants();
        GetDoubleConstants() = from->GetDoubleConstants();
    }
    DeclarativeUI::Signals* FindConnectorSource(std::string_view) override { return nullptr; }
    DeclarativeUI::Slots* FindConnectorDestination(std::string_view) override { return nullptr; }
};

// Ends in '/' so that a file name can be appended directly: "res" gives "res/". An empty folder
// stays empty instead of becoming the root "/", and ResolveInResources refuses it.
std::string ResourcesFolder()
{
    std::string folder = Resources::GetInstance().GetResourcesFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A node is added before its children, which gives the styles their depth-first order. The
// pointers belong to the node's document, which has to outlive the list.
void Collect(const XmlNode& node, std::vector<const XmlNode*>& out)
{
    out.push_back(&node);
    for (const XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
        Collect(*child, out);
}
} // namespace

WidgetEditorAdvancedPanel::WidgetEditorAdvancedPanel(IWidgetPreviewSource* source,
                                                     DeclarativeUI::SmartComponent* panel, WidgetEditor* editor)
    : WidgetEditorPanel(source, panel, editor)
{
}

WidgetEditorAdvancedPanel::~WidgetEditorAdvancedPanel()
{
    // The pointers are still null if Init never ran. The boxes and buttons are looked up, not
    // created here, so this listener has to be taken off them before it is destroyed.
    for (CodeBox* box : {mComponentEditor, mStyleEditor})
        if (box != nullptr)
            box->GetEditor().removeListener(this);
    for (Button* button : {mComponentSaveButton, mPreviousButton, mNextButton, mStyleSaveButton, mEraseAllButton})
        if (button != nullptr)
            button->RemoveListener(this);
    mPreviewer.reset();
}

void WidgetEditorAdvancedPanel::Init(DeclarativeUI::UIBuilder& builder)
{
    WidgetEditorPanel::Init(builder);
    // The layout has to provide each of these names with the requested type, because the steps
    // below use the results directly.
    mPreviewerComponent = FindComponent("widget-previewer");
    mPreviewer = std::make_unique<WidgetPreviewer>(mSource, mPreviewerComponent);
    mComponentEditor = FindComponentAs<CodeBox>("component-editor");
    mComponentFileLabel = FindComponent("component-editor-filename");
    mComponentSaveButton = FindComponentAs<Button>("component-editor-save");
    mStyleEditor = FindComponentAs<CodeBox>("style-editor");
    mStyleCountLabel = FindComponent("style-editor-button-notifications");
    mStyleFileLabel = FindComponent("style-editor-filename");
    mPreviousButton = FindComponentAs<Button>("style-editor-previous");
    mNextButton = FindComponentAs<Button>("style-editor-next");
    mStyleSaveButton = FindComponentAs<Button>("style-editor-save");
    mEraseAllButton = FindComponentAs<Button>("erase-all-button");

    // The colour of the messages the preview shows.
    mPreviewerComponent->SetTextColour(juce::Colour(0xFFD3D3D3u));
    mComponentEditor->GetEditor().addListener(this);
    mStyleEditor->GetEditor().addListener(this);
    for (Button* button : {mComponentSaveButton, mPreviousButton, mNextButton, mStyleSaveButton, mEraseAllButton})
        button->AddListener(this);
    // Comes last because it uses the widgets and the previewer set up above.
    EraseAll();
}

void WidgetEditorAdvancedPanel::EraseAll()
{
    // Null here means that Init has not run, so the other widgets are not set either.
    if (mComponentEditor == nullptr)
        return;
    mComponentEditor->SetCode({});
    mStyleEditor->SetCode({});
    mComponentFileLabel->SetText({});
    mStyleFileLabel->SetText({});
    // The list type is spelled out because the elements mix SmartComponent and Button pointers,
    // from which no common type can be deduced.
    for (DeclarativeUI::SmartComponent* part : std::initializer_list<DeclarativeUI::SmartComponent*>{
             mStyleCountLabel, mPreviousButton, mNextButton, mComponentSaveButton, mStyleSaveButton, mEraseAllButton})
        part->setVisible(false);
    styleTexts.clear();
    componentText.clear();
    styleLocations.clear();
    // Index 0 with no texts is the empty state; the bounds checks in Save and in the Return
    // handler then skip the styles.
    mCurrentStyleIndex = 0;
    mPreviewer->Clear();
}

// Searches the main GUI file first and, for styles only, the files of mStyleFiles in their order,
// so the main file wins when a name occurs in both. The returned node points into mSearchDocument;
// a caller that needs it longer has to take over that document. A failed search returns a null
// node.
ComponentDefinitionMatch WidgetEditorAdvancedPanel::Find(const std::string& name, const char* section)
{
    SearchConstants constants(mSource != nullptr ? mSource->GetUIBuilderData() : nullptr);
    ComponentDefinitionMatch match = XMLUtils::FindComponentDefinition(ResourcesFolder(), GetMainGuiFileName(), name,
                                                                       section, mSearchDocument, constants);
    // The string_view compares characters; two plain char pointers would compare addresses.
    if (match.node != nullptr || std::string_view(section) != kStyles)
        return match;
    // Styles also come from the files the main file's style section pulls in.
    for (const std::string& file : mStyleFiles)
    {
        match = XMLUtils::FindComponentDefinition(ResourcesFolder(), file, name, section, mSearchDocument, constants);
        if (match.node != nullptr)
            return match;
    }
    return match;
}

// Has to run before CollectStyles, because Find takes its further style files from here. Without a
// style section in the main file the list stays empty.
void WidgetEditorAdvancedPanel::ReadStyleFiles()
{
    mStyleFiles.clear();
    const std::unique_ptr<XmlDocument> main = ReadIncludedXmlFile(ResourcesFolder() + GetMainGuiFileName());
    XmlNode* root = main != nullptr ? main->RootNode() : nullptr;
    XmlNode* styles = root != nullptr ? root->first_node(kStyles) : nullptr;
    if (styles == nullptr)
        return;
    for (const XmlNode* include : XMLUtils::CollectNodesByName(styles, "predef-xml-file"))
        if (const XmlAttribute* file = include->first_attribute("filename"))
            mStyleFiles.emplace_back(file->value(), file->value_size());
}

// Leaves the code boxes alone. Styles are appended, so EraseAll has to run first to drop those of
// an earlier load. An unknown name returns with a null componentLocation.node and unchanged texts.
void WidgetEditorAdvancedPanel::LoadComponent(const std::string& name)
{
    // The location is cleared before its document is freed, so it does not point at a deleted
    // node.
    componentLocation = {};
    mComponentDocument.reset();
    try
    {
        componentLocation = Find(name, kComponents);
        if (componentLocation.node == nullptr)
            return;
        // The style searches replace the searched document: the component's
        // stays with the panel, so its location keeps a live node.
        mComponentDocument = std::move(mSearchDocument);
        componentText = PrintXmlNodeToString(componentLocation.node);
        ReadStyleFiles();
        CollectStyles(*componentLocation.node);
    }
    catch (const std::exception& error)
    {
        // A failure during the style search keeps the component, and the styles found up to then.
        const auto* own = dynamic_cast<const CException*>(&error);
        Notify(own != nullptr ? own->Message() : std::string(error.what()), true);
    }
}

// Each node starts a chain with its own set of names. A style used by two nodes is therefore
// listed twice, while titles "a:b" and "b:a" stop when the chain returns to "a".
void WidgetEditorAdvancedPanel::CollectStyles(const XmlNode& element)
{
    std::vector<const XmlNode*> nodes;
    Collect(element, nodes);
    for (const XmlNode* node : nodes)
    {
        std::string name = GetPredefinedStyleName(node);
        std::set<std::string> taken;
        while (!name.empty() && taken.insert(name).second)
        {
            ComponentDefinitionMatch found = Find(name, kStyles);
            if (found.node != nullptr)
            {
                styleTexts.push_back(PrintXmlNodeToString(found.node));
                // The title names the parent after its first colon. Searching "big" finds the
                // title "big:base", the part behind the colon is "base", and the next round
                // searches for that.
                if (const XmlAttribute* title = found.node->first_attribute("title"))
                    name.assign(title->value(), title->value_size());
                // Its document goes with the next search.
                found.node = nullptr;
                styleLocations.push_back(std::move(found));
            }
            // Also reached when nothing was found, so an unknown "a:b" still leads on to "b".
            const std::size_t colon = name.find(':');
            if (colon == std::string::npos)
                break;
            name = name.substr(colon + 1);
        }
    }
}

// Makes buttons visible but hides none; that is left to EraseAll.
void WidgetEditorAdvancedPanel::RefreshEditors()
{
    if (mComponentEditor == nullptr)
        return;
    mComponentEditor->SetCode(componentText);
    if (componentLocation.node != nullptr)
    {
        mComponentFileLabel->SetText(componentLocation.fileName);
        mComponentSaveButton->setVisible(true);
    }
    if (!styleTexts.empty())
    {
        mStyleEditor->SetCode(styleTexts.front());
        mStyleCountLabel->SetText(std::to_string(styleTexts.size()));
        mStyleCountLabel->setVisible(true);
        // A single style shows the count "1" and no step buttons; from two on, both appear.
        if (styleTexts.size() >= 2)
        {
            mPreviousButton->setVisible(true);
            mNextButton->setVisible(true);
        }
        if (!styleLocations.empty())
        {
            mStyleFileLabel->SetText(styleLocations.front().fileName);
            mStyleSaveButton->setVisible(true);
        }
    }
    mEraseAllButton->setVisible(true);
}

// The index must be below styleTexts.size(), which both callers check. The box is filled from
// styleTexts, so typing not confirmed with Return is replaced.
void WidgetEditorAdvancedPanel::ShowStyle(std::size_t index)
{
    mCurrentStyleIndex = index;
    mStyleEditor->SetCode(styleTexts[index]);
    if (index < styleLocations.size())
        mStyleFileLabel->SetText(styleLocations[index].fileName);
}

void WidgetEditorAdvancedPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* source,
                                                        const juce::MouseEvent&)
{
    if (source == nullptr)
        return;
    if (source == mEraseAllButton)
    {
        EraseAll();
        mPanel->repaint();
    }
    else if (source == mPreviousButton)
    {
        // The test for 0 comes first because the index is unsigned and 0 - 1 would wrap to a huge
        // value.
        if (mCurrentStyleIndex > 0 && mCurrentStyleIndex - 1 < styleTexts.size())
            ShowStyle(mCurrentStyleIndex - 1);
    }
    else if (source == mNextButton)
    {
        // Stepping stops at the ends: with 3 styles, index 2 gives 3 < 3 and the view stays.
        if (mCurrentStyleIndex + 1 < styleTexts.size())
            ShowStyle(mCurrentStyleIndex + 1);
    }
    else if (source == mComponentSaveButton)
        Save(false);
    else if (source == mStyleSaveButton)
        Save(true);
}

// Return in either box takes over the text of both, whichever editor sent it.
void WidgetEditorAdvancedPanel::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // With no styles loaded 0 < 0 fails, and the style box is ignored.
    if (mCurrentStyleIndex < styleTexts.size())
    {
        styleTexts[mCurrentStyleIndex] = mStyleEditor->GetEditor().getText().toStdString();
        mStyleEditor->SetCode(styleTexts[mCurrentStyleIndex]);
    }
    componentText = mComponentEditor->GetEditor().getText().toStdString();
    mComponentEditor->SetCode(componentText);
    Preview();
}

void WidgetEditorAdvancedPanel::Preview()
{
    if (mPreviewer != nullptr)
        mPreviewer->Preview(componentText, styleTexts, componentLocation.loopValues);
}

// Judges a name by the path from the resources folder to the file, after resolving links and dot
// segments. With the folder "/res/", "gui/a.xml" stays "gui/a.xml" and is accepted, while
// "../a.xml" begins with ".." and is refused. The result is the plain concatenation, not the
// resolved path.
std::string WidgetEditorAdvancedPanel::ResolveInResources(const std::string& fileName)
{
    namespace fs = std::filesystem;
    const std::string folder = ResourcesFolder();
    const std::string path = folder + fileName;
    std::error_code error;
    // A failure in either resolving step ends as an empty relative path, which is refused below.
    const fs::path root = fs::weakly_canonical(fs::u8path(folder), error);
    const fs::path target = error ? fs::path() : fs::weakly_canonical(fs::u8path(path), error);
    const fs::path relative = error ? fs::path() : target.lexically_relative(root);
    // The emptiness test has to precede the look at the first element, which an empty path does
    // not have. "." is the folder itself, not a file in it.
    if (folder.empty() || fileName.empty() || relative.empty() || *relative.begin() == ".." || relative == ".")
    {
        Notify("Refused GUI file outside the resources folder: " + path, true);
        return {};
    }
    return path;
}

// The file is touched only in the last step, once a location is known, the path is accepted and
// the text has parsed to an element.
bool WidgetEditorAdvancedPanel::Save(bool style)
{
    if (mComponentEditor == nullptr)
        return false;
    std::string fileName;
    if (style)
    {
        if (mCurrentStyleIndex >= styleLocations.size())
            return false;
        fileName = styleLocations[mCurrentStyleIndex].fileName;
    }
    else
    {
        if (componentLocation.node == nullptr)
            return false;
        fileName = componentLocation.fileName;
    }
    const std::string path = ResolveInResources(fileName);
    if (path.empty())
        return false;
    // Read from the box, so an edit is saved even if Return was not pressed; the stored texts are
    // not updated here.
    const std::string text = (style ? mStyleEditor : mComponentEditor)->GetEditor().getText().toStdString();
    try
    {
        const std::unique_ptr<XmlDocument> document = ParseXmlString(text);
        // The element belongs to the document, which has to live until the replacement is done.
        const XmlNode* element = document->Root();
        if (element == nullptr)
        {
            Notify("Nothing to save: the text holds no element", true);
            return false;
        }
        if (!ReplaceNodeInXmlFile(path, style ? kStyles : kComponents, element))
        {
            Notify("Not saved: " + fileName + " has no element with this title, or cannot be written", true);
            return false;
        }
    }
    catch (const CException& error)
    {
        Notify(error.Message(), true);
        return false;
    }
    Notify("Saved " + fileName, false);
    return true;
}

// Errors reach the log even when there is no label yet. The label also carries the number of
// styles, so a message takes the place of that count.
void WidgetEditorAdvancedPanel::Notify(const std::string& text, bool error)
{
    if (error)
        CLOG("gui", CLog::kError, text);
    if (mStyleCountLabel == nullptr)
        return;
    mStyleCountLabel->SetText(text);
    mStyleCountLabel->setVisible(true);
    mStyleCountLabel->repaint();
}

} // namespace Corvane::JuceCorvaneLib::Debug
