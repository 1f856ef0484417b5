#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IAboutPanel.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** The panel that shows the product's name, version, architecture and
    build time: its content comes from the GUI file, it fills the empty
    texts of its specially named children and closes on any click. */
class AboutPanel : public ZTopLevelComponent, public DeclarativeUI::IAboutPanel
{
public:
    /** Close on click and on Escape, darkening, centred. */
    static constexpr std::uint8_t kDefaultFlags = kCloseOnClick | kCloseOnEscape | kDarkeningParent | kCenterOnOpening;

    explicit AboutPanel(const std::string& name);
    ~AboutPanel() override;

    static std::unique_ptr<AboutPanel> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    /** The texts of the build, by child name suffix. */
    static std::string VersionText();
    static std::string ArchitectureText();
    static std::string BuildTimeText();

private:
    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
