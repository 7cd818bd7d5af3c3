#include "searches/SearchCriteria.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchCriteriaTest, TheDefaultsFindEveryFileOfEveryState) {
    const SearchCriteria criteria;
    EXPECT_EQ(criteria.maxResults, -1);
    EXPECT_TRUE(criteria.bodyText.isEmpty());
    EXPECT_EQ(criteria.states, 7);
    EXPECT_TRUE(criteria.addressPattern.isEmpty());
    EXPECT_TRUE(criteria.titlePattern.isEmpty());
    EXPECT_EQ(criteria.minSize, 0);
    EXPECT_EQ(criteria.maxSize, 2147483647);
    for (double date : {criteria.doneFrom, criteria.doneTo, criteria.modifiedFrom, criteria.modifiedTo})
        EXPECT_EQ(date, 0);
    EXPECT_EQ(criteria.type, 0);

    SearchCriteria errors;
    errors.states = SearchCriteria::WithErrors;
    EXPECT_EQ(SearchCriteria::ofStates(2), errors);
}

TEST(SearchCriteriaTest, AWebAddressFindsItsSiteBelowThePathWithOrWithoutWww) {
    EXPECT_EQ(withWildcards("http://www.example.com/docs/"), "http://*example.com/docs/*");
    EXPECT_EQ(withWildcards("https://example.com"), "https://*example.com*");
    EXPECT_EQ(withWildcards("HTTP://WWW.Example.com/a"), "HTTP://*Example.com/a*");
    // A query or fragment is left out; so are a user name and password.
    EXPECT_EQ(withWildcards("http://user:secret@www.example.com/find?q=1#top"), "http://*example.com/find*");
}

TEST(SearchCriteriaTest, APortStaysUnlessItIsAUsualOne) {
    EXPECT_EQ(withWildcards("http://127.0.0.1:8080/index.html"), "http://*127.0.0.1:8080/index.html*");
    for (const char *port : {"80", "21", "443"})
        EXPECT_EQ(withWildcards(QStringLiteral("http://example.com:%1/a").arg(port)), "http://*example.com/a*") << port;
}

TEST(SearchCriteriaTest, OtherTextsGetAWildcardOnBothSides) {
    EXPECT_EQ(withWildcards("example.com/docs"), "*example.com/docs*");
    EXPECT_EQ(withWildcards("ftp://ftp.example.com/pub"), "*ftp://ftp.example.com/pub*");
    EXPECT_EQ(withWildcards("httpx://example.com"), "*httpx://example.com*");
}

TEST(SearchCriteriaTest, ATextWithAWildcardOrNoneStaysAsItIs) {
    EXPECT_EQ(withWildcards("http://example.com/*.html"), "http://example.com/*.html");
    EXPECT_EQ(withWildcards("*"), "*");
    EXPECT_EQ(withWildcards(""), "");
}

}  // namespace
