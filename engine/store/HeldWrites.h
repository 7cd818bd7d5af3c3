#pragma once

namespace eng {

// Changes that a table object holds in memory while a transaction is open,
// so that many changes of one row become one statement at the end. The
// database tells it when a transaction level opens and when one rolls back
// (what was held since that level opened goes with it), and has it write
// what it holds just before the outermost level commits.
class HeldWrites {
public:
    // Levels count from 1, the outermost.
    virtual void levelOpened(int depth) noexcept = 0;
    virtual void levelRolledBack(int depth) noexcept = 0;
    virtual void writeHeld() = 0;

protected:
    ~HeldWrites() = default;
};

}  // namespace eng
