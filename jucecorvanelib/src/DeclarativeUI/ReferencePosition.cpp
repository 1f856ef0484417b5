/*
 * Places a component beside a reference component and checks that it fits inside its parent.
 * ReadAttributes fills in the alignment, paddings and explicit position, and ResolveReferences
 * looks up the reference; InitRefPosition needs both done, and returns without placing anything
 * when no reference is found. The members x and y change meaning on the way: −1 stands for "not
 * given", then they hold pixels in the parent, and after InitRefPosition fractions of the parent's
 * size.
 */
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{

[[noreturn]] void ThrowBadAlignment(const std::string& text)
{
    CORVANE_THROW("bad alignment syntax for reference position: \"" + text + "\"");
}

void WarnOldName(const std::string& componentName, const std::string& older, const std::string& replacement)
{
    CLOG("gui", CLog::kWarning, "Old xml parameter used for component " + componentName + ": replace " + older +
                                    " by " + replacement);
}

/** The name the attribute is found under: the current one, else the older
    one (with its warning); empty when neither is there. */
std::string PresentName(const XmlNode* node, const XmlNode* styleNode, const std::string& componentName,
                        const std::string& current, const std::string& older)
{
    // The current name is looked for in both node and style before the older one is tried, and
    // when it is found the older one is ignored without a warning.
    if (XMLUtils::FindAttribute(current, node, styleNode) != nullptr)
        return current;
    if (XMLUtils::FindAttribute(older, node, styleNode) != nullptr)
    {
        WarnOldName(componentName, older, current);
        return older;
    }
    return {};
}

/** Negative positions become 0; others are kept inside the parent, which
    gives a negative value for a component larger than its parent. */
float Limit(float value, float parentSize, float size)
{
    // In a parent 300 wide, a component 100 wide at 250 moves back to 200. One 400 wide at 10
    // gives −100, which InitRefPosition then rejects.
    if (value < 0.0f)
        return 0.0f;
    return std::min(value, parentSize - size);
}

std::string SixDecimals(float value)
{
    return std::to_string(value);
}

} // namespace

// The vertical codes 1 to 4 fit in the low three bits and the horizontal codes 8 to 32 in the next
// three, so one of each can be joined with a bitwise or. ComputePosition separates them again with
// the masks 7 and 56; kNoAlignment, 128, lies outside both.
int ReferencePosition::ParseAlignmentPart(char letter, char second)
{
    const bool outside = second == 'O';
    switch (letter)
    {
    case 'T':
        return outside ? 1 : 2;
    case 'B':
        return outside ? 3 : 4;
    case 'L':
        return outside ? 8 : 16;
    case 'R':
        return outside ? 32 : 24;
    default:
        ThrowBadAlignment(std::string{letter, second});
    }
}

// Takes a vertical and a horizontal part, where C for centre adds no bits: "TOLI" gives 1 | 16 =
// 17, "CLO" gives 8, "TOC" gives 1 and "C" gives 0. "0" alone means no alignment, and a half part
// as in "TOL" throws.
int ReferencePosition::ParseAlignment(const std::string& text)
{
    if (text.empty())
        ThrowBadAlignment(text);
    if (text.size() == 1)
    {
        if (text == "0")
            return kNoAlignment;
        if (text == "C")
            return 0;
        ThrowBadAlignment(text);
    }
    int code = 0;
    std::size_t pos = 0;
    if (text[0] != 'C')
    {
        // Reading the second letter is in range because the one-letter texts have been dealt with
        // above.
        code = ParseAlignmentPart(text[0], text[1]);
        pos = 2;
    }
    else
        pos = 1;
    if (pos < text.size())
    {
        if (text[pos] == 'C')
            return code;
        if (pos + 1 >= text.size())
            ThrowBadAlignment(text);
        code |= ParseAlignmentPart(text[pos], text[pos + 1]);
    }
    return code;
}

void ReferencePosition::ReadAttributes(const XmlNode* node, const XmlNode* styleNode, const std::string& componentName,
                                       SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    constexpr float kMaxFloat = std::numeric_limits<float>::max();
    constexpr int kMaxInt = std::numeric_limits<int>::max();

    const auto readRelative = [&](const std::string& name, int& padding) {
        if (XMLUtils::FindAttribute(name, node, styleNode) == nullptr)
            return;
        padding = XMLUtils::GetAttribute<int>(name, node, styleNode, 0, constants, kMaxInt);
        alignment = 0;
        CLOG("gui", CLog::kWarning, "Old xml parameter used for component " + componentName + ": replace " + name +
                                        " by alignment and padding.");
    };
    const auto readPosition = [&](const std::string& current, const std::string& older, float& value) {
        const std::string name = PresentName(node, styleNode, componentName, current, older);
        if (!name.empty())
            value = XMLUtils::GetAttribute<float>(name, node, styleNode, -1.0f, constants, kMaxFloat);
    };

    readRelative("custom-comp-x-rel", xPadding);
    readPosition("rf-x", "custom-comp-x", x);
    readRelative("custom-comp-y-rel", yPadding);
    readPosition("rf-y", "custom-comp-y", y);

    const std::string alignmentName =
        PresentName(node, styleNode, componentName, "rf-alignment", "custom-comp-placement");
    // Read after the older relative attributes, so an alignment given here replaces both the
    // alignment and the paddings they set. Without a padding attribute both paddings become 0.
    if (!alignmentName.empty())
    {
        alignment = ParseAlignment(context.GetRequiredAttribute(alignmentName, node, styleNode, {}));
        if (alignment != kNoAlignment && (x != -1.0f || y != -1.0f))
            CORVANE_THROW(componentName + " : " + "rf-alignment" + " is not compatible with rf-{x|y}[-rel]");
        const std::string paddingName =
            PresentName(node, styleNode, componentName, "rf-padding-alignment", "padding-around-comp");
        const int padding =
            paddingName.empty() ? 0 : XMLUtils::GetAttribute<int>(paddingName, node, styleNode, 0, constants, kMaxInt);
        xPadding = padding;
        yPadding = padding;
    }

    const std::string changeName = PresentName(node, styleNode, componentName, "rf-change-comp-pos", "change-comp-pos");
    if (!changeName.empty())
        changePosition = XMLUtils::GetBoolAttributeOr(changeName, node, styleNode, true, constants);
}

void ReferencePosition::ResolveReferences(SmartComponent& root)
{
    for (const std::string& name : referenceNames)
    {
        references[name] = root.GetRequiredChild(name, true);
        // With several names the last one becomes the current reference; the others stay available
        // in the map.
        referenceName = name;
    }
}

SmartComponent* ReferencePosition::GetReference() const
{
    // Uses find because operator[] would insert a null entry for an unknown name, and cannot be
    // called in a const method.
    const auto found = references.find(referenceName);
    return found == references.end() ? nullptr : found->second;
}

void ReferencePosition::ComputePosition(SmartComponent& component)
{
    SmartComponent* reference = GetReference();
    juce::Component* parent = component.getParentComponent();
    if (reference == nullptr || parent == nullptr)
        return;
    // The reference may sit elsewhere in the tree, so its top-left corner is converted into the
    // parent's coordinates, in which x and y are expressed.
    const juce::Point<int> origin = parent->getLocalPoint(reference, juce::Point<int>());
    const float rx = static_cast<float>(origin.x);
    const float ry = static_cast<float>(origin.y);
    const float rw = static_cast<float>(reference->getWidth());
    const float rh = static_cast<float>(reference->getHeight());
    const float cw = static_cast<float>(component.getWidth());
    const float ch = static_cast<float>(component.getHeight());
    const float s = component.GetScale();
    // Paddings are given unscaled: 5 at a scale of 2 moves the component by 10 pixels.
    const float hp = s * static_cast<float>(xPadding);
    const float vp = s * static_cast<float>(yPadding);

    float top = 0.0f;
    // Without padding, a reference at y 100 with height 20 and a component of height 50 give 50
    // for TO, 70 for TI, 120 for BO, 100 for BI and 85 when centred.
    switch (alignment & 7)
    {
    case 1:
        top = ry - ch + vp;
        break;
    case 2:
        top = ry + rh - ch + vp;
        break;
    case 3:
        top = ry + rh - vp;
        break;
    case 4:
        top = ry - vp;
        break;
    default:
        top = ry + rh * 0.5f - ch * 0.5f;
        break;
    }
    float left = 0.0f;
    // The same scheme across: a reference at x 100 with width 40 and a component 60 wide give 40
    // for LO, 80 for LI, 100 for RI, 140 for RO and 90 when centred.
    switch (alignment & 56)
    {
    case 8:
        left = rx - cw + hp;
        break;
    case 16:
        left = rx + rw - cw + hp;
        break;
    case 24:
        left = rx - hp;
        break;
    case 32:
        left = rx + rw - hp;
        break;
    default:
        left = rx + rw * 0.5f - cw * 0.5f;
        break;
    }
    x = Limit(left, static_cast<float>(parent->getWidth()), cw);
    y = Limit(top, static_cast<float>(parent->getHeight()), ch);
}

void ReferencePosition::InitRefPosition(SmartComponent& component)
{
    SmartComponent* reference = GetReference();
    juce::Component* parent = component.getParentComponent();
    if (reference == nullptr || parent == nullptr)
        return;
    if (alignment == kNoAlignment)
    {
        // Both coordinates are needed: one left at −1 fails the checks below.
        if (x != -1.0f || y != -1.0f)
            explicitPosition = true;
        else
        {
            // The default puts the component directly above the reference with their left edges in
            // line. Limit is not applied, so a reference at y 20 and a component of height 50 give
            // −30, which throws.
            const juce::Point<int> origin = parent->getLocalPoint(reference, juce::Point<int>());
            x = static_cast<float>(origin.x);
            y = static_cast<float>(origin.y - component.getHeight());
        }
    }
    else
        ComputePosition(component);

    const int cw = component.getWidth();
    const int ch = component.getHeight();
    const int pw = parent->getWidth();
    const int ph = parent->getHeight();
    const std::string referenceText = reference->getName().toStdString();
    // Written as a negated comparison so that NaN is rejected along with negative values.
    if (!(x >= 0.0f))
        CORVANE_THROW("Component not well positionned - x:" + SixDecimals(x));
    if (static_cast<float>(cw) + x > static_cast<float>(pw))
        CORVANE_THROW("Component too large - x:" + SixDecimals(x) + " w:" + std::to_string(cw) +
                      " pw:" + std::to_string(pw) + " for component " + referenceText);
    if (!(y >= 0.0f))
        CORVANE_THROW("Component not well positionned - y:" + SixDecimals(y));
    if (static_cast<float>(ch) + y > static_cast<float>(ph))
        CORVANE_THROW("Component too high - y:" + SixDecimals(y) + " h:" + std::to_string(ch) +
                      " ph:" + std::to_string(ph) + " for component " + referenceText);
    // The checks above compare pixels, so the division has to come last: x 150 in a parent 600
    // wide is kept as 0.25.
    x /= static_cast<float>(pw);
    y /= static_cast<float>(ph);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
