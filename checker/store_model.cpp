#include "store_model.h"

#include "runtime/vars/predefined_names.h"
#include "text_places.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orvan::check {
namespace {

using Creation = StoreModel::Creation;
using Region = StoreModel::Region;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The kinds of place in which a name is replaced; each is reported once per name.
enum class Place : std::uint8_t { InsideName, InsideWord, InsideQuotes };

// The text the substitution looks for: an array's entries are found as NAME[.
std::string key_of(const Creation& c)
{
    return c.array ? c.name + "[" : c.name;
}

std::string who(const Creation& c)
{
    if (c.kind == NameKind::Predefined)
        return "the predefined name " + c.name;
    if (c.kind == NameKind::Runtime)
        return "the runtime's variable " + c.name;
    return "the variable " + c.name + " (line " + std::to_string(c.line) + ")";
}

bool is_predefined(std::string_view name)
{
    return std::any_of(PredefinedNames.begin(), PredefinedNames.end(),
                       [&](const PredefinedName& p) { return p.name == name; });
}

// Answers whether one stretch of repeated lines holds two given lines, by a binary search
// over the stretches ordered by their first line.
class RepeatedLines {
  public:
    explicit RepeatedLines(std::vector<Region> regions)
    {
        std::sort(regions.begin(), regions.end(),
                  [](const Region& a, const Region& b) { return a.first < b.first; });
        std::int32_t reach = 0;
        for (const Region& r : regions) {
            reach = std::max(reach, r.last);
            m_first.push_back(r.first);
            m_reach.push_back(reach);
        }
    }

    [[nodiscard]] bool together(std::int32_t a, std::int32_t b) const
    {
        auto earlier = std::upper_bound(m_first.begin(), m_first.end(), std::min(a, b));
        if (earlier == m_first.begin())
            return false;
        return m_reach[static_cast<std::size_t>(earlier - m_first.begin() - 1)] >= std::max(a, b);
    }

  private:
    std::vector<std::int32_t> m_first;
    std::vector<std::int32_t> m_reach; // the furthest last line of the stretches up to here
};

// One run of the check: the store built in the order of creation, then every text.
class StoreCheck {
  public:
    explicit StoreCheck(const std::vector<Region>& regions) : m_repeated(regions)
    {
        // The store in the order of creation: the predefined names, the keyboard variables
        // and QUIT[1] to QUIT[23] first.
        for (const PredefinedName& predefined : PredefinedNames)
            add({std::string(predefined.name), false, 1, NameKind::Predefined, 0, -1});
        add({"INKEY$", false, 1, NameKind::Runtime, 0, -1});
        add({"KEYPRESSED", false, 1, NameKind::Runtime, 0, -1});
        add({"QUIT", true, 23, NameKind::Runtime, 0, -1});
        m_entries = static_cast<std::int32_t>(PredefinedNames.size()) + 2 + 23;
    }

    void create(Creation c);
    void substitute(const StoreModel::Substituted& t);
    std::vector<Warning> finish();

  private:
    void add(Creation c);
    // Store entries whose key occurs in text, as (entry, position), ordered by entry, then
    // position.
    void find_keys(std::string_view text, std::vector<std::pair<std::size_t, std::size_t>>& found) const;
    [[nodiscard]] bool visible(const Creation& c, std::int32_t line, std::int32_t seq) const;
    [[nodiscard]] bool reported_inside_name(const Creation& c, const std::string& word) const;
    template <class Text> void report(Place place, std::size_t entry, std::int32_t line, Text&& text);

    RepeatedLines m_repeated;
    std::vector<Creation> m_store;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> m_index; // key -> entry
    // The lengths of the keys that begin with each character, ascending: most places in a
    // text begin no key, and cost no look-up.
    std::array<std::vector<std::size_t>, 256> m_key_lengths;
    std::int32_t m_entries = 0;
    bool m_full = false;

    struct Group {
        std::size_t warning = 0;
        std::int32_t more = 0;
    };
    std::vector<Warning> m_warnings;
    std::unordered_map<std::uint64_t, Group> m_groups; // by place and entry
    // Name and text of each replacement inside a text that was counted, to count it once.
    std::unordered_set<std::string, TextHash, std::equal_to<>> m_counted;

    std::vector<std::pair<std::size_t, std::size_t>> m_found;
    std::vector<bool> m_replaced;
};

void StoreCheck::add(Creation c)
{
    std::string key = key_of(c);
    std::vector<std::size_t>& lengths = m_key_lengths[static_cast<unsigned char>(key.front())];
    auto length = std::lower_bound(lengths.begin(), lengths.end(), key.size());
    if (length == lengths.end() || *length != key.size())
        lengths.insert(length, key.size());
    m_index.emplace(std::move(key), m_store.size());
    m_store.push_back(std::move(c));
}

void StoreCheck::find_keys(std::string_view text,
                           std::vector<std::pair<std::size_t, std::size_t>>& found) const
{
    found.clear();
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (std::size_t length : m_key_lengths[static_cast<unsigned char>(text[at])]) {
            if (at + length > text.size())
                break;
            if (auto entry = m_index.find(text.substr(at, length)); entry != m_index.end())
                found.emplace_back(entry->second, at);
        }
    }
    std::sort(found.begin(), found.end());
}

template <class Text> void StoreCheck::report(Place place, std::size_t entry, std::int32_t line, Text&& text)
{
    auto [group, first] =
        m_groups.try_emplace((static_cast<std::uint64_t>(place) << 32) | entry, Group{m_warnings.size(), 0});
    if (first)
        m_warnings.push_back({line, text()});
    else
        ++group->second.more;
}

void StoreCheck::create(Creation c)
{
    if (auto found = m_index.find(key_of(c)); found != m_index.end()) {
        Creation& existing = m_store[found->second];
        if (c.array && c.elements > existing.elements) {
            m_entries += c.elements - existing.elements;
            existing.elements = c.elements;
        }
        return;
    }
    if (c.kind == NameKind::Program && static_cast<std::int32_t>(c.name.size()) > MaxNameLength)
        m_warnings.push_back({c.line, "the name " + c.name +
                                          " is longer than 22 characters: the store keeps the first 22 and "
                                          "never finds the name again"});
    if (!m_full && m_entries + c.elements > MaxVariables) {
        m_full = true;
        m_warnings.push_back({c.line, "the store is full: it holds 151 names, and " + c.name +
                                          (c.array ? "[...]" : "") +
                                          " and every later new name are not stored"});
    }
    m_entries += c.elements;
    if (c.kind == NameKind::Program) {
        // Older names inside the new one are replaced first wherever it is read. Those older
        // than a scalar or array of the same name were reported with that one.
        std::size_t reported = 0;
        if (auto twin = m_index.find(c.array ? c.name : c.name + "["); twin != m_index.end())
            reported = twin->second;
        find_keys(c.name, m_found);
        std::size_t last = m_store.size();
        for (auto [entry, at] : m_found) {
            const Creation& older = m_store[entry];
            if (entry == last || entry < reported || older.array || older.name == c.name)
                continue;
            last = entry;
            report(Place::InsideName, entry, c.line, [&] {
                return who(older) + " is replaced inside " + c.name + " wherever " + c.name + " is read";
            });
        }
        bool number_like = c.name.find('E') != std::string::npos &&
                           c.name.find_first_not_of("0123456789.E+-") == std::string::npos && !c.array;
        if (number_like)
            m_warnings.push_back({c.line, "the variable " + c.name +
                                              " is replaced inside every stored number (such as " +
                                              "1.0000000000E+00) and every word that contains " + c.name +
                                              ": choose another name"});
    }
    add(std::move(c));
}

bool StoreCheck::visible(const Creation& c, std::int32_t line, std::int32_t seq) const
{
    if (c.line < line || (c.line == line && c.seq < seq))
        return true;
    if (c.kind != NameKind::Program)
        return c.line == 0;
    return m_repeated.together(line, c.line);
}

// The check of the store reported c inside word already when word is a program's name
// created after the scalar named like c.
bool StoreCheck::reported_inside_name(const Creation& c, const std::string& word) const
{
    auto scalar = m_index.find(c.name);
    if (scalar == m_index.end() || m_store[scalar->second].array)
        return false;
    for (const std::string& key : {word, word + "["}) {
        auto entry = m_index.find(key);
        if (entry != m_index.end() && m_store[entry->second].kind == NameKind::Program &&
            scalar->second < entry->second)
            return true;
    }
    return false;
}

void StoreCheck::substitute(const StoreModel::Substituted& t)
{
    // Each name in store order, wherever its letters occur and no older name was replaced.
    find_keys(t.text, m_found);
    m_replaced.assign(t.text.size(), false);
    std::size_t from = 0;
    for (std::size_t k = 0; k < m_found.size(); ++k) {
        auto [entry, at] = m_found[k];
        const Creation& c = m_store[entry];
        if (k == 0 || m_found[k - 1].first != entry)
            from = 0;
        if (at < from || !visible(c, t.line, t.seq))
            continue;
        std::size_t length = c.name.size() + (c.array ? 1 : 0);
        from = at + 1;
        if (std::any_of(m_replaced.begin() + static_cast<long>(at),
                        m_replaced.begin() + static_cast<long>(at + length), [](bool r) { return r; }))
            continue;
        std::fill(m_replaced.begin() + static_cast<long>(at),
                  m_replaced.begin() + static_cast<long>(at + length), true);
        from = at + length;
        bool quoted = inside_quotes(t.text, at);
        std::string inside;
        if (quoted) {
            inside = "the quoted text " + quoted_around(t.text, at);
        } else {
            inside = word_around(t.text, at, c.name.size());
            if (inside == c.name)
                continue;
        }
        if (c.kind == NameKind::Predefined && is_predefined(inside))
            continue; // a predefined name that holds another is the older one: it reads right
        if (!quoted && reported_inside_name(c, inside))
            continue;
        if (!m_counted.insert(c.name + "\x1f" + inside).second)
            continue;
        report(quoted ? Place::InsideQuotes : Place::InsideWord, entry, t.line,
               [&] { return who(c) + " is replaced inside " + inside; });
    }
}

std::vector<Warning> StoreCheck::finish()
{
    for (const auto& [place, group] : m_groups)
        if (group.more > 0)
            m_warnings[group.warning].text += " (and " + std::to_string(group.more) + " more)";
    return std::move(m_warnings);
}

} // namespace

void StoreModel::create(std::string name, std::int32_t line, NameKind kind)
{
    if (name.empty())
        return;
    m_creations.push_back({std::move(name), false, 1, kind, line, m_seq++});
}

void StoreModel::create_array(std::string name, std::int32_t elements, std::int32_t line, NameKind kind)
{
    if (name.empty())
        return;
    m_creations.push_back({std::move(name), true, elements, kind, line, m_seq++});
}

void StoreModel::substituted(std::string text, std::int32_t line)
{
    m_texts.push_back({std::move(text), line, m_seq++});
}

void StoreModel::repeats(std::int32_t first, std::int32_t last)
{
    m_regions.push_back({first, last});
}

std::vector<std::string_view> StoreModel::created_names(bool program_only) const
{
    std::vector<std::string_view> names;
    for (const Creation& c : m_creations)
        if (!program_only || c.kind == NameKind::Program)
            names.push_back(c.name);
    return names;
}

std::vector<Warning> StoreModel::check()
{
    StoreCheck check(m_regions);
    // Creations come in the order of the source, which is the order of the store.
    for (Creation& c : m_creations)
        check.create(std::move(c));
    m_creations.clear();
    for (const Substituted& t : m_texts)
        check.substitute(t);
    return check.finish();
}

} // namespace orvan::check
