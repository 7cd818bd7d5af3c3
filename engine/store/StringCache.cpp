#include "store/StringCache.h"

namespace eng {

template <class Map, class Key>
typename Map::mapped_type *StringCache::find(Generations<Map> &maps, const Key &key) {
    if (auto found = maps.newer.find(key); found != maps.newer.end()) return &found->second;
    auto old = maps.older.find(key);
    if (old == maps.older.end()) return nullptr;
    auto node = maps.older.extract(old);
    put(maps, std::move(node.key()), std::move(node.mapped()));
    return &maps.newer.find(key)->second;
}

template <class Map, class Key, class Value>
void StringCache::put(Generations<Map> &maps, Key &&key, Value &&value) {
    if (maps.newer.size() >= generationSize_) {
        maps.older = std::move(maps.newer);
        maps.newer = Map();
    }
    maps.newer.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
}

std::string StringCache::kindKey(uint8_t kind, std::string_view normalised) {
    std::string key(1, static_cast<char>(kind));
    key += normalised;
    return key;
}

std::optional<std::string> StringCache::text(uint32_t strId) {
    if (const std::string *text = find(texts_, strId)) return *text;
    return std::nullopt;
}

std::optional<uint32_t> StringCache::key(uint8_t kind, std::string_view normalised) {
    if (const uint32_t *strId = find(keys_, kindKey(kind, normalised))) return *strId;
    return std::nullopt;
}

void StringCache::rememberText(uint32_t strId, std::string_view text) {
    if (text.size() <= kLongestKept) put(texts_, strId, std::string(text));
}

void StringCache::rememberKey(uint8_t kind, std::string_view normalised, uint32_t strId) {
    if (normalised.size() <= kLongestKept) put(keys_, kindKey(kind, normalised), strId);
}

void StringCache::forget(uint32_t strId, uint8_t kind, std::string_view normalised) {
    for (auto *map : {&texts_.newer, &texts_.older}) map->erase(strId);
    const std::string key = kindKey(kind, normalised);
    for (auto *map : {&keys_.newer, &keys_.older}) map->erase(key);
}

void StringCache::clear() {
    texts_ = {};
    keys_ = {};
}

}  // namespace eng
