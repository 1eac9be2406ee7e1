#include "text/TokenList.h"

#include "text/Error.h"

#include <utility>

namespace kibbo {

void TokenList::Add(std::u16string item, std::u16string key) {
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (!inserted) {
        throw Error(kErrDuplicateKey, u"This key is already associated with an element of this collection");
    }
    entries_.push_back(Entry{std::move(item), std::move(key), false});
    ++count_;
}

void TokenList::Remove(const std::u16string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) {
        throw Error(kErrInvalidCall, u"Invalid procedure call or argument");
    }
    Entry& e = entries_[it->second];
    e.removed = true;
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
    if (holes_) Compact();
    return entries_[position - 1].item;
}

void TokenList::Compact() const {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        if (out != i) entries_[out] = std::move(entries_[i]);
        index_[entries_[out].key] = out;
        ++out;
    }
    entries_.resize(out);
    holes_ = false;
}

} // namespace kibbo
