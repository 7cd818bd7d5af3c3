#include "base/CanonicalUrl.h"

#include <algorithm>
#include <optional>

#include "base/CharacterReferences.h"
#include "base/Url.h"

namespace eng {

namespace {

// Bytes 1-15 and 127 removed and white space trimmed at both ends, as every
// address taken from a page is cleaned. (The removal leaves spaces as the only
// white space.)
std::string cleaned(std::string_view text) {
    std::string out(text);
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return (c >= 1 && c <= 15) || c == 127; }),
              out.end());
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out.erase(out.find_last_not_of(' ') + 1);
    out.erase(0, first);
    return out;
}

// Whether canonicalUrl leaves a text that url::canonicalize made as it is,
// its fragment aside: without escapes to decode, character references,
// backslashes, white space and control bytes, canonicalising it again
// changes nothing.
bool staysCanonical(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '%' || c == '&' || c == '\\';
    });
}

}  // namespace

std::string canonicalUrl(std::string_view text, bool keepFragment) {
    if (!keepFragment) text = text.substr(0, text.rfind('#'));
    if (text.empty()) return {};
    const std::optional<std::string> canonical =
        url::canonicalize(cleaned(decodeCharacterReferences(text)), url::NoEncode | url::Decode | url::BrowserMode);
    if (!canonical) return {};
    const std::optional<url::Parts> parts = url::split(*canonical);
    if (!parts || parts->kind == url::SchemeKind::Other) return {};
    return *canonical;
}

std::string canonicalUrlOfCanonical(std::string canonical) {
    const std::string_view text = std::string_view(canonical).substr(0, canonical.rfind('#'));
    if (!staysCanonical(text)) return canonicalUrl(canonical);
    if (url::schemeKind(text) == url::SchemeKind::Other) return {};
    canonical.resize(text.size());
    return canonical;
}

}  // namespace eng
