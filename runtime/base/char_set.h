#pragma once
// A set of the 256 character codes, one bit each: what a text holds (or may hold) against what
// it must not hold, in a few word operations instead of a look at every character.

#include <array>
#include <cstdint>
#include <string_view>

namespace orvan {

struct CharSet {
    std::array<std::uint64_t, 4> words{};

    // Every character: the set of a text nothing is known of.
    [[nodiscard]] static constexpr CharSet every()
    {
        return CharSet{{~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}}};
    }

    // Exactly the characters of text.
    [[nodiscard]] static constexpr CharSet of(std::string_view text)
    {
        CharSet set;
        for (char c : text)
            set.add(c);
        return set;
    }

    constexpr void add(char c)
    {
        auto code = static_cast<unsigned char>(c);
        words[code >> 6] |= std::uint64_t{1} << (code & 63);
    }

    [[nodiscard]] constexpr bool has(char c) const
    {
        auto code = static_cast<unsigned char>(c);
        return (words[code >> 6] >> (code & 63)) & 1;
    }

    // Whether the two sets share a character.
    [[nodiscard]] constexpr bool meets(const CharSet& other) const
    {
        return ((words[0] & other.words[0]) | (words[1] & other.words[1]) | (words[2] & other.words[2]) |
                (words[3] & other.words[3])) != 0;
    }

    // The letters A to Z held in either case, A as bit 0.
    [[nodiscard]] constexpr std::uint32_t letters() const
    {
        // Codes 64 to 127 are the second word: "A" is its bit 1, "a" its bit 33.
        return static_cast<std::uint32_t>(((words[1] >> 1) | (words[1] >> 33)) & 0x3FFFFFF);
    }

    [[nodiscard]] friend constexpr CharSet operator|(const CharSet& a, const CharSet& b)
    {
        return CharSet{{a.words[0] | b.words[0], a.words[1] | b.words[1], a.words[2] | b.words[2],
                        a.words[3] | b.words[3]}};
    }

    [[nodiscard]] friend constexpr bool operator==(const CharSet&, const CharSet&) = default;
};

// The letters of word (upper case) as CharSet::letters gives them.
[[nodiscard]] constexpr std::uint32_t LetterBits(std::string_view word)
{
    std::uint32_t bits = 0;
    for (char c : word)
        bits |= std::uint32_t{1} << (c - 'A');
    return bits;
}

static_assert(CharSet::of("Az").letters() == (LetterBits("A") | LetterBits("Z")));
static_assert(CharSet::of("a[`{@").letters() == LetterBits("A"));
static_assert(!CharSet::of("abc").meets(CharSet::of("ABC")) && CharSet::of("abc").meets(CharSet::of("c")));
static_assert(CharSet::of("\xff").has('\xff') && !CharSet::of("\xfe").has('\xff'));

} // namespace orvan
