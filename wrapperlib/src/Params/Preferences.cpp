/*
 * Keeps named floats, byte blocks, GUI numbers and GUI texts in memory and moves them to and from
 * one XML file. SetFilePath has to come before Load or Save, since both fail on an empty path.
 * Load replaces what is in memory and sorts the elements it accepts by attribute and element name;
 * Save writes the four collections in the form Load recognises. Shared helpers fix the text form
 * of numbers and bytes for both directions.
 */
#include "wrapperlib/src/Params/Preferences.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <Poco/Base64Decoder.h>
#include <Poco/Base64Encoder.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "gui";
/** A preferences file holds a few hundred short entries; anything larger
    is not one. */
constexpr std::size_t kMaxPreferencesFileBytes = std::size_t{4} << 20;

// Values are written as "%f" would, whatever the process locale.
std::string FormatFloat(float value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Six decimals are fixed, so 0.5 becomes "0.500000", and a magnitude such as 0.0000001 becomes
    // "0.000000", which reads back as zero.
    text << std::fixed << std::setprecision(6) << value;
    return text.str();
}

// A value is read only when the whole text is one finite number.
std::optional<float> ParseFloat(const std::string& text)
{
    // lowest() is the most negative float; min() is the smallest positive normal one and would
    // shut out zero and negative values.
    return ReadFloatText(text, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
}

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    std::ostringstream text;
    Poco::Base64Encoder encoder(text);
    // Zero turns off Poco's line breaks, so the result is one unbroken string that DecodeBase64
    // can compare with the attribute text.
    encoder.rdbuf()->setLineLength(0);
    encoder.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // close() writes the last incomplete group with its padding, so it must precede str(): the
    // single byte 0x01 gives "AQ==" only after it.
    encoder.close();
    return text.str();
}

// The decoder skips what it cannot read; a text is valid only when encoding
// its result gives the text back.
std::optional<std::vector<std::uint8_t>> DecodeBase64(const std::string& text)
{
    std::istringstream in(text);
    Poco::Base64Decoder decoder(in);
    std::vector<std::uint8_t> bytes;
    char c = 0;
    // get() hands over blanks too, where >> would skip decoded bytes that look like white space.
    while (decoder.get(c))
        bytes.push_back(static_cast<std::uint8_t>(c));
    // For example, "AR==" also decodes to the byte 0x01, but that byte encodes to "AQ==", so the
    // text is refused. Line breaks inside the text fail the same way; an empty text passes as an
    // empty vector.
    if (EncodeBase64(bytes) != text)
        return std::nullopt;
    return bytes;
}

template <typename Value>
void SetByName(std::vector<std::pair<std::string, Value>>& entries, const std::string& name, Value value)
{
    // The search stops at the first match: entries keep their insertion order, and of two with the
    // same name, which Load can produce, only the first changes.
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == name; });
    if (found != entries.end())
        found->second = std::move(value);
    else
        entries.emplace_back(name, std::move(value));
}

std::string AttributeOf(const XmlNode& element, const char* name)
{
    const XmlAttribute* attribute = element.first_attribute(name);
    // An absent attribute and an empty one both give "", which is why Load tests for "data" itself
    // before calling this.
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}
} // namespace

void Preferences::SetFilePath(const std::string& path)
{
    const auto separator = path.find_last_of("/\\");
    mFilePath = separator == std::string::npos ? std::string() : path.substr(0, separator) + "/tmp/plugin.pref.xml";
}

void Preferences::SetFloat(const std::string& name, float value)
{
    SetByName(mFloatPreferences, name, value);
}

void Preferences::SetData(const std::string& name, const void* bytes, std::size_t length)
{
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    // A null pointer stores an empty block, whatever the length says.
    SetByName(mDataPreferences, name, first != nullptr ? std::vector<std::uint8_t>(first, first + length)
                                                       : std::vector<std::uint8_t>());
}

bool Preferences::Load()
{
    // Cleared before the file is looked for, so even a failed Load discards earlier values,
    // including those set but not yet saved.
    mFloatPreferences.clear();
    mDataPreferences.clear();
    mGuiValues.clear();
    mGuiTexts.clear();

    // The trial open tells a missing file, logged as a notice, from one that opens but gives no
    // XML root, logged as an error below.
    if (mFilePath.empty() || !std::ifstream(mFilePath, std::ios::binary).is_open())
    {
        CLOG(kCategory, CLog::kNotice, " xml pref file not found : ", mFilePath);
        return false;
    }
    try
    {
        // Owns the tree that root and the elements point into, so it has to live until the loop is
        // done.
        std::unique_ptr<XmlDocument> document;
        const XmlNode* root = LoadXmlDocument(mFilePath, document, kMaxPreferencesFileBytes) ? document->RootNode() : nullptr;
        if (root == nullptr)
        {
            CLOG(kCategory, CLog::kError, " Error on opening preferences XML file : ", mFilePath);
            return false;
        }
        for (const XmlNode* element = root->first_node(); element != nullptr; element = element->next_sibling())
        {
            if (element->type() != rapidxml::node_element)
                continue;
            const std::string name = GetRequiredXmlAttribute(element, "name");
            // Tested before the element name: Save writes floats and byte blocks both as "param",
            // and only this attribute tells them apart.
            if (element->first_attribute("data") != nullptr)
            {
                const auto bytes = DecodeBase64(AttributeOf(*element, "data"));
                if (!bytes)
                {
                    CLOG("Preferences ", CLog::kError, " Error while reading preference (bad data for data pref ",
                         name, ")");
                    continue;
                }
                mDataPreferences.emplace_back(name, *bytes);
                continue;
            }
            const std::string value = GetRequiredXmlAttribute(element, "value");
            const std::string_view kind(element->name(), element->name_size());
            if (kind == "guiStr")
            {
                // Texts leave before the number parsing, so "12" stays text. For a repeated name
                // the map keeps the last value, while the vectors keep both entries.
                mGuiTexts[name] = value;
                continue;
            }
            if (kind != "param" && kind != "gui")
                continue;
            // A damaged number drops its entry, which then keeps its default.
            const std::optional<float> number = ParseFloat(value);
            if (!number)
            {
                CLOG("Preferences ", CLog::kError, " Error while reading preference (bad value for pref ", name,
                     ": \"", value, "\")");
                continue;
            }
            if (kind == "param")
                mFloatPreferences.emplace_back(name, *number);
            else
                mGuiValues[name] = *number;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "[XML] Error on parse preferences file ", mFilePath, " ", e.what());
    }
    catch (...)
    {
        CLOG(kCategory, CLog::kError, "[XML] Error on parse preferences file ", mFilePath);
    }
    return false;
}

bool Preferences::Save() const
{
    try
    {
        // The document is built in memory first and SaveXmlFile comes last, so a failure while
        // building leaves the file alone.
        XmlDocument document;
        XmlNode* root = CreateXmlDocumentRoot(&document);
        if (root == nullptr)
        {
            CLOG(kCategory, CLog::kError, " Error on opening XML document.");
            return false;
        }
        const auto add = [&](const char* kind, const std::string& name, const char* attribute,
                             const std::string& value) {
            XmlNode* element = AddXmlNode(document, root, kind);
            AddXmlAttribute(document, element, "name", name);
            AddXmlAttribute(document, element, attribute, value);
        };
        for (const auto& [name, value] : mFloatPreferences)
            add("param", name, "value", FormatFloat(value));
        for (const auto& [name, value] : mGuiValues)
            add("gui", name, "value", FormatFloat(value));
        for (const auto& [name, text] : mGuiTexts)
            add("guiStr", name, "value", text);
        for (const auto& [name, bytes] : mDataPreferences)
            add("param", name, "data", EncodeBase64(bytes));

        if (mFilePath.empty() || !SaveXmlFile(mFilePath, &document))
        {
            CLOG(kCategory, CLog::kError, " Failed to save preferences on file ", mFilePath);
            return false;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        CLOG(kCategory, CLog::kError, "[XML] Error on write preferences file ", mFilePath, " ", e.what());
    }
    catch (...)
    {
        CLOG(kCategory, CLog::kError, "[XML] Error on write preferences file ", mFilePath);
    }
    return false;
}

} // namespace Corvane::WrapperLib
