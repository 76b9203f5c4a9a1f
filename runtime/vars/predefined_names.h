#pragma once
// The 21 predefined names the runtime saves at start-up, with their values.

#include <array>
#include <string_view>

namespace orvan {

struct PredefinedName {
    std::string_view name;
    std::string_view value;
};

// In the order they are saved, so in store slots 0 to 20: they are the oldest names and
// take precedence over every name of the program in substitution. Each light colour is saved
// before the colour whose name it contains: saved after it, LIGHTGREEN would read LIGHT2 once
// GREEN was replaced inside it, and the five light colours could not be used by name.
inline constexpr std::array PredefinedNames{
    PredefinedName{"VGAHI", "11"},          PredefinedName{"TEXT", "3"},
    PredefinedName{"FLASHING", "128"},      PredefinedName{"BLACK", "0"},
    PredefinedName{"LIGHTBLUE", "9"},       PredefinedName{"BLUE", "1"},
    PredefinedName{"LIGHTGREEN", "10"},     PredefinedName{"GREEN", "2"},
    PredefinedName{"LIGHTCYAN", "11"},      PredefinedName{"CYAN", "3"},
    PredefinedName{"LIGHTRED", "12"},       PredefinedName{"RED", "4"},
    PredefinedName{"LIGHTMAGENTA", "13"},   PredefinedName{"MAGENTA", "5"},
    PredefinedName{"BROWN", "6"},           PredefinedName{"LIGHTGRAY", "7"},
    PredefinedName{"DARKGRAY", "8"},        PredefinedName{"YELLOW", "14"},
    PredefinedName{"WHITE", "15"},          PredefinedName{"MCGA_SEGMENT", "40960"},
    PredefinedName{"TXT_SEGMENT", "47104"},
};
static_assert(PredefinedNames.size() == 21);

// No predefined name holds an older one, so each of them reads as its own value.
constexpr bool predefined_names_stand_alone()
{
    for (std::size_t later = 0; later < PredefinedNames.size(); ++later)
        for (std::size_t older = 0; older < later; ++older)
            if (PredefinedNames[later].name.find(PredefinedNames[older].name) != std::string_view::npos)
                return false;
    return true;
}
static_assert(predefined_names_stand_alone());

} // namespace orvan
