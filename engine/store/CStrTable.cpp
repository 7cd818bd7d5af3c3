#include "store/CStrTable.h"

#include "base/FitText.h"
#include "base/ImageMapCoordinates.h"
#include "base/UrlHash.h"

namespace eng {

CStrTable::CStrTable(Database &db, CStrChunks &chunks)
    : CTable(db, "Strings",
             {
                 {"Type", &StrRow::type},
                 {"Hash", &StrRow::hash},
                 {"RefCount", &StrRow::refCount},
                 {"String", &StrRow::text, kRowLength},
             },
             {{"PrimaryKey", {"StrId"}}, {"TypeHash", {"Type", "Hash"}}}, "StrId", &StrRow::strId),
      chunks_(chunks) {
    db_.addHeldWrites(*this);
}

CStrTable::~CStrTable() { db_.removeHeldWrites(*this); }

bool CStrTable::mayContinue(std::string_view rowText) {
    // A row cut short of a character boundary may hold up to three bytes less.
    return rowText.size() + 3 >= kRowLength;
}

int32_t CStrTable::hashOf(std::string_view text) {
    return static_cast<int32_t>(urlHash(stripImageMapCoordinates(text)));
}

StringCache &CStrTable::cache() {
    if (cachedRollbacks_ != db_.rollbacks()) {
        cache_.clear();
        cachedRollbacks_ = db_.rollbacks();
    }
    return cache_;
}

uint32_t CStrTable::intern(std::string_view text, StringKind kind, bool create) {
    if (text.empty()) return 0;
    const std::string stored = fitText(text, kMaxLength);
    const std::string normalised = stripImageMapCoordinates(stored);
    const auto type = static_cast<uint8_t>(kind);
    if (auto known = cache().key(type, normalised)) return *known;
    const int32_t hash = static_cast<int32_t>(urlHash(normalised));
    for (const StrRow &candidate : rows("TypeHash", {int64_t{type}, int64_t{hash}})) {
        // Only a candidate that could be equal is read in full.
        const std::string full = mayContinue(candidate.text) ? textOf(candidate.strId) : candidate.text;
        if (stripImageMapCoordinates(full) == normalised) {
            cache().rememberKey(type, normalised, candidate.strId);
            return candidate.strId;
        }
    }
    if (!create) return 0;
    const uint32_t key = add(stored, kind, hash);
    cache().rememberText(key, stored);
    cache().rememberKey(type, normalised, key);
    return key;
}

uint32_t CStrTable::add(std::string_view text, StringKind kind, int32_t hash) {
    StrRow row;
    row.type = static_cast<uint8_t>(kind);
    row.hash = hash;
    row.text = fitText(text, kRowLength);
    const uint32_t key = CTable::add(row);
    std::string_view rest = text.substr(row.text.size());
    for (uint32_t offset = 0; !rest.empty(); ++offset) {
        ChunkRow chunk{key, offset, fitText(rest, kChunkLength)};
        rest.remove_prefix(chunk.value.size());
        chunks_.add(chunk);
    }
    return key;
}

std::string CStrTable::textOf(uint32_t strId) {
    if (strId == 0) return {};
    if (auto known = cache().text(strId)) return std::move(*known);
    auto row = find(int64_t{strId});
    if (!row) return {};
    std::string text = completed(strId, std::move(row->text));
    cache().rememberText(strId, text);
    return text;
}

std::string CStrTable::completed(uint32_t strId, std::string rowText) {
    if (mayContinue(rowText))
        for (const ChunkRow &chunk : chunks_.chunksOf(strId)) rowText += chunk.value;
    return rowText;
}

void CStrTable::addReference(uint32_t strId) {
    if (strId == 0) return;
    if (db_.transactionDepth() == 0)
        changeCount(strId, 1);
    else
        heldReferences_.add(strId, 1);
}

void CStrTable::changeCount(uint32_t strId, int64_t delta) {
    // One statement instead of reading and writing the whole row. It returns
    // no row: a RETURNING clause costs more than the change itself.
    Statement &s = statement(R"(UPDATE "Strings" SET "RefCount" = "RefCount" + ? WHERE "StrId" = ?)");
    s.bind(1, delta);
    s.bind(2, int64_t{strId});
    s.run();
}

uint32_t CStrTable::release(uint32_t strId) {
    if (strId == 0) return 0;
    auto row = find(int64_t{strId});
    if (!row) return 0;
    const int64_t held = heldReferences_.held(strId);
    if (row->refCount + held <= 1) {
        if (held != 0) heldReferences_.add(strId, static_cast<int32_t>(-held));  // nothing left to write
        cache().forget(strId, row->type, stripImageMapCoordinates(completed(strId, row->text)));
        chunks_.removeChunksOf(strId);
        remove(int64_t{strId});
        return 0;
    }
    // The stored count must not go below 0 in between: a held reference is
    // taken back instead when there is one.
    if (held > 0)
        heldReferences_.add(strId, -1);
    else
        changeCount(strId, -1);
    return static_cast<uint32_t>(row->refCount + held - 1);
}

void CStrTable::levelOpened(int depth) noexcept { heldReferences_.levelOpened(depth); }

void CStrTable::levelRolledBack(int depth) noexcept { heldReferences_.levelRolledBack(depth); }

void CStrTable::writeHeld() {
    for (const auto &[strId, delta] : heldReferences_.take()) changeCount(strId, delta);
}

}  // namespace eng
