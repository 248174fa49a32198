/*
 * Checks that an explicit region such as the CA in fr_CA.UTF-8 wins, a bare language gets its
 * likely one, and C or empty gives US.
 */
#include "session/UserRegion.h"

#include <gtest/gtest.h>

using namespace quillory;

TEST(UserRegion, CompletesLocalesWithTheirLikelyRegion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"en", "US"},    {"de", "DE"}, {"fr-CA", "CA"}, {"fr_CA.UTF-8", "CA"},
        {"en_GB", "GB"}, {"C", "US"},  {"", "US"},      {"ja", "JP"},
    };
    for (const auto& [locale, region] : cases)
        EXPECT_EQ(regionOfLocale(QString::fromLatin1(locale)), QString::fromLatin1(region)) << locale;
}
