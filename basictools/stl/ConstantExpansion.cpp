/*
 * Expands references by recursion over one text: AppendUntil copies plain characters and hands
 * each "${" to AppendReference, which calls AppendUntil again to build the name. Both move the
 * same mPos, so the nesting of the calls follows the nesting of the brackets. The lookup and the
 * strict flag come from the caller; strict decides whether an unknown name throws or stays in the
 * result.
 */
#include "basictools/stl/ConstantExpansion.h"

#include "basictools/exception/CException.h"

namespace Corvane::stlutils::detail
{

namespace
{
class ReferenceExpander
{
public:
    ReferenceExpander(std::string_view text, const ConstantLookup& lookup, bool strict)
        : mText(text), mLookup(lookup), mStrict(strict)
    {
    }

    std::string Run()
    {
        std::string result;
        AppendUntil(result, false);
        return result;
    }

private:
    bool AtReference() const
    {
        // Adding to mPos, rather than subtracting from size(), keeps the test right for an empty
        // text, where size() - 1 would wrap.
        return mPos + 1 < mText.size() && mText[mPos] == '$' && mText[mPos + 1] == '{';
    }

    /** Appends expanded text up to the end, or inside a name up to and over
        its closing "}". */
    void AppendUntil(std::string& out, bool insideName)
    {
        while (mPos < mText.size())
        {
            if (AtReference())
                AppendReference(out);
            else if (insideName && mText[mPos] == '}')
            {
                ++mPos;
                return;
            }
            else
                out += mText[mPos++];
        }
        if (insideName)
            CORVANE_THROW("Brackets mismatch in string: " + std::string(mText));
    }

    void AppendReference(std::string& out)
    {
        // Kept so that an unknown reference can be copied from the source, inner references
        // included: with B = 1 and no A_1, "${A_${B}}" comes back whole, not as "${A_1}".
        const std::size_t start = mPos;
        mPos += 2;
        std::string name;
        AppendUntil(name, true);
        if (const std::string* value = mLookup(name))
            out += *value;
        else if (mStrict)
            CORVANE_THROW("In string \"" + std::string(mText) + "\", constant not found: " + name);
        else
            out.append(mText.substr(start, mPos - start));
    }

    std::string_view mText;
    const ConstantLookup& mLookup;
    bool mStrict;
    std::size_t mPos = 0;
};
} // namespace

std::string ExpandReferences(std::string_view text, const ConstantLookup& lookup, bool strict)
{
    return ReferenceExpander(text, lookup, strict).Run();
}

} // namespace Corvane::stlutils::detail
