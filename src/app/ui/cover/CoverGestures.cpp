/*
 * Turns pointer travel into a provisional crop, position or scale while the stored cover stays as
 * it is. begin() records the press point and the value to start from, and move() works out the
 * live value from that start and the whole travel, so repeated moves add up no error. applyTo()
 * lays the live value over the fields it is given, and finish() hands it out and returns to idle.
 * One gesture runs at a time; kind_ tells which.
 */
#include "ui/cover/CoverGestures.h"

#include "layout/CoverPhotoFit.h"

#include <algorithm>
#include <cmath>

namespace quillory {

bool CoverGestures::begin(CoverGesture gesture, QPointF global, const CoverFields& cover, std::optional<CoverSide> side,
                          Point panStart)
{
    // A second press is refused while a gesture runs, so the start values hold until finish() or
    // clear().
    if (kind_ != CoverGesture::None || gesture == CoverGesture::None)
        return false;
    kind_ = gesture;
    start_ = global;
    if (side)
        side_ = *side;
    switch (gesture) {
    case CoverGesture::Pan:
        panMoved_ = false;
        startCrop_ = panStart;
        break;
    case CoverGesture::Logo:
        startPos_ = cover.logoPosOr();
        break;
    case CoverGesture::Title:
        startPos_ = cover.textPosOr();
        break;
    case CoverGesture::Resize:
        startScale_ = cover.logoScaleOr();
        break;
    case CoverGesture::None:
        break;
    }
    return true;
}

void CoverGestures::move(QPointF global, const CoverFields& cover, const Sheet& sheet)
{
    const QPointF moved = global - start_;
    switch (kind_) {
    case CoverGesture::Pan: {
        // Once set it stays set, even if the pointer comes back; clear() leaves it alone, so it
        // can still be read after the release.
        if (std::abs(moved.x()) > kClickSlop || std::abs(moved.y()) > kClickSlop)
            panMoved_ = true;
        const CoverRect region = coverRegion(cover, sheet.geometry, side_);
        const CoverFields panned =
            panCoverPhoto(cover, side_, startCrop_, moved.x(), moved.y(), sheet.pixelsPerInch, regionSize(region));
        liveCrop_ = side_ == CoverSide::Back ? panned.backCropOr() : panned.frontCropOr();
        break;
    }
    case CoverGesture::Logo:
    case CoverGesture::Title: {
        // Pixels become percent of the sheet: from 50, a move of 80 pixels on a sheet 800 wide
        // gives 60. The clamp comes first because snapCoverItem() expects 0 to 100.
        const Point raw{std::clamp(startPos_.x + moved.x() / sheet.size.width() * 100, 0.0, 100.0),
                        std::clamp(startPos_.y + moved.y() / sheet.size.height() * 100, 0.0, 100.0)};
        guides_ = snapCoverItem(kind_ == CoverGesture::Logo ? CoverItem::Logo : CoverItem::Title, raw, cover, sheet.geometry);
        livePos_ = guides_.position;
        break;
    }
    case CoverGesture::Resize: {
        // A back page 10 wide at 30 pixels per inch gives a base of 96 pixels, so dragging by 48
        // adds 0.5 to the scale.
        const double base = sheet.geometry.backPage.w * sheet.pixelsPerInch * kLogoBoxShare;
        liveScale_ = std::clamp(startScale_ + std::max(moved.x(), moved.y()) / base, kMinLogoScale, kMaxLogoScale);
        break;
    }
    case CoverGesture::None:
        break;
    }
}

CoverGestures::Outcome CoverGestures::finish()
{
    // The values are copied out before clear() resets them.
    Outcome outcome{kind_, side_, liveCrop_, livePos_, {}};
    if (liveScale_)
        outcome.scale = std::round(*liveScale_ * 100) / 100;
    clear();
    return outcome;
}

void CoverGestures::clear()
{
    kind_ = CoverGesture::None;
    liveCrop_.reset();
    livePos_.reset();
    liveScale_.reset();
    guides_ = CoverSnap{};
}

void CoverGestures::applyTo(CoverFields& fields) const
{
    if (liveCrop_)
        (side_ == CoverSide::Back ? fields.backCrop : fields.frontCrop) = *liveCrop_;
    if (livePos_)
        (kind_ == CoverGesture::Logo ? fields.logoPos : fields.textPos) = *livePos_;
    if (liveScale_)
        fields.logoScale = *liveScale_;
}

} // namespace quillory
