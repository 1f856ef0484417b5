/*
 * Holds the string, colour and number constants shared while XML is read, and expands attribute
 * text with the string ones. The syntax version decides how names are found in a text: plain names
 * anywhere, or the braced form. That choice is consulted on each expansion, in the name check of
 * AddStringConstant and in the keys of temporary constants, so it has to be set before constants
 * are added. The connector readers expand their attributes the same way before looking up the
 * object they name.
 */
#include "jucecorvanelib/src/Utils/BasicShared.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/ConstantExpansion.h"

namespace Corvane::JuceCorvaneLib
{

BasicShared::~BasicShared() = default;

std::string BasicShared::ExpandConstants(std::string_view text) const
{
    return ExpandStringConstants(text);
}

std::string BasicShared::ExpandStringConstants(std::string_view text) const
{
    if (mBracedSyntax)
        return stlutils::ExpandConstants(text, mStringConstants);
    return stlutils::ReplaceConstantNames(text, mStringConstants);
}

// Parts from ExpandStringConstants only in the braced syntax; with plain names both make the same
// call.
std::string BasicShared::ExpandKnownConstants(std::string_view text) const
{
    if (mBracedSyntax)
        return stlutils::ReplaceVariablesInString(text, mStringConstants);
    return stlutils::ReplaceConstantNames(text, mStringConstants);
}

// An allowed duplicate keeps the first value, since emplace does not overwrite.
void BasicShared::AddStringConstant(const std::string& name, const std::string& value, bool allowExisting)
{
    if (!mBracedSyntax)
    {
        // Plain names are replaced anywhere in a text, so one name inside
        // another would change what the longer one stands for.
        for (const auto& entry : mStringConstants)
        {
            const std::string& existing = entry.first;
            if (existing.find(name) == std::string::npos && name.find(existing) == std::string::npos)
                continue;
            // allowExisting does not lift this check: "Pad" and "PadSize" can't coexist in the
            // plain syntax, whichever comes first.
            if (existing != name)
                CORVANE_THROW("Conflict in constant names (one is a substring of the other): " + name + " vs " +
                              existing + " ");
            // The same name is already stored, so names overlapping it were checked when they or
            // it were added.
            break;
        }
    }
    if (!mStringConstants.emplace(name, value).second && !allowExisting)
        CORVANE_THROW("String constant " + name + " already exists !");
}

void BasicShared::AddColourConstant(const std::string& name, juce::Colour colour, bool allowExisting)
{
    if (!mColourConstants.emplace(name, colour).second && !allowExisting)
        CORVANE_THROW("Color constant " + name + " already exists !");
}

void BasicShared::AddDoubleConstant(const std::string& name, double value, bool allowExisting)
{
    if (!mDoubleConstants.emplace(name, value).second && !allowExisting)
        CORVANE_THROW("Double constant " + name + " already exists !");
}

// Creates a missing constant as 0 and returns a reference for the caller to assign, unlike
// SetStringConstant, which demands an existing name.
double& BasicShared::SetDoubleConstant(const std::string& name)
{
    return mDoubleConstants[name];
}

void BasicShared::SetStringConstant(const std::string& name, std::string_view text)
{
    const auto found = mStringConstants.find(name);
    if (found == mStringConstants.end())
        CORVANE_THROW("Constant " + name + " has not been defined in string constants");
    // The constant keeps its old value until the expansion returns, so the text may refer to the
    // very name being set.
    found->second = ExpandConstants(text);
}

// Plain keys are matched anywhere in a text, so a short name such as "i" would also hit the inside
// of words. Storing the key as "${i}" limits it to the places that spell it out.
std::string BasicShared::TemporaryConstantKey(const std::string& name) const
{
    return mBracedSyntax ? name : "${" + name + "}";
}

// Needs the same syntax as when the constant was added, or the key differs; removing an absent one
// does nothing.
void BasicShared::RemoveTemporaryConstant(const std::string& name)
{
    mStringConstants.erase(TemporaryConstantKey(name));
}

std::string BasicShared::GetRequiredAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                              std::string_view context) const
{
    return ExpandConstants(XMLUtils::GetRequiredAttribute(name, node, styleNode, context));
}

// The leniency exists only in the braced syntax; plain names are expanded just as in
// GetRequiredAttribute.
std::string BasicShared::GetRequiredAttributeLenient(std::string_view name, const XmlNode* node,
                                                     const XmlNode* styleNode, std::string_view context) const
{
    const std::string text = XMLUtils::GetRequiredAttribute(name, node, styleNode, context);
    return mBracedSyntax ? ExpandKnownConstants(text) : ExpandConstants(text);
}

// Version 1 and below use plain names, 2 and above braces. Keys already stored are not converted.
void BasicShared::SetSyntaxVersion(int version)
{
    mSyntaxVersion = version;
    mBracedSyntax = version > 1;
}

namespace
{
/** Reads one connector pair; true when the node names an object at all. */
bool ReadConnectorPair(const BasicShared& context, const XmlNode* node, std::string_view memberName,
                       std::string_view objectName, std::string& member, std::string& object)
{
    const XmlAttribute* memberAttribute = XMLUtils::FindAttribute(memberName, node, nullptr);
    const XmlAttribute* objectAttribute = XMLUtils::FindAttribute(objectName, node, nullptr);
    // Expansion comes before the empty checks, so an attribute that expands to nothing counts as
    // absent.
    member = memberAttribute != nullptr ? context.ExpandConstants(XMLUtils::ValueOf(*memberAttribute)) : "";
    object = objectAttribute != nullptr ? context.ExpandConstants(XMLUtils::ValueOf(*objectAttribute)) : "";
    // Neither half present means the node has no connector, which is no error; just one half
    // throws below.
    if (member.empty() && object.empty())
        return false;
    const std::string tag(XMLUtils::NameOf(*node));
    if (object.empty())
        CORVANE_THROW(tag + ": can't have attribute " + std::string(memberName) + " without attribute " +
                      std::string(objectName) + ".");
    if (member.empty())
        CORVANE_THROW(tag + ": can't have attribute " + std::string(objectName) + " without attribute " +
                      std::string(memberName) + ".");
    return true;
}

[[noreturn]] void ThrowConnectorNotFound(const XmlNode* node, std::string_view kind, const std::string& object)
{
    CORVANE_THROW(std::string(XMLUtils::NameOf(*node)) + ": Connector " + std::string(kind) + " (" + object +
                  ") not found on component or listener");
}
} // namespace

// Returns null only when the node has no connector; a source that is named but not found throws.
// Both strings are overwritten with the expanded text, or emptied when there is no connector.
DeclarativeUI::Signals* BasicShared::ReadConnectorSource(const XmlNode* node, std::string& signal, std::string& src)
{
    if (!ReadConnectorPair(*this, node, "signal", "src", signal, src))
        return nullptr;
    DeclarativeUI::Signals* found = FindConnectorSource(src);
    if (found == nullptr)
        ThrowConnectorNotFound(node, "src", src);
    return found;
}

// Mirrors ReadConnectorSource for the receiving end, with the same meaning of null.
DeclarativeUI::Slots* BasicShared::ReadConnectorDestination(const XmlNode* node, std::string& slot, std::string& dest)
{
    if (!ReadConnectorPair(*this, node, "slot", "dest", slot, dest))
        return nullptr;
    DeclarativeUI::Slots* found = FindConnectorDestination(dest);
    if (found == nullptr)
        ThrowConnectorNotFound(node, "dest", dest);
    return found;
}

} // namespace Corvane::JuceCorvaneLib
