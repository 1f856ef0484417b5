#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The action "env_tabbed_group": shows the envelope editor that the
    envelope-type parameter selects; for the third type a synchronisation
    parameter (with "synced-param", the default) picks the free editor (2)
    or the tempo-synced one (3). Driven by its parameters only; editors
    missing from the list are skipped. Message thread only. */
class EnvelopeTabbedGroup : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::size_t kMaxEnvelopes = 4;

    static std::unique_ptr<EnvelopeTabbedGroup> Create(XmlNode& node, const std::string& title,
                                                       DeclarativeUI::SShared& context);
    /** Throws unless there are 2 ids with the sync parameter, else 1. */
    static void CheckParamCount(std::size_t count, bool syncedParam);

    EnvelopeTabbedGroup(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                        const std::vector<int>& paramIds, bool syncedParam,
                        std::vector<DeclarativeUI::SmartComponent*> envelopes);

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

    int GetMode() const { return mMode; }
    bool IsSyncedOn() const { return mSyncedOn; }

private:
    void Show(std::size_t envelope, bool shown);
    void ShowSyncedPair();

    std::vector<int> mParamIds;
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mEnvelopes;
    int mMode = 0;
    bool mSyncedOn = false;
    bool mSyncedParam = true;
};

} // namespace Corvane::JuceCorvaneLib
