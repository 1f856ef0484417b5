#pragma once

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;
class SShared;

/** Where a pop-up or list opens next to a reference component that may live
    anywhere in the tree: aligned on each axis against the reference with a
    padding, or at an explicit position. The result is checked against the
    parent and kept as fractions of the parent's size so that it survives
    resizing. Owned by the component it places; message thread only. */
class ReferencePosition
{
public:
    /** No alignment: the explicit position or the default placement. */
    static constexpr int kNoAlignment = 128;

    virtual ~ReferencePosition() = default;

    /** Reads the "rf-" attributes (and their older names). Throws
        CException on a bad alignment or one given with "rf-x"/"rf-y". */
    void ReadAttributes(const XmlNode* node, const XmlNode* styleNode, const std::string& componentName,
                        SShared& context);
    /** Throws "bad alignment syntax for reference position: \"<text>\"". */
    static int ParseAlignment(const std::string& text);
    /** The code of one two-letter part ("TO", "LI" ...). */
    static int ParseAlignmentPart(char letter, char second);
    /** Finds every reference name below root; a missing one throws. */
    void ResolveReferences(SmartComponent& root);
    /** The first placement: computes and checks the position, then keeps it
        as fractions of the parent's size. Throws CException when the
        component does not fit its parent. */
    void InitRefPosition(SmartComponent& component);
    /** The aligned position in the parent's pixels, into x and y. */
    void ComputePosition(SmartComponent& component);

    bool changePosition = true;
    std::unordered_map<std::string, SmartComponent*> references;
    std::string referenceName;
    int alignment = kNoAlignment;
    int xPadding = 0;
    int yPadding = 0;
    float x = -1.0f;
    float y = -1.0f;
    std::vector<std::string> referenceNames;
    bool explicitPosition = false;

private:
    SmartComponent* GetReference() const;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
