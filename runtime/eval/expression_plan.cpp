#include "expression_plan.h"

#include "number_reading.h"
#include "number_text.h"

#include <cmath>

namespace orvan {

namespace {

// The longest number text: "-", 39 digits below the number range's end, "." and 9 decimals.
constexpr int MaxNumberTextLength = 50;

// The reading of an expression into a plan, left to right.
class PlanReader {
  public:
    PlanReader(std::string_view text, ExpressionPlan& plan) : m_text(text), m_plan(plan) {}

    bool read()
    {
        m_plan = ExpressionPlan{};
        m_plan.value_count = MaxPlanLeaves;
        if (!read_side())
            return false;
        if (m_at < m_text.size()) {
            if (!read_relation())
                return false;
            m_plan.right_side = m_plan.term_count;
            if (!read_side())
                return false;
        }
        if (m_at != m_text.size() || !substituted_length_fits())
            return false;
        const int left_end = m_plan.relation == PlanRelation::None ? m_plan.term_count : m_plan.right_side;
        m_plan.left_shape = shape_of(0, left_end);
        m_plan.right_shape = shape_of(left_end, m_plan.term_count);
        return true;
    }

  private:
    // The shape of the side made of the terms from first to end.
    [[nodiscard]] SideShape shape_of(int first, int end) const
    {
        const auto terms = [this](int t) { return m_plan.terms[static_cast<std::size_t>(t)].count; };
        if (end - first == 1)
            return terms(first) == 1   ? SideShape::Operand
                   : terms(first) == 2 ? SideShape::Product
                                       : SideShape::ByTerms;
        if (end - first == 2 && terms(first) == 1)
            return terms(first + 1) == 1   ? SideShape::Sum
                   : terms(first + 1) == 2 ? SideShape::SumWithProduct
                                           : SideShape::ByTerms;
        return SideShape::ByTerms;
    }

    [[nodiscard]] char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    // A run of signs; true when it holds an odd number of "-".
    bool read_signs()
    {
        bool negative = false;
        for (; IsSignChar(peek()); ++m_at)
            negative ^= peek() == '-';
        return negative;
    }

    // One side: terms joined by the sum's signs, until a comparison or the end. Counts the
    // characters the term layer's accumulated text can reach for it.
    bool read_side()
    {
        int accumulated = 0;
        bool first = true;
        while (true) {
            std::size_t term_start = m_at;
            bool subtract = false;
            if (!first) {
                subtract = peek() == '-';
                ++m_at; // the sum's sign
            }
            if (m_plan.term_count == MaxPlanFactors)
                return false;
            PlanTerm& term = m_plan.terms[static_cast<std::size_t>(m_plan.term_count++)];
            term.subtract = subtract;
            term.first = static_cast<std::uint8_t>(m_operand_count);
            term.count = 0;
            bool negative = read_signs();
            int signs = static_cast<int>(m_at - term_start);
            int operand_length = 0;
            if (!read_operand(0, negative, operand_length))
                return false;
            ++term.count;
            bool bitwise = false;
            while (peek() == '*' || peek() == '/' || peek() == '&' || peek() == '|') {
                char op = m_text[m_at++];
                bitwise |= op == '&' || op == '|';
                bool right_negative = read_signs();
                int ignored = 0;
                if (!read_operand(op, right_negative, ignored))
                    return false;
                ++term.count;
            }
            // The bitwise operators take the sign in front of their left operand as the term
            // layer takes it: a sign run of its own before the term's first operand (beyond the
            // sum's sign) may stay in the accumulated text, where it is not the operand's.
            if (bitwise && signs != (first ? 0 : 1))
                return false;
            // The signs, a "-" of the first operand's value, and the operand's text or the
            // number text of the product.
            accumulated += signs + 1 + (term.count > 1 ? MaxNumberTextLength : operand_length);
            if (accumulated > ShortText::Capacity)
                return false;
            first = false;
            if (!IsSignChar(peek()))
                return true;
        }
    }

    bool read_operand(char op, bool negative, int& length)
    {
        if (m_operand_count == MaxPlanFactors)
            return false;
        PlanOperand& operand = m_plan.operands[static_cast<std::size_t>(m_operand_count++)];
        operand.op = op;
        operand.negative = negative;
        char c = peek();
        if (m_text.substr(m_at).starts_with("LEN(")) {
            std::size_t start = m_at + 4;
            m_at = start;
            if (peek() < 'A' || peek() > 'Z')
                return false;
            while (IsPlanNameChar(peek()))
                ++m_at;
            if (peek() != '$')
                return false;
            ++m_at;
            std::size_t end = m_at;
            if (peek() != ')')
                return false;
            ++m_at;
            int leaf = leaf_of(m_text.substr(start, end - start), true);
            if (leaf < 0)
                return false;
            operand.value = static_cast<std::uint8_t>(leaf);
            // LEN(NAME$) becomes LEN("value"): the caller adds the value's length.
            m_name_chars += static_cast<int>(end - start) - 2;
            length = MaxPlanValueLength;
        } else if (c >= 'A' && c <= 'Z') {
            std::size_t start = m_at;
            while (IsPlanNameChar(peek()))
                ++m_at;
            int leaf = leaf_of(m_text.substr(start, m_at - start), false);
            if (leaf < 0)
                return false;
            operand.value = static_cast<std::uint8_t>(leaf);
            m_name_chars += static_cast<int>(m_at - start);
            ++m_name_count;
            length = MaxPlanValueLength;
        } else if (IsDigitChar(c) || c == '.') {
            std::size_t start = m_at;
            if (!read_number_text())
                return false;
            std::string_view number = m_text.substr(start, m_at - start);
            operand.value = static_cast<std::uint8_t>(m_plan.value_count);
            m_plan.values[static_cast<std::size_t>(m_plan.value_count++)] = TextToNumber(number);
            length = static_cast<int>(number.size());
        } else {
            return false;
        }
        // An operand ends at an operator, a comparison or the end: anything else would join
        // it to what follows.
        char next = peek();
        return next == '\0' || next == '+' || next == '-' || next == '*' || next == '/' || next == '&' ||
               next == '|' || next == '<' || next == '=' || next == '>';
    }

    // A number text the evaluator reads as one: digits with at most one point (at least one
    // digit), then optionally "E", a sign and digits. It must also be all of the run of number
    // characters the evaluator takes (an "E" with a sign after it belongs to that run).
    bool read_number_text()
    {
        int digits = 0;
        while (IsDigitChar(peek())) {
            ++m_at;
            ++digits;
        }
        if (peek() == '.') {
            ++m_at;
            while (IsDigitChar(peek())) {
                ++m_at;
                ++digits;
            }
        }
        if (digits == 0)
            return false;
        if (peek() == 'E') {
            ++m_at;
            if (IsSignChar(peek()))
                ++m_at;
            if (!IsDigitChar(peek()))
                return false;
            while (IsDigitChar(peek()))
                ++m_at;
        }
        return !IsNumberChar(peek());
    }

    // The comparison between the sides: the one relational operator of the text.
    bool read_relation()
    {
        char c = peek();
        char next = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
        if (c == '<' && next == '=') {
            m_plan.relation = PlanRelation::LessOrEqual;
            m_at += 2;
        } else if (c == '>' && next == '=') {
            m_plan.relation = PlanRelation::GreaterOrEqual;
            m_at += 2;
        } else if (c == '=' || c == '<' || c == '>') {
            m_plan.relation = c == '='   ? PlanRelation::Equal
                              : c == '<' ? PlanRelation::Less
                                         : PlanRelation::Greater;
            ++m_at;
        } else {
            return false;
        }
        // A second relational operator anywhere would move the split.
        for (std::size_t i = m_at; i < m_text.size(); ++i)
            if (m_text[i] == '<' || m_text[i] == '=' || m_text[i] == '>')
                return false;
        return true;
    }

    int leaf_of(std::string_view name, bool length)
    {
        for (int i = 0; i < m_plan.leaf_count; ++i) {
            if (m_plan.leaves[static_cast<std::size_t>(i)] == name) {
                ++m_plan.occurrences[static_cast<std::size_t>(i)];
                return i;
            }
        }
        if (m_plan.leaf_count == MaxPlanLeaves)
            return -1;
        auto leaf = static_cast<std::size_t>(m_plan.leaf_count);
        m_plan.leaves[leaf] = name;
        m_plan.lengths[leaf] = length;
        m_plan.occurrences[leaf] = 1;
        return m_plan.leaf_count++;
    }

    // The text after every name is replaced by a value of at most MaxPlanValueLength
    // characters stays within 255, so the substitution cuts nothing.
    [[nodiscard]] bool substituted_length_fits()
    {
        m_plan.substituted_length =
            static_cast<int>(m_text.size()) - m_name_chars + m_name_count * MaxPlanValueLength;
        return m_plan.substituted_length <= ShortText::Capacity;
    }

    std::string_view m_text;
    ExpressionPlan& m_plan;
    std::size_t m_at = 0;
    int m_operand_count = 0;
    int m_name_chars = 0; // characters of all name occurrences
    int m_name_count = 0; // name occurrences
};

// The value the number text of value reads back as: what the term layer continues with after
// writing a product back. A whole number of at most 11 digits is written with all its digits
// and reads back as itself.
[[gnu::noinline]] Real written_back(Real value)
{
    char buffer[NumberTextCapacity];
    int length = WriteNumberText(value, buffer);
    return TextToNumber(std::string_view(buffer, static_cast<std::size_t>(length)));
}

Real number_text_value(Real value)
{
    Real magnitude = std::fabs(value);
    if (magnitude < 1e11 && static_cast<Real>(static_cast<std::int64_t>(magnitude)) == magnitude)
        return value;
    return written_back(value); // out of line: the usual product needs no buffer
}

// A computed value within the number range as CheckRange leaves it (below the range it is 0);
// false beyond the range, where CheckRange would end the program.
bool in_range(Real& value)
{
    Real magnitude = std::fabs(value);
    if (!(magnitude <= MaxReal))
        return false;
    if (magnitude < MinReal)
        value = 0.0;
    return true;
}

Real operand_value(const ExpressionPlan& plan, const PlanOperand& operand)
{
    Real value = plan.values[operand.value];
    return operand.negative ? -value : value;
}

// The value rounded to the nearest integer, halves away from zero, as RoundToInt32 rounds it;
// false beyond the signed 32-bit range, where RoundToInt32 would end the program. A whole
// number (a counter) is its own rounding.
bool round_to_int32(Real value, std::int32_t& rounded)
{
    if (!(std::fabs(value) < 2147483649.0))
        return false; // every such value rounds beyond the range
    Real whole = static_cast<Real>(static_cast<std::int64_t>(value)) == value ? value : std::round(value);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return false;
    rounded = static_cast<std::int32_t>(whole);
    return true;
}

// "&" and "|" as the term layer combines them: the right operand's text is its magnitude, and
// the whole run of signs in front of it (the operand's own and its value's "-") goes to the
// rounded left operand; -(-2^31) wraps as 32-bit arithmetic does. False where rounding an
// operand would end the program.
bool combine_bits(char op, Real left, Real right, Real& value)
{
    std::int32_t rounded_left = 0;
    std::int32_t rounded_right = 0;
    if (!round_to_int32(left, rounded_left) || !round_to_int32(std::fabs(right), rounded_right))
        return false;
    std::int64_t sign = std::signbit(right) ? -1 : 1;
    auto a = static_cast<std::uint32_t>(static_cast<std::uint64_t>(sign * rounded_left));
    auto b = static_cast<std::uint32_t>(rounded_right);
    std::uint32_t bits = op == '&' ? (a & b) : (a | b);
    value = static_cast<Real>(static_cast<std::int32_t>(bits));
    return true;
}

// The value as a 32-bit integer when it is one (a counter, a flag): its own rounding.
[[gnu::always_inline]] inline bool whole_int32(Real value, std::int32_t& whole)
{
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return false;
    whole = static_cast<std::int32_t>(value);
    return static_cast<Real>(whole) == value;
}

// One step of a term: the value so far taken with the next operand by its operator.
[[gnu::always_inline]] inline bool term_step(char op, Real& value, Real right)
{
    if (op == '&' || op == '|') {
        // Both operands 32-bit integers and no sign before the right one's magnitude: the
        // bits are the operands' own, without the rounding and the sign's move.
        std::int32_t left_bits = 0;
        std::int32_t right_bits = 0;
        if (!std::signbit(right) && whole_int32(value, left_bits) && whole_int32(right, right_bits)) {
            value = static_cast<Real>(op == '&' ? (left_bits & right_bits) : (left_bits | right_bits));
            return true;
        }
        return combine_bits(op, value, right,
                            value); // a 32-bit integer: its number text reads back as itself
    }
    if (op == '/') {
        if (right == 0.0)
            return false;
        value /= right;
    } else {
        value *= right;
    }
    if (!in_range(value))
        return false;
    value = number_text_value(value);
    return true;
}

// The walk over the terms from first_term to end_term.
bool run_side(const ExpressionPlan& plan, int first_term, int end_term, Real& sum)
{
    for (int t = first_term; t < end_term; ++t) {
        const PlanTerm& term = plan.terms[static_cast<std::size_t>(t)];
        const PlanOperand* operand = &plan.operands[term.first];
        Real value = operand_value(plan, *operand);
        for (int f = 1; f < term.count; ++f) {
            ++operand;
            if (!term_step(operand->op, value, operand_value(plan, *operand)))
                return false;
        }
        if (t == first_term) {
            sum = value;
        } else {
            sum = term.subtract ? sum - value : sum + value;
            if (!in_range(sum))
                return false;
        }
    }
    return true;
}

// The side from first_term to end_term by its shape: the walk's steps written out.
[[gnu::always_inline]] inline bool run_shaped_side(const ExpressionPlan& plan, SideShape shape,
                                                   int first_term, int end_term, Real& sum)
{
    const PlanTerm& first = plan.terms[static_cast<std::size_t>(first_term)];
    const PlanOperand* operands = &plan.operands[first.first];
    switch (shape) {
    case SideShape::Operand:
        sum = operand_value(plan, operands[0]);
        return true;
    case SideShape::Product:
        sum = operand_value(plan, operands[0]);
        return term_step(operands[1].op, sum, operand_value(plan, operands[1]));
    case SideShape::Sum:
    case SideShape::SumWithProduct: {
        sum = operand_value(plan, operands[0]);
        Real value = operand_value(plan, operands[1]);
        if (shape == SideShape::SumWithProduct &&
            !term_step(operands[2].op, value, operand_value(plan, operands[2])))
            return false;
        sum = plan.terms[static_cast<std::size_t>(first_term + 1)].subtract ? sum - value : sum + value;
        return in_range(sum);
    }
    case SideShape::ByTerms:
        break;
    }
    return run_side(plan, first_term, end_term, sum);
}

bool holds(PlanRelation relation, Real left, Real right)
{
    switch (relation) {
    case PlanRelation::LessOrEqual:
        return left <= right;
    case PlanRelation::GreaterOrEqual:
        return left >= right;
    case PlanRelation::Equal:
        return left == right;
    case PlanRelation::Less:
        return left < right;
    case PlanRelation::Greater:
        return left > right;
    case PlanRelation::None:
        break;
    }
    return false;
}

} // namespace

bool MakeExpressionPlan(std::string_view expression, ExpressionPlan& plan)
{
    return PlanReader(expression, plan).read();
}

bool RunExpressionPlan(const ExpressionPlan& plan, Real& value)
{
    if (plan.relation == PlanRelation::None)
        return run_shaped_side(plan, plan.left_shape, 0, plan.term_count, value);
    Real left = 0.0;
    Real right = 0.0;
    if (!run_shaped_side(plan, plan.right_shape, plan.right_side, plan.term_count, right) ||
        !run_shaped_side(plan, plan.left_shape, 0, plan.right_side, left))
        return false;
    value = holds(plan.relation, left, right) ? 1.0 : 0.0;
    return true;
}

bool RunExpressionPlanByTerms(const ExpressionPlan& plan, Real& value)
{
    if (plan.relation == PlanRelation::None)
        return run_side(plan, 0, plan.term_count, value);
    Real left = 0.0;
    Real right = 0.0;
    if (!run_side(plan, plan.right_side, plan.term_count, right) || !run_side(plan, 0, plan.right_side, left))
        return false;
    value = holds(plan.relation, left, right) ? 1.0 : 0.0;
    return true;
}

} // namespace orvan
