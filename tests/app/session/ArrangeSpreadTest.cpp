/*
 * Arranges photos on spreads through a layout session and checks the resulting frames, the number
 * of undo steps and the state of the layout picker. Arranging returns a future: a request is busy
 * until its result arrives, and the result is applied only if no newer request was made, the
 * spread was not edited and it is still the current one. An applied arrangement of several photos
 * leaves the picker open, tied by id to its spread, to offer the other proposals. Steps within a
 * test build on one another, so undo counts add up until openWith starts afresh.
 */
#include "session/LayoutSessionFixture.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"

using namespace quillory;
using namespace quillory::testing;

using ArrangeSpread = LayoutSessionFixture;

namespace {

// Ids follow the order of the list (p0, p1, ...), which lets the checks trace a frame back to its
// photo. Each call makes new photo objects.
std::vector<PhotoRef> aspectPhotos(const std::vector<double>& aspects)
{
    std::vector<PhotoRef> photos;
    for (std::size_t i = 0; i < aspects.size(); ++i)
        photos.push_back(aspectPhoto(std::string("p").append(std::to_string(i)), aspects[i]));
    return photos;
}

// One empty frame on each page. Two blank spreads in the same album need different ids, because
// proposals are addressed to a spread by id.
SpreadRef blankSpread(const std::string& id = "spread1")
{
    return spreadOf({frameAt("l-1", 2.5, 3.8, 95, 92.5)}, {frameAt("r-1", 2.5, 3.8, 95, 92.5)}, id);
}

} // namespace

TEST_F(ArrangeSpread, AppliesTheBestProposalAsOneStepAndOpensThePicker)
{
    openWith({blankSpread()});
    const SpreadRef before = current();
    const std::vector<PhotoRef> photos = aspectPhotos({1.5, 0.75, 1.5});
    waitFor(session.layout().arrangeSpread(photos));

    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_FALSE(session.layout().isLayoutBusy());
    const SpreadRef arranged = current();
    EXPECT_EQ(arranged->bgLeft, before->bgLeft) << "page backgrounds stay";

    // The best edge-to-edge proposal for these photos, frame for frame.
    const LayoutCandidate best = smartSpreadLayouts(layoutPhotosOf(photos), layoutOptions(*session.settings())).front();
    ASSERT_EQ(arranged->left.size(), best.left.size());
    ASSERT_EQ(arranged->right.size(), best.right.size());
    // Indexes the proposal by the frame's position, so both sizes must have been asserted equal
    // beforehand.
    const auto expectFrames = [&](const SlotList& frames, const PageSlots& expected, const char* prefix) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Slot& f = *frames[i];
            // A search limited to position 0 succeeds only if the id starts with the prefix, so
            // this ties each frame to its page.
            EXPECT_EQ(f.id.rfind(prefix, 0), 0u) << f.id;
            EXPECT_DOUBLE_EQ(f.x, expected[i].x);
            EXPECT_DOUBLE_EQ(f.w, expected[i].w);
            // Ids are compared because the frame holds an analysed copy of the photo, not the
            // object passed in. photoIndex says which photo the proposal put in this frame.
            EXPECT_EQ(f.image->id, photos[static_cast<std::size_t>(expected[i].photoIndex)]->id);
            EXPECT_EQ(f.crop, (Point{0, 0}));
            EXPECT_EQ(f.scale, std::optional<double>(1));
            EXPECT_FALSE(f.rotation || f.flipH || f.flipV);
        }
    };
    expectFrames(arranged->left, best.left, "l-");
    expectFrames(arranged->right, best.right, "r-");
    // The frames hold the analysed copies; these photos have no image, so nothing was measured.
    EXPECT_EQ(arranged->left[0]->image->smartSquare, std::optional<bool>(false));

    ASSERT_TRUE(session.layout().layoutPicker().isOpen());
    EXPECT_EQ(idsOf(session.layout().layoutPicker().photos()), (std::vector<std::string>{"p0", "p1", "p2"}));
    EXPECT_TRUE(session.layout().isLayoutPickerShown());

    session.undo();
    EXPECT_EQ(current(), before) << "one undo brings the empty frames back";
}

TEST_F(ArrangeSpread, OnePhotoFillsTheLeftPageAndLeavesThePickerClosed)
{
    openWith({blankSpread()});
    waitFor(session.layout().arrangeSpread(aspectPhotos({1.5})));
    ASSERT_EQ(current()->left.size(), 1u);
    EXPECT_TRUE(current()->right.empty());
    EXPECT_NEAR(current()->left[0]->x, 2.5, 1e-9);
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());
    EXPECT_FALSE(session.layout().isLayoutPickerShown());

    // No photos: no proposal, nothing applied.
    waitFor(session.layout().arrangeSpread({}));
    // Still the single step from the first arrangement; the empty request added none.
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(ArrangeSpread, MoreThanTwentyFourPhotosOpenTheLimitDialogAndChangeNothing)
{
    openWith({blankSpread()});
    // The picker is opened first so that the refused request has something to close.
    session.layout().openLayoutPicker(aspectPhotos({1, 1}));
    waitFor(session.layout().arrangeSpread(aspectPhotos(std::vector<double>(25, 1.0))));

    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());
    EXPECT_FALSE(session.layout().isLayoutBusy());
    const auto dialog = session.layout().tooManyPhotosDialog();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title(), QStringLiteral("Too many photos"));
    EXPECT_EQ(dialog->richText(), QStringLiteral("A spread can hold a maximum of <b>24</b> photos. You tried to place "
                                                 "25. Use fewer photos, or spread them across more pages."));
    EXPECT_EQ(dialog->buttonLabel(), QStringLiteral("OK"));
    session.layout().dismissTooManyPhotos();
    EXPECT_FALSE(session.layout().tooManyPhotosDialog().has_value());

    // Exactly 24 is allowed.
    waitFor(session.layout().arrangeSpread(aspectPhotos(std::vector<double>(24, 1.0))));
    // The refused request left no step behind, so this is the first. The frame count below shows
    // that each of the 24 photos got a place.
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(current()->left.size() + current()->right.size(), 24u);
}

TEST_F(ArrangeSpread, StaleResultsAreDropped)
{
    // Photos with real pictures are decoded on the pool, so their result arrives later. Each
    // request gets new photo objects: analysed ones would be answered from the cache at once.
    const auto two = [] { return std::vector<PhotoRef>{picturePhoto("a", 300, 200), picturePhoto("b", 200, 300)}; };
    const std::vector<PhotoRef> three = {picturePhoto("c", 300, 200), picturePhoto("d", 200, 300), picturePhoto("e", 200, 200)};

    // A later request wins over an earlier one.
    openWith({blankSpread(), blankSpread("spread2")});
    // The future is kept and not waited for, so that the next request is made while this one is
    // still running.
    QFuture<void> first = session.layout().arrangeSpread(two());
    const int firstRequest = session.layout().layoutRequestNumber();
    EXPECT_TRUE(session.layout().isLayoutBusy());
    EXPECT_TRUE(session.layout().isLayoutPickerShown());
    EXPECT_EQ(LayoutPicker::heading(session.layout().isLayoutBusy()), QStringLiteral("Arranging photos..."));
    QFuture<void> second = session.layout().arrangeSpread(three);
    EXPECT_EQ(session.layout().layoutRequestNumber(), firstRequest + 1);
    // The replaced request is waited for as well; otherwise its late result could still arrive
    // after the checks.
    waitFor(first);
    waitFor(second);
    EXPECT_EQ(undoSteps(), 1u);
    // Three frames identify the winner, as the earlier request had only two photos.
    EXPECT_EQ(current()->left.size() + current()->right.size(), 3u);
    EXPECT_FALSE(session.layout().isLayoutBusy());

    // The spread edited meanwhile keeps the edit.
    QFuture<void> edited = session.layout().arrangeSpread(two());
    // The edit keeps the spread's id, so the id alone cannot reveal that the result is out of
    // date; the changed content has to.
    const SpreadRef edit = spreadOf({frameAt("l-9", 0, 0, 100, 100)}, {}, current()->id);
    session.changeSpreads(SpreadList({edit, session.spreads()[1]}));
    waitFor(edited);
    EXPECT_EQ(current(), edit);
    // One step from the arrangement above and one from the edit. The dropped result adds none, but
    // it must still end the busy state, or the picker's heading would go on saying that photos are
    // being arranged.
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_FALSE(session.layout().isLayoutBusy());

    // Another spread made current meanwhile: neither spread changes.
    const SpreadList listBefore = session.spreads();
    QFuture<void> moved = session.layout().arrangeSpread(two());
    session.setActiveIndex(1);
    waitFor(moved);
    EXPECT_TRUE(session.spreads().isSameAs(listBefore));
    EXPECT_FALSE(session.layout().isLayoutBusy());
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());
}

TEST_F(ArrangeSpread, ThePickerAppliesItsProposalsAndClosesOnOtherEdits)
{
    openWith({blankSpread(), blankSpread("spread2")});
    const std::vector<PhotoRef> photos = aspectPhotos({1.5, 0.75, 1.5, 0.75});
    waitFor(session.layout().arrangeSpread(photos));
    ASSERT_TRUE(session.layout().layoutPicker().isOpen());
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Edge);
    // This is a reference to the session's proposals, so it is read only before the style is
    // switched below.
    const auto& edge = session.layout().layoutPickerCandidates();
    ASSERT_GE(edge.size(), 2u);
    // Titles count from one while indexes count from zero, so index 1 is "Smart Layout 2".
    EXPECT_EQ(LayoutPicker::candidateTitle(edge[1], 1), QStringLiteral("Smart Layout 2"));
    EXPECT_EQ(LayoutPicker::heading(session.layout().isLayoutBusy()), QStringLiteral("Smart Spread Layouts"));

    // Choosing a proposal is one more step and keeps the picker open.
    session.layout().chooseLayoutCandidate("spread1", 1);
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_TRUE(session.layout().layoutPicker().isOpen());
    EXPECT_EQ(current()->left.size(), edge[1].left.size());

    session.layout().setLayoutPickerStyle(LayoutStyle::Editorial);
    const auto& editorial = session.layout().layoutPickerCandidates();
    ASSERT_EQ(editorial.size(), 6u);
    EXPECT_EQ(LayoutPicker::candidateTitle(editorial[0], 0), QStringLiteral("Lead Story"));
    session.layout().chooseLayoutCandidate("spread1", 5); // "Closing Frame": 3 photos left, 1 right
    EXPECT_EQ(current()->left.size(), 3u);
    EXPECT_EQ(current()->right.size(), 1u);

    // The proposals follow the margin.
    const double leftEdge = session.layout().layoutPickerCandidates()[5].right[0].x;
    session.changeSettings([](AlbumSettings& s) { s.margin = 0; });
    EXPECT_NE(session.layout().layoutPickerCandidates()[5].right[0].x, leftEdge);

    // A new photo list starts on "Edge to Edge" again.
    session.layout().openLayoutPicker(photos);
    // The style was Editorial until now, so finding Edge here shows that opening the picker resets
    // it.
    EXPECT_EQ(session.layout().layoutPicker().style(), LayoutStyle::Edge);

    session.evenOutGaps();
    EXPECT_FALSE(session.layout().layoutPicker().isOpen()) << "frame edits close the picker";
    // The gap edit closed the picker, so it has to be open again before the next change can be
    // seen to close it.
    session.layout().openLayoutPicker(photos);
    session.setActiveIndex(1);
    EXPECT_FALSE(session.layout().layoutPicker().isOpen()) << "selecting a spread closes the picker";
}

TEST_F(ArrangeSpread, TheCoverIsNeverArranged)
{
    // The cover comes first and is the current spread. The blank one behind it shows that the
    // photos are not passed on to the next spread either.
    openWith({coverSpread(), blankSpread()});
    waitFor(session.layout().arrangeSpread(aspectPhotos({1.5, 1.5})));
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_FALSE(session.layout().isLayoutBusy());
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());
}

TEST_F(ArrangeSpread, ThePickerBelongsToItsSpread)
{
    // Five pool photos placed with "Add to spread", then "Add Spread": the new spread shows no
    // proposals, and none made for the first spread can land on it.
    openWith({blankSpread()});
    const std::vector<PhotoRef> five = aspectPhotos({1.5, 0.75, 1.5, 0.75, 1.5});
    // The photos have to be in the pool before they can be selected there.
    session.addPhotos(QList<PhotoRef>(five.begin(), five.end()));
    session.setPoolSelection(QList<PhotoRef>(five.begin(), five.end()));
    waitFor(session.arrangeWithSelection());
    ASSERT_TRUE(session.layout().isLayoutPickerShown());
    EXPECT_EQ(session.layout().layoutPicker().spreadId(), "spread1");
    // The proposal and its photos are copied while the picker is open, so that they can be
    // replayed later as a choice that comes too late.
    const LayoutCandidate proposal = session.layout().layoutPickerCandidates().back();
    const std::vector<PhotoRef> analysed = session.layout().layoutPicker().photos();

    session.spreadListEdits().addSpread();
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());
    EXPECT_FALSE(session.layout().isLayoutPickerShown());
    // Counted after the new spread was added, so that only the refused choices are measured.
    const std::size_t steps = undoSteps();
    // Tries both ways in: a choice by index through the picker, and a proposal handed over
    // directly with its photos. Both name spread1 while the new spread is current.
    session.layout().chooseLayoutCandidate("spread1", 0);
    session.layout().applyLayoutCandidate("spread1", analysed, proposal);
    EXPECT_EQ(undoSteps(), steps) << "a proposal for spread 1 is refused on the new spread";
    EXPECT_TRUE(spreadPhotos(*current()).empty());

    // Which changes close it: it follows its spread, not the active index.
    const struct {
        const char* what;
        std::function<void(DesignerSession&)> change;
        bool open;
    } cases[] = {
        {"Add Spread", [](DesignerSession& s) { s.spreadListEdits().addSpread(); }, false},
        {"Duplicate", [](DesignerSession& s) { s.spreadListEdits().duplicateSpread(0); }, false},
        {"selecting another spread", [](DesignerSession& s) { s.spreadListEdits().selectSpread(1); }, false},
        {"deleting the current spread", [](DesignerSession& s) { s.spreadListEdits().deleteSpread(0); }, false},
        {"Home", [](DesignerSession& s) { s.project().goHome(); }, false},
        {"deleting another spread", [](DesignerSession& s) { s.spreadListEdits().deleteSpread(1); }, true},
        {"moving the current spread", [](DesignerSession& s) { s.spreadListEdits().moveSpread(0, 1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh pair of spreads with the first one current, no undo steps
        // and a picker opened for spread1.
        openWith({blankSpread(), blankSpread("spread2")});
        session.layout().openLayoutPicker(five);
        ASSERT_TRUE(session.layout().layoutPicker().isOpen());
        c.change(session);
        EXPECT_EQ(session.layout().layoutPicker().isOpen(), c.open);
        if (c.open) {
            // Still its own spread: a choice applies there, and a stale one for another is refused.
            session.layout().chooseLayoutCandidate("spread2", 0);
            // The one step is the deletion or move itself, so the choice for spread2 added
            // nothing. The choice for spread1 then makes it two.
            EXPECT_EQ(undoSteps(), 1u);
            session.layout().chooseLayoutCandidate("spread1", 0);
            EXPECT_EQ(undoSteps(), 2u);
            // After the move spread1 sits at another index, yet it is still the current spread and
            // the picker still belongs to it.
            EXPECT_EQ(current()->id, "spread1");
        }
    }
}
