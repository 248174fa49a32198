#include "cover/FontWeightMatch.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

TEST(FontWeightMatch, StyleSheetRule)
{
    struct Case {
        std::vector<int> available;
        int requested;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{400, 600, 700}, 600, 600}, // exact
        {{400, 700}, 600, 700},      // above 500: heavier first
        {{300, 400}, 600, 400},      // then the heaviest lighter one
        {{300, 500, 700}, 400, 500}, // 400 looks up to 500 first
        {{300, 600}, 450, 300},      // then lighter, before anything above 500
        {{600, 700}, 400, 600},      // then the lightest above 500
        {{100, 200, 400}, 300, 200}, // below 400: lighter first
        {{400, 700}, 300, 400},      // then the lightest heavier one
        {{}, 400, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchFontWeight(c.available, c.requested), c.expected) << "requested " << c.requested;
}

} // namespace
} // namespace quillory
