#include "if_split.h"

#include "../base/text_rules.h"
#include "scanner.h"

namespace orvan {

IfSplit SplitIf()
{
    IfSplit split;
    split.condition = JoinWordsUpTo("THEN", split.has_then);
    if (split.has_then) {
        // The cut is at the first THEN in the joined text, also inside a name or a literal.
        int then_at = split.condition.find("THEN");
        if (then_at >= 0)
            split.condition.truncate(then_at);

        // An ELSE belongs to the outermost IF of the line.
        bool has_else = false;
        split.then_part = JoinWordsWithBlanksUpTo("ELSE", has_else);
        if (has_else) {
            int else_at = split.then_part.find("ELSE");
            if (else_at >= 0)
                split.then_part.truncate(else_at);
            bool ended = false;
            split.else_part = JoinWordsWithBlanksUpTo({}, ended); // every word that is left
        }
        UpperOutsideQuotesInPlace(split.condition);
        RemoveBlanks(split.condition);
    }
    split.end_scan = ScanPos;
    return split;
}

} // namespace orvan
