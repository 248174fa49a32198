/*
 * Runs a single table of cover edits against two spreads, an ordinary one and a new cover without
 * photos. Each edit is wrapped as a function from a spread to an optional spread, where an empty
 * answer means that nothing changed. The table's flag says which edits must still answer on the
 * empty cover.
 */
#include "cover/CoverEdits.h"
#include "cover/NewCover.h"
#include "document/BlankSpread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillory {
namespace {

// Every rule leaves ordinary spreads alone, and answers a change of a cover only when there is
// something to change: a photo or logo to place, or a photo on the side to adjust.
TEST(CoverEdits, AnswerNoneWhenThereIsNothingToChange)
{
    AlbumSettings settings;
    settings.size = "10x10";
    const Spread page = makeSpread(&settings);
    const Spread emptyCover = makeCover(settings);
    // The photo's contents play no part here; the edits only need a pointer that is not null.
    const PhotoRef photo = std::make_shared<PoolPhoto>();

    struct Case {
        std::string name;
        std::function<std::optional<Spread>(const Spread&)> edit;
        bool changesEmptyCover;
    };
    // Only placing a photo, dropping one and placing a logo can change a cover that has none.
    // Clearing, zooming, rotating, flipping and cropping need a photo that is already there. The
    // lambdas refer to the locals above, so the table must not outlive this test.
    const std::vector<Case> cases = {
        {"photo", [&](const Spread& s) { return coverWithPhoto(s, CoverSide::Front, photo); }, true},
        {"no photo given", [&](const Spread& s) { return coverWithPhoto(s, CoverSide::Back, nullptr); }, false},
        {"dropped photo", [&](const Spread& s) { return coverWithDroppedPhotos(s, CoverSide::Back, {photo}); }, true},
        {"nothing dropped", [&](const Spread& s) { return coverWithDroppedPhotos(s, CoverSide::Back, {}); }, false},
        {"front cleared", [&](const Spread& s) { return coverWithoutPhoto(s, CoverSide::Front); }, false},
        {"logo", [&](const Spread& s) { return coverWithLogo(s, photo); }, true},
        {"no logo given", [&](const Spread& s) { return coverWithLogo(s, nullptr); }, false},
        {"logo cleared", [&](const Spread& s) { return coverWithoutLogo(s); }, false},
        {"zoom", [&](const Spread& s) { return coverWithPhotoZoomed(s, CoverSide::Front, 0.1, settings); }, false},
        {"rotate", [&](const Spread& s) { return coverWithPhotoRotated(s, CoverSide::Back, 90, settings); }, false},
        {"flip", [&](const Spread& s) { return coverWithPhotoFlipped(s, CoverSide::Front, true); }, false},
        {"crop",
         [&](const Spread& s) {
             return coverWithPhotoCrop(s, CoverSide::Back, Point{1, 1}, settings);
         },
         false},
    };
    for (const Case& c : cases) {
        // The flag is not consulted for the ordinary spread: even the edits that change an empty
        // cover must answer nothing there.
        EXPECT_FALSE(c.edit(page)) << c.name << " on an ordinary spread";
        EXPECT_EQ(c.edit(emptyCover).has_value(), c.changesEmptyCover) << c.name << " on a cover without photos";
    }
}

} // namespace
} // namespace quillory
