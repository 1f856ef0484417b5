#pragma once

#include "basictools/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** The name patterns of repeated parameter blocks ("OSC${BLOCK_IDX}_Wave"):
    the pattern is expanded for the first and the second block, and the two
    parameter ids give the block's first parameter and its stride. The build
    constant BLOCK_IDX exists only while a pattern is read. Every failure
    throws CException; build thread only. */
class ParamBlockPattern
{
public:
    /** How the patterns of one behaviour are read. */
    struct Options
    {
        std::string title;
        /** The behaviour's tag, named by the "already defined" message. */
        std::string tag;
        int startValue = 1;
        /** "A", "B" in the names instead of digits. */
        bool alphabetical = false;
        /** Checks that the parameter before the second block belongs to the
            first one, so that the pattern names the block's first parameter. */
        bool checkFirst = true;
    };

    /** Defines BLOCK_IDX while it lives; it is removed on the way out, a
        throw included. */
    class ScopedIndex
    {
    public:
        ScopedIndex(DeclarativeUI::SShared& context, const std::string& value);
        ~ScopedIndex();
        ScopedIndex(const ScopedIndex&) = delete;
        ScopedIndex& operator=(const ScopedIndex&) = delete;

        void Set(const std::string& value);
        /** Removes the constant before the scope ends. */
        void Remove();

    private:
        DeclarativeUI::SShared& mContext;
        bool mDefined = false;
    };

    static constexpr const char* kMacro = "BLOCK_IDX";

    /** "start-value" (default 1, 0 to 8) from the node or its style and,
        when allowed, "use-alphabetical-index", which lifts the upper limit. */
    static Options ReadOptions(const XmlNode& node, const XmlNode* style, const std::string& title,
                               const std::string& tag, bool alphabeticalAllowed, DeclarativeUI::SShared& context);

    /** Reads one pattern: its first-block id and the stride to the second block. */
    ParamBlockPattern(const std::string& pattern, const Options& options, DeclarativeUI::SShared& context);

    /** Every pattern of the node's "block-start-param" attributes in
        attribute order, each value split at its commas (no trimming, a
        trailing comma adds nothing). */
    static std::vector<std::string> AttributePatterns(const XmlNode& node);
    /** The id the resolver gives the name; an unknown name throws. */
    static int ResolveName(const std::string& name, const std::string& title, DeclarativeUI::SShared& context);
    /** The name of the parameter with that id, "" when the generator has none. */
    static std::string NameOfId(int paramId, DeclarativeUI::SShared& context);

    const std::string& GetPattern() const { return mPattern; }
    int GetFirst() const { return mFirst; }
    int GetStride() const { return mStride; }

private:
    std::string mPattern;
    int mFirst = -1;
    int mStride = 0;
};

} // namespace Corvane::JuceCorvaneLib
