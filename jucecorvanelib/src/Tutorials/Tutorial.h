#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The records a tutorial file reads into: one Tutorial per file, one
    TutoStep per "screen", with what the step applies before it shows
    (preset, parameter values, pre-signals) and what it shows (texts, focus
    components, zones, tooltips). Plain values, copied freely. */

/** Text styles of tutorial items, by index; the names are the files'. */
enum TutoTextStyle : int
{
    kTutoStyleTitle = 0,
    kTutoStyleHeader = 1,
    kTutoStyleBody = 2,
    kTutoStyleHeader2 = 3,
    kTutoStyleBody2 = 4,
    kTutoStyleHeader3 = 5,
    kTutoStyleBody3 = 6,
    kTutoStyleTips = 7,
    kTutoStyleImage = 8,
    kTutoStyleMainTitle = 9,
    kTutoStyleAboveHeader = 10,
};

inline constexpr std::array<std::string_view, 11> kTutoTextStyleNames{
    "title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image", "maintitle", "above-header"};

/** The index of a style name; −1 when it names none. */
inline int FindTutoTextStyle(std::string_view name)
{
    for (std::size_t i = 0; i < kTutoTextStyleNames.size(); ++i)
        if (kTutoTextStyleNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

/** What ends a screen: the user's Next, or nothing. */
enum TutoCondition : int
{
    kTutoConditionNext = 0,
    kTutoConditionNone = 1,
};

struct TutoParamSet
{
    std::int32_t paramId = -1;
    float value = 0.0f;
    /** The value is a plain one, converted through the parameter's mapping. */
    bool mapped = false;
};

/** A slot call made before the step shows: the value holds the arguments
    as text, "|"-separated, parsed when sent. */
struct TutoPreSignal
{
    std::string dest;
    std::string slot;
    std::string value;
};

struct TutoTextItem
{
    int style = kTutoStyleBody;
    /** The text, or the image path for kTutoStyleImage. */
    std::string text;
};

/** A highlighted hole in the tutorial mask, in unscaled GUI pixels,
    relative to the parent component when one is named. */
struct TutoZone
{
    std::string id;
    juce::Rectangle<int> rect;
    juce::Rectangle<int> scaledRect;
    int offsetY = 0;
    std::string parent;
    juce::Component* parentComponent = nullptr;
};

struct TutoTooltip
{
    std::string id;
    /** (x, y, w, 1); empty when the tooltip has no position. */
    juce::Rectangle<int> rect;
    juce::Rectangle<int> scaledRect;
    std::string text;
    bool noPosition = false;
};

struct TutoScreen
{
    std::string title;
    std::vector<TutoTextItem> items;
    int cond = kTutoConditionNone;
    /** The ";"-separated names of the focus components, as written. */
    std::string components;
    std::vector<TutoZone> zones;
    std::unordered_map<std::string, std::vector<TutoTooltip>> tooltips;
};

struct TutoStep
{
    /** As written in the file; resolved against the presets root when run. */
    std::string preset;
    std::vector<TutoParamSet> paramSets;
    std::vector<TutoPreSignal> preSignals;
    TutoScreen screen;
};

struct Tutorial
{
    std::string name;
    std::string category;
    std::string path;
    std::vector<TutoStep> steps;
};

struct TutoCategory
{
    std::string name;
    std::vector<std::string> tutorials;
};

} // namespace Corvane::JuceCorvaneLib
