/*
 * Keeps items in insertion order, with an index from key to slot and a pointer from each entry
 * back to its index node. Remove only blanks a slot, and the next positional read or copy closes
 * the gaps, so even const calls can move entries.
 */
#include "text/TokenList.h"

#include <utility>

#include "text/Error.h"

namespace kibbo {

// A copy's entries point into its own index.
TokenList::TokenList(const TokenList& other) : count_(other.count_) {
    // A blank entry has no index node to read a key from, so gaps must go first.
    if (other.holes_) other.Compact();
    entries_.reserve(other.entries_.size());
    index_.reserve(other.index_.size());
    for (const Entry& e : other.entries_) {
        auto it = index_.try_emplace(e.indexed->first, entries_.size()).first;
        entries_.push_back(Entry{e.item, &*it});
    }
}

TokenList& TokenList::operator=(const TokenList& other) {
    if (this != &other) *this = TokenList(other);
    return *this;
}

void TokenList::Add(std::u16string item, std::u16string key) {
    entries_.push_back(Entry{std::move(item), nullptr});
    try {
        auto [it, inserted] = index_.try_emplace(std::move(key), entries_.size() - 1);
        if (!inserted) {
            throw Error(kErrDuplicateKey,
                        u"This key is already associated with an element of this collection");
        }
        entries_.back().indexed = &*it;
    } catch (...) {
        // On a duplicate key or failed insertion the new entry comes out again, leaving the list
        // unchanged.
        entries_.pop_back();
        throw;
    }
    ++count_;
}

void TokenList::Remove(const std::u16string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) {
        throw Error(kErrInvalidCall, u"Invalid procedure call or argument");
    }
    Entry& e = entries_[it->second];
    e.indexed = nullptr;
    e.item.clear();
    e.item.shrink_to_fit();
    index_.erase(it);
    --count_;
    holes_ = true;
}

const std::u16string& TokenList::Item(std::size_t position) const {
    if (position < 1 || position > count_) {
        throw Error(kErrSubscript, u"Subscript out of range");
    }
    // Positions count live items and match slots only without gaps.
    if (holes_) Compact();
    return entries_[position - 1].item;
}

void TokenList::Compact() const {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].indexed == nullptr) continue;
        if (out != i) entries_[out] = std::move(entries_[i]);
        // With slots A, blank, C, the last moves from slot 2 to 1 and its index node follows.
        entries_[out].indexed->second = out;
        ++out;
    }
    entries_.resize(out);
    holes_ = false;
}

}  // namespace kibbo
