#pragma once

#include "jucecorvanelib/src/Utils/BasicShared.h"

#include "basictools/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One variable of a <for> loop: a range of numbers or letters, or a list of
    texts. While it has a value it is the string constant of its name and, in
    numeric walks of numeric values, also the number constant. The variables of
    one loop step together (see ReadForNode). */
class ForVariable
{
public:
    /** Gives the variable its next value and returns true; or, after its last
        value, removes its constants and returns false (and keeps returning
        false). The first value is registered, so a name that is already a
        constant throws "String constant <name> already exists !" (or the
        number form); later values overwrite it. */
    bool Next(BasicShared& context, bool numericConstants);
    /** Ends the variable now: removes the constants it made, if any. */
    void End(BasicShared& context);

    const std::string& GetName() const { return mName; }
    /** The value in force; "" before the first step. */
    const std::string& GetCurrent() const { return mCurrent; }
    /** How many values the variable gives. */
    int GetCount() const { return mCount; }
    bool IsNumeric() const { return mNumeric; }

    /** A range of numbers from a to b (either direction). */
    static ForVariable NumberRange(std::string name, int from, int to, int step, bool inclusive);
    /** A range of letters from one character to another (either direction). */
    static ForVariable LetterRange(std::string name, char from, char to, int step, bool inclusive);
    /** The values of a list; numeric when every character is a digit, "-" or ".". */
    static ForVariable List(std::string name, std::vector<std::string> values);

private:
    enum class Kind
    {
        kNumbers,
        kLetters,
        kList
    };

    ForVariable(Kind kind, std::string name) : mKind(kind), mName(std::move(name)) {}
    std::string ValueAt(int position) const;
    /** The value in force as the number constant: the whole text, else the
        walk fails naming the variable and the text ("1-2" is no number). */
    double CurrentNumber() const;

    Kind mKind;
    std::string mName;
    std::string mCurrent;
    bool mNumeric = false;
    bool mDescending = false;
    int mFirst = 0; // first number, or first character code
    int mStep = 1;
    std::vector<std::string> mValues;
    int mCount = 0;
    int mTaken = 0;
    bool mEnded = false;
    bool mNumberAdded = false;
};

/** Advances every variable of a loop once, also after one has ended, as the
    variables of a loop end together; true when each took a value. */
bool StepTogether(std::vector<ForVariable>& variables, BasicShared& context, bool numericConstants);

/** The variables of a <for> element, in the order of their "src", "src2" ...
    attributes, the "index" variable (1, 2 ... with the iterations) last.
    Attributes are read on the element only. A range ("from"/"to", optional
    "inc" above 0 and the element's "inclusive") gives |a − b| / inc + 1
    values, one less when not inclusive; a list ("in", constants expanded,
    split at "," without empty items) gives its items. All variables must
    give the same number of values. */
std::vector<ForVariable> ReadForNode(const XmlNode& element, BasicShared& context);

} // namespace Corvane::JuceCorvaneLib
