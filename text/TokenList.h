// The token list: ordered items, each stored under a text key that is unique
// within the list. Positions count from 1 in the order of appending.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kibbo {

class TokenList {
public:
    TokenList() = default;
    TokenList(const TokenList& other);
    TokenList& operator=(const TokenList& other);
    TokenList(TokenList&&) noexcept = default;
    TokenList& operator=(TokenList&&) noexcept = default;

    // Appends item under key. Throws Error 457 when the key is already present.
    void Add(std::u16string item, std::u16string key);
    // Removes the item under key. Throws Error 5 when no item has that key.
    void Remove(const std::u16string& key);
    // Number of items held.
    std::size_t Count() const noexcept { return count_; }
    // Item at position 1..Count(). Throws Error 9 for any other position.
    const std::u16string& Item(std::size_t position) const;
    // Whether an item is held under key.
    bool Contains(const std::u16string& key) const { return index_.count(key) != 0; }

private:
    using Index = std::unordered_map<std::u16string, std::size_t>;  // key -> entries_ slot
    struct Entry {
        std::u16string item;
        // The entry's element of index_ (elements of an unordered_map stay
        // where they are while others come and go), so that the key is held
        // once; null once the item is removed.
        Index::value_type* indexed = nullptr;
    };
    void Compact() const;  // drops removed entries (lazily, so that removing
                           // every item in turn stays linear)

    mutable std::vector<Entry> entries_;
    mutable Index index_;
    mutable bool holes_ = false;
    std::size_t count_ = 0;
};

}  // namespace kibbo
