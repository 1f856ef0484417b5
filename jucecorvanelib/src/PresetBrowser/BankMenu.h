#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** One menu item: its text, state and what choosing it does. */
struct BankMenuItem
{
    std::string text;
    bool enabled = true;
    bool ticked = false;
    std::function<void()> action;
};

/** The preset list's bank menu: a title, a main menu and submenus by title
    (the browser fills "Copy To Bank"). Plain data; the view turns it into
    its popup menus. */
struct BankMenu
{
    std::string title;
    std::vector<BankMenuItem> mainMenu;
    std::map<std::string, std::vector<BankMenuItem>> submenus;
};

} // namespace Corvane::JuceCorvaneLib
