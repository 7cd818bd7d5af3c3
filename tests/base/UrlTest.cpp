#include "base/Url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace url = eng::url;

namespace {

struct CanonicalRow {
    std::string text;
    unsigned flags;
    std::optional<std::string> expected;  // nullopt: canonicalising fails
};

constexpr unsigned kNoEncode = url::NoEncode;
constexpr unsigned kCanonical = url::NoEncode | url::Decode | url::BrowserMode;

void expectCanonical(const std::vector<CanonicalRow> &rows) {
    for (const CanonicalRow &row : rows) {
        SCOPED_TRACE("\"" + row.text + "\" with flags " + std::to_string(row.flags));
        EXPECT_EQ(url::canonicalize(row.text, row.flags), row.expected);
        if (row.expected) {
            EXPECT_EQ(url::canonicalize(*row.expected, row.flags), row.expected) << "not stable";
        }
    }
}

}  // namespace

TEST(UrlCanonicalize, SchemeHostAndPort) {
    expectCanonical({
        {"HTTP://WWW.Example.COM/Path/File.HTML", kNoEncode, "http://www.example.com/Path/File.HTML"},
        {"HtTp://h/", kNoEncode, "http://h/"},
        {"http://www.example.com", kNoEncode, "http://www.example.com/"},
        {"http://h?q", kNoEncode, "http://h/?q"},
        {"http://h#f", kNoEncode, "http://h/#f"},
        {"http://h:80/", kNoEncode, "http://h/"},
        {"http://h:0080/", kNoEncode, "http://h/"},
        {"http://h:/x", kNoEncode, "http://h/x"},
        {"http://h:443/", kNoEncode, "http://h:443/"},
        {"https://h:443/x", kNoEncode, "https://h/x"},
        {"https://h:80/x", kNoEncode, "https://h:80/x"},
        {"ftp://h:21", kNoEncode, "ftp://h/"},
        {"ftp://h:80/", kNoEncode, "ftp://h:80/"},
        {"http://User:PassWord@Host.COM/", kNoEncode, "http://User:PassWord@host.com/"},
        {"http://[FE80::A]:8080/", kNoEncode, "http://[fe80::a]:8080/"},
        {"http://[::1]:80/x", kNoEncode, "http://[::1]/x"},
        {"http:///x", kNoEncode, "http:///x"},
        {"http://h:65536/", kNoEncode, std::nullopt},
        {"http://h:12a/", kNoEncode, std::nullopt},
        {"http://[::1/", kNoEncode, std::nullopt},
        {"http://[::1]x/", kNoEncode, std::nullopt},
    });
}

TEST(UrlCanonicalize, TextWithoutASchemeFails) {
    expectCanonical({
        {"www.example.com/x", kNoEncode, std::nullopt},
        {"/x", kNoEncode, std::nullopt},
        {"", kNoEncode, std::nullopt},
        {"   ", kCanonical, std::nullopt},
        {"://h/x", kNoEncode, std::nullopt},
        {"1http://h/", kNoEncode, std::nullopt},
        {"ht tp://h/", kNoEncode, std::nullopt},
    });
}

TEST(UrlCanonicalize, OtherSchemesKeepAllButTheirSchemeName) {
    expectCanonical({
        {"MAILTO:Joe@Example.COM", kNoEncode, "mailto:Joe@Example.COM"},
        {"javascript:alert('a b')", 0, "javascript:alert('a b')"},
        {"JavaScript:x(%41)", kCanonical, "javascript:x(%41)"},
        {"News:Comp.Lang", kNoEncode, "news:Comp.Lang"},
        {"about:blank", 0, "about:blank"},
        {"Gopher://Host/a/../b", kNoEncode, "gopher://Host/a/../b"},
    });
}

TEST(UrlCanonicalize, PathSegmentsAndSlashes) {
    expectCanonical({
        {"http://h/a/./b/../../c/", kNoEncode, "http://h/c/"},
        {"http://h/..", kNoEncode, "http://h/"},
        {"http://h/../../x", kNoEncode, "http://h/x"},
        {"http://h/a/..", kNoEncode, "http://h/"},
        {"http://h/a/b/..", kNoEncode, "http://h/a/"},
        {"http://h/a/b/.", kNoEncode, "http://h/a/b/"},
        {"http://h/a//b", kNoEncode, "http://h/a//b"},
        {"http://h/a/%2e%2E/b", kNoEncode, "http://h/b"},
        {"http://h/a/?x=/../y", kNoEncode, "http://h/a/?x=/../y"},
        {"http://h/a\\b\\..\\c", kNoEncode, "http://h/a/c"},
        {"http://h\\a\\b", kNoEncode, "http://h/a/b"},
        {"http:\\\\h\\a", kNoEncode, "http://h/a"},
        {"http://h/a?b\\c", kNoEncode, "http://h/a?b\\c"},
        {"ftp://h/pub\\..\\x", kNoEncode, "ftp://h/x"},
        {"file:///C:/Dir/../x.html", kNoEncode, "file:///C:/x.html"},
        {"FILE://Server/Share/x", kNoEncode, "file://server/Share/x"},
        {"file:///home/a\\b", kNoEncode, "file:///home/a\\b"},
        {"file://c:/dir/x", kNoEncode, "file://c:/dir/x"},
    });
}

// Without an authority, a path that starts with "//" after its dot segments
// go keeps a "/." before it: written bare, its first segment would be read as
// a host the next time.
TEST(UrlCanonicalize, APathWithoutAHostNeverBecomesOne) {
    expectCanonical({
        {"http:/.//x/y", kNoEncode, "http:/.//x/y"},
        {"http:/a/..//evil.example/x", kCanonical, "http:/.//evil.example/x"},
        {"FILE:/%2e//etc/x", kCanonical, "file:/.//etc/x"},
        {"ftp:/./a", kNoEncode, "ftp:/a"},
        {"http://h/.//x", kNoEncode, "http://h//x"},
    });
}

TEST(UrlCanonicalize, WhiteSpaceAroundTheText) {
    expectCanonical({
        {"  http://h/x  ", kNoEncode, "http://h/x"},
        {"\t\r\nhttp://h/x\r\n", 0, "http://h/x"},
        {"http://h/x  ", kCanonical, "http://h/x"},
        {"http://h/x?q  ", kCanonical, "http://h/x?q  "},
        {"http://h/x#f ", kCanonical, "http://h/x#f "},
        {"http://h/x?q  ", kNoEncode, "http://h/x?q"},
    });
}

TEST(UrlCanonicalize, Encoding) {
    expectCanonical({
        {"http://h/a b", 0, "http://h/a%20b"},
        {"http://h/a b?c d#e f", 0, "http://h/a%20b?c%20d#e%20f"},
        {"http://h/a b?c d#e f", url::BrowserMode, "http://h/a%20b?c d#e f"},
        {"http://h/a b?c d", kNoEncode, "http://h/a b?c d"},
        {"http://h/\x80\xFF", 0, "http://h/%80%FF"},
        {"http://h/a\x7F\x01"
         "b",
         0, "http://h/a%7F%01b"},
        {"http://h/\"<>^`{|}", 0, "http://h/%22%3C%3E%5E%60%7B%7C%7D"},
        {"http://h/a%20b%", 0, "http://h/a%20b%"},
    });
}

TEST(UrlCanonicalize, Decoding) {
    expectCanonical({
        {"http://h/%41%42%43", url::Decode | kNoEncode, "http://h/ABC"},
        {"http://h/%41", kNoEncode, "http://h/%41"},
        {"http://h/a%2fb%3fc%23d%25e%5cf", url::Decode | kNoEncode, "http://h/a%2Fb%3Fc%23d%25e%5Cf"},
        {"http://h/%01%1f%7f", url::Decode | kNoEncode, "http://h/%01%1F%7F"},
        {"http://h/a%20b", url::Decode, "http://h/a%20b"},
        {"http://h/caf%c3%a9", url::Decode | kNoEncode, "http://h/caf\xC3\xA9"},
        {"http://h/caf%c3%a9", url::Decode, "http://h/caf%C3%A9"},
        {"http://h/%2525", url::Decode | kNoEncode, "http://h/%2525"},
        {"http://h/a%20b", kCanonical, "http://h/a b"},
        {"http://h/a%20", kCanonical, "http://h/a%20"},
        {"http://h/a%20%20", url::Decode | kNoEncode, "http://h/a%20%20"},
        {"http://h/a%20?q=%41", kCanonical, "http://h/a ?q=%41"},
        {"http://h/p?q=%41%26%3d%2b%3b", url::Decode | kNoEncode, "http://h/p?q=A%26%3D%2B%3B"},
        {"http://h/p#%41%2F", url::Decode | kNoEncode, "http://h/p#A%2F"},
        {"http://%41@H%41/", kCanonical, "http://%41@h%41/"},
    });
}

// A decoded hex digit never completes an escape with a '%' written before it:
// the next canonicalisation would decode that escape too.
TEST(UrlCanonicalize, DecodingNeverFormsANewEscape) {
    expectCanonical({
        {"http://h/%e%42", kCanonical, "http://h/%e%42"},
        {"http://h/%%41%42", kCanonical, "http://h/%%41B"},
        {"http://h/%%41%2F", kCanonical, "http://h/%%41%2F"},
        {"http://h/%e%47", kCanonical, "http://h/%eG"},
        {"http://h/%25%41", kCanonical, "http://h/%25A"},
        {"http://h/p?q=%e%42#%%66", url::Decode | kNoEncode, "http://h/p?q=%e%42#%%66"},
        {"http://h/%e%42", url::Decode, "http://h/%e%42"},
    });
}

TEST(UrlCanonicalize, VeryLongAddress) {
    const std::string path(40000, 'p');
    EXPECT_EQ(url::canonicalize("HTTP://H/" + path + "/../x", kCanonical), "http://h/x");
    EXPECT_EQ(url::canonicalize("http://h/" + path, 0), "http://h/" + path);
}

TEST(UrlSplit, PartsOfAddresses) {
    struct Row {
        std::string text;
        std::string scheme;
        url::SchemeKind kind;
        std::string user, password, host;
        uint16_t port;
        std::string path, extra;
    };
    using K = url::SchemeKind;
    const std::vector<Row> rows = {
        {"http://www.example.com/dir/page.html?x=1#top", "http", K::Http, "", "", "www.example.com", 80,
         "/dir/page.html", "?x=1#top"},
        {"HTTPS://User:Pw@Host:8443/p", "https", K::Https, "User", "Pw", "Host", 8443, "/p", ""},
        {"https://h", "https", K::Https, "", "", "h", 443, "", ""},
        {"ftp://ftp.example.com/pub/f.txt", "ftp", K::Ftp, "", "", "ftp.example.com", 21, "/pub/f.txt", ""},
        {"ftp://anon@h/", "ftp", K::Ftp, "anon", "", "h", 21, "/", ""},
        {"ftp://:pw@h/", "ftp", K::Ftp, "", "pw", "h", 21, "/", ""},
        {"ftp://u:p:q@h/", "ftp", K::Ftp, "u", "p:q", "h", 21, "/", ""},
        {"http://a@b@c/", "http", K::Http, "a@b", "", "c", 80, "/", ""},
        {"File:///C:/x/y.html", "file", K::File, "", "", "", 0, "/C:/x/y.html", ""},
        {"file://server/share/a", "file", K::File, "", "", "server", 0, "/share/a", ""},
        {"file://c:/dir", "file", K::File, "", "", "c:", 0, "/dir", ""},
        {"http:///x", "http", K::Http, "", "", "", 80, "/x", ""},
        {"http://h", "http", K::Http, "", "", "h", 80, "", ""},
        {"http://h?q", "http", K::Http, "", "", "h", 80, "", "?q"},
        {"http://h/p#f?x", "http", K::Http, "", "", "h", 80, "/p", "#f?x"},
        {"http://h/p?q?r#f#g", "http", K::Http, "", "", "h", 80, "/p", "?q?r#f#g"},
        {"http://[::1]:8080/x", "http", K::Http, "", "", "[::1]", 8080, "/x", ""},
        {"http://[::1]/x", "http", K::Http, "", "", "[::1]", 80, "/x", ""},
        {"http://h:/x", "http", K::Http, "", "", "h", 80, "/x", ""},
        {"http://h:65535/", "http", K::Http, "", "", "h", 65535, "/", ""},
        {"http://h:0/", "http", K::Http, "", "", "h", 0, "/", ""},
        {"http://h\\a\\b", "http", K::Http, "", "", "h", 80, "\\a\\b", ""},
        {"mailto:joe@example.com", "mailto", K::Other, "", "", "", 0, "joe@example.com", ""},
        {"gopher://h:70/x", "gopher", K::Other, "", "", "h", 70, "/x", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<url::Parts> parts = url::split(row.text);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->scheme, row.scheme);
        EXPECT_EQ(parts->kind, row.kind);
        EXPECT_EQ(url::schemeKind(row.text), row.kind);  // from the scheme alone
        EXPECT_EQ(parts->userName, row.user);
        EXPECT_EQ(parts->password, row.password);
        EXPECT_EQ(parts->host, row.host);
        EXPECT_EQ(parts->port, row.port);
        EXPECT_EQ(parts->path, row.path);
        EXPECT_EQ(parts->extra, row.extra);
    }
}

TEST(UrlSplit, FailsWithoutASchemeOrWithABadPort) {
    for (const char *text : {"www.example.com/x", "", "/x", "://h/", "http://h:65536/", "http://h:8o/", "http://h:-1/",
                             "http://h:99999999999999999999/", "http://[::1/", "http://[::1]x/"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(url::split(text));
    }
    for (const char *text : {"www.example.com/x", "", "/x", "://h/", "1http://h/"})
        EXPECT_EQ(url::schemeKind(text), url::SchemeKind::Other) << text;
}
