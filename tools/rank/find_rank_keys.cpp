// find_rank_keys: searches the constants of the rank key (kRankKeys in
// Evaluator.h, which gives them to the ranks from the ace down), one rank at
// a time, each the smallest number above the previous one that keeps the
// sums of every two rank multisets of the same size (up to seven cards, at
// most four of a rank) apart. Which rank gets which constant does not matter
// to that: the sums of multisets are the same. Prints one constant a line;
// a few seconds.
//
// Two multisets of the same size whose sums meet differ in the new rank by d
// cards (1 to 4), and the rest of them are multisets A and B of the lower
// ranks with |B| = |A| + d; they meet exactly when d * key = sum(B) - sum(A).
// Those quotients are the keys to avoid.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    constexpr int kRanks = 13, kCards = 7, kMostOfARank = 4;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 26;  // above any key found
    std::vector<std::uint64_t> keys = {0, 1};
    std::printf("0\n1\n");
    for (int rank = 2; rank < kRanks; ++rank) {
        // sums[s]: the sums of the multisets of s cards of the ranks below
        std::vector<std::vector<std::uint64_t>> sums(kCards + 1);
        sums[0] = {0};
        for (int r = 0; r < rank; ++r) {
            std::vector<std::vector<std::uint64_t>> next(kCards + 1);
            for (int s = 0; s <= kCards; ++s)
                for (std::uint64_t x : sums[s])
                    for (int t = 0; t <= kMostOfARank && s + t <= kCards; ++t)
                        next[s + t].push_back(x + t * keys[r]);
            sums = std::move(next);
        }
        for (auto& v : sums) {
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
        }
        std::vector<bool> avoid(kLimit, false);
        for (int d = 1; d <= kMostOfARank; ++d)
            for (int a = 0; a + d <= kCards; ++a)
                for (std::uint64_t y : sums[a + d])
                    for (std::uint64_t x : sums[a]) {
                        if (x >= y) break;
                        if ((y - x) % d == 0 && (y - x) / d < kLimit) avoid[(y - x) / d] = true;
                    }
        std::uint64_t key = keys.back() + 1;
        while (avoid[key]) ++key;
        keys.push_back(key);
        std::printf("%llu\n", static_cast<unsigned long long>(key));
        std::fflush(stdout);
    }
}
