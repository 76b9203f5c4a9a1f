#pragma once
// The stores and inserted values on which the substitution's scan of an inserted value is
// measured (bench/substitution_scan). The text is the name of the variable holding the value,
// which is the oldest name of the store, so that its value is searched for every other name.

#include "runtime/vars/predefined_names.h"
#include "runtime/vars/variable_store.h"

#include <array>
#include <string>
#include <string_view>

namespace orvan::bench {

// What the inserted value holds.
enum class InsertedKind {
    Number,      // a stored number form; its E begins stored names
    Letters,     // a string of letters that begin names, forming none
    LongLetters, // the same string repeated to 200 characters
    Names,       // a numeric text naming three stored numbers
};

struct InsertedValue {
    std::string_view label;
    InsertedKind kind;
    bool is_string;
    std::string_view value;
};

constexpr std::string_view LetterText = "HELLO WORLD, HERE COMES THE END";

inline std::string long_letters()
{
    std::string text;
    while (text.size() < 200)
        text += std::string(LetterText) + " ";
    return text.substr(0, 200);
}

inline constexpr std::array InsertedValues{
    InsertedValue{"number", InsertedKind::Number, false, " 1.0000000000E+00"},
    InsertedValue{"letters", InsertedKind::Letters, true, LetterText},
    InsertedValue{"long_letters", InsertedKind::LongLetters, true, ""},
    InsertedValue{"names", InsertedKind::Names, false, "COUNT+TOTAL*X"},
};

// The names after the first in the store of 20: prefixes of each other, names of one
// character, names beginning with E, string and element names.
inline constexpr std::array<std::string_view, 19> TwentyNames{
    "COUNT",  "COUNTER", "TOTAL",   "TOTAL$", "X",    "X1",    "Y",     "I", "J", "NAME$",
    "NAMES$", "ITEM[1]", "ITEM[2]", "EX",     "END1", "SCORE", "LINE$", "A", "AB"};

// Fills a fresh store for the value: its variable Q (Q$ for a string) first, holding the
// value, then up to `names` names in all. The store of 150 holds what a program's store holds
// (the predefined names, INKEY$, KEYPRESSED, an array QUIT) and then program names that share
// their beginnings.
inline std::string fill_substitution_store(int names, const InsertedValue& inserted)
{
    ClearVariableStore();
    const std::string variable = inserted.is_string ? "Q$" : "Q";
    const std::string value =
        inserted.kind == InsertedKind::LongLetters ? long_letters() : std::string(inserted.value);
    SaveVariable(variable, value);
    const std::string_view number = " 2.0000000000E+00";
    if (names >= 20)
        for (std::string_view name : TwentyNames)
            SaveVariable(name, name.find('$') != std::string_view::npos ? "xyz" : number);
    if (names >= 150) {
        for (const PredefinedName& predefined : PredefinedNames)
            SaveVariable(predefined.name, predefined.value);
        SaveVariable("INKEY$", "");
        SaveVariable("KEYPRESSED", "0");
        for (int i = 1; i <= 23; ++i)
            SaveVariable("QUIT[" + std::to_string(i) + "]", "0");
        constexpr std::array<std::string_view, 8> Stems{"COUNT", "TOTAL", "NAME",  "X",
                                                        "ITEM",  "LINE",  "SCORE", "EX"};
        for (int i = 0; LastVariable < names - 1; ++i)
            SaveVariable(std::string(Stems[static_cast<std::size_t>(i) % Stems.size()]) +
                             std::to_string(i / 8) + (i % 3 == 0 ? "$" : ""),
                         number);
    }
    return variable;
}

} // namespace orvan::bench
