/*
 * Replaces variable names in a text with their values by repeated searching. The input first goes
 * through EvaluateIndex, which is handed this same function as a callback; the result is then
 * edited in place, slot by slot, so a later slot also finds names that an earlier value brought
 * in.
 */
#include "substitution_reference.h"

#include "runtime/vars/substitution.h"
#include "runtime/vars/variable_store.h"

#include <string_view>

namespace orvan {

ShortText SubstituteVariablesReference(const ShortText& input)
{
    ShortText text = EvaluateIndex(input, SubstituteVariablesReference);
    for (int slot = 0; slot <= LastVariable; ++slot) {
        std::string_view name = VariableNames[static_cast<std::size_t>(slot)].view();
        if (name.empty())
            continue;
        for (int count = 0; count < MaxReplacementsPerName; ++count) {
            int at = text.find(name);
            if (at < 0)
                break;
            ShortText before = text;
            text.erase(at, static_cast<int>(name.size()));
            ShortText value = LoadVariable(name);
            if (name.find('$') != std::string_view::npos) {
                // A value of 255 characters loses its closing quote to the capacity; the cut
                // of the text takes it in any case.
                ShortText quoted("\"");
                quoted.append(value);
                quoted.append('"');
                text.insert(at, quoted.view());
            } else {
                text.insert(at, value.view());
            }
            // A value equal to its own name changes nothing, so further rounds would not either.
            if (text == before)
                break;
        }
    }
    return text;
}

} // namespace orvan
