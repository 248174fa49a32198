/*
 * Edits an album's cover through CoverEdits and checks the cover's fields, the photo pool and the
 * undo history that result. The fixture places a cover before the ordinary spread and makes it
 * active, because the edits act on the active spread and do nothing when it is not a cover. An
 * edit that changes something puts a new spread in the list and adds one history step, so the
 * tests compare spread pointers and count steps as well as reading values. Crops are checked
 * against fitCoverPhoto, called with the numbers the edit should have used.
 */
#include "support/SessionFixture.h"

#include "SpreadBuilders.h"
#include "cover/CoverGeometry.h"
#include "cover/NewCover.h"
#include "session/CoverEdits.h"

#include <cmath>

using namespace quillory;
using namespace quillory::testing;

class CoverEditing : public SessionFixture {
protected:
    // Bound to the session of the base class, which is fully built before this member.
    CoverEdits edits{session};
    PhotoRef a = aspectPhoto("a", 1.5);
    PhotoRef b = aspectPhoto("b", 0.75);
    // Stays out of the pool, which SetUp fills with a and b, so tests can tell a new photo from a
    // known one. The three aspect ratios differ, so a fit that used the wrong photo would show.
    PhotoRef c = aspectPhoto("c", 1.0);

    void SetUp() override
    {
        session.project().startProject(albumSettings());
        // Needs the project to be started first, since the cover is made from its settings.
        // Inserting it at the front moves the ordinary spread to index 1.
        auto cover = std::make_shared<const Spread>(makeCover(*session.settings()));
        auto items = session.spreads().toVector();
        items.insert(items.begin(), cover);
        session.changeSpreads(SpreadList(std::move(items)));
        session.addPhotos({a, b});
        session.setActiveIndex(0);
    }
    // Refers into the spread that is at index 0 now. An edit puts another spread there, so a test
    // that needs the old values must copy them first, as the swap test does.
    const CoverFields& cover() const { return session.spreads()[0]->cover; }
    std::size_t steps() const { return session.history().past.size(); }
    // A cover with both photos, each zoomed, turned, mirrored and moved differently.
    void dressBothSides()
    {
        // A single patch, so the whole setup is one history step. The two sides get different
        // values so that a field forgotten by an operation is noticed.
        edits.patch([this](CoverFields& fields) {
            fields.backImage = a;
            fields.backCrop = Point{0.5, 0};
            fields.backScale = 1.5;
            fields.backRotation = 4;
            fields.backFlipH = true;
            fields.backMode = "photo";
            fields.frontImage = b;
            fields.frontCrop = Point{0, -0.25};
            fields.frontScale = 2;
            fields.frontRotation = -7;
            fields.frontFlipV = true;
            fields.spineMode = "color";
        });
    }
};

TEST_F(CoverEditing, TheBackTurnsToColourWhenClearedAndBackToPhotoWhenSet)
{
    // Leaves adjustments behind on a side that has no photo, so the checks below show that
    // setPhoto resets them instead of applying them to the new photo.
    edits.patch([](CoverFields& fields) {
        fields.backRotation = 12;
        fields.backScale = 2;
        fields.backFlipV = true;
    });
    // Filled only so that its clearing by setPhoto can be seen.
    session.setPoolSelection({a});
    edits.setPhoto(CoverSide::Back, a);
    EXPECT_EQ(cover().backImage, a);
    EXPECT_EQ(cover().backMode, "photo");
    EXPECT_EQ(cover().backCrop, (Point{0, 0}));
    EXPECT_EQ(cover().backScale, 1.0);
    EXPECT_EQ(cover().backRotation, 0.0);
    EXPECT_EQ(cover().backFlipH, false);
    EXPECT_EQ(cover().backFlipV, false);
    EXPECT_TRUE(session.poolSelection().isEmpty());

    edits.clearPhoto(CoverSide::Back);
    EXPECT_FALSE(cover().backImage);
    EXPECT_EQ(cover().backMode, "color");

    edits.setPhoto(CoverSide::Back, b);
    EXPECT_EQ(cover().backMode, "photo");

    edits.setPhoto(CoverSide::Front, a);
    edits.clearPhoto(CoverSide::Front);
    EXPECT_FALSE(cover().frontImage);
    EXPECT_EQ(cover().backMode, "photo") << "clearing the front leaves the back alone";
}

TEST_F(CoverEditing, APhotoOnOneSideRestoresTheFrontSpineOnlyWhenTheOtherHasOne)
{
    struct Case {
        const char* name;
        CoverSide side;
        bool otherHasPhoto;
        std::string spine;
    };
    const Case cases[] = {
        {"front while the back has a photo", CoverSide::Front, true, "front"},
        {"front on an empty cover", CoverSide::Front, false, "color"},
        {"back while the front has a photo", CoverSide::Back, true, "front"},
        {"back on an empty cover", CoverSide::Back, false, "color"},
    };
    for (const Case& test : cases) {
        edits.patch([&](CoverFields& fields) {
            // The rows share one cover, so both photos and both modes are put back before each of
            // them.
            fields.backImage = nullptr;
            fields.frontImage = nullptr;
            // Puts c on the side opposite to the one under test: for a row about the front, the
            // back receives it.
            if (test.otherHasPhoto)
                (test.side == CoverSide::Front ? fields.backImage : fields.frontImage) = c;
            // Starts away from "front", so a row that expects "front" passes only if setPhoto
            // changed the spine.
            fields.spineMode = "color";
            fields.backMode = "color";
        });
        edits.setPhoto(test.side, a);
        EXPECT_EQ(cover().spineMode, test.spine) << test.name;
        EXPECT_EQ(cover().backMode, test.side == CoverSide::Back ? "photo" : "color")
            << test.name << ": only a back photo changes the back's mode";
    }
}

TEST_F(CoverEditing, SwappingExchangesEverythingOfThePhotos)
{
    edits.setPhoto(CoverSide::Front, a);
    // Sets the back to colour although the front has a photo, so the swap has to turn the mode to
    // "photo" by itself.
    edits.patch([](CoverFields& fields) { fields.backMode = "color"; });
    const std::optional<Point> frontCrop = cover().frontCrop;

    edits.swapPhotos();
    EXPECT_EQ(cover().backImage, a) << "the front's only photo moves to the back";
    EXPECT_FALSE(cover().frontImage);
    EXPECT_EQ(cover().backMode, "photo");
    EXPECT_EQ(cover().backCrop, frontCrop);

    dressBothSides();
    // A copy, not a reference, because the swap replaces the spread that cover() reads from.
    const CoverFields before = cover();
    edits.swapPhotos();
    EXPECT_EQ(cover().backImage, before.frontImage);
    EXPECT_EQ(cover().frontImage, before.backImage);
    // The crops cross over exactly as they were: the back ends with (0, -0.25) and the front with
    // (0.5, 0).
    EXPECT_EQ(cover().backCrop, before.frontCrop);
    EXPECT_EQ(cover().frontCrop, before.backCrop);
    // With the values from dressBothSides, the back goes from 1.5 to 2 and the front from 2 to
    // 1.5; the rotations 4 and -7 change places likewise.
    EXPECT_EQ(cover().backScale, before.frontScale);
    EXPECT_EQ(cover().frontScale, before.backScale);
    EXPECT_EQ(cover().backRotation, before.frontRotation);
    EXPECT_EQ(cover().frontRotation, before.backRotation);
    EXPECT_EQ(cover().backFlipH, before.frontFlipH);
    EXPECT_EQ(cover().frontFlipH, before.backFlipH);
    EXPECT_EQ(cover().backFlipV, before.frontFlipV);
    EXPECT_EQ(cover().frontFlipV, before.backFlipV);
    EXPECT_EQ(cover().spineMode, "color") << "swapping leaves the spine alone";
}

TEST_F(CoverEditing, DroppedPhotosJoinThePoolAndFillFrontAndBackInOneStep)
{
    const PhotoRef fresh = aspectPhoto("fresh", 1.2);
    // A separate object with the id of a pool photo. The check on backImage below compares
    // pointers, so it passes only if the pool's own entry was placed.
    const PhotoRef sameIdAsA = aspectPhoto("a", 1.5);
    session.setPoolSelection({b});
    const std::size_t before = steps();

    // Of the three photos, fresh takes the front, the pool's a takes the back, and c finds no side
    // left and only joins the pool.
    edits.dropPhotos(CoverSide::Back, {fresh, sameIdAsA, c});
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(cover().frontImage, fresh) << "the first goes to the front, even when dropped on the back";
    EXPECT_EQ(cover().backImage, a) << "a photo the pool holds is placed as the pool's entry";
    EXPECT_EQ(cover().backMode, "photo");
    EXPECT_EQ(cover().spineMode, "front");
    std::vector<std::string> ids;
    for (const PhotoRef& photo : session.photos())
        ids.push_back(photo->id);
    // New photos follow the existing ones in the order they were dropped, and the repeated id "a"
    // adds no second entry.
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "fresh", "c"}));
    EXPECT_TRUE(session.poolSelection().isEmpty());

    edits.dropPhotos(CoverSide::Back, {b});
    EXPECT_EQ(cover().backImage, b) << "a single photo goes to the side it was dropped on";
    EXPECT_EQ(cover().frontImage, fresh);
    EXPECT_EQ(session.photos().size(), 4u);
}

TEST_F(CoverEditing, PhotoAdjustmentsStayInsideTheSidesRegion)
{
    dressBothSides();
    const CoverGeometry geometry = coverGeometry(*session.settings(), cover());

    // Far outside any possible crop, so the stored value has to come from the fitting.
    edits.setCrop(CoverSide::Back, Point{100, 100});
    const CoverRect back = coverRegion(cover(), geometry, CoverSide::Back);
    // The arguments after the region are the aspect ratio of a, then the zoom, the wanted crop and
    // the rotation that the back has now.
    const CoverPhotoFit fit = fitCoverPhoto(back.w, back.h, 1.5, 1.5, Point{100, 100}, 4);
    EXPECT_EQ(cover().backCrop, fit.crop) << "a pan's crop is fitted to the back region";
    // Guards the comparison above, which would also hold if the fit simply returned the point it
    // was given.
    EXPECT_LT(std::abs(cover().backCrop->x), 100);

    edits.zoomPhoto(CoverSide::Front, 0.1);
    // The zoom amount is added, not multiplied: 2 + 0.1 gives 2.1. Rotation works the same way, -7
    // + 1 giving -6.
    EXPECT_DOUBLE_EQ(*cover().frontScale, 2.1);
    edits.rotatePhoto(CoverSide::Front, 1);
    EXPECT_DOUBLE_EQ(*cover().frontRotation, -6);
    edits.flipPhoto(CoverSide::Front, true);
    EXPECT_EQ(cover().frontFlipH, true);
    // Already set by dressBothSides; mirroring in the other direction must not clear it.
    EXPECT_EQ(cover().frontFlipV, true);

    // Zooming out to the smallest size pulls the crop back inside the photo.
    edits.zoomPhoto(CoverSide::Back, -0.5);
    // 1.5 - 0.5 lands exactly on 1, the smallest zoom.
    EXPECT_EQ(cover().backScale, 1.0);
    const CoverRect region = coverRegion(cover(), geometry, CoverSide::Back);
    // Starts from the crop stored by the earlier pan, not from the original (100, 100), and fits
    // it again with a zoom of 1.
    EXPECT_EQ(cover().backCrop, fitCoverPhoto(region.w, region.h, 1.5, 1, fit.crop, 4).crop);
}

TEST_F(CoverEditing, EachOperationIsOneStepThatUndoRestoresExactly)
{
    // Both sides need photos and adjustments here, since an operation that changes nothing would
    // add no step.
    dressBothSides();
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"patch", [&] { edits.patch([](CoverFields& f) { f.title = "Summer"; }); }},
        {"setPhoto", [&] { edits.setPhoto(CoverSide::Front, c); }},
        {"clearPhoto back", [&] { edits.clearPhoto(CoverSide::Back); }},
        {"clearPhoto front", [&] { edits.clearPhoto(CoverSide::Front); }},
        {"swapPhotos", [&] { edits.swapPhotos(); }},
        {"setLogo", [&] { edits.setLogo(c); }},
        {"zoomPhoto", [&] { edits.zoomPhoto(CoverSide::Back, 0.1); }},
        {"rotatePhoto", [&] { edits.rotatePhoto(CoverSide::Back, -1); }},
        {"flipPhoto", [&] { edits.flipPhoto(CoverSide::Back, false); }},
        {"setCrop",
         [&] {
             edits.setCrop(CoverSide::Front, Point{0.1, 0.1});
         }},
        {"dropPhotos",
         [&] {
             // c goes to the front and also joins the pool, a goes to the back, and all of it must
             // still count as one step.
             edits.dropPhotos(CoverSide::Front, {c, a});
         }},
    };
    for (const auto& [name, operation] : operations) {
        const SpreadList before = session.spreads();
        const std::size_t stepsBefore = steps();
        operation();
        EXPECT_EQ(steps(), stepsBefore + 1) << name;
        EXPECT_NE(session.spreads()[0], before[0]) << name;
        EXPECT_EQ(session.spreads()[1], before[1]) << name << ": the other spreads keep their pointers";
        // Also resets the cover for the next operation, so each one starts from the same dressed
        // state.
        session.undo();
        EXPECT_TRUE(session.spreads().isSameAs(before)) << name;
    }

    // Clearing a logo is tested apart from the list because it needs a logo to remove, and the
    // dressed cover has none.
    edits.setLogo(c);
    const SpreadList withLogo = session.spreads();
    edits.clearLogo();
    EXPECT_FALSE(cover().logo);
    session.undo();
    EXPECT_TRUE(session.spreads().isSameAs(withLogo));
}

TEST_F(CoverEditing, NoStepWhenTheCoverComesOutUnchanged)
{
    edits.setPhoto(CoverSide::Front, a);
    edits.clearPhoto(CoverSide::Back);
    // Counted after the two setup edits, which may add steps of their own.
    const std::size_t before = steps();
    // Changes nothing although it resets the adjustments, because they still have the values that
    // the first setPhoto gave them.
    edits.setPhoto(CoverSide::Front, a);
    edits.zoomPhoto(CoverSide::Front, -0.1); // already at 1
    edits.clearLogo();                       // there is none
    edits.clearPhoto(CoverSide::Back);       // already a colour back
    edits.flipPhoto(CoverSide::Back, true);  // no photo to mirror
    edits.rotatePhoto(CoverSide::Back, 1);
    edits.patch([](CoverFields&) {});
    EXPECT_EQ(steps(), before);
}

TEST_F(CoverEditing, NothingHappensOnAnOrdinarySpread)
{
    session.setActiveIndex(1);
    // On a cover, setPhoto and dropPhotos would empty this selection; here it must survive both.
    session.setPoolSelection({a});
    const SpreadList before = session.spreads();
    const std::size_t stepsBefore = steps();

    edits.patch([](CoverFields& f) { f.title = "Summer"; });
    edits.setPhoto(CoverSide::Back, a);
    edits.clearPhoto(CoverSide::Back);
    edits.swapPhotos();
    edits.setLogo(a);
    edits.zoomPhoto(CoverSide::Back, 0.1);
    edits.rotatePhoto(CoverSide::Back, 1);
    edits.flipPhoto(CoverSide::Back, true);
    edits.setCrop(CoverSide::Back, Point{1, 1});
    // Uses c because it is not in the pool yet: if the drop got through, the pool would grow from
    // 2 to 3.
    edits.dropPhotos(CoverSide::Back, {c});

    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_TRUE(session.spreads().isSameAs(before));
    EXPECT_EQ(session.photos().size(), 2u) << "a drop off the cover adds nothing to the pool";
    EXPECT_EQ(session.poolSelection().size(), 1);
}

TEST_F(CoverEditing, AddingAlreadyPlacedPhotosAsksAndCancelPlacesOnlyTheOthers)
{
    edits.setPhoto(CoverSide::Front, a);
    session.setPoolSelection({a, b});
    QFuture<void> placing = session.arrangeWithSelection();

    // Read right after the call, so the question must be up before arrangeWithSelection returns.
    // The placement then stays unfinished until it is answered.
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.title, QStringLiteral("Duplicate photos"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.confirmLabel, QStringLiteral("Add anyway"));
    EXPECT_TRUE(session.noticeBoard().confirmRequest()->message.startsWith(
        QStringLiteral("The following photo(s) are already placed on the cover:")));
    const std::size_t before = steps();
    // Answering no turns down only the photo that is already placed, a; the rest of the selection
    // still goes ahead.
    session.noticeBoard().answerConfirm(false);
    settle();
    EXPECT_TRUE(placing.isFinished());

    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(cover().frontImage, a);
    EXPECT_EQ(cover().backImage, b) << "the one other photo goes to the back, as the front has one";
    EXPECT_EQ(cover().backMode, "photo");
    EXPECT_EQ(cover().spineMode, "front");
    EXPECT_TRUE(session.poolSelection().isEmpty());
}

TEST_F(CoverEditing, ADecodedAspectFitsTheCoverPhotoAgain)
{
    edits.setPhoto(CoverSide::Front, aspectPhoto("wide", 3));
    // Asks for far more than the photo allows, so the stored crop is the furthest pan possible at
    // an aspect ratio of 3.
    edits.setCrop(CoverSide::Front, Point{100, 0});
    const double wideCrop = cover().frontCropOr().x;
    // Without some room to pan, the final comparison could not show that the crop had shrunk.
    ASSERT_GT(wideCrop, 0);

    // 1000 by 1000 pixels replaces the assumed ratio of 3 with 1, and the crop stored for the
    // wider photo no longer fits.
    session.correctPhotoAspect(QStringLiteral("wide"), 1000, 1000);
    EXPECT_DOUBLE_EQ(cover().frontImage->aspectRatio, 1.0);
    const CoverRect region = coverRegion(cover(), coverGeometry(*session.settings(), cover()), CoverSide::Front);
    // Expects the old crop to be fitted again, with zoom 1 and no rotation, instead of being kept
    // or reset to the centre.
    EXPECT_EQ(cover().frontCrop, fitCoverPhoto(region.w, region.h, 1.0, 1, Point{wideCrop, 0}, 0).crop);
    EXPECT_LT(cover().frontCropOr().x, wideCrop);
}
