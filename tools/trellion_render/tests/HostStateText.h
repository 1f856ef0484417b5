#pragma once

// The instrument's own state inside a state blob of JUCE's VST3 hosting, and
// where two such states part, for the messages of restore tests.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <sstream>
#include <string>

namespace Corvane::Tools::Test
{

/** The bytes one interface ("IComponent", "IEditController") wrote into a
    state blob of JUCE's VST3 hosting. */
inline std::string InterfaceState(const juce::MemoryBlock& hostState, const char* interfaceName)
{
    const std::unique_ptr<juce::XmlElement> xml =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    const juce::XmlElement* component = xml != nullptr ? xml->getChildByName(interfaceName) : nullptr;
    if (component == nullptr)
        return {};
    juce::MemoryBlock bytes;
    if (!bytes.fromBase64Encoding(component->getAllSubText()))
        return {};
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getSize());
}

/** The component's bytes inside a state blob of JUCE's VST3 hosting. */
inline std::string ComponentState(const juce::MemoryBlock& hostState)
{
    return InterfaceState(hostState, "IComponent");
}

/** Where the components of two state blobs part, with the text around it in both. */
inline std::string ComponentStatesApart(const juce::MemoryBlock& expected, const juce::MemoryBlock& actual)
{
    const std::string a = ComponentState(expected);
    const std::string b = ComponentState(actual);
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t from = at > 120 ? at - 120 : 0;
    std::string text = "the component's state apart at " + std::to_string(at) + ":\n" + a.substr(from, 240) +
                       "\n  against\n" + b.substr(from, 240);
    // Every value apart, named by the word before it, while both texts
    // still have the same words.
    std::istringstream left(a);
    std::istringstream right(b);
    std::string before;
    std::string wordA;
    std::string wordB;
    std::string apart;
    int count = 0;
    while (left >> wordA && right >> wordB)
    {
        if (wordA != wordB && count++ < 16)
            apart += "\n  " + before + ": " + wordA + " against " + wordB;
        before = wordB;
    }
    if (count > 0)
        text += "\nwords apart (" + std::to_string(count) + "):" + apart;
    return text;
}

} // namespace Corvane::Tools::Test
