#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nks
{

/** Version-1 metadata records: the parameter pages and the drawing hints of
    some parameters. */
struct ParameterAttributes
{
    /** 1 bipolar, 2 switch, 3 selector. */
    std::uint8_t type = 0;
    /** 0, or 6 for a waveform selector. */
    std::uint8_t style = 0;
    /** The number of values of a switch or selector, 0 otherwise. */
    std::uint32_t valueCount = 0;
    std::vector<std::string> displayValues;
};

struct NavigationParameter
{
    std::uint32_t id = 0;
    std::string name;
};

struct NavigationSection
{
    std::string name;
    std::vector<NavigationParameter> parameters;
};

struct NavigationGroup
{
    std::string name;
    std::vector<NavigationSection> sections;
};

struct ParameterNavigation
{
    std::vector<NavigationSection> performanceMode;
    std::vector<NavigationGroup> groups;
};

struct Metadata
{
    /** Attributes by parameter id, in id order. */
    std::map<std::uint32_t, ParameterAttributes> descriptiveInfo;
    ParameterNavigation navigation;
};

} // namespace nks
