// Stored records read and written again come back key for key, in their order and with
// their values; edits change only what they touch.
#include "document/StoredForm.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillory;

namespace {

// The only id that resolves is p1. Any other, such as "gone" in the cover case, finds no photo and
// is written back as null.
PhotosById pool()
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = "p1";
    return {{"p1", p}};
}

Json roundTripSpreads(const Json& stored)
{
    return toStoredSpreads(fromStoredSpreads(stored, pool()));
}

struct RoundTripCase {
    // Becomes part of the gtest name, so it must be unique within its suite and hold only letters,
    // digits and underscores.
    const char* name;
    const char* stored;
    const char* written = nullptr; // when it differs from `stored`
};

class SpreadRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SpreadRoundTrip, WritesWhatWasRead)
{
    const RoundTripCase& c = GetParam();
    const Json stored = Json::parse(c.stored);
    // Both sides pass through the parser, so a number such as 1.50 is compared as the library
    // dumps it, not as the case spells it.
    const Json expected = Json::parse(c.written ? c.written : c.stored);
    const Json written = roundTripSpreads(stored);
    // Dumps compare key order and number spelling too.
    EXPECT_EQ(written.dump(), expected.dump());
    // A second trip must change nothing, which matters most where the first one rewrites the
    // record: the written form has to be stable.
    EXPECT_EQ(roundTripSpreads(written).dump(), written.dump());
}

// Wrong types, unknown keys and absent keys come back as stored, with no defaults filled in. Photo
// references are the exception. A frame drops its embedded image object and gets imageId last. A
// spread whose isCover is true ends with backImageId, frontImageId and logoId, null where nothing
// resolves, even if it stored none of them; an isCover of "yes" adds no ids.
INSTANTIATE_TEST_SUITE_P(
    StoredForm, SpreadRoundTrip,
    testing::Values(
        RoundTripCase{"FrameWithoutGeometry", R"([{"id":"s","left":[{"id":"a","imageId":"p1"}],"right":[{"imageId":null}]}])"},
        RoundTripCase{"SpreadWithoutIdOrPages", R"([{"bgLeft":"#000000"},{},{"left":[]}])"},
        RoundTripCase{"WrongTypedFrameKeys",
                      R"([{"id":"s","left":[{"id":5,"x":"5","y":null,"w":true,"h":[1],"crop":null,"scale":"2",)"
                      R"("rotation":{},"flipH":1,"flipV":"no","photoIndex":"0","imageId":null}],"right":[]}])"},
        RoundTripCase{"WrongTypedSpreadKeys", R"([{"id":7,"isCover":"yes","bgLeft":5,"left":{"no":"list"},"right":"x"}])"},
        RoundTripCase{"PartlyReadableCrop", R"([{"left":[{"crop":{"x":3,"y":"a"},"imageId":null}]}])"},
        RoundTripCase{"ExtraCropMembersAndOrder",
                      R"([{"right":[{"crop":{"y":2,"note":"n","x":1},"h":10,"zeta":[1],"id":"a","x":5.0,"imageId":"p1"}],)"
                      R"("zeta":true,"left":[],"id":"s","bgRight":"#111111"}])"},
        RoundTripCase{"NumbersKeepTheirSpelling",
                      R"([{"id":"s","left":[{"id":"a","x":5.0,"y":-0.0,"w":1e2,"h":12345678901234567890,"scale":1.50,)"
                      R"("cropCost":0.1,"imageId":null}],"right":[]}])"},
        RoundTripCase{"IdsMoveToTheEnd", R"([{"id":"s","left":[{"imageId":"p1","image":{"id":"p1"},"id":"a"}],"right":[]}])",
                      R"([{"id":"s","left":[{"id":"a","imageId":"p1"}],"right":[]}])"},
        RoundTripCase{"CoverKeysInAnyOrder",
                      R"([{"logoId":"p1","vibe":3.0,"isCover":true,"title":5,"logoPos":{"x":1,"y":2,"note":"n"},)"
                      R"("customFont":{"name":"A","data":"d","extra":1},"textColor":7,"fontWeight":null,"left":[1],)"
                      R"("backImageId":"gone","shadowEnabled":"off","backCrop":null}])",
                      R"([{"vibe":3.0,"isCover":true,"title":5,"logoPos":{"x":1,"y":2,"note":"n"},)"
                      R"("customFont":{"name":"A","data":"d","extra":1},"textColor":7,"fontWeight":null,"left":[1],)"
                      R"("shadowEnabled":"off","backCrop":null,"backImageId":null,"frontImageId":null,"logoId":"p1"}])"},
        RoundTripCase{"CoverWithoutKeys", R"([{"isCover":true}])",
                      R"([{"isCover":true,"backImageId":null,"frontImageId":null,"logoId":null}])"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

class SettingsRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SettingsRoundTrip, WritesWhatWasRead)
{
    // Only the stored text is used here, so a settings case that filled in its written form would
    // have it ignored.
    const Json stored = Json::parse(GetParam().stored);
    EXPECT_EQ(settingsToJson(settingsFromJson(stored)).dump(), stored.dump());
}

// An empty object stays empty although new settings have a default margin and gap, and a null
// activeVibe stays null instead of vanishing.
INSTANTIATE_TEST_SUITE_P(
    StoredForm, SettingsRoundTrip,
    testing::Values(RoundTripCase{"Empty", "{}"},
                    RoundTripCase{"WrongTypes", R"({"gap":"5","margin":null,"name":7,"activeVibe":3,"cornerRadius":"4"})"},
                    RoundTripCase{"UnusualOrder",
                                  R"({"theme":"x","cornerRadius":4.0,"activeVibe":null,"unit":"cm","name":"A","gap":5})"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Reads one frame from a stored spread and writes it back after `edit`.
Json editedFrame(const char* storedFrame, const std::function<void(Slot&)>& edit)
{
    // The frame is spliced in as text, so it must be one complete JSON object.
    const Json stored = Json::parse(std::string(R"([{"id":"s","left":[)") + storedFrame + R"(],"right":[]}])");
    const SpreadList spreads = fromStoredSpreads(stored, pool());
    // The edit goes to a copy. Unknown keys and key order survive only if a copied frame still
    // leads to the record it was read from.
    auto frame = std::make_shared<Slot>(*spreads[0]->left[0]);
    edit(*frame);
    auto spread = std::make_shared<Spread>(*spreads[0]);
    spread->left = {frame};
    return toStoredSpreads(SpreadList({spread}))[0]["left"][0];
}

} // namespace

TEST(StoredForm, EditedFieldsChangeInPlaceAndNewOnesFollow)
{
    const char* stored = R"({"crop":{"y":2,"note":"n","x":1},"x":"5","id":"a","scale":2,"mystery":1,"imageId":null})";
    EXPECT_EQ(editedFrame(stored, [](Slot&) {}).dump(), Json::parse(stored).dump());

    // x and the crop's members change at their old places, with note kept, and the reset scale
    // loses its key. w and rotation were not stored, so they follow mystery in the writer's order,
    // w first although it is set last; imageId still closes the record.
    const Json moved = editedFrame(stored, [](Slot& s) {
        s.x = 12;
        s.crop = {4, 5};
        s.scale.reset();
        s.rotation = 90;
        s.w = 40;
    });
    EXPECT_EQ(moved.dump(),
              R"({"crop":{"y":5,"note":"n","x":4},"x":12,"id":"a","mystery":1,"w":40,"rotation":90,"imageId":null})");

    // A field an edit sets to what reading gave is the value stored.
    const Json same = editedFrame(R"({"id":"a","x":5.0,"imageId":null})", [](Slot& s) { s.x = 5; });
    EXPECT_EQ(same.dump(), R"({"id":"a","x":5.0,"imageId":null})");
}

TEST(StoredForm, PagesAndSettingsSetByEdits)
{
    // The page under right is text, not a list. The new list takes its place before id, while
    // left, which was not stored, goes after id.
    const SpreadList spreads = fromStoredSpreads(Json::parse(R"([{"right":"x","id":"s"}])"), pool());
    auto spread = std::make_shared<Spread>(*spreads[0]);
    spread->left = {std::make_shared<Slot>()};
    spread->right = {std::make_shared<Slot>()};
    // Frames the program made are written whole, in the usual order.
    EXPECT_EQ(toStoredSpreads(SpreadList({spread}))[0].dump(),
              R"({"right":[{"id":"","x":0,"y":0,"w":100,"h":100,"crop":{"x":0,"y":0},"imageId":null}],"id":"s",)"
              R"("left":[{"id":"","x":0,"y":0,"w":100,"h":100,"crop":{"x":0,"y":0},"imageId":null}]})");

    AlbumSettings settings = settingsFromJson(Json::parse(R"({"gap":3,"name":"A","theme":"t"})"));
    settings.gap = 4;
    settings.margin = 7;
    // An activeVibe explicitly set to empty is written as null; the settings made below never set
    // it and get no such key.
    settings.activeVibe = std::optional<std::string>();
    EXPECT_EQ(settingsToJson(settings).dump(), R"({"gap":4,"name":"A","theme":"t","margin":7,"activeVibe":null})");

    // Settings not read from a record are written with their defaults: margin 10 and gap 5 appear
    // although only the name is set.
    AlbumSettings made;
    made.name = "B";
    EXPECT_EQ(settingsToJson(made).dump(), R"({"name":"B","margin":10,"gap":5})");
}
