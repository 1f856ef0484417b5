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

/** The action "envelopepanelmanager": several envelopes share one editing
    area; a selector parameter (index i edits envelope i − 1) picks the
    envelope, and that envelope's own parameter picks which of the three
    panels shows. Parameters: the selector, then one per envelope. The
    panels act only when all are given. Message thread only. */
class EnvelopePanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static std::unique_ptr<EnvelopePanelManager> Create(XmlNode& node, const std::string& title,
                                                        DeclarativeUI::SShared& context);

    /** Throws unless there are envelopeCount + 1 ids. */
    EnvelopePanelManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds, int envelopeCount);

    /** Throws past the limit of panels. */
    void AddPanel(DeclarativeUI::SmartComponent* panel);

    void UpdateViewFromModel(int paramId) override;
    void onAllGUILoaded() override;

    int GetSelectedEnvelope() const { return mSelected; }
    int GetShownPanel() const { return mShownPanel; }

    /** Fails with the wrong count before any parameter is bound. */
    static void CheckParamCount(std::size_t count, int envelopeCount);

protected:
    EnvelopePanelManager(const std::string& title, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds, int envelopeCount, std::size_t panelsNeeded);

    /** The panel index the envelope's parameter stands for. */
    virtual int ReadPanel(int paramId) const;
    /** Called with the panel index shown. */
    virtual void ShowPanel(int panel);
    static void Show(DeclarativeUI::SmartComponent* component, bool shown);

    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mPanels;

private:
    std::vector<int> mParamIds;
    int mEnvelopeCount = 0;
    int mSelected = 0;
    int mShownPanel = 0;
    std::size_t mPanelsNeeded = 3;
};

} // namespace Corvane::JuceCorvaneLib
