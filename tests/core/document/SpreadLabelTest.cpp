/*
 * Checks that spreadLabel turns an index counted from zero into a label: index 11 is "Spread 11"
 * behind a cover but "Spread 12" without one.
 */
#include "document/SpreadLabel.h"

#include <gtest/gtest.h>

using namespace quillory;

TEST(SpreadLabel, CountsOrdinarySpreadsFromOneWithOrWithoutACover)
{
    struct Case {
        int index;
        bool coverFirst;
        const char* label;
    } cases[] = {
        {0, true, "Cover"},     {1, true, "Spread 1"},  {2, true, "Spread 2"},    {11, true, "Spread 11"},
        {0, false, "Spread 1"}, {1, false, "Spread 2"}, {11, false, "Spread 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spreadLabel(c.index, c.coverFirst), c.label) << c.index << (c.coverFirst ? " with cover" : " without");
}
