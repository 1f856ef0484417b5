// Shared components (message bar, tooltip managers, colour picker, sample
// memories, style and template files) and the resolutions section.
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/SharedComponentCreators.h"
#include "jucecorvanelib/src/DeclarativeUI/TagFamilies.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderScopes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/resources/Resources.h"

#include <climits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// The key under which the message manager is listed among the context's components. Building and
// destroying both use it, so the entry that is added is also the one that is found again.
constexpr const char* kMessageManager = "Message Manager";
} // namespace

// Ends the life of what an earlier build created. The context holds plain pointers to objects the
// builder owns, so those are cleared first and nothing can reach an object through them while it
// is being destroyed.
void UIBuilder::DestroySharedObjects()
{
    mContext.paramTooltipManager = nullptr;
    mContext.textTooltipManager = nullptr;
    mContext.messageManagerComponent = nullptr;
    // Both tooltip managers were created with a pointer or reference to the bubble or the message
    // manager, so they go before either of these.
    mParamTooltipManager.reset();
    mTextTooltipManager.reset();
    mTooltipBubble.reset();
    if (mMessageManager != nullptr)
    {
        // The entry is erased only if it still points to this builder's message manager. A
        // component registered since under the same name keeps its place.
        const auto registered = mContext.components.find(kMessageManager);
        if (registered != mContext.components.end() && registered->second == mMessageManager.get())
            mContext.components.erase(registered);
        mMessageManager.reset();
    }
    mColourSelector.reset();
    mMessageManagerParent.clear();
}

bool UIBuilder::BuildSharedComponentsNode(XmlNode* node)
{
    // Reports when the method is left, so the early return for a missing section is timed as well.
    PhaseTimer timer(*this, "UIBuilder::BuildSharedComponentsNode", CLog::kInfo);
    // Runs before the null check: a GUI without this section must still lose the shared objects of
    // the previous build.
    DestroySharedObjects();
    if (node == nullptr)
        return true;
    // Creators are optional hooks. At each use below an unset one falls back to the default of the
    // same name, so the defaults must be set for the kinds handled here.
    SharedComponentCreators& creators = SharedComponentCreators::Get();
    const SharedComponentCreators& defaults = TagFamilies::SharedDefaults();
    ForEachChildNode(
        *node, mContext,
        [this, &creators, &defaults](XmlNode* child) {
            const std::string kind(XMLUtils::NameOf(*child));
            if (mContext.dumpUsedNames)
                mContext.usedNames.insert(kind);
            if (kind == "text_tooltip")
            {
                // The old manager was given the old bubble's pointer, so it must be gone before
                // the assignment below destroys that bubble.
                mTextTooltipManager.reset();
                mTooltipBubble = creators.tooltipBubble ? creators.tooltipBubble() : defaults.tooltipBubble();
                mTextTooltipManager = creators.textTooltipManager ? creators.textTooltipManager(mTooltipBubble.get())
                                                                  : defaults.textTooltipManager(mTooltipBubble.get());
                mContext.textTooltipManager = mTextTooltipManager.get();
            }
            else if (kind == "messagemanager")
                BuildMessageManagerNode(*child);
            else if (kind == "color_selector")
            {
                // Without this reset the old selector would still exist while the new one is being
                // constructed, because an assignment destroys the old object only after the
                // creator has returned.
                mColourSelector.reset();
                mColourSelector = creators.colourSelector ? creators.colourSelector() : defaults.colourSelector();
            }
            else if (kind == "predef-xml-file")
                LoadPredefinedStylesFile(*child);
            else if (kind == "predefined-style")
                AddPredefinedStyle(*child);
            else if (kind == "template-xml-file")
                LoadTemplateFile(*child);
            else if (kind == "dialog_midi_assign")
                return;
            else if (kind == "multi_sample_memory" || kind == "swappable_sample_memory")
            {
                // Both kinds of sample memory share one creator and differ only in this flag.
                const bool swappable = kind == "swappable_sample_memory";
                auto memory = creators.sampleMemory ? creators.sampleMemory(*child, mContext, swappable)
                                                    : defaults.sampleMemory(*child, mContext, swappable);
                // A creator may return null, in which case the node adds nothing and no error is
                // raised. FindSampleMemory relies on the list holding no null entries.
                if (memory)
                    mContext.sampleMemories.push_back(std::move(memory));
            }
            else if (!BuildSpecificSharedComponent(*child))
                CORVANE_THROW("sharedcomponent - Node not existing " + kind);
        },
        0);
    return true;
}

void UIBuilder::BuildMessageManagerNode(XmlNode& child)
{
    // The message manager also takes the role of the tooltip bubble, so an earlier text_tooltip
    // conflicts with it. A second messagemanager in the same section stops here too once the first
    // has set its text tooltip manager; a rebuild does not, since DestroySharedObjects has reset
    // it.
    if (mTextTooltipManager != nullptr)
        CORVANE_THROW("Can't have both \"text_tooltip\" and \"messagemanager\".");
    SharedComponentCreators& creators = SharedComponentCreators::Get();
    const SharedComponentCreators& defaults = TagFamilies::SharedDefaults();
    // An entry of an earlier build names a destroyed component: the new one replaces it.
    mContext.components.erase(kMessageManager);
    mMessageManager = creators.messageManager ? creators.messageManager(child, mContext)
                                              : defaults.messageManager(child, mContext);
    // With no root component yet, no parent is set at this point.
    if (mRootComponent != nullptr)
        static_cast<ZDrawable&>(*mMessageManager).SetParent(static_cast<ZDrawable*>(mRootComponent));
    // The context and its component map only borrow the pointer; mMessageManager stays the owner,
    // and DestroySharedObjects has to clear both.
    mContext.messageManagerComponent = mMessageManager.get();
    mContext.components[kMessageManager] = mMessageManager.get();
    // Only the parent's name is stored here; it is not looked up. Without the attribute the name
    // stays as it was, which is empty after DestroySharedObjects.
    if (const XmlAttribute* parent = XMLUtils::FindAttribute("parent", &child, nullptr))
        mMessageManagerParent = std::string(XMLUtils::ValueOf(*parent));
    // Needs the finished message manager, since it is built on a reference to it.
    mParamTooltipManager = creators.paramTooltipManager ? creators.paramTooltipManager(*mMessageManager)
                                                        : defaults.paramTooltipManager(*mMessageManager);
    mContext.paramTooltipManager = mParamTooltipManager.get();
    // Receives the message manager where the text_tooltip branch passes the bubble.
    mTextTooltipManager = creators.textTooltipManager ? creators.textTooltipManager(mMessageManager.get())
                                                      : defaults.textTooltipManager(mMessageManager.get());
    mContext.textTooltipManager = mTextTooltipManager.get();
}

void UIBuilder::LoadTemplateFile(XmlNode& node)
{
    const std::string filename = mContext.GetRequiredAttribute("filename", &node, nullptr, {});
    // The root pointer is taken before the document is moved below. It stays valid because only
    // the owning pointer moves, not the document itself.
    std::unique_ptr<XmlDocument> document = LoadGUIFile(filename);
    XmlNode* root = document->Root();
    std::string folder;
    Resources::GetInstance().FindFile(filename, folder);
    // Opened before anything in the file is read, so that nested includes see this file as the
    // current one. It throws if the file is already open: a.xml including b.xml including a.xml is
    // reported as "a.xml -> b.xml -> a.xml".
    FileScope scope(*this, folder + filename);
    // Template definitions refer to nodes that WalkTemplate walks later, so the document has to
    // outlive this call.
    mTemplateDocuments.push_back(std::move(document));
    // The file's constants are read ahead of its templates. An absent constants node is passed on
    // as null.
    BuildConstantsAndMacrosNode(root->first_node("constants"), true);
    XmlNode* templates = root->first_node("templates");
    if (templates == nullptr)
        CORVANE_THROW("template-xml-file: No node templates found");
    // A nested template file comes back to this method while the scope above is still open, which
    // is what lets FileScope notice a cycle.
    ReadTemplatesNode(*templates, mContext, [this](XmlNode& element) { LoadTemplateFile(element); });
}

// Searches in the order the memories were added, so the first one wins if two share an index. The
// result is null if none matches, and it remains owned by the context.
ISampleMemory* UIBuilder::FindSampleMemory(const XmlNode& node) const
{
    const XmlNode* style = mContext.GetStyledNode(&node);
    const int index =
        XMLUtils::GetRequiredAttributeAs<int>("memory-index", &node, style, mContext.GetDoubleConstants(), {}, INT_MAX);
    for (const auto& memory : mContext.sampleMemories)
        if (memory->GetMemoryIndex() == index)
            return memory.get();
    return nullptr;
}

bool UIBuilder::BuildResolutionsNode(XmlNode* node)
{
    // Cleared even when there is no section, so resolutions of an earlier build never remain.
    mContext.resolutions.clear();
    if (node == nullptr)
        return true;
    for (XmlNode* child = XMLUtils::FirstChildElement(*node); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        // An xmlfile element ends the walk: siblings after it are not read. The check against the
        // size parameter below still runs on whatever the list then holds.
        if (XMLUtils::NameOf(*child) == "xmlfile")
        {
            IncludeConstantsFile(*child);
            break;
        }
        SShared::Resolution resolution;
        resolution.name = XMLUtils::GetRequiredAttribute("name", child, nullptr, {});
        // Without a path the name serves as the path.
        resolution.path = XMLUtils::GetAttributeOr("path", child, nullptr, resolution.name);
        // Sizes may be expressions over the number constants. The result is cut, not rounded:
        // 500.9 is stored as 500.
        resolution.w = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(
            XMLUtils::GetRequiredAttribute("w", child, nullptr, {}), mContext.GetDoubleConstants()));
        resolution.h = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(
            XMLUtils::GetRequiredAttribute("h", child, nullptr, {}), mContext.GetDoubleConstants()));
        mContext.resolutions.push_back(std::move(resolution));
    }
    // A sizeParamId of -1 means there is no size parameter, and then the resolutions are not
    // compared with anything.
    if (mContext.sizeParamId != -1 && !mContext.resolutions.empty())
    {
        // Created once and reused when the section is built again.
        if (mSizeController == nullptr)
            mSizeController = CreateParameterController(mContext.sizeParamId, nullptr, nullptr);
        // The last resolution listed supplies the placeholder, so the order of the entries matters
        // here as well.
        CorvaneImageManager::GetInstance().SetSizePlaceholder(mContext.resolutions.back().path);
        if (mSizeController != nullptr)
        {
            const std::vector<std::string>& items = mSizeController->GetItems();
            // The counts are compared first, which keeps the index in the loop below within both
            // lists.
            if (items.size() != mContext.resolutions.size())
                CORVANE_THROW("The resolutions node doesn't match the size parameter: The number of resolutions is "
                              "not the same.");
            // Names must match position by position. Items "S", "L" against resolutions "L", "S"
            // already fail at index 0, although both hold the same names.
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] != mContext.resolutions[i].name)
                    CORVANE_THROW("The resolutions node doesn't match the size parameter: Got \"" + items[i] +
                                  "\" in param, \"" + mContext.resolutions[i].name + "\" in resolution node.");
        }
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
