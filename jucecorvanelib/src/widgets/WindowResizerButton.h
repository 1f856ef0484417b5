#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/WindowResizerPart.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A toggle button that grows the editor's root view by a fixed amount
    (times the GUI scale) while on and shrinks it by the same when switched
    off. Message thread only. */
class WindowResizerButton : public Button,
                            public DeclarativeUI::ISmartComponentListener,
                            public WindowResizerPart
{
public:
    WindowResizerButton(const std::string& name, bool toggleable, ResizerAttributes resize);
    ~WindowResizerButton() override;

    static std::unique_ptr<WindowResizerButton> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);

    /** Also listens to itself and enlarges once when already on. */
    void InitAfterAllGUILoaded() override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on) override;
    void ReapplyResize() override;
};

} // namespace Corvane::JuceCorvaneLib
