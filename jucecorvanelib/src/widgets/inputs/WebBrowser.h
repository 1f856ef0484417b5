#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The place of an embedded web view ("webbrowser"): a white panel saying
    "Loading...". It keeps the web-view runtime folder and offers the two
    signals of a browser, but embeds no browser engine. GUI thread only. */
class WebBrowser : public DeclarativeUI::SmartComponent
{
public:
    /** The runtime folder below the shared data root. */
    static std::string RuntimeFolder();

    WebBrowser(const std::string& name, std::string webViewFolder);

    /** The creator behind "webbrowser"; a missing runtime folder is logged. */
    static std::unique_ptr<WebBrowser> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);

    const std::string& GetWebViewFolder() const { return mWebViewFolder; }

private:
    std::string mWebViewFolder;
    boost::signals2::signal<void(const std::string&)> mNewUrl;
    boost::signals2::signal<void(const std::string&)> mNewUrlFinished;
};

} // namespace Corvane::JuceCorvaneLib
