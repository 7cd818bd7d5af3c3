#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

// The strings that the string table read or wrote lately, both ways: a key's
// full text, and the key of a kind's normalised text. A crawl asks for the
// same few thousand addresses over and over (a page's links name its
// neighbours, every notification names its resource's address), and each
// answer from the database costs an index search.
//
// The cache is bounded: it keeps two generations of at most `generationSize`
// entries each way; when the newer one is full it becomes the older one and
// the oldest entries go. An entry found in the older generation moves to the
// newer one, so that strings in use stay. Only texts of up to kLongestKept
// bytes are kept, so that a site's long addresses cannot make it large: at
// most about 25 MB with the default size.
//
// It holds only what the database holds: the string table forgets a deleted
// key, and everything goes when the database rolls back (a rolled-back key
// may be given to another text).
class StringCache {
public:
    static constexpr size_t kGenerationSize = 16384;
    static constexpr size_t kLongestKept = 256;

    explicit StringCache(size_t generationSize = kGenerationSize) : generationSize_(generationSize) {}

    // The full text of a key.
    std::optional<std::string> text(uint32_t strId);
    // The key of a kind's text, by the text's normalised form.
    std::optional<uint32_t> key(uint8_t kind, std::string_view normalised);

    void rememberText(uint32_t strId, std::string_view text);
    // The key that a kind's normalised text is interned as: the first stored
    // string with that normalised form.
    void rememberKey(uint8_t kind, std::string_view normalised, uint32_t strId);
    // A deleted string.
    void forget(uint32_t strId, uint8_t kind, std::string_view normalised);
    void clear();

private:
    template <class Map>
    struct Generations {
        Map newer, older;
    };
    // Finds the entry, moving it from the older generation into the newer.
    template <class Map, class Key>
    typename Map::mapped_type *find(Generations<Map> &maps, const Key &key);
    template <class Map, class Key, class Value>
    void put(Generations<Map> &maps, Key &&key, Value &&value);

    static std::string kindKey(uint8_t kind, std::string_view normalised);

    size_t generationSize_;
    Generations<std::unordered_map<uint32_t, std::string>> texts_;
    Generations<std::unordered_map<std::string, uint32_t>> keys_;
};

}  // namespace eng
