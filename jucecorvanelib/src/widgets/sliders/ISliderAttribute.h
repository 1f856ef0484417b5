#pragma once

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{
class BasicShared;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Where the pointer reappears after an unbounded drag. */
enum class DragReleasePos : std::int32_t
{
    Click = 0,
    Middle = 1,
    Value = 2,
    ClipToBounds = 3
};

/** Which parameters a slider quantises to its mapping's precision. */
enum class SnapToPrecision : std::int32_t
{
    All = 0,
    None = 1,
    Main = 2,
    Features = 3
};

/** The common settings of every parameter-bound slider, read from its GUI
    XML element before the slider exists and copied into it. A plain record:
    copies are deep (the mapping re-binds its curve). */
struct ISliderAttribute
{
    std::int32_t mHorizontal = 0;
    WrapperLib::ParamValueMapping mMapping;
    std::int32_t mMappingPrecision = -1;
    std::int32_t mMappingPrecisionFinetune = -1;
    std::int32_t mAutomaticResetMs = -1;
    std::int32_t mDiscreteValueOffset = 0;
    bool mHoverAnimation = false;
    bool mUseOwnMapping = false;
    bool mHasMappingPrecision = false;
    bool mFineTune = true;
    float mSensitivity = 0.004f;
    float mFineSensitivity = 0.00025f;
    bool mDiscreteAutoSensitivity = true;
    bool mFollowMouse = false;
    bool mReverse = false;
    bool mValueWrap = false;
    bool mUseWheel = false;
    std::int32_t mWheelNbItemsOffset = 1;
    bool mDiscreteWheel = false;
    float mDiscreteWheelStepMapped = 0.1f;
    bool mUnboundedDrag = true;
    bool mMoveInParent = false;
    bool mShowValueTooltip = true;
    float mCustomResetValue = 0.0f;
    bool mHasCustomResetValue = false;
    std::string mTooltipText;
    std::int32_t mDragReleasePos = static_cast<std::int32_t>(DragReleasePos::Click);
    std::int32_t mSnapToPrecision = static_cast<std::int32_t>(SnapToPrecision::All);
};

/** "click", "middle", "value", "clip-to-bounds"; else "<context>: unknown
    drag-release-pos : '<text>'". */
DragReleasePos ParseDragReleasePos(std::string_view text, std::string_view contextName);
/** "1"/"all", "0"/"none", "main", "features"; else "Unknown value for
    snap-to-precision: <text>". */
SnapToPrecision ParseSnapToPrecision(std::string_view text);
/** Words joined by "+" as toolkit modifier flags: left 16, right 32, middle
    64, ctrl and cmd 2, shift 1, alt 4; "any" clears what came before. Empty
    words are skipped; an unknown word throws "unknown mouse modifier
    '<word>'". */
int ParseMouseModifiers(std::string_view text);
/** The flags of a modifier attribute (string constants expanded); the
    default when it is absent or empty. */
int GetMouseModifiersAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                               int defaultFlags, const BasicShared& context);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
