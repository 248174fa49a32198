/*
 * Builds small albums from plain ids and checks which id pickThumbId returns. A cover's front
 * photo comes first, then its back photo, then the first filled frame, then the first photo of the
 * pool, and without photos there is no result. An empty string in the helpers stands for an empty
 * place.
 */
#include "document/RepresentativePhoto.h"

#include <gtest/gtest.h>

using namespace quillory;

namespace {

PhotoRef idPhoto(const std::string& id)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    return p;
}

// A frame holding the photo with this id, or an empty frame for "".
SlotRef frame(const std::string& id)
{
    auto slot = std::make_shared<Slot>();
    slot->id = "l-0.1";
    if (!id.empty())
        slot->image = idPhoto(id);
    return slot;
}

SlotList frames(std::initializer_list<std::string> ids)
{
    SlotList slots;
    for (const auto& id : ids)
        slots.push_back(frame(id));
    return slots;
}

// The logo can be set too, so that a case can show it is passed over.
SpreadRef cover(const std::string& back, const std::string& front, const std::string& logo = "")
{
    auto spread = std::make_shared<Spread>();
    spread->isCoverKey = true;
    spread->cover.backImage = back.empty() ? nullptr : idPhoto(back);
    spread->cover.frontImage = front.empty() ? nullptr : idPhoto(front);
    spread->cover.logo = logo.empty() ? nullptr : idPhoto(logo);
    return spread;
}

SpreadRef pages(SlotList left, SlotList right)
{
    auto spread = std::make_shared<Spread>();
    spread->left = std::move(left);
    spread->right = std::move(right);
    return spread;
}

struct Case {
    const char* name;
    std::vector<SpreadRef> spreads;
    // Ids of the album's photos, whether placed or not.
    std::vector<std::string> pool;
    std::optional<std::string> expected;
};

} // namespace

TEST(RepresentativePhoto, PicksCoverThenFirstFilledFrameThenPool)
{
    // Where a placed photo should win, the pool holds only "p", which is in no frame, so falling
    // through to the pool too early gives a visibly wrong id. The case with "later" shows that
    // both pages of one spread are searched before the next spread.
    const std::vector<Case> cases = {
        {"cover front before back and frames", {cover("back", "front"), pages(frames({"a"}), {})}, {"p"}, "front"},
        {"cover with only a back photo", {cover("back", ""), pages(frames({"a"}), {})}, {"p"}, "back"},
        {"a logo alone does not represent", {cover("", "", "logo"), pages(frames({"", "a"}), {})}, {"p"}, "a"},
        {"left page before right", {pages(frames({"", "left"}), frames({"right"}))}, {"p"}, "left"},
        {"right page of the first filled spread",
         {pages(frames({""}), frames({"", "right"})), pages(frames({"later"}), {})},
         {"p"},
         "right"},
        {"later spread when earlier ones are empty", {pages({}, {}), pages(frames({""}), frames({"later"}))}, {"p"}, "later"},
        {"first pool photo when nothing is placed", {cover("", ""), pages(frames({""}), frames({""}))}, {"p", "q"}, "p"},
        {"none without photos", {pages(frames({""}), {})}, {}, std::nullopt},
        {"none for an empty album", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<PhotoRef> pool;
        for (const auto& id : c.pool)
            pool.push_back(idPhoto(id));
        EXPECT_EQ(pickThumbId(SpreadList(c.spreads), PhotoList(pool)), c.expected) << c.name;
    }
}
