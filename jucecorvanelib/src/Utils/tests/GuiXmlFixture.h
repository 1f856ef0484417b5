#pragma once

// Helpers of the GUI XML tests: documents parsed from text, a constants store
// whose connector lookups answer from a table, and a consumer that records
// what a walk hands it with the constants then in force.

#include "jucecorvanelib/src/Utils/BasicShared.h"
#include "jucecorvanelib/src/Utils/NodeConsumer.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** A parsed document; Root() is its element, At("a/b") a path of first
    children below it. */
class XmlText
{
public:
    explicit XmlText(std::string text) : mDocument(ParseXmlString(std::move(text))) {}

    XmlNode& Root() const { return *mDocument->Root(); }
    XmlNode& At(const std::string& path) const
    {
        XmlNode* node = &Root();
        std::size_t start = 0;
        while (start < path.size())
        {
            const std::size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            node = FindXmlChild(node, name);
            if (node == nullptr)
                throw std::runtime_error("no element " + path);
            start = slash == std::string::npos ? path.size() : slash + 1;
        }
        return *node;
    }

private:
    std::unique_ptr<XmlDocument> mDocument;
};

/** A constants store whose connector lookups answer from two tables. */
class TableShared : public BasicShared
{
public:
    DeclarativeUI::Signals* FindConnectorSource(std::string_view name) override
    {
        const auto found = sources.find(std::string(name));
        return found == sources.end() ? nullptr : found->second;
    }
    DeclarativeUI::Slots* FindConnectorDestination(std::string_view name) override
    {
        const auto found = destinations.find(std::string(name));
        return found == destinations.end() ? nullptr : found->second;
    }

    std::map<std::string, DeclarativeUI::Signals*> sources;
    std::map<std::string, DeclarativeUI::Slots*> destinations;
};

/** Records one line per node a walk hands on: the node's name, or its
    "title" when it has one, then " NAME=text" for every watched string
    constant in force and " NAME#number" for every watched number constant. */
class Recorder
{
public:
    Recorder(const BasicShared& context, std::vector<std::string> watched)
        : mContext(context), mWatched(std::move(watched))
    {
    }

    NodeConsumer Consumer()
    {
        return [this](XmlNode* node) { lines.push_back(Describe(*node)); };
    }

    std::string Describe(const XmlNode& node) const
    {
        const XmlAttribute* title = XMLUtils::FindAttribute("title", &node, nullptr);
        std::string line(title != nullptr ? XMLUtils::ValueOf(*title) : XMLUtils::NameOf(node));
        for (const std::string& name : mWatched)
        {
            const auto text = mContext.GetStringConstants().find(name);
            if (text != mContext.GetStringConstants().end())
                line += " " + name + "=" + text->second;
            const auto number = mContext.GetDoubleConstants().find(name);
            if (number != mContext.GetDoubleConstants().end())
            {
                char buffer[64];
                std::snprintf(buffer, sizeof(buffer), "%g", number->second);
                line += " " + name + "#" + buffer;
            }
        }
        return line;
    }

    std::vector<std::string> lines;

private:
    const BasicShared& mContext;
    std::vector<std::string> mWatched;
};

} // namespace Corvane::JuceCorvaneLib::Test
