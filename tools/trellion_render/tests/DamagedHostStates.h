#pragma once

// States of the instrument a project may hold damaged: a value's text in a
// saved archive read or replaced, records taken out, and the table of
// damaged chunks restore tests go through.

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Tools::Test
{

/** The text of the value that follows a float key in a state's archive
    (" <length> <key> <value>"); empty when the key is not there. */
inline std::string ArchivedValue(const std::string& archive, const std::string& key)
{
    const std::string field = " " + std::to_string(key.size()) + " " + key + " ";
    const std::size_t at = archive.find(field);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + field.size();
    return archive.substr(from, archive.find(' ', from) - from);
}

/** The archive with the key's value text replaced. */
inline std::string WithArchivedValue(std::string archive, const std::string& key, const std::string& value)
{
    const std::string field = " " + std::to_string(key.size()) + " " + key + " ";
    const std::size_t from = archive.find(field) + field.size();
    archive.replace(from, archive.find(' ', from) - from, value);
    return archive;
}

/** A state blob of JUCE's VST3 hosting whose two sides hold the archive. */
inline juce::MemoryBlock BlobWith(const juce::MemoryBlock& blob, const std::string& archive)
{
    std::unique_ptr<juce::XmlElement> xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
    const juce::String encoded = juce::MemoryBlock(archive.data(), archive.size()).toBase64Encoding();
    for (const char* side : {"IComponent", "IEditController"})
        if (juce::XmlElement* element = xml->getChildByName(side))
        {
            element->deleteAllTextElements();
            element->addTextElement(encoded);
        }
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary(*xml, changed);
    return changed;
}

/** The archive without the keys' float records: the map's count, four
    tokens before its first record (firstKey), goes down with them. */
inline std::string WithoutArchivedValues(std::string archive, const std::vector<std::string>& keys,
                                  const std::string& firstKey)
{
    std::size_t removed = 0;
    for (const std::string& key : keys)
    {
        const std::string field = " " + std::to_string(key.size()) + " " + key + " ";
        const std::size_t at = archive.find(field);
        if (at == std::string::npos)
            continue;
        const std::size_t end = archive.find(' ', at + field.size());
        archive.erase(at, end - at);
        ++removed;
    }
    std::size_t at = archive.find(" " + std::to_string(firstKey.size()) + " " + firstKey + " ");
    for (int token = 0; token < 4 && at != std::string::npos && at > 0; ++token)
        at = archive.rfind(' ', at - 1);
    const std::size_t from = at + 1;
    const std::size_t to = archive.find(' ', from);
    const long count = std::stol(archive.substr(from, to - from));
    archive.replace(from, to - from, std::to_string(count - static_cast<long>(removed)));
    return archive;
}

/** One damaged chunk of a restore table: its name and how it is made from
    a saved archive. */
struct DamagedChunk
{
    const char* mName;
    std::function<std::string(const std::string&)> mDamage;
};

inline std::vector<DamagedChunk> DamagedChunks()
{
    const auto withValues = [](std::vector<std::pair<std::string, std::string>> values) {
        return [values](const std::string& archive) {
            std::string damaged = archive;
            for (const auto& [key, value] : values)
                damaged = WithArchivedValue(damaged, key, value);
            return damaged;
        };
    };
    return {
        {"values outside 0..1",
         withValues({{"Rack_Osc1", "1e38"}, {"RingMod_Depth", "18446744073709551615"}, {"Filter1_Cutoff", "-5"}})},
        {"records missing",
         [](const std::string& archive) {
             return WithoutArchivedValues(archive, {"Filter1_Cutoff", "Amp2_Level", "Chorus_Wet", "__Macro2_Amount1"},
                                          "Amp1_AMAmount");
         }},
        {"a damaged name",
         [](const std::string& archive) {
             std::string damaged = archive;
             const std::string name = " 17 Filter3_KeyFollow ";
             damaged.replace(damaged.find(name), name.size(), " 17 Filter3_KeyF^llow ");
             return damaged;
         }},
        {"macro internals the macro does not keep",
         withValues({{"__Macro1_Env1_X1", "3.000000000e-01"},
                     {"__Macro1_Env1_Steps", "7.500000000e-01"},
                     {"__Macro1_Base1", "9.000000000e-01"},
                     {"__Macro1_Total1", "6.000000000e-01"},
                     {"__Macro1_Amount1", "2.000000000e-01"},
                     {"__Macro3_Max1", "2"}})},
    };
}

} // namespace Corvane::Tools::Test
