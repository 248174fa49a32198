/*
 * Builds one spread candidate per template by splitting the photos, in their given order, between
 * a left and a right box. A page with one to three photos is computed directly from the photo
 * ratios; a larger page takes the best-fitting result of pageLayouts and scales it into its box.
 * Boxes and slots are in page percent, so photo aspects are first divided by the page ratio. Slot
 * indices refer to the whole photo list, which is why the index of the page's first photo is
 * handed down through the placing functions.
 */
#include "layout/EditorialLayouts.h"

#include "layout/PageLayouts.h"

#include <algorithm>
#include <future>
#include <cmath>
#include <limits>

namespace quillory {

namespace {

constexpr int kPhotosForSingleLead = 6;
constexpr double kPairSideBySideShare = 0.85; // side by side unless stacking is clearly larger
constexpr double kPortraitLimit = 1;
constexpr double kLandscapeLimit = 1.2;
constexpr double kRowLimit = 1.1;
// The gap shares cap a gap at a fraction of its group, so that a wide album gap cannot eat up a
// small group.
constexpr double kPairGapShare = 0.1;
constexpr double kRowGapShare = 0.05;
constexpr double kTrioGapShare = 0.08;
constexpr double kMismatchPenalty = 4;
constexpr int kPhotosForParallelDesigns = 12; // below this a thread costs more than it saves

// A rectangle in percent of the page, margins already included.
struct Box {
    double x, y, w, h;
};

struct GroupSize {
    double w, h;
};

// The largest group of ratio q (page-percent width / height) that fits the box.
GroupSize fitWidthFirst(const Box& box, double q)
{
    // For an 80 × 80 box, q = 2 gives 80 × 40 and q = 0.5 gives 40 × 80. The width is already
    // limited by the height, so the check below catches no more than a rounding excess.
    double w = std::min(box.w, box.h * q);
    double h = w / q;
    if (h > box.h) {
        h = box.h;
        w = h * q;
    }
    return {w, h};
}

// Same result as fitWidthFirst up to rounding, but the height is chosen first; stacked groups use
// it because their heights are what gets divided.
GroupSize fitHeightFirst(const Box& box, double q)
{
    double h = std::min(box.h, box.w / q);
    double w = h * q;
    if (w > box.w) {
        w = box.w;
        h = w / q;
    }
    return {w, h};
}

CandidateSlot slotAt(int photoIndex, double x, double y, double w, double h)
{
    CandidateSlot slot;
    slot.photoIndex = photoIndex;
    slot.x = x;
    slot.y = y;
    slot.w = w;
    slot.h = h;
    return slot;
}

// Page values shared by the placing functions. The ratio turns a true aspect into a percent ratio:
// on a page twice as wide as high, a square photo has q = 0.5.
struct PageContext {
    double pageRatio; // d = W / H
    double gapX;      // half the album gap, percent of the page width
    double gapY;
};

// The photo keeps its full ratio and is centred, leaving the rest of the box empty.
PageSlots placeOne(const Box& box, int first, double q)
{
    const GroupSize size = fitWidthFirst(box, q);
    return {slotAt(first, box.x + (box.w - size.w) / 2, box.y + (box.h - size.h) / 2, size.w, size.h)};
}

PageSlots placePair(const Box& box, int first, double q1, double q2, const PageContext& page)
{
    // At equal height widths add up, so the ratios are summed; at equal width heights add up, so
    // the reciprocals are summed. Two photos of q = 1 give 2 side by side and 0.5 stacked.
    const double sideRatio = q1 + q2;
    const GroupSize side = fitWidthFirst(box, sideRatio);
    const double stackRatio = 1 / (1 / q1 + 1 / q2);
    const GroupSize stack = fitHeightFirst(box, stackRatio);
    bool sideBySide;
    // Two narrow photos go side by side and two wide ones are stacked, whatever the areas. A mixed
    // pair is decided by area: with a stack of 4000, a row of 3400 or more still wins.
    if (q1 <= kPortraitLimit && q2 <= kPortraitLimit)
        sideBySide = true;
    else if (q1 >= kLandscapeLimit && q2 >= kLandscapeLimit)
        sideBySide = false;
    else
        sideBySide = side.w * side.h >= kPairSideBySideShare * (stack.w * stack.h);

    if (sideBySide) {
        // The gap is taken out of the group, not added to it, so the pair never outgrows the box;
        // in exchange the frames come out slightly narrower than their photos. A group 40 wide
        // allows a gap of 4 at most.
        const double gap = std::min(page.gapX, kPairGapShare * side.w);
        const double firstWidth = (side.w - gap) * q1 / sideRatio;
        // Taken as the remainder, so that both frames and the gap add up to the group width.
        const double secondWidth = side.w - gap - firstWidth;
        const double x = box.x + (box.w - side.w) / 2;
        const double y = box.y + (box.h - side.h) / 2;
        return {slotAt(first, x, y, firstWidth, side.h), slotAt(first + 1, x + firstWidth + gap, y, secondWidth, side.h)};
    }
    const double gap = std::min(page.gapY, kPairGapShare * stack.h);
    // At equal width a height is proportional to 1 / q: with q1 = 2 and q2 = 1 the first photo
    // gets a third of the height and the second two thirds.
    const double firstHeight = (stack.h - gap) * (1 / q1) / (1 / q1 + 1 / q2);
    const double secondHeight = stack.h - gap - firstHeight;
    const double x = box.x + (box.w - stack.w) / 2;
    const double y = box.y + (box.h - stack.h) / 2;
    return {slotAt(first, x, y, stack.w, firstHeight), slotAt(first + 1, x, y + firstHeight + gap, stack.w, secondHeight)};
}

PageSlots placeTrio(const Box& box, int first, double q1, double q2, double q3, const PageContext& page)
{
    // Three photos that are all narrow enough stand in one row; a single wider one switches to the
    // arrangement with a stack on the right.
    if (q1 <= kRowLimit && q2 <= kRowLimit && q3 <= kRowLimit) {
        const double rowRatio = q1 + q2 + q3;
        const GroupSize row = fitWidthFirst(box, rowRatio);
        const double gap = std::min(page.gapX, kRowGapShare * row.w);
        const double inner = row.w - 2 * gap;
        const double w1 = inner * q1 / rowRatio;
        const double w2 = inner * q2 / rowRatio;
        const double w3 = inner - w1 - w2;
        const double x1 = box.x + (box.w - row.w) / 2;
        const double x2 = x1 + w1 + gap;
        const double x3 = x2 + w2 + gap;
        const double y = box.y + (box.h - row.h) / 2;
        return {slotAt(first, x1, y, w1, row.h), slotAt(first + 1, x2, y, w2, row.h), slotAt(first + 2, x3, y, w3, row.h)};
    }
    // The first photo on the left, the other two stacked on the right.
    const double rightRatio = 1 / (1 / q2 + 1 / q3);
    // The stacked pair acts as one photo of ratio rightRatio beside the first. With all three at q
    // = 1.2, the stack counts as 0.6 and the group as 1.8, so the left photo gets two thirds of
    // the width.
    const double groupRatio = q1 + rightRatio;
    const GroupSize group = fitWidthFirst(box, groupRatio);
    const double gapX = std::min(page.gapX, kTrioGapShare * group.w);
    const double gapY = std::min(page.gapY, kTrioGapShare * group.h);
    const double leftWidth = (group.w - gapX) * q1 / groupRatio;
    const double rightWidth = group.w - gapX - leftWidth;
    const double topHeight = (group.h - gapY) * (1 / q2) / (1 / q2 + 1 / q3);
    const double bottomHeight = group.h - gapY - topHeight;
    const double x = box.x + (box.w - group.w) / 2;
    const double y = box.y + (box.h - group.h) / 2;
    const double rightX = x + leftWidth + gapX;
    return {slotAt(first, x, y, leftWidth, group.h), slotAt(first + 1, rightX, y, rightWidth, topHeight),
            slotAt(first + 2, rightX, y + topHeight + gapY, rightWidth, bottomHeight)};
}

// Four or more: the best-fitting computed page layout, laid into the box.
PageSlots placeMany(const Box& box, int first, const std::vector<LayoutPhoto>& photos, const PageContext& page)
{
    const double boxRatio = box.w * page.pageRatio / box.h; // the box's true width / height
    LayoutOptions virtualPage;
    // Both sides are in the same measure, page height = 100, so the layout engine sees the true
    // shape of the box.
    virtualPage.page = {box.w * page.pageRatio, box.h};
    PageSpacing spacing;
    // Gaps change from percent of the page to percent of the box: 1 in a box 50 wide becomes 2,
    // and scaling the slots back below makes it 1 again. The virtual page has no margins, since
    // the box already lies inside them.
    spacing.gX = box.w == 0 ? 0 : page.gapX / box.w * 100;
    spacing.gY = box.h == 0 ? 0 : page.gapY / box.h * 100;
    virtualPage.spacing = spacing;

    const std::vector<PageSlots> layouts = pageLayouts(photos, virtualPage);
    const PageSlots* best = nullptr;
    double bestPenalty = std::numeric_limits<double>::infinity();
    for (const PageSlots& layout : layouts) {
        double penalty = 0;
        for (const CandidateSlot& slot : layout) {
            const double a = editorialAspect(photos[static_cast<std::size_t>(slot.photoIndex)]);
            // The frame's true aspect, compared with the photo's by logarithm, so twice too wide
            // costs the same as twice too narrow (about 0.69). A portrait photo in a landscape
            // frame, or the reverse, costs 4 more, which outweighs several ordinary deviations.
            const double t = slot.w / slot.h * boxRatio;
            const bool mismatch = (a < 0.9 && t > 1.1) || (a > 1.1 && t < 0.9);
            penalty += std::abs(std::log(t / a)) + (mismatch ? kMismatchPenalty : 0);
        }
        // On equal penalties the earlier layout stays, which keeps the choice repeatable. The
        // first layout is accepted whatever its penalty.
        if (!best || penalty < bestPenalty) {
            best = &layout;
            bestPenalty = penalty;
        }
    }
    PageSlots slots;
    if (!best)
        return slots;
    // Layout indices count from the page's own first photo, so `first` is added to refer to the
    // whole list.
    for (const CandidateSlot& slot : *best)
        slots.push_back(slotAt(slot.photoIndex + first, box.x + slot.x / 100 * box.w, box.y + slot.y / 100 * box.h,
                               slot.w / 100 * box.w, slot.h / 100 * box.h));
    return slots;
}

PageSlots placePage(const Box& box, int first, const std::vector<LayoutPhoto>& photos, const PageContext& page)
{
    // Photo aspect as a ratio of page percentages, the form the one- to three-photo functions
    // expect.
    const auto q = [&](std::size_t i) { return editorialAspect(photos[i]) / page.pageRatio; };
    switch (photos.size()) {
    case 0:
        return {};
    case 1:
        return placeOne(box, first, q(0));
    case 2:
        return placePair(box, first, q(0), q(1), page);
    case 3:
        return placeTrio(box, first, q(0), q(1), q(2), page);
    default:
        return placeMany(box, first, photos, page);
    }
}

} // namespace

// The table is a function-local static, so references to it stay valid after the call;
// editorialLayouts relies on its order for the order of the candidates.
const std::array<EditorialTemplate, 6>& editorialTemplates()
{
    static const std::array<EditorialTemplate, 6> templates = {{
        {"Lead Story", EditorialSplit::Lead, {0.03, 0.04, 0.94, 0.92}, {0.08, 0.1, 0.84, 0.8}},
        {"Paired Panels", EditorialSplit::Even, {0.08, 0.08, 0.84, 0.84}, {0.08, 0.08, 0.84, 0.84}},
        {"Wide Narrative", EditorialSplit::Even, {0, 0.18, 1, 0.64}, {0, 0.18, 1, 0.64}},
        {"Opening Frame", EditorialSplit::Lead, {0, 0, 1, 1}, {0.14, 0.14, 0.72, 0.72}},
        {"Vertical Study", EditorialSplit::Even, {0.14, 0.04, 0.72, 0.92}, {0.14, 0.04, 0.72, 0.92}},
        {"Closing Frame", EditorialSplit::Closing, {0.14, 0.14, 0.72, 0.72}, {0, 0, 1, 1}},
    }};
    return templates;
}

int editorialLeftCount(EditorialSplit split, int photoCount)
{
    const int n = photoCount;
    // The lead page holds one photo up to six, then about a third: 7 photos give 3, 12 give 4.
    // Closing puts this smaller share on the right, so 7 photos split 4 and 3.
    const int leadCount = n <= kPhotosForSingleLead ? 1 : (n + 2) / 3;
    int leftCount = (n + 1) / 2;
    if (split == EditorialSplit::Lead)
        leftCount = leadCount;
    else if (split == EditorialSplit::Closing)
        leftCount = n - leadCount;
    // A single photo goes left for each split. It must be handled before the clamp, whose upper
    // limit would be 0, below its lower limit of 1. The count must be at least 1; editorialLayouts
    // returns early for no photos.
    if (n == 1)
        return 1;
    return std::clamp(leftCount, 1, n - 1);
}

std::vector<LayoutCandidate> editorialLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options)
{
    std::vector<LayoutCandidate> candidates;
    const int n = static_cast<int>(photos.size());
    if (n == 0)
        return candidates;

    const PageSpacing spacing = options.spacing.value_or(PageSpacing{});
    const PageContext page{pageRatioOf(options.page), nonNegativeGap(spacing.gX), nonNegativeGap(spacing.gY)};
    const double marginX = clampMargin(spacing.mX);
    const double marginY = clampMargin(spacing.mY);
    const double contentWidth = 100 - 2 * marginX;
    const double contentHeight = 100 - 2 * marginY;
    // Template fractions apply to the area inside the margins: with a margin of 5, x = 0.08 and w
    // = 0.84 become 12.2 and 75.6.
    const auto boxOf = [&](const TemplateBox& b) {
        return Box{marginX + b.x * contentWidth, marginY + b.y * contentHeight, b.w * contentWidth, b.h * contentHeight};
    };

    const auto& templates = editorialTemplates();
    const auto design = [&](std::size_t index) {
        const EditorialTemplate& chosen = templates[index];
        const int leftCount = editorialLeftCount(chosen.split, n);
        const std::vector<LayoutPhoto> leftPhotos(photos.begin(), photos.begin() + leftCount);
        const std::vector<LayoutPhoto> rightPhotos(photos.begin() + leftCount, photos.end());
        LayoutCandidate candidate;
        candidate.name = chosen.name;
        candidate.style = "editorial";
        candidate.left = placePage(boxOf(chosen.left), 0, leftPhotos, page);
        candidate.right = placePage(boxOf(chosen.right), leftCount, rightPhotos, page);
        // Counted from the slots made, not from the split, because placeMany returns an empty page
        // when the engine offers no layout.
        candidate.leftCount = static_cast<int>(candidate.left.size());
        candidate.rightCount = static_cast<int>(candidate.right.size());
        return candidate;
    };
    const auto designRange = [&](std::size_t from, std::size_t to) {
        std::vector<LayoutCandidate> made;
        for (std::size_t i = from; i < to; ++i)
            made.push_back(design(i));
        return made;
    };

    // Pages of four or more photos are laid out by the tree engine; with many photos the
    // second half of the designs is made on another thread, in the same order.
    const std::size_t half = templates.size() / 2;
    if (n < kPhotosForParallelDesigns)
        return designRange(0, templates.size());
    // The lambdas refer to local variables of this function, which is sound because get() waits
    // for the thread, and the future's destructor waits too if this half throws. Both threads
    // share these locals, and pageLayouts can run on both at once, so neither may write to shared
    // data without a lock.
    auto secondHalf = std::async(std::launch::async, designRange, half, templates.size());
    candidates = designRange(0, half);
    for (LayoutCandidate& candidate : secondHalf.get())
        candidates.push_back(std::move(candidate));
    return candidates;
}

} // namespace quillory
