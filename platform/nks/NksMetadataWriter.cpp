/*
 * Turns metadata records into one MessagePack document. Write has Check test ids and counts first,
 * then packs from the outside in through the small helpers, into a local buffer that is copied to
 * the caller's bytes only when complete. MessagePack maps and arrays state their element count up
 * front and have no end mark, so every count packed must match what follows it.
 */
#include "platform/nks/NksMetadataWriter.h"

#include <msgpack.hpp>

#include <exception>

namespace nks
{

namespace
{
using Packer = msgpack::packer<msgpack::sbuffer>;

// A MessagePack string is its length in bytes and then the bytes, so the two calls belong
// together: "name" packs as a header for 4 and four characters.
void Text(Packer& packer, const std::string& text)
{
    packer.pack_str(static_cast<std::uint32_t>(text.size()));
    packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

void Section(Packer& packer, const NavigationSection& section)
{
    // The count is of pairs, not objects: 2 announces two keys with a value each. A further field
    // needs it raised, or a reader takes the added key for whatever comes next.
    packer.pack_map(2);
    Text(packer, "name");
    Text(packer, section.name);
    Text(packer, "parameters");
    packer.pack_array(static_cast<std::uint32_t>(section.parameters.size()));
    for (const NavigationParameter& parameter : section.parameters)
    {
        packer.pack_map(2);
        Text(packer, "id");
        packer.pack_uint32(parameter.id);
        Text(packer, "name");
        Text(packer, parameter.name);
    }
}

void Sections(Packer& packer, const std::vector<NavigationSection>& sections)
{
    packer.pack_array(static_cast<std::uint32_t>(sections.size()));
    for (const NavigationSection& section : sections)
        Section(packer, section);
}
} // namespace

// Stops at the first bad record and puts the reason in error, which stays untouched on success.
// With a parameter count of 10, id 9 passes and id 10 is refused.
bool NksMetadataWriter::Check(const Metadata& metadata, std::string& error) const
{
    for (const auto& [id, attributes] : metadata.descriptiveInfo)
    {
        if (id >= mParameterCount)
        {
            error = "descriptive information for an unknown parameter " + std::to_string(id);
            return false;
        }
        // The two numbers are packed separately and must agree: a valueCount of 2 needs two texts,
        // a valueCount of 0 none.
        if (attributes.displayValues.size() != attributes.valueCount)
        {
            error = "parameter " + std::to_string(id) + ": " + std::to_string(attributes.displayValues.size()) +
                    " display values for " + std::to_string(attributes.valueCount) + " values";
            return false;
        }
    }
    const auto checkSections = [&](const std::vector<NavigationSection>& sections) {
        for (const NavigationSection& section : sections)
            for (const NavigationParameter& parameter : section.parameters)
                if (parameter.id >= mParameterCount)
                {
                    error = "section \"" + section.name + "\" names the unknown parameter " +
                            std::to_string(parameter.id);
                    return false;
                }
        return true;
    };
    if (!checkSections(metadata.navigation.performanceMode))
        return false;
    for (const NavigationGroup& group : metadata.navigation.groups)
        if (!checkSections(group.sections))
            return false;
    return true;
}

bool NksMetadataWriter::Write(const Metadata& metadata, std::vector<char>& bytes, std::string& error) const
{
    bytes.clear();
    if (!Check(metadata, error))
        return false;
    try
    {
        msgpack::sbuffer buffer;
        Packer packer(buffer);
        packer.pack_map(3);
        Text(packer, "version");
        packer.pack_uint8(1);

        Text(packer, "parameter_descriptive_info");
        packer.pack_map(static_cast<std::uint32_t>(metadata.descriptiveInfo.size()));
        for (const auto& [id, attributes] : metadata.descriptiveInfo)
        {
            // The keys of this map are the parameter ids as integers, ascending because std::map
            // iterates that way.
            packer.pack_uint32(id);
            packer.pack_map(4);
            Text(packer, "type");
            packer.pack_uint8(attributes.type);
            Text(packer, "style");
            packer.pack_uint8(attributes.style);
            Text(packer, "value_count");
            packer.pack_uint32(attributes.valueCount);
            Text(packer, "display_values");
            packer.pack_array(static_cast<std::uint32_t>(attributes.displayValues.size()));
            for (const std::string& value : attributes.displayValues)
                Text(packer, value);
        }

        Text(packer, "parameter_navigation");
        packer.pack_map(2);
        Text(packer, "performance_mode");
        Sections(packer, metadata.navigation.performanceMode);
        Text(packer, "groups");
        packer.pack_array(static_cast<std::uint32_t>(metadata.navigation.groups.size()));
        for (const NavigationGroup& group : metadata.navigation.groups)
        {
            packer.pack_map(2);
            Text(packer, "name");
            Text(packer, group.name);
            Text(packer, "sections");
            Sections(packer, group.sections);
        }
        bytes.assign(buffer.data(), buffer.data() + buffer.size());
        return true;
    }
    catch (const std::exception& e)
    {
        // Packing and the copy into bytes allocate; a failure there is reported like a bad record
        // instead of being thrown.
        error = e.what();
        bytes.clear();
        return false;
    }
}

} // namespace nks
