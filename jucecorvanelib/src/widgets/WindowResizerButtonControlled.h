#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/WindowResizerPart.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The window resizer button bound to a parameter, so that the enlarged
    state is stored with the plug-in's parameters: a parameter change
    resizes like a click. Message thread only. */
class WindowResizerButtonControlled : public ButtonControlled,
                                      public DeclarativeUI::ISmartComponentListener,
                                      public WindowResizerPart
{
public:
    WindowResizerButtonControlled(const std::string& name, bool toggleable,
                                  DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                                  ResizerAttributes resize);
    ~WindowResizerButtonControlled() override;

    /** Throws CException (the parameter-bound button's errors). */
    static std::unique_ptr<WindowResizerButtonControlled> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    void InitAfterAllGUILoaded() override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on) override;
    void ReapplyResize() override;
};

} // namespace Corvane::JuceCorvaneLib
