#pragma once
// The checker's report: the warnings of every line, gathered as the checks find them and
// handed out ordered by line, the warnings of one line in the order they were found.

#include <cstdint>
#include <string>
#include <vector>

namespace orvan::check {

struct Warning {
    std::int32_t line = 0; // 1-based source line
    std::string text;
    std::int32_t column = 0; // 1-based, 0 when the warning is about the line as a whole
    // The translation drops the line or refuses the program: an editor shows it as an error.
    bool refused = false;
    friend bool operator==(const Warning&, const Warning&) = default;
};

class Warnings {
  public:
    void add(std::int32_t line, std::string text) { m_warnings.push_back({line, std::move(text)}); }
    void add(std::int32_t line, std::int32_t column, std::string text)
    {
        m_warnings.push_back({line, std::move(text), column});
    }
    void refuse(std::int32_t line, std::string text)
    {
        m_warnings.push_back({line, std::move(text), 0, true});
    }
    void add(std::vector<Warning> more);
    // Every warning, ordered by line; once, after the last line.
    [[nodiscard]] std::vector<Warning> take_ordered();

  private:
    std::vector<Warning> m_warnings;
};

} // namespace orvan::check
