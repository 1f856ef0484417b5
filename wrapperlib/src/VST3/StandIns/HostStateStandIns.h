#pragma once

#include "wrapperlib/src/VST3/HostStateServices.h"

#include <mutex>
#include <string>

namespace Corvane::WrapperLib
{

// Stand-ins for what the host state reaches until the MIDI configuration
// files are built, and for the browser of an instrument whose
// preset database could not be opened.

/** Keeps the browser mode; the stage view is never active. */
class HostStateBrowserStandIn : public IHostStateBrowser
{
public:
    std::int32_t GetBrowserMode() const override { return mMode; }
    void SetBrowserMode(std::int32_t mode, bool) override { mMode = mode; }
    bool IsStageView() const override { return false; }
    void SetStageView(bool) override {}
    void SetRestoredFromState(bool restored) override { mRestoredFromState = restored; }

    std::int32_t mMode = 0;
    bool mRestoredFromState = false;
};

/** Keeps the configuration text it is given. */
class HostStateMidiConfigStandIn : public IHostStateMidiConfig
{
public:
    std::string GetCurrentMIDIConfigAsXML() const override;
    void SetCurrentMIDIConfigFromXML(const std::string& xml) override;
    bool CurrentConfigHasUnsavedChanges() const override { return false; }
    std::string GetRememberedConfigName() const override { return {}; }
    void SelectConfigByName(const std::string&) override {}
    std::int32_t GetAssignedParam(const std::string&, std::int32_t, std::int32_t) const override { return -1; }

private:
    mutable std::mutex mMutex;
    std::string mXml = "<midiconfig/>";
};

struct HostStateStandIns
{
    HostStateBrowserStandIn mBrowser;
    HostStateMidiConfigStandIn mMidiConfig;
};

} // namespace Corvane::WrapperLib
