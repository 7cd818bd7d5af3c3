#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

// Changes of counts kept per key during a transaction, summed per key. Each
// change is logged in order, and the log's length is marked whenever a
// transaction level opens, so that rolling a level back drops exactly the
// changes made since it opened, whatever happened in its inner levels.
class HeldCounts {
public:
    void add(uint32_t key, int32_t delta);
    // The sum of the changes held for the key.
    int64_t held(uint32_t key) const;

    // Levels count from 1, the outermost.
    void levelOpened(int depth);
    void levelRolledBack(int depth);

    // The non-zero sums in key order; nothing is held afterwards.
    std::vector<std::pair<uint32_t, int64_t>> take();

private:
    std::vector<std::pair<uint32_t, int32_t>> log_;
    std::unordered_map<uint32_t, int64_t> sums_;
    // The log's length when the level at each depth last opened.
    std::vector<size_t> marks_;
};

}  // namespace eng
