#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ParamIdResolver.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class BaseController;

/** A "param_splitter" action: the value index of a discrete source is a bit
    field. The first "case" whose bit pattern matches the index computes its
    target's value from the pattern's variable bits; a "merge" case also
    writes a change of its target back into those bits of the source. Its
    writes carry its own origin code, whose echoes it ignores. A formula the
    evaluator rejects is logged when its case is applied, and nothing is
    written for that change. */
class ParamSplitter : public IParamAction
{
public:
    /** Bits of a pattern: the fixed ones, and each variable's range
        [lo, hi) of bit numbers, by letter. */
    struct BitPattern
    {
        std::uint32_t mFixedValue = 0;
        std::uint32_t mFixedMask = 0;
        std::map<char, std::pair<std::uint64_t, std::uint64_t>> mVariables;
    };
    struct SplitCase
    {
        std::uint32_t mTargetId = kNoParamId;
        std::string mExpression;
        BitPattern mPattern;
        bool mMerge = false;
    };
    /** The variables an expression sees: "_" + letter + "_" → the bits. */
    using Variables = std::map<std::string, double, std::less<>>;

    /** Reads the element and registers the splitter for its source and its
        merge targets; throws CException on a configuration error, leaving
        nothing registered. */
    static std::unique_ptr<ParamSplitter> Create(XmlNode& element, const ParamIdResolver& resolver,
                                                 BaseController& controller,
                                                 JuceCorvaneLib::DeclarativeUI::SShared& context);

    /** At most 32 characters, the first for the highest bit: "0", "1", "?"
        (not looked at) or a variable's letter, whose bits are adjacent. */
    static BitPattern ParseBitPattern(const std::string& pattern);
    static Variables FillPatternVariables(std::uint32_t sourceIndex, const BitPattern& pattern);

    ParamSplitter(BaseController& controller, std::uint32_t sourceId, std::vector<SplitCase> cases);

    /** The target and value of the first case matching the source value;
        none when no case matches. An expression the evaluator rejects
        throws its CException. */
    std::optional<std::pair<std::uint32_t, float>> ComputeCaseValue(float sourceValue) const;

    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override;

    const std::vector<SplitCase>& GetCases() const { return mCases; }
    std::uint32_t GetOrigin() const { return mOrigin; }

private:
    /** The source value that puts the target value into the case's bits. */
    float MergedSourceValue(const SplitCase& splitCase, float targetValue) const;
    std::size_t ItemCount(std::uint32_t id) const;

    std::uint32_t mSourceId;
    std::vector<SplitCase> mCases;
    BaseController& mController;
    /** Set while the splitter writes the source back. */
    bool mBusy = false;
    std::uint32_t mOrigin = kNoParamId;
};

} // namespace Corvane::WrapperLib
