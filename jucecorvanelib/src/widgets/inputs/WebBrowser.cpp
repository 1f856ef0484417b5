/*
 * Builds the panel that stands where a web page would be. Create looks for the runtime folder on
 * disk and hands its path to the constructor, which sets the look and registers both signals under
 * their public names.
 */
#include "jucecorvanelib/src/widgets/inputs/WebBrowser.h"

#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <filesystem>

#ifndef TRELLION_LIBRARY_ARCH_FOLDER
#define TRELLION_LIBRARY_ARCH_FOLDER "x86_64-linux"
#endif

namespace Corvane::JuceCorvaneLib
{

std::string WebBrowser::RuntimeFolder()
{
    return Resources::GetInstance().GetSharedDataRoot() + "/Corvane/Shared/" TRELLION_LIBRARY_ARCH_FOLDER "/webview2";
}

WebBrowser::WebBrowser(const std::string& name, std::string webViewFolder)
    : SmartComponent(name), mWebViewFolder(std::move(webViewFolder))
{
    GetBackground().SetColour(juce::Colour(0xFFFFFFFFu));
    SetText("Loading...");
    RegisterSignal(WidgetNames::WebBrowser::kNewUrl, &mNewUrl);
    RegisterSignal(WidgetNames::WebBrowser::kNewUrlFinished, &mNewUrlFinished);
}

std::unique_ptr<WebBrowser> WebBrowser::Create(XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&)
{
    std::string folder = RuntimeFolder();
    std::error_code error;
    // The error_code overload does not throw, so a folder that cannot be examined is handled like
    // a missing one: it is logged, the path becomes empty and the widget is still created.
    if (!std::filesystem::is_directory(folder, error))
    {
        CLOG("gui", CLog::kError, "[WebBrowser] unable to find webview2 folder in ProgramData folder: " + folder);
        folder.clear();
    }
    return std::make_unique<WebBrowser>(name, std::move(folder));
}

} // namespace Corvane::JuceCorvaneLib
