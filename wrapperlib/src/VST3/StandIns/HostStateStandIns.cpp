/*
 * Keeps one XML text behind a mutex, so a reader copies it whole even while another thread
 * replaces it.
 */
#include "wrapperlib/src/VST3/StandIns/HostStateStandIns.h"

namespace Corvane::WrapperLib
{

std::string HostStateMidiConfigStandIn::GetCurrentMIDIConfigAsXML() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mXml;
}

void HostStateMidiConfigStandIn::SetCurrentMIDIConfigFromXML(const std::string& xml)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mXml = xml;
}

} // namespace Corvane::WrapperLib
