#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TagHash.h"

#include "basictools/exception/CException.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A table from the hash of an XML tag to the creator of that tag. The
    libraries that own the classes register their rows at start-up; the first
    build freezes the table, so lookups never race with registration. Two rows
    with one hash are a programming error that stops start-up: the message
    names both tags. Message thread only. */
template <typename Creator>
class TagRegistry
{
public:
    struct Row
    {
        std::string tag;
        Creator creator;
    };

    explicit TagRegistry(std::string kind) : mKind(std::move(kind)) {}

    void Register(const std::string& tag, Creator creator) { RegisterHash(TagHash(tag), tag, std::move(creator)); }

    /** A row known only by its hash; label names it in messages. */
    void RegisterHash(std::uint64_t hash, const std::string& label, Creator creator)
    {
        if (mFrozen)
            CORVANE_THROW(mKind + " tag " + label + " registered after the first build");
        const auto found = mRows.find(hash);
        if (found != mRows.end())
            CORVANE_THROW(mKind + " tags " + found->second.tag + " and " + label + " share the hash " +
                          HexText(hash));
        mRows.emplace(hash, Row{label, std::move(creator)});
    }

    /** The row of a tag, or null. */
    const Row* Find(std::uint64_t hash) const
    {
        const auto found = mRows.find(hash);
        return found == mRows.end() ? nullptr : &found->second;
    }

    bool Contains(const std::string& tag) const { return Find(TagHash(tag)) != nullptr; }
    void Freeze() { mFrozen = true; }
    bool IsFrozen() const { return mFrozen; }

    static std::string HexText(std::uint64_t hash)
    {
        char text[24];
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(hash));
        return text;
    }

private:
    std::string mKind;
    std::unordered_map<std::uint64_t, Row> mRows;
    bool mFrozen = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
