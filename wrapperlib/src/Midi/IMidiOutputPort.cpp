/*
 * Dumps a message as hex when debug logging is on, then hands it to the derived port's
 * SendMessageNow and returns that result.
 */
#include "wrapperlib/src/Midi/IMidiOutputPort.h"

#include "basictools/log/CLog.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdio>
#include <string>

namespace Corvane::WrapperLib
{

bool IMidiOutputPort::SendMessage(const juce::MidiMessage& message)
{
    // Checked first so that no text is built while logging is off.
    if (CLog::GetInstance().IsEnabled("midi", CLog::kDebug))
    {
        std::string text;
        const juce::uint8* bytes = message.getRawData();
        for (int i = 0; i < message.getRawDataSize(); ++i)
        {
            // Two digits, a blank and the closing 0.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned>(bytes[i]));
            text += hex;
        }
        CLOG("midi", CLog::kDebug, text);
    }
    return SendMessageNow(message);
}

} // namespace Corvane::WrapperLib
