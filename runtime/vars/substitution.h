#pragma once
// The textual substitution of variable values into expression text, in slot order, and the
// index step that turns A[I+1] into the element's stored name.
//
// The index step evaluates the text between the first "[" and the first "]" once. A text whose
// first "[" has no "]" after it (no "]" at all, or the first "]" before the first "[") is left
// as it is by the index step; this is also what the recursive call sees for the inner part of
// a nested index such as A[B[1]].
//
// The name scan replaces, for every slot in ascending order, each occurrence of the slot's
// name by its value (string values between double quotes), always at the first occurrence
// from the start of the text, cutting the text at 255 characters after every insertion. A
// value that reproduces its own name would make that rule replace forever (a numeric variable
// 1 holding the text 1, or a full text of 1s with 1 holding 11); the scan therefore stops
// replacing a name as soon as a replacement leaves the text unchanged. As a last guard it also
// stops after MaxReplacementsPerName replacements of one name. Values that hold their own name
// can take thousands of replacements before the name no longer occurs (random searches found
// sequences of about 8,000, and no cycle other than an unchanged text), so the guard lies far
// beyond them.

#include "../base/short_text.h"

namespace orvan {

inline constexpr int MaxReplacementsPerName = 1 << 20;

// The index step, then every stored name replaced by its value (string values in quotes).
// Candidate names are found through an index of the names' first two characters; the whole
// text is scanned once and after that only around each replacement.
// Held to SubstituteVariablesReference by SubstitutionTest.FastAndReferenceAgree* in
// tests/unit/substitution_test.cpp
[[nodiscard]] ShortText SubstituteVariables(const ShortText& text);

// The index step alone: the first "[...]" evaluated and written back as "[n]". The text
// between the brackets goes through substitute before it is evaluated: SubstituteVariables,
// or the reference substitution of the tests, which must take the same step.
using Substitution = ShortText (*)(const ShortText&);
[[nodiscard]] ShortText EvaluateIndex(const ShortText& text, Substitution substitute = SubstituteVariables);

} // namespace orvan
