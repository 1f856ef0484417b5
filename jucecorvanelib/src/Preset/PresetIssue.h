#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class ISpellChecker;

/** One finding of a preset validation. Both paths start as the file the
    preset was read from; fixes that rename or move the preset change
    targetPath, and a save moves filePath after it. */
struct PresetIssue
{
    std::string targetPath;
    std::string filePath;
    std::string message;
    PresetData preset;
    int code = 0;
};

/** The findings of one severity, by issue code (ascending), each code's in
    the order found. Each code's findings are shared and never changed in
    place: a reader keeps its snapshot while the list moves on, and a change
    copies only a code whose findings someone else still holds. Not
    thread-safe: its owner guards it. */
class PresetIssueList
{
public:
    using Issues = std::vector<PresetIssue>;
    using SharedIssues = std::shared_ptr<const Issues>;

    explicit PresetIssueList(std::string presetsRoot = {});

    const std::string& GetRoot() const { return root; }
    void SetRoot(const std::string& presetsRoot) { root = presetsRoot; }

    /** The preset's file under the root: <root>/<instrument>/<Factory|User>/<pack>/<name>. */
    std::string GetPresetPath(const PresetDataId& identity) const;

    /** Appends an issue whose paths are the preset's file under the root. */
    void AddIssue(int code, const std::string& message, const PresetData& preset);
    /** Removes the issue of the issue's code whose filePath is the issue's. */
    void RemoveIssue(const PresetIssue& issue);
    /** After the issue was fixed and saved: it leaves the list, and every
        issue of another code on the same file takes the fixed preset and
        the fixed issue's targetPath as both its paths. */
    void UpdateIssues(const PresetIssue& fixed);

    /** Reads the archive header of the file: issue 34 when it cannot be
        opened, 38 (path, " : " and the 32 characters read) when its first 31
        characters are not this product's header; the class version digit in
        the 32nd place, or -1 when there is none. */
    int GetArchiveVersion(const std::string& filePath, const PresetData& preset);
    /** Issue 44 for every word of the comment the checker rejects (types 16
        and 18 are not checked). */
    void CheckSpelling(const PresetData& preset, ISpellChecker& spellChecker);
    /** The parameter and macro checks (12, 14, 16 and 47 into
        errors, the mod-wheel guideline 17 into warnings). */
    static void CheckParameters(PresetIssueList& errors, PresetIssueList& warnings, const PresetData& preset);

    bool Empty() const;
    std::size_t Count() const;
    void Clear() { issues.clear(); }
    /** Every code's findings; never null. */
    const std::map<int, SharedIssues>& GetIssues() const { return issues; }
    /** The issues of one code; empty when there are none. */
    const Issues& GetIssues(int code) const;
    /** A snapshot of one code's issues that later changes leave alone; null
        when there are none. */
    SharedIssues GetSharedIssues(int code) const;

private:
    /** The code's findings, copied first when a snapshot still holds them. */
    Issues& Writable(int code);

    std::string root;
    std::map<int, SharedIssues> issues;
};

} // namespace Corvane::JuceCorvaneLib
