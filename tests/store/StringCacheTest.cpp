#include "store/StringCache.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringCache, KeepsTwoGenerationsAndWhatIsUsedStays) {
    eng::StringCache cache(2);
    cache.rememberText(1, "one");
    cache.rememberText(2, "two");
    cache.rememberText(3, "three");   // the first two become the older generation
    EXPECT_EQ(cache.text(1), "one");  // used again: into the newer one, beside 3
    cache.rememberText(4, "four");    // 3 and 1 become the older generation; 2 goes
    EXPECT_FALSE(cache.text(2));
    EXPECT_EQ(cache.text(1), "one");
    EXPECT_EQ(cache.text(3), "three");
    EXPECT_EQ(cache.text(4), "four");
}

TEST(StringCache, KeysAreByKindAndForgettingTakesBothWays) {
    eng::StringCache cache;
    cache.rememberText(5, "http://a/?x");
    cache.rememberKey(1, "http://a/?x", 5);
    cache.rememberKey(2, "http://a/?x", 6);
    EXPECT_EQ(cache.key(1, "http://a/?x"), 5u);
    EXPECT_EQ(cache.key(2, "http://a/?x"), 6u);
    EXPECT_FALSE(cache.key(3, "http://a/?x"));
    cache.forget(5, 1, "http://a/?x");
    EXPECT_FALSE(cache.text(5));
    EXPECT_FALSE(cache.key(1, "http://a/?x"));
    EXPECT_EQ(cache.key(2, "http://a/?x"), 6u);
    cache.clear();
    EXPECT_FALSE(cache.key(2, "http://a/?x"));
}

TEST(StringCache, LongTextsAreNotKept) {
    eng::StringCache cache;
    const std::string longest(eng::StringCache::kLongestKept, 'a');
    const std::string longer = longest + "a";
    cache.rememberText(1, longest);
    cache.rememberText(2, longer);
    cache.rememberKey(1, longest, 1);
    cache.rememberKey(1, longer, 2);
    EXPECT_EQ(cache.text(1), longest);
    EXPECT_FALSE(cache.text(2));
    EXPECT_EQ(cache.key(1, longest), 1u);
    EXPECT_FALSE(cache.key(1, longer));
}
