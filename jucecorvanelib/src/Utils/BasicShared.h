#pragma once

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class Signals;
class Slots;
} // namespace DeclarativeUI

/** The constants store of one GUI build: named texts, colours and numbers,
    and the readers that need them (required attributes with constants
    expanded, connector attribute pairs).

    Texts name string constants in the syntax of the file: version 1 replaces
    bare constant names anywhere in a text, version 2 and later only "${NAME}"
    references. The number table is also the variable table of attribute
    expressions. The three tables are independent: one name may be a text, a
    colour and a number at once.

    Every failure throws CException; nothing is rolled back. Used on the
    thread that builds the editor only. */
class BasicShared
{
public:
    using StringConstants = std::map<std::string, std::string, std::less<>>;
    using ColourConstants = std::map<std::string, juce::Colour, std::less<>>;
    using DoubleConstants = std::unordered_map<std::string, double>;

    BasicShared() = default;
    virtual ~BasicShared();

    BasicShared(const BasicShared&) = delete;
    BasicShared& operator=(const BasicShared&) = delete;

    /** The signal table a connector names as its source, or null. */
    virtual DeclarativeUI::Signals* FindConnectorSource(std::string_view name) = 0;
    /** The slot table a connector names as its destination, or null. */
    virtual DeclarativeUI::Slots* FindConnectorDestination(std::string_view name) = 0;
    /** The text with the string constants expanded in the syntax of the file. */
    virtual std::string ExpandConstants(std::string_view text) const;

    /** Registers a constant. An existing name throws "<Kind> constant <name>
        already exists !" unless allowExisting, which keeps the old value. In
        syntax 1 a string constant whose name contains, or is contained in,
        another one's throws "Conflict in constant names (one is a substring
        of the other): <new> vs <existing> " first. The value is stored as
        given. */
    void AddStringConstant(const std::string& name, const std::string& value, bool allowExisting);
    void AddColourConstant(const std::string& name, juce::Colour colour, bool allowExisting);
    void AddDoubleConstant(const std::string& name, double value, bool allowExisting);

    /** The number constant of that name, made with 0 when missing. */
    double& SetDoubleConstant(const std::string& name);
    /** Overwrites a declared string constant with the text expanded; an
        undeclared one throws "Constant <name> has not been defined in string
        constants". */
    void SetStringConstant(const std::string& name, std::string_view text);
    /** Removes a component-template parameter's string constant (under its
        key in the file's syntax); a missing one is no error. */
    void RemoveTemporaryConstant(const std::string& name);
    /** The key of a template parameter's string constant: the name in syntax
        2 and later, "${name}" in syntax 1 (so the XML writes it with braces
        there too). */
    std::string TemporaryConstantKey(const std::string& name) const;

    /** The expansion of the file's syntax without any extension of a
        subclass: strict, an unknown "${NAME}" throws. */
    std::string ExpandStringConstants(std::string_view text) const;
    /** The same, but a "${NAME}" that is no string constant stays as written
        (syntax 1 never fails anyway). */
    std::string ExpandKnownConstants(std::string_view text) const;

    /** A mandatory attribute (node first, then style node) with its constants
        expanded; missing: context + ": Attribute (<name>) required not
        defined" (without context and ": " when context is empty). */
    std::string GetRequiredAttribute(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                     std::string_view context) const;
    /** The same, keeping references to names that are no string constants. */
    std::string GetRequiredAttributeLenient(std::string_view name, const XmlNode* node, const XmlNode* styleNode,
                                            std::string_view context) const;

    /** Reads "signal" and "src" (constants expanded, "" when absent) into the
        out-arguments. Both absent: null, the node connects nothing. One
        without the other, or a source that is not found, throws. */
    DeclarativeUI::Signals* ReadConnectorSource(const XmlNode* node, std::string& signal, std::string& src);
    /** The same with "slot" and "dest". */
    DeclarativeUI::Slots* ReadConnectorDestination(const XmlNode* node, std::string& slot, std::string& dest);

    StringConstants& GetStringConstants() { return mStringConstants; }
    const StringConstants& GetStringConstants() const { return mStringConstants; }
    ColourConstants& GetColourConstants() { return mColourConstants; }
    const ColourConstants& GetColourConstants() const { return mColourConstants; }
    DoubleConstants& GetDoubleConstants() { return mDoubleConstants; }
    const DoubleConstants& GetDoubleConstants() const { return mDoubleConstants; }

    int GetSyntaxVersion() const { return mSyntaxVersion; }
    /** Sets the version and with it the braced syntax (version above 1). */
    void SetSyntaxVersion(int version);
    bool IsBracedSyntax() const { return mBracedSyntax; }

private:
    StringConstants mStringConstants;
    ColourConstants mColourConstants;
    DoubleConstants mDoubleConstants;
    int mSyntaxVersion = 1;
    bool mBracedSyntax = false;
};

} // namespace Corvane::JuceCorvaneLib
