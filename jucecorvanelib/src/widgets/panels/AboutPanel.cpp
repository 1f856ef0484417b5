/*
 * Fills an about box with build details and hides it on a click. Once the children are loaded,
 * UpdateAfterChildrenLoading writes the texts into them and registers this panel as listener of
 * two content components. Clicks on these come back through onSmartComponentClicked. The two
 * content pointers are shared with the deletion handler, which clears them, so the destructor does
 * not touch a component that is gone.
 */
#include "jucecorvanelib/src/widgets/panels/AboutPanel.h"

#include "basictools/version/Version.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

AboutPanel::AboutPanel(const std::string& name) : ZTopLevelComponent(name, kDefaultFlags) {}

AboutPanel::~AboutPanel()
{
    // The watched components may outlive this body, so they must drop their pointer to the panel
    // here.
    for (SmartComponent* watched : {mContent, mScrollableContent})
        if (watched != nullptr)
            watched->RemoveListener(this);
}

std::unique_ptr<AboutPanel> AboutPanel::Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    auto panel = std::make_unique<AboutPanel>(name);
    panel->SetTopLevelAttributes(node, name, builder);
    return panel;
}

std::string AboutPanel::VersionText()
{
    return std::to_string(Version::kMajor) + "." + std::to_string(Version::kMinor) + "." +
           std::to_string(Version::kRevision) + "." + std::to_string(Version::kBuild);
}

// Names the target the code was compiled for, not the processor it runs on.
std::string AboutPanel::ArchitectureText()
{
#if defined(__x86_64__)
    return "(x86_64)";
#elif defined(__aarch64__)
    return "(aarch64)";
#elif defined(__i386__)
    return "(x86)";
#else
    return "(unknown)";
#endif
}

// The preprocessor fixes date and time when this source is compiled, so a build that does not
// recompile it keeps the earlier stamp.
std::string AboutPanel::BuildTimeText()
{
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank.
    return std::to_string(Version::kBuild) + "_" + __DATE__ + "-" + __TIME__;
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    ZTopLevelComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    const std::pair<const char*, std::string> texts[] = {{"_Version", VersionText()},
                                                         {"_Name", "Trellion 3"},
                                                         {"_BuildArch", ArchitectureText()},
                                                         {"_BuildTime", BuildTimeText()}};
    // The suffix is joined to the panel's own name: a panel "Info" fills "Info_Version". A text
    // that the child already has is kept, and a missing child is skipped.
    for (const auto& [suffix, text] : texts)
        if (SmartComponent* child = FindChildRecursive(name + suffix, true); child != nullptr && child->GetText().empty())
            child->SetText(text);
    mContent = FindChildRecursive("AboutPanel_Content", false);
    mScrollableContent = FindChildRecursive("AboutPanel_ScrollableContent", true);
    for (SmartComponent* watched : {mContent, mScrollableContent})
        if (watched != nullptr)
            watched->AddListener(this);
}

void AboutPanel::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // The parent and the focus component are watched too: their clicks are not ours.
    if (component == &GetTransparentPanel() || (component != nullptr && (component == mContent ||
                                                                          component == mScrollableContent)))
        Hide();
}

void AboutPanel::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mContent)
        mContent = nullptr;
    if (component == mScrollableContent)
        mScrollableContent = nullptr;
    ZTopLevelComponent::onSmartComponentDeleted(component);
}

} // namespace Corvane::JuceCorvaneLib
