#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class BasicUIBuilder;
}

namespace Corvane::JuceCorvaneLib::Debug
{

class IWidgetPreviewSource;
class WidgetEditor;

/** The "Widget Editor" desktop window. It builds its content from the
    editor's own GUI file through a builder that needs no plug-in; the
    source makes the builders of the previews. A window whose GUI failed to
    build stays hidden and reports IsBuilt() false, so its owner can drop it.
    Message thread only; not copyable. */
class WidgetEditorWindow : public juce::DocumentWindow
{
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 800;

    /** notAlwaysOnTop: the negation of the always-on-top setting. */
    WidgetEditorWindow(bool notAlwaysOnTop, IWidgetPreviewSource* source);
    ~WidgetEditorWindow() override;

    /** Shows the built content in the window. */
    void AttachGUI();
    void closeButtonPressed() override;

    void SetCloseCallback(std::function<void()> callback) { mCloseCallback = std::move(callback); }
    bool IsBuilt() const { return mBuilt; }
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    WidgetEditor* GetEditor() const { return mContent.get(); }
    BasicUIBuilder* GetBuilder() const { return mBuilder.get(); }

    /** "<resources>gui_xml/gui-widget-editor-generated.xml". */
    static std::string DefaultGuiFilePath();

private:
    std::function<void()> mCloseCallback;
    std::string mGuiFilePath;
    IWidgetPreviewSource* mSource;
    std::unique_ptr<WidgetEditor> mContent;
    std::unique_ptr<BasicUIBuilder> mBuilder;
    bool mBuilt = false;
};

} // namespace Corvane::JuceCorvaneLib::Debug
