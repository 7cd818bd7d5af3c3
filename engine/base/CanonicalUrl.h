#pragma once

#include <string>
#include <string_view>

namespace eng {

// The form in which the engine stores and compares an address: fragment cut
// (unless kept), character references decoded, bytes 1-15 and 127 removed,
// white space trimmed, then canonicalised in browser mode with decoding and
// without encoding. Empty for anything but an http, https, ftp or file
// address, and for text that cannot be canonicalised.
std::string canonicalUrl(std::string_view text, bool keepFragment = false);
// canonicalUrl of an address that url::canonicalize or url::combine has made
// without encoding: the same text, found without a second canonicalisation
// when nothing in it is one that canonicalUrl would change (no escape,
// character reference, backslash, white space or control byte).
std::string canonicalUrlOfCanonical(std::string canonical);

}  // namespace eng
