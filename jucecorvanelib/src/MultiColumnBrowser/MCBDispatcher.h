#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Groups the browsers declared as its children and shows one at a time:
    its slots run on the active browser, its name signals repeat the active
    browser's, and the active one follows clicks, names, indexes and the
    bound "selected-item" parameter. Message thread only. */
class MCBDispatcher : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public IMCBBrowser::Listener
{
public:
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    MCBDispatcher(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~MCBDispatcher() override;

    IMCBBrowser* GetActiveBrowser();
    void SetActiveBrowser(std::uint64_t index);
    void SetActiveBrowserByName(const std::string& name);
    const std::vector<IMCBBrowser*>& GetBrowsers() const { return mBrowsers; }

    void UpdateAfterChildrenLoading() override;
    void Show() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateChildrenBounds() override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    void UpdateViewFromModel(int paramId) override;

    void OnBrowserSignal(IMCBBrowser& browser, const std::string& signal, const std::string& text) override;
    void OnBrowserClicked(IMCBBrowser& browser) override;
    void OnBrowserHideRequested(IMCBBrowser& browser) override;

private:
    void CollectBrowsers();

    std::vector<IMCBBrowser*> mBrowsers;
    std::optional<std::uint64_t> mActiveIndex;
    std::string mDefaultBrowser;
    std::map<std::string, std::unique_ptr<boost::signals2::signal<void(const std::string&)>>> mNameSignals;
    std::unique_ptr<boost::signals2::signal<void(int)>> mActiveBrowserChanged;
};

} // namespace Corvane::JuceCorvaneLib
