#pragma once
// ShortText: a text of at most 255 characters with inline storage, laid out like a Pascal
// short string (a length byte, then the characters), so the Pascal binding passes pointers
// straight through. Every operation cuts its result at the capacity; nothing allocates.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace orvan {

class ShortText {
  public:
    // The capacity of every text in the system.
    static constexpr int Capacity = 255;

    // For globals: a fully initialised empty text, so they can be constinit.
    struct StaticInit {};

    ShortText() noexcept {}
    constexpr explicit ShortText(StaticInit) noexcept : m_chars{} {}
    ShortText(std::string_view text) noexcept { assign(text); }
    ShortText(const char* text) noexcept { assign(std::string_view(text)); }
    ShortText(const ShortText& other) noexcept : m_length(other.m_length)
    {
        std::memcpy(m_chars, other.m_chars, m_length);
    }
    ShortText& operator=(const ShortText& other) noexcept
    {
        m_length = other.m_length;
        std::memmove(m_chars, other.m_chars, m_length);
        return *this;
    }

    [[nodiscard]] int length() const noexcept { return m_length; }
    [[nodiscard]] bool empty() const noexcept { return m_length == 0; }
    [[nodiscard]] std::string_view view() const noexcept { return {m_chars, m_length}; }
    [[nodiscard]] const char* data() const noexcept { return m_chars; }
    [[nodiscard]] char* data() noexcept { return m_chars; }

    // Whether the text is the one character c: its length and that character read together.
    [[nodiscard]] bool is_character(char c) const noexcept
    {
        const unsigned char wanted[2] = {1, static_cast<unsigned char>(c)};
        std::uint16_t head;
        std::uint16_t expected;
        std::memcpy(&head, &m_length, 2); // the length, then the first character
        std::memcpy(&expected, wanted, 2);
        return head == expected;
    }

    // 0-based access; the index must be below length().
    [[nodiscard]] char operator[](int index) const noexcept { return m_chars[index]; }
    char& operator[](int index) noexcept { return m_chars[index]; }

    // 1-based access as the algorithms count: a position outside 1..length holds no
    // character and reads as '\0', so every test on it fails.
    [[nodiscard]] char at(int position) const noexcept
    {
        return position >= 1 && position <= m_length ? m_chars[position - 1] : '\0';
    }
    [[nodiscard]] char back() const noexcept { return m_length ? m_chars[m_length - 1] : '\0'; }

    void clear() noexcept { m_length = 0; }
    void assign(std::string_view text) noexcept
    {
        m_length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), Capacity));
        std::memmove(m_chars, text.data(), m_length);
    }
    // Sets the length directly (after writing through data()); cut at the capacity.
    void set_length(int length) noexcept
    {
        m_length = static_cast<std::uint8_t>(std::clamp(length, 0, Capacity));
    }
    void truncate(int length) noexcept
    {
        if (length < m_length)
            m_length = static_cast<std::uint8_t>(std::max(length, 0));
    }

    void append(char c) noexcept
    {
        if (m_length < Capacity)
            m_chars[m_length++] = c;
    }
    void append(std::string_view text) noexcept
    {
        std::size_t room = Capacity - m_length;
        std::size_t n = std::min(room, text.size());
        std::memmove(m_chars + m_length, text.data(), n);
        m_length = static_cast<std::uint8_t>(m_length + n);
    }
    void append(const ShortText& text) noexcept { append(text.view()); }
    void append(const char* text) noexcept { append(std::string_view(text)); }

    // Inserts at a 0-based index (clamped to the length); what passes the capacity is lost.
    void insert(int index, std::string_view text) noexcept
    {
        index = std::clamp(index, 0, static_cast<int>(m_length));
        int total = std::min(Capacity, m_length + static_cast<int>(text.size()));
        int inserted = std::min(static_cast<int>(text.size()), Capacity - index);
        int kept_tail = total - index - inserted;
        if (kept_tail > 0)
            std::memmove(m_chars + index + inserted, m_chars + index, static_cast<std::size_t>(kept_tail));
        std::memmove(m_chars + index, text.data(), static_cast<std::size_t>(inserted));
        m_length = static_cast<std::uint8_t>(total);
    }
    void insert(int index, char c) noexcept { insert(index, std::string_view(&c, 1)); }

    // Erases count characters from a 0-based index; out-of-range parts are ignored.
    void erase(int index, int count) noexcept
    {
        if (index < 0 || index >= m_length || count <= 0)
            return;
        count = std::min(count, m_length - index);
        std::memmove(m_chars + index, m_chars + index + count,
                     static_cast<std::size_t>(m_length - index - count));
        m_length = static_cast<std::uint8_t>(m_length - count);
    }

    // 0-based index of the first occurrence at or after from, or -1.
    [[nodiscard]] int find(std::string_view needle, int from = 0) const noexcept
    {
        std::size_t at = view().find(needle, static_cast<std::size_t>(std::max(from, 0)));
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }
    [[nodiscard]] int find(char c, int from = 0) const noexcept
    {
        if (from < 0)
            from = 0;
        if (from >= m_length)
            return -1;
        const void* hit = std::memchr(m_chars + from, c, static_cast<std::size_t>(m_length - from));
        return hit ? static_cast<int>(static_cast<const char*>(hit) - m_chars) : -1;
    }
    [[nodiscard]] bool contains(std::string_view needle) const noexcept { return find(needle) >= 0; }
    [[nodiscard]] bool contains(char c) const noexcept { return find(c) >= 0; }

    // The characters from a 0-based index, at most count of them.
    [[nodiscard]] ShortText substr(int index, int count = Capacity) const noexcept
    {
        ShortText result;
        if (index < 0)
            index = 0;
        if (index < m_length && count > 0)
            result.assign(std::string_view(m_chars + index,
                                           static_cast<std::size_t>(std::min(count, m_length - index))));
        else
            result.m_length = 0;
        return result;
    }
    [[nodiscard]] ShortText left(int count) const noexcept { return substr(0, count); }

    friend bool operator==(const ShortText& a, const ShortText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const ShortText& a, std::string_view b) noexcept { return a.view() == b; }

  private:
    std::uint8_t m_length = 0;
    char m_chars[Capacity];
};

static_assert(sizeof(ShortText) == 256, "a ShortText must be laid out as a Pascal short string");

// An array of empty texts for constinit globals.
template <std::size_t N, std::size_t... I>
constexpr std::array<ShortText, N> make_static_texts(std::index_sequence<I...>)
{
    return {((void)I, ShortText(ShortText::StaticInit{}))...};
}
template <std::size_t N> constexpr std::array<ShortText, N> StaticTexts()
{
    return make_static_texts<N>(std::make_index_sequence<N>{});
}

inline ShortText operator+(const ShortText& a, std::string_view b) noexcept
{
    ShortText result = a;
    result.append(b);
    return result;
}

} // namespace orvan
