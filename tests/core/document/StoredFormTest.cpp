/*
 * The tests read stored JSON into spreads, photos and settings and write it out again.
 * fromStoredSpreads turns photo ids into pointers to the pool's photos, and toStoredSpreads turns
 * them back into ids, while keys the program does not read must survive with their values and
 * order. The remaining tests check the cover's defaults, the layout of a blank spread and the
 * count of how often each photo is placed.
 */
#include "document/BlankSpread.h"
#include "document/PhotoUsage.h"
#include "document/StoredForm.h"

#include <gtest/gtest.h>

using namespace quillory;

namespace {

PhotoRef namedPhoto(const std::string& id)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->name = id + ".jpg";
    p->size = 1234;
    p->aspectRatio = 1.5;
    return p;
}

// Mixes in the awkward input: keys that are not read such as zeta and mystery, the ids "gone" and
// "missing" that the pool lacks, a null textColor and a scale of the wrong type.
const char* kStoredSpreads = R"([
  {"id":"cov1","isCover":true,"backCrop":{"x":0.5,"y":-1},"spineWidth":1.25,"title":"Holiday",
   "vibe":3,"textColor":null,"futureCoverKey":{"a":1},"backImageId":"p1","frontImageId":"gone","logoId":"p2"},
  {"id":"s1","bgLeft":"#101010","bgRight":"#ffffff","zeta":1,
   "left":[{"id":"l-0.5","x":5,"y":6.5,"w":40,"h":30.2,"crop":{"x":1.5,"y":-2},"scale":1.4,"rotation":-12.5,
            "flipH":true,"photoIndex":0,"cropCost":0.288,"mystery":"kept","imageId":"p1"},
           {"id":"l-0.6","x":50,"y":5,"w":45,"h":90,"crop":{"x":0,"y":0},"alpha":[1,2],"imageId":"missing"}],
   "right":[{"id":"r-0.7","x":0,"y":0,"w":100,"h":100,"crop":{"x":0,"y":0},"scale":"wrong type","imageId":null}],
   "alpha":"last"}
])";

} // namespace

TEST(StoredForm, RoundTripKeepsUnknownKeysAndResolvesIds)
{
    const PhotosById pool = {{"p1", namedPhoto("p1")}, {"p2", namedPhoto("p2")}};
    const Json stored = Json::parse(kStoredSpreads);
    const SpreadList spreads = fromStoredSpreads(stored, pool);
    ASSERT_EQ(spreads.size(), 2u);

    const Spread& cover = *spreads[0];
    ASSERT_TRUE(cover.isCover());
    EXPECT_EQ(cover.cover.backImage, pool.at("p1"));
    EXPECT_EQ(cover.cover.frontImage, nullptr); // id the pool does not hold
    EXPECT_EQ(cover.cover.logo, pool.at("p2"));
    EXPECT_DOUBLE_EQ(cover.cover.spineWidthOr(), 1.25);
    // The outer optional says that the key was stored and the inner one, being empty, that its
    // value was null. A single optional could not tell null from absent, and the null could not be
    // written back.
    EXPECT_TRUE(cover.cover.textColor.has_value());
    EXPECT_FALSE(cover.cover.textColor->has_value());

    const Spread& spread = *spreads[1];
    ASSERT_EQ(spread.left.size(), 2u);
    const Slot& first = *spread.left[0];
    EXPECT_EQ(first.image, pool.at("p1"));
    EXPECT_EQ(first.crop, (Point{1.5, -2}));
    EXPECT_DOUBLE_EQ(first.scaleOr1(), 1.4);
    EXPECT_DOUBLE_EQ(first.rotationOr0(), -12.5);
    // A frame whose photo left the pool opens empty with its geometry unchanged.
    const Slot& second = *spread.left[1];
    EXPECT_EQ(second.image, nullptr);
    EXPECT_DOUBLE_EQ(second.w, 45);
    // A value of the wrong type reads as if it were absent.
    EXPECT_FALSE(spread.right[0]->scale.has_value());

    // Ids are written from the photos the spreads now hold, so "gone" and "missing" come back as
    // null.
    const Json again = toStoredSpreads(spreads);
    // Keys keep their values and their stored order; photo ids come last.
    EXPECT_EQ(again[0].dump(),
              R"({"id":"cov1","isCover":true,"backCrop":{"x":0.5,"y":-1},"spineWidth":1.25,"title":"Holiday","vibe":3,)"
              R"("textColor":null,"futureCoverKey":{"a":1},"backImageId":"p1","frontImageId":null,"logoId":"p2"})");
    EXPECT_EQ(again[1]["left"][0].dump(),
              R"({"id":"l-0.5","x":5,"y":6.5,"w":40,"h":30.2,"crop":{"x":1.5,"y":-2},"scale":1.4,"rotation":-12.5,)"
              R"("flipH":true,"photoIndex":0,"cropCost":0.288,"mystery":"kept","imageId":"p1"})");
    EXPECT_EQ(again[1]["left"][1]["alpha"], Json::parse("[1,2]"));
    EXPECT_EQ(again[1]["left"][1]["imageId"], nullptr);
    EXPECT_EQ(again[1]["right"][0]["scale"], "wrong type"); // kept verbatim, not read
    std::vector<std::string> spreadKeys;
    for (auto it = again[1].begin(); it != again[1].end(); ++it)
        spreadKeys.push_back(it.key());
    // left and right keep their place between zeta and alpha, although their frames are written
    // anew.
    EXPECT_EQ(spreadKeys, (std::vector<std::string>{"id", "bgLeft", "bgRight", "zeta", "left", "right", "alpha"}));

    // A second round trip is stable.
    EXPECT_EQ(toStoredSpreads(fromStoredSpreads(again, pool)), again);
}

TEST(StoredForm, CoverDefaultsWhenKeysAreAbsent)
{
    const SpreadList spreads = fromStoredSpreads(Json::parse(R"([{"id":"c","isCover":true,"vibe":99}])"), {});
    const CoverFields& cover = spreads[0]->cover;
    EXPECT_EQ(cover.logoPosOr(), (Point{25, 50}));
    EXPECT_EQ(cover.textPosOr(), (Point{75, 50}));
    // The stored 99 is not among ten choices, so the index falls back to 0.
    EXPECT_EQ(cover.vibeIndex(10), 0);
    EXPECT_EQ(cover.backModeOr(), "photo");
    EXPECT_EQ(cover.spineColorOr(), "#1a1a1e");
    EXPECT_TRUE(cover.shadowOn());
    EXPECT_DOUBLE_EQ(cover.shadowOpacityOr(), 0.35);
    // A stored spread without a left key has no frames there.
    EXPECT_FALSE(spreads[0]->left.size());
}

TEST(StoredForm, PhotosAndSettings)
{
    PoolPhoto p = *namedPhoto("abc");
    p.path = "/photos/abc.jpg";
    EXPECT_EQ(toStoredPhoto(p).dump(), R"({"id":"abc","name":"abc.jpg","size":1234,"aspectRatio":1.5,"path":"/photos/abc.jpg"})");
    p.path.reset();
    EXPECT_EQ(toStoredPhoto(p)["path"], nullptr);

    const Json settings = Json::parse(
        R"({"name":"Holiday","size":"12x8","unit":"cm","presetFamily":"metric","margin":10,"gap":5,"activeVibe":null,"theme":"x"})");
    const AlbumSettings read = settingsFromJson(settings);
    EXPECT_EQ(read.name, "Holiday");
    EXPECT_EQ(read.unitOr(), "cm");
    EXPECT_FALSE(read.activeVibeName().has_value());
    // Comparing the whole object also covers theme, which must be carried along, and activeVibe,
    // which must stay null.
    EXPECT_EQ(settingsToJson(read), settings);
}

TEST(BlankSpread, FillsThePageInsideTheMargin)
{
    AlbumSettings settings;
    settings.size = "12x8";
    settings.margin = 10;
    const Spread spread = makeSpread(&settings);
    ASSERT_EQ(spread.left.size(), 1u);
    ASSERT_EQ(spread.right.size(), 1u);
    const Slot& frame = *spread.left[0];
    // mX = 10 / 400 * 100 = 2.5; mY = 10 / (400 * 8 / 12) * 100 = 3.75 -> 3.8
    EXPECT_DOUBLE_EQ(frame.x, 2.5);
    EXPECT_DOUBLE_EQ(frame.y, 3.8);
    EXPECT_DOUBLE_EQ(frame.w, 95);
    // The height uses the unrounded margin: 100 - 2 * 3.75 = 92.5, whereas the rounded 3.8 would
    // give 92.4.
    EXPECT_DOUBLE_EQ(frame.h, 92.5);
    EXPECT_EQ(frame.image, nullptr);
    // A frame id starts with its side's letter, followed by a decimal fraction.
    EXPECT_EQ(spread.left[0]->id.rfind("l-0.", 0), 0u);
    EXPECT_EQ(spread.right[0]->id.rfind("r-0.", 0), 0u);
    EXPECT_EQ(spread.bgLeftOr(), "#ffffff");

    // With no margin the frame takes up the full 100 percent both ways.
    settings.margin = 0;
    settings.spreadBg = "#222222";
    const Spread noMargin = makeSpread(&settings);
    EXPECT_DOUBLE_EQ(noMargin.right[0]->w, 100);
    EXPECT_DOUBLE_EQ(noMargin.right[0]->h, 100);
    EXPECT_EQ(*noMargin.bgRight, "#222222");

    // Without settings the spread is laid out as if the margin were 0.
    const Spread bare = makeSpread();
    EXPECT_DOUBLE_EQ(bare.left[0]->x, 0);
    EXPECT_DOUBLE_EQ(bare.left[0]->w, 100);
    EXPECT_NE(bare.id, noMargin.id);
}

TEST(PhotoUsage, CountsFramesAndCoverPlacements)
{
    const PhotoRef a = namedPhoto("a");
    const PhotoRef b = namedPhoto("b");
    Spread cover;
    cover.isCoverKey = true;
    cover.cover.logo = a;
    cover.cover.frontImage = b;
    // A blank spread brings one empty frame per page; the copies below receive the photo.
    Spread spread = makeSpread();
    auto left = std::make_shared<Slot>(*spread.left[0]);
    left->image = a;
    auto right = std::make_shared<Slot>(*spread.right[0]);
    right->image = a;
    spread.left = {left};
    // The extra frame is empty and must add nothing to the counts.
    spread.right = {right, std::make_shared<Slot>()};
    const PhotoUsage usage = photoUsage(SpreadList({std::make_shared<Spread>(cover), std::make_shared<Spread>(spread)}));
    // Photo a is counted once as the logo and once in each of two frames, so every placement
    // counts, while used holds a and b just once.
    EXPECT_EQ(usage.counts.at("a"), 3);
    EXPECT_EQ(usage.counts.at("b"), 1);
    EXPECT_EQ(usage.used.size(), 2u);
}
