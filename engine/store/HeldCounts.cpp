#include "store/HeldCounts.h"

#include <algorithm>

namespace eng {

void HeldCounts::add(uint32_t key, int32_t delta) {
    log_.emplace_back(key, delta);
    sums_[key] += delta;
}

int64_t HeldCounts::held(uint32_t key) const {
    const auto it = sums_.find(key);
    return it == sums_.end() ? 0 : it->second;
}

void HeldCounts::levelOpened(int depth) {
    const auto index = static_cast<size_t>(depth - 1);
    if (marks_.size() <= index) marks_.resize(index + 1);
    marks_[index] = log_.size();
}

void HeldCounts::levelRolledBack(int depth) {
    // A level that opened before these counts were kept has held everything
    // since; the mark then is 0.
    const auto index = static_cast<size_t>(depth - 1);
    const size_t mark = std::min(index < marks_.size() ? marks_[index] : 0, log_.size());
    // A sum may pass through 0 on the way back: it stays, as take skips it.
    for (size_t i = mark; i < log_.size(); ++i) sums_[log_[i].first] -= log_[i].second;
    log_.resize(mark);
}

std::vector<std::pair<uint32_t, int64_t>> HeldCounts::take() {
    std::vector<std::pair<uint32_t, int64_t>> sums;
    sums.reserve(sums_.size());
    for (const auto &[key, sum] : sums_)
        if (sum != 0) sums.emplace_back(key, sum);
    std::sort(sums.begin(), sums.end());
    log_.clear();
    sums_.clear();
    return sums;
}

}  // namespace eng
