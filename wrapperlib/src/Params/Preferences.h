#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** The values of one slot that outlive a session but belong neither to a
    preset nor to the host's project: the parameters kept in the preferences
    file and named GUI settings. Read from and written to a small UTF-8 XML
    file in the user's data folder. Load and Save never throw; they answer
    with their result and the log. Message thread. */
class Preferences
{
public:
    using FloatPreference = std::pair<std::string, float>;
    using DataPreference = std::pair<std::string, std::vector<std::uint8_t>>;

    Preferences() = default;
    virtual ~Preferences() = default;
    Preferences(const Preferences&) = default;
    Preferences& operator=(const Preferences&) = default;
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;

    /** The file becomes the text of `path` up to its last "/" or "\"
        (without it) followed by "/tmp/plugin.pref.xml"; a folder ending with
        "/" therefore gives "<folder>tmp/plugin.pref.xml". A path without any
        separator names no folder: the file path stays empty and nothing is
        read or written. */
    void SetFilePath(const std::string& path);
    const std::string& GetFilePath() const { return mFilePath; }

    /** Updates the first float preference of that name, or appends one. */
    void SetFloat(const std::string& name, float value);
    /** The same for data preferences; the bytes are copied. */
    void SetData(const std::string& name, const void* bytes, std::size_t length);
    /** Named GUI settings, for the components that keep them. */
    void SetGuiValue(const std::string& name, float value) { mGuiValues[name] = value; }
    void SetGuiText(const std::string& name, const std::string& text) { mGuiTexts[name] = text; }

    /** Empties the collections and reads the file; false (logged) when it is
        missing or cannot be parsed, keeping what was read before the fault. */
    bool Load();
    /** Writes every collection to the file, replacing it whole; false
        (logged) on failure, the old file then stays as it was. */
    bool Save() const;

    const std::vector<FloatPreference>& GetFloatPreferences() const { return mFloatPreferences; }
    const std::vector<DataPreference>& GetDataPreferences() const { return mDataPreferences; }
    const std::map<std::string, float>& GetGuiValues() const { return mGuiValues; }
    const std::map<std::string, std::string>& GetGuiTexts() const { return mGuiTexts; }

private:
    std::vector<FloatPreference> mFloatPreferences;
    std::vector<DataPreference> mDataPreferences;
    std::map<std::string, float> mGuiValues;
    std::map<std::string, std::string> mGuiTexts;
    std::string mFilePath;
};

} // namespace Corvane::WrapperLib
