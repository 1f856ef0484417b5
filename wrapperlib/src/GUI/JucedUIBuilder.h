#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IMidiConfigManager.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Undo/IUndoSystemGetter.h"

#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

class BaseController;
class IParamMappingManager;

/** The plug-in's UI builder of one instrument slot: every parameter-bound
    widget it builds gets a JucedGuiParamController over the plug-in's
    parameters, parameter names of the GUI XML resolve to the slot's
    parameter ids, and the plug-in's own widget tags are made here. Message
    thread. */
class JucedUIBuilder : public JuceCorvaneLib::DeclarativeUI::UIBuilder, public JuceCorvaneLib::IUndoSystemGetter
{
public:
    /** A MIDI configuration with no assignments, for controllers without
        their own: the shell's tables are 16 channels of 130 controllers. */
    class MidiConfig : public JuceCorvaneLib::IMidiConfigManager
    {
    public:
        bool CheckConfig(int channels, int controllersPerChannel) const override
        {
            return channels == 16 && controllersPerChannel == 130;
        }
    };

    JucedUIBuilder(BaseController& controller, JuceCorvaneLib::DeclarativeUI::SmartComponent* root, int slotIndex);
    ~JucedUIBuilder() override;
    /** The text the editor shows in place of its GUI (e.g. a version mismatch). */
    void SetErrorText(std::string text) { SetLastError(std::move(text)); }

    std::unique_ptr<JuceCorvaneLib::IParameterController> CreateParameterController(
        int paramId, JuceCorvaneLib::DeclarativeUI::SmartComponent* component,
        JuceCorvaneLib::DeclarativeUI::IViewControlled* view) override;
    void ChangeControllerParamId(JuceCorvaneLib::IParameterController& controller, int paramId,
                                 JuceCorvaneLib::DeclarativeUI::IViewControlled* view) override;
    /** Writes "param.txt" on the desktop: every host-visible parameter of
        the slot's instrument (MIDI-CC helpers only when asked) and every
        internal one, with id, value and items. */
    void DumpParametersInfo(int includeMidiCcHelpers) override;

    /** The controller the plug-in's factories use for a parameter. */
    static std::unique_ptr<JuceCorvaneLib::IParameterController> MakeController(
        BaseController& controller, int paramId, JuceCorvaneLib::DeclarativeUI::SmartComponent* component,
        JuceCorvaneLib::DeclarativeUI::IViewControlled* view);

protected:
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::SmartComponent> CreateCustomComponent(
        XmlNode& element, const std::string& name, bool& buildChildren) override;
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::SmartComponent> CreateSlotCustomComponent(
        XmlNode& element, const std::string& name) override;
    /** The slot's parameter id; with strict binding an unknown name throws
        CException, otherwise it gives −1. */
    int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal) override;
    /** The widgets that show the undo history reach the plug-in's through
        the builder that makes them. */
    void AddListener(JuceCorvaneLib::IUndoSystem::Listener* listener) override;
    void RemoveListener(JuceCorvaneLib::IUndoSystem::Listener* listener) override;
    JuceCorvaneLib::IUndoSystem* GetUndoSystem() const override;

private:
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::SmartComponent> CreatePluginComponent(XmlNode& element,
                                                                                         const std::string& name);
    std::int32_t GetInstrument() const;

    /** The controller's MIDI configuration as the GUI reads it. */
    static JuceCorvaneLib::IMidiConfigManager* GuiMidiConfig(BaseController& controller);

    BaseController& mController;
    IParamMappingManager* mMappingManager;
    int mSlotIndex;
};

} // namespace Corvane::WrapperLib
