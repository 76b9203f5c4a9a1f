/*
 * Turns each generated item into Pascal text appended to the caller's string. AppendPascalLines
 * picks the fixed wording by item kind and fills in numbers, while names and statements from the
 * source pass through the literal or comment helper first. Nothing is kept between calls, so
 * matching pairs, such as a loop's head and end, depend on the order and numbers of the items put
 * in.
 */
#include "pascal_writer.h"

#include "runtime/base/numbers.h"

namespace orvan {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// Takes an unsigned char so that bytes from 128 up count as ordinary characters; as negative
// signed values they would pass the test for less than 32.
bool is_control(unsigned char c)
{
    return c < 32 || c == 127;
}

void append_number(std::string& out, std::int64_t value)
{
    // Room enough for any 64-bit value, which takes at most 20 characters with its sign.
    char buffer[24];
    int length = WriteDecimal(value, buffer);
    out.append(buffer, static_cast<std::size_t>(length));
}

void append_code(std::string& out, unsigned char c)
{
    out.push_back('#');
    append_number(out, c);
}

} // namespace

void AppendPascalLiteral(std::string& out, std::string_view text)
{
    if (text.empty()) {
        out.append("''");
        return;
    }
    // Tells whether a quoted run is open. For IT'S followed by a CR, the run opens at I, the
    // apostrophe is doubled, and the CR closes the run before its code: 'IT''S'#13. Neighbouring
    // codes need nothing between them.
    bool quoted = false;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (is_control(c)) {
            // A line end or the end-of-file character cannot stand in a literal at all, and
            // the character 0 would arrive as a blank; all control characters go as codes.
            if (quoted) {
                out.push_back('\'');
                quoted = false;
            }
            append_code(out, c);
            continue;
        }
        if (!quoted) {
            out.push_back('\'');
            quoted = true;
        }
        if (ch == '\'')
            out.push_back('\'');
        out.push_back(ch);
    }
    if (quoted)
        out.push_back('\'');
}

void AppendCommentText(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A line end would split the comment's line and the character 26 ends the source for
        // the compiler; every other character stays as the label has it (a TAB stays a TAB).
        if (c == '\r' || c == '\n' || c == 26) {
            append_code(out, c);
            continue;
        }
        out.push_back(text[i]);
        // A blank between "*" and ")" keeps the comment open; the name stays readable.
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == ')')
            out.push_back(' ');
    }
}

void AppendPascalLines(std::string& out, const GeneratedItem& item)
{
    switch (item.kind) {
    case ItemKind::FirstStatement:
        out.append(" ExecuteCommand ('DIM QUIT[23]');");
        break;
    case ItemKind::StatementCall:
        // Here number is the count of leading blanks, so it must not be negative: the cast would
        // turn it into a huge size.
        out.append(static_cast<std::size_t>(item.number), ' ');
        out.append("EXECUTECOMMAND (");
        AppendPascalLiteral(out, item.text.view());
        out.append(");");
        break;
    // Label 5 named START gives an empty line, "(* START*)" and "_5:;". The semicolon makes an
    // empty statement for the label to stand on, and a Jump with the same number writes the
    // matching "goto _5;".
    case ItemKind::Label:
        out.append(LineEnd);
        out.append("(* ");
        AppendCommentText(out, item.text.view());
        out.append("*)");
        out.append(LineEnd);
        out.push_back('_');
        append_number(out, item.number);
        out.append(":;");
        break;
    case ItemKind::Jump:
        out.append("goto _");
        append_number(out, item.number);
        out.push_back(';');
        break;
    case ItemKind::LoopHead:
        out.append("FOR ForLoopIndex[");
        append_number(out, item.number);
        out.append("]:= ");
        append_number(out, item.start);
        out.append(item.downward ? " DOWNTO " : " TO ");
        append_number(out, item.limit);
        out.append(" DO BEGIN");
        break;
    // Leaves the counter's text in ForLoopIndexStr, which CounterSave stores, so this item has to
    // come before the CounterSave items that use it.
    case ItemKind::CounterText:
        out.append("  str (ForLoopIndex[");
        append_number(out, item.number);
        out.append("], ForLoopIndexStr);");
        break;
    case ItemKind::CounterSave:
        out.append("  SaveVariable (");
        AppendPascalLiteral(out, item.text.view());
        out.append(", ForLoopIndexStr);");
        break;
    // Here limit is the amount the counter moves by, not a bound: number 3 and limit 1 give "inc
    // (ForLoopIndex[3], 1);". The END closes the BEGIN written by LoopHead.
    case ItemKind::LoopEnd:
        out.append(item.downward ? "  dec (ForLoopIndex[" : "  inc (ForLoopIndex[");
        append_number(out, item.number);
        out.append("], ");
        append_number(out, item.limit);
        out.append(");");
        out.append(LineEnd);
        out.append("END;");
        break;
    case ItemKind::RepeatIndexSave:
        out.append("SaveVariable ('REPINDEX', '");
        append_number(out, item.number);
        out.append("');");
        break;
    // Sets the flag that RepeatEnd tests under the same number; a flag still at 1 from an earlier
    // run would end the loop after one pass.
    case ItemKind::QuitFlagClear:
        out.append(" SaveVariable ('QUIT[");
        append_number(out, item.number);
        out.append("]', '0');");
        break;
    case ItemKind::RepeatHead:
        out.append(" REPEAT");
        break;
    case ItemKind::RepeatEnd:
        out.append(" UNTIL Evaluate (LoadVariable ('QUIT[");
        append_number(out, item.number);
        out.append("]')) = 1;");
        break;
    }
    // Ends the last line of every kind, so the cases write only the line ends inside their own
    // text.
    out.append(LineEnd);
}

} // namespace orvan
