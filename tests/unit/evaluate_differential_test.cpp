// Evaluate against an independent evaluator: random well-formed expressions of numbers,
// + - * / and brackets, computed from their structure with the evaluator's rounding rule
// (every product and every bracket group that becomes a term is written as 9-decimal number
// text before it is used again) and compared bit for bit.

#include "runtime/eval/evaluate.h"

#include "decimal_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace orvan {
namespace {

// A value as it would stand in the accumulated text after being written as number text.
double rounded(double value)
{
    std::string text = testing::reference_number_text(value);
    return std::strtod(text.c_str(), nullptr);
}

class Generator {
  public:
    explicit Generator(std::uint64_t seed) : m_random(seed) {}

    // A sum of terms; value is what the evaluator's sum gives for it.
    bool expression(int depth, std::string& text, double& value)
    {
        int terms = 1 + pick(depth == 0 ? 5 : 3);
        value = 0;
        for (int n = 0; n < terms; ++n) {
            char op = '+';
            if (n > 0) {
                op = pick(2) ? '+' : '-';
                text += op;
            } else if (pick(6) == 0) {
                op = '-';
                text += '-';
            }
            double term_value;
            if (!term(depth, text, term_value))
                return false;
            value = n == 0 ? (op == '-' ? -term_value : term_value)
                           : (op == '+' ? value + term_value : value - term_value);
        }
        return std::fabs(value) < 1e30;
    }

  private:
    int pick(int count) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(count)); }

    // A product chain. A lone number keeps its own value; a lone group, and every product,
    // stands rounded in the accumulated text.
    bool term(int depth, std::string& text, double& value)
    {
        bool group;
        double exact;
        if (!factor(depth, text, exact, group))
            return false;
        value = group ? rounded(exact) : exact;
        int operators = pick(3) == 0 ? 0 : pick(3);
        for (int n = 0; n < operators; ++n) {
            char op = pick(2) ? '*' : '/';
            text += op;
            double sign = 1;
            if (pick(5) == 0) {
                text += '-';
                sign = -1;
            }
            double right;
            bool right_group;
            if (!factor(depth, text, right, right_group))
                return false;
            if (op == '/' && right == 0)
                return false;
            // The right operand is used as read: a group's value is not rounded first.
            double product = op == '*' ? sign * value * right : sign * value / right;
            if (!(std::fabs(product) < 1e30))
                return false;
            value = rounded(product);
        }
        return true;
    }

    bool factor(int depth, std::string& text, double& value, bool& group)
    {
        group = depth < 3 && pick(4) == 0;
        if (group) {
            text += '(';
            if (!expression(depth + 1, text, value))
                return false;
            text += ')';
            return true;
        }
        std::string number = number_text();
        text += number;
        value = std::strtod(number.c_str(), nullptr);
        return true;
    }

    std::string number_text()
    {
        switch (pick(6)) {
        case 0:
            return std::to_string(pick(10));
        case 1:
            return std::to_string(pick(100000));
        case 2: {
            std::string digits = std::to_string(pick(100000));
            std::size_t point = static_cast<std::size_t>(pick(static_cast<int>(digits.size()) + 1));
            return digits.substr(0, point) + "." + digits.substr(point);
        }
        case 3:
            return "0.00" + std::to_string(pick(1000));
        case 4:
            return std::to_string(1 + pick(9)) + "E" + (pick(2) ? "+" : "-") + std::to_string(pick(8));
        default:
            return std::to_string(pick(1000)) + "." + std::to_string(pick(1000000));
        }
    }

    std::mt19937_64 m_random;
};

TEST(EvaluateDifferentialTest, MatchesAStraightforwardEvaluator)
{
    Generator generator(31122026);
    int compared = 0;
    for (int attempt = 0; compared < 300000; ++attempt) {
        std::string text;
        double expected;
        if (!generator.expression(0, text, expected) || text.size() > 200)
            continue;
        ++compared;
        double actual = Evaluate(ShortText(text));
        if (actual != expected && !(actual == 0 && expected == 0)) {
            ADD_FAILURE() << text << " gives " << actual << ", expected " << expected;
            break;
        }
    }
}

} // namespace
} // namespace orvan
