/*
 * Holds variables in parallel arrays indexed by slot, with a hash table of slot numbers in front
 * of them. A save brings the name to its normal form, probes for it, and then replaces the value
 * in place or appends a slot. A load only cuts the name, so it must come without blanks and in the
 * case it was stored in. Slots are not freed singly, so a remembered slot holds until
 * ClearVariableStore raises StoreEpoch.
 */
#include "variable_store.h"

#include "../base/text_rules.h"
#include "../eval/number_text.h"

#include <cstring>

namespace orvan {

constinit std::array<VariableName, VariableSlots> VariableNames{};
constinit ValueTextArray ValueTexts{};
constinit std::array<CharSet, VariableSlots> ValueCharSets{};
constinit std::array<bool, VariableSlots> ValueCharsKnown{};
constinit std::array<UnwrittenForm, VariableSlots> UnwrittenForms{};
// A number counts only while the slot's form is not None; ReplacedValue leaves the old one behind.
constinit std::array<Real, VariableSlots> UnwrittenNumbers{};
constinit std::int16_t LastVariable = -1;
constinit std::int8_t IndexBase = 1;
constinit std::uint32_t StoreEpoch = 0;

namespace {

// Open addressing over slot numbers; four times the slots keeps probe runs short.
constexpr std::size_t IndexSize = 1024;
constexpr std::int16_t NoSlot = -1;
// Zero is a real slot, so the table must start out filled with NoSlot, not zeroed.
constinit std::array<std::int16_t, IndexSize> name_index = [] {
    std::array<std::int16_t, IndexSize> index{};
    index.fill(NoSlot);
    return index;
}();

constinit ShortText numeric_default{ShortText::StaticInit{}};
constinit ShortText string_default{ShortText::StaticInit{}};

std::size_t hash_name(std::string_view name)
{
    std::uint32_t hash = static_cast<std::uint32_t>(name.size()) * 0x9E3779B1u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The shift folds high bits into the low ones the mask keeps; the mask needs IndexSize to be a
    // power of two.
    return (hash ^ (hash >> 15)) & (IndexSize - 1);
}

// Names are at most 22 characters: a plain loop beats a call to memcmp.
bool same_name(const VariableName& stored, std::string_view name)
{
    if (stored.length != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (stored.chars[i] != name[i])
            return false;
    return true;
}

// The index entry that holds the name, or the empty entry where it would go.
std::size_t probe(std::string_view name)
{
    std::size_t at = hash_name(name);
    // This ends because at most 151 of the 1024 entries are ever filled. Entries are not removed
    // singly, so an empty one proves the name is absent.
    while (true) {
        std::int16_t slot = name_index[at];
        if (slot == NoSlot || same_name(VariableNames[static_cast<std::size_t>(slot)], name))
            return at;
        at = (at + 1) & (IndexSize - 1);
    }
}

std::string_view cut_name(std::string_view name)
{
    return name.size() > MaxNameLength ? name.substr(0, MaxNameLength) : name;
}

} // namespace

void WriteUnwrittenText(std::size_t slot)
{
    // Number and form are taken before ReplacedValue sets the form to None; read after it, a
    // StoredNumber would come out as a decimal.
    Real value = UnwrittenNumbers[slot];
    UnwrittenForm form = UnwrittenForms[slot];
    ShortText& text = ReplacedValue(slot);
    if (form == UnwrittenForm::StoredNumber) {
        WriteStoredNumberText(value, text.data());
        text.set_length(StoredNumberLength);
    } else {
        text.set_length(WriteDecimal(static_cast<std::int64_t>(value), text.data()));
    }
}

int FindVariable(std::string_view name)
{
    return name_index[probe(cut_name(name))];
}

namespace {

// A name the store keeps as it is given: no blank, no quote, no lower-case letter, and short
// enough that the cut does not change it.
bool already_normal(std::string_view name)
{
    if (name.size() > MaxNameLength)
        return false;
    bool plain = true;
    for (char c : name)
        plain &= c != ' ' && c != '"' && !(c >= 'a' && c <= 'z');
    return plain;
}

// Blanks out (also between quotes), then upper case outside quotes, then the cut.
std::string_view normal_name(std::string_view name, char (&normal)[ShortText::Capacity])
{
    // The text a b"c d" loses its blanks to become ab"cd", then turns into AB"cd". Input past
    // Capacity is dropped so that the buffer holds the result.
    std::size_t length = 0;
    for (char c : name.substr(0, ShortText::Capacity))
        if (c != ' ')
            normal[length++] = c;
    if (length > 0) {
        bool inside = normal[0] == '"';
        normal[0] = UpperLetter(normal[0]);
        for (std::size_t i = 1; i < length; ++i) {
            if (normal[i] == '"')
                inside = !inside;
            if (!inside)
                normal[i] = UpperLetter(normal[i]);
        }
    }
    // The cut comes last, so blanks do not count towards the 22 characters.
    return cut_name(std::string_view(normal, length));
}

// The save under a normal name; the slot written, or -1 when the store was full.
int save_normal(std::string_view key, std::string_view value)
{
    std::size_t at = probe(key);
    std::int16_t slot = name_index[at];
    if (slot != NoSlot) {
        ReplacedValue(static_cast<std::size_t>(slot)).assign(value);
        return slot;
    }
    // At 150 all usable slots are taken; names already stored were served above and can still
    // change.
    if (LastVariable >= MaxVariables - 1)
        return -1; // full: nothing is stored and nothing is reported
    ++LastVariable;
    auto index = static_cast<std::size_t>(LastVariable);
    VariableName& stored = VariableNames[index];
    stored.length = static_cast<std::uint8_t>(key.size());
    std::memcpy(stored.chars, key.data(), key.size());
    ReplacedValue(index).assign(value);
    name_index[at] = LastVariable;
    return LastVariable;
}

int save_variable(std::string_view name, std::string_view value)
{
    if (already_normal(name))
        return save_normal(name, value);
    // The normal name is a view into this buffer, which must outlive the copy made in save_normal.
    char normal[ShortText::Capacity];
    return save_normal(normal_name(name, normal), value);
}

} // namespace

void SaveVariable(std::string_view name, std::string_view value)
{
    save_variable(name, value);
}

void SaveVariableAndRemember(RememberedSlot& remembered, std::string_view name, std::string_view value)
{
    remembered.slot = static_cast<std::int16_t>(save_variable(name, value));
    remembered.epoch = StoreEpoch;
}

void SaveIntegerAndRemember(RememberedSlot& remembered, std::string_view name, std::int16_t value)
{
    char digits[12];
    SaveVariableAndRemember(remembered, name,
                            std::string_view(digits, static_cast<std::size_t>(WriteDecimal(value, digits))));
}

const ShortText& LoadVariable(std::string_view name)
{
    int slot = FindVariable(name);
    if (slot >= 0)
        return VariableValue(slot);
    // The whole name is searched, so a "$" past the 22nd character still selects the string
    // default.
    if (name.find('$') != std::string_view::npos)
        return string_default;
    if (numeric_default.empty())
        numeric_default.assign("0");
    return numeric_default;
}

const ShortText& LoadVariable(RememberedSlot& remembered, std::string_view name)
{
    if (const ShortText* stored = RememberedValue(remembered))
        return *stored;
    int slot = FindVariable(name);
    if (slot < 0)
        return LoadVariable(name); // the default; the name may be made later
    remembered.slot = static_cast<std::int16_t>(slot);
    remembered.epoch = StoreEpoch;
    return VariableValue(slot);
}

void DimArray(std::string_view name, std::int16_t last)
{
    ShortText array_name = UpperOutsideQuotes(ShortText(name));
    std::string_view initial = array_name.contains('$') ? "" : "0";
    // An int counter can pass a last of 32767 and end the loop. With IndexBase 1 and last 3, three
    // elements are saved; a last below IndexBase saves none.
    for (int i = IndexBase; i <= last; ++i) {
        ShortText element = array_name;
        char digits[12];
        element.append('[');
        element.append(std::string_view(digits, static_cast<std::size_t>(WriteDecimal(i, digits))));
        element.append(']');
        SaveVariable(element.view(), initial);
    }
}

void ClearVariableStore()
{
    for (VariableName& name : VariableNames)
        name.length = 0;
    // ReplacedValue also drops a waiting number, which would otherwise be written over the cleared
    // text at the next read.
    for (std::size_t slot = 0; slot < VariableSlots; ++slot)
        ReplacedValue(slot).clear();
    name_index.fill(NoSlot);
    LastVariable = -1;
    IndexBase = 1;
    // Remembered slots now fail HoldsSlot; otherwise they would reach slots that other names have
    // taken since.
    ++StoreEpoch;
}

} // namespace orvan
