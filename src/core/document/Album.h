#pragma once
// The album document: settings, the ordered spreads (a cover first when present) and the
// photo pool. Records are immutable once shared; a change builds new records and reuses the
// unchanged ones, so history steps share spreads, frames and photos.

#include "document/Json.h"
#include "document/SharedList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// An optional value that also distinguishes a stored null from an absent key.
template <class T>
using Nullable = std::optional<std::optional<T>>;

// The object a record was read from, shared by every copy of the record; none for records
// the program made. Writing the record again walks its keys, so unknown keys, the key order
// and values no edit touched come back as they were stored.
using StoredObject = std::shared_ptr<const Json>;

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// What a photo can be shown from: a byte buffer held in memory, or a file on disk read again
// whenever its version stamp changes. Empty when neither is set.
struct ImageSource {
    Bytes bytes;
    std::string path;
    std::int64_t version = 0;
    bool empty() const { return !bytes && path.empty(); }
};

struct PoolPhoto {
    // Persisted, in this order.
    std::string id;
    std::string name;
    double size = 0;
    double aspectRatio = 1;
    std::optional<std::string> path;
    // Held in memory only.
    Bytes file;           // the original file's bytes, when held
    std::string fileType; // media type of `file` when known
    ImageSource url;
    ImageSource thumbUrl;
    Bytes thumbBlob;
    Bytes displayBlob;
    bool displayReady = false;
    bool needsFull = false;
    // The picture's data ended before its last row when its copies were made (a file cut
    // short): only part of it could be read. Found again whenever copies are made.
    bool damaged = false;
    std::optional<bool> smartSquare; // set on analysed copies only
};
using PhotoRef = std::shared_ptr<const PoolPhoto>;

struct Slot {
    std::string id;
    double x = 0;
    double y = 0;
    double w = 100;
    double h = 100;
    PhotoRef image; // persisted as imageId
    Point crop;
    std::optional<double> scale;
    std::optional<double> rotation;
    std::optional<bool> flipH;
    std::optional<bool> flipV;
    // Present on frames made from a layout candidate; carried along unchanged.
    std::optional<double> photoIndex;
    std::optional<double> photoRatio;
    std::optional<bool> preserveAspect;
    std::optional<double> cropCost;
    StoredObject stored;

    double scaleOr1() const { return scale.value_or(1.0); }
    double rotationOr0() const { return rotation.value_or(0.0); }
    bool isFlippedH() const { return flipH.value_or(false); }
    bool isFlippedV() const { return flipV.value_or(false); }
};
using SlotRef = std::shared_ptr<const Slot>;
using SlotList = std::vector<SlotRef>;

struct CustomFont {
    std::string name;
    std::string data; // font file as a data URL
};

// The fields of the cover spread. Absent values read as the defaults of the accessors.
// What the back page shows (stored as "photo" | "color"), and whether the front photo runs
// over the spine or the spine has its own colour (stored as "front" | "color"). A stored text
// the program does not know reads as the first mode of each.
enum class BackMode { Photo, Color };
enum class SpineMode { Front, Color };

struct CoverFields {
    PhotoRef backImage;  // persisted as backImageId
    PhotoRef frontImage; // persisted as frontImageId
    PhotoRef logo;       // persisted as logoId
    std::optional<Point> backCrop, frontCrop;
    std::optional<double> backScale, frontScale;
    std::optional<double> backRotation, frontRotation;
    std::optional<bool> backFlipH, backFlipV, frontFlipH, frontFlipV;
    std::optional<std::string> backMode; // "photo" | "color"
    std::optional<std::string> backColor;
    std::optional<std::string> spineMode; // "front" | "color"
    std::optional<std::string> spineColor;
    std::optional<double> spineWidth;
    std::optional<double> grain;
    std::optional<double> grainScale;
    std::optional<Point> logoPos;
    std::optional<double> logoScale;
    std::optional<std::string> title, eventName, date;
    std::optional<Point> textPos;
    std::optional<std::string> textAlign;
    std::optional<double> titleScale;
    std::optional<double> vibe;
    Nullable<std::string> textColor;
    Nullable<double> fontWeight;
    std::optional<bool> fontItalic;
    Nullable<CustomFont> customFont;
    std::optional<bool> shadowEnabled;
    std::optional<std::string> shadowColor;
    std::optional<double> shadowOpacity, shadowBlur, shadowX, shadowY;

    Point backCropOr() const { return backCrop.value_or(Point{}); }
    Point frontCropOr() const { return frontCrop.value_or(Point{}); }
    double backScaleOr() const { return backScale.value_or(1.0); }
    double frontScaleOr() const { return frontScale.value_or(1.0); }
    std::string backModeOr() const { return backMode.value_or("photo"); }
    std::string backColorOr() const { return backColor.value_or("#1a1a1e"); }
    std::string spineModeOr() const { return spineMode.value_or("front"); }
    BackMode backModeKind() const { return backModeOr() == "color" ? BackMode::Color : BackMode::Photo; }
    SpineMode spineModeKind() const { return spineModeOr() == "front" ? SpineMode::Front : SpineMode::Color; }
    void setBackMode(BackMode mode) { backMode = mode == BackMode::Color ? "color" : "photo"; }
    void setSpineMode(SpineMode mode) { spineMode = mode == SpineMode::Color ? "color" : "front"; }
    std::string spineColorOr() const { return spineColor.value_or("#1a1a1e"); }
    double spineWidthOr() const { return spineWidth.value_or(0.75); }
    double grainOr() const { return grain.value_or(0.0); }
    double grainScaleOr() const { return grainScale.value_or(0.8); }
    Point logoPosOr() const { return logoPos.value_or(Point{25, 50}); }
    double logoScaleOr() const { return logoScale.value_or(1.0); }
    Point textPosOr() const { return textPos.value_or(Point{75, 50}); }
    std::string textAlignOr() const { return textAlign.value_or("center"); }
    double titleScaleOr() const { return titleScale.value_or(1.0); }
    // Index into the type presets; an index without an entry means entry 0.
    int vibeIndex(int presetCount) const;
    bool shadowOn() const { return shadowEnabled.value_or(true); }
    std::string shadowColorOr() const { return shadowColor.value_or("#000000"); }
    double shadowOpacityOr() const { return shadowOpacity.value_or(0.35); }
    double shadowBlurOr() const { return shadowBlur.value_or(0.07); }
};

// The two pages of an ordinary spread; stored as its "left" and "right" frame lists.
enum class PageSide : bool { Left, Right };
inline constexpr PageSide kPageSides[] = {PageSide::Left, PageSide::Right};
constexpr PageSide otherSide(PageSide side)
{
    return side == PageSide::Left ? PageSide::Right : PageSide::Left;
}
// The stored key of a page's frame list.
constexpr const char* pageKey(PageSide side)
{
    return side == PageSide::Right ? "right" : "left";
}

struct Spread {
    std::string id;
    std::optional<bool> isCoverKey; // the stored `isCover`
    // Ordinary spread.
    std::optional<std::string> bgLeft, bgRight;
    SlotList left, right;
    // Cover spread.
    CoverFields cover;
    StoredObject stored; // the frame lists of `left` and `right` are kept by the frames

    bool isCover() const { return isCoverKey.value_or(false); }
    std::string bgLeftOr() const { return bgLeft.value_or("#ffffff"); }
    std::string bgRightOr() const { return bgRight.value_or("#ffffff"); }
    const SlotList& page(PageSide side) const { return side == PageSide::Right ? right : left; }
    SlotList& page(PageSide side) { return side == PageSide::Right ? right : left; }
    const std::optional<std::string>& background(PageSide side) const { return side == PageSide::Right ? bgRight : bgLeft; }
    std::optional<std::string>& background(PageSide side) { return side == PageSide::Right ? bgRight : bgLeft; }
    std::string backgroundOr(PageSide side) const { return background(side).value_or("#ffffff"); }
};
using SpreadRef = std::shared_ptr<const Spread>;
using SpreadList = SharedList<SpreadRef>;

struct AlbumSettings {
    std::string name;
    std::optional<std::string> size;
    std::optional<std::string> unit;         // "in" | "cm"
    std::optional<std::string> presetFamily; // "inch" | "metric"
    double margin = 10;
    double gap = 5;
    std::optional<std::string> spreadBg;
    Nullable<std::string> activeVibe;
    std::optional<double> cornerRadius;
    // Print preparation: bleed around every sheet and the safe zone inside its trim, in
    // millimetres; the output colour space ("sRGB", "Adobe RGB (1998)" or "Lab profile").
    std::optional<double> bleed;
    std::optional<double> safeZone;
    std::optional<std::string> colorSpace;
    StoredObject stored;

    std::string unitOr() const { return unit.value_or("in"); }
    std::string spreadBgOr() const { return spreadBg.value_or("#ffffff"); }
    double cornerRadiusOr() const { return cornerRadius.value_or(0.0); }
    double bleedOr() const;    // 0–5 mm, 0 when unset or unreadable
    double safeZoneOr() const; // 0–50 mm, 5 when unset
    std::string colorSpaceOr() const { return colorSpace.value_or("sRGB"); }
    std::optional<std::string> activeVibeName() const { return activeVibe ? *activeVibe : std::nullopt; }
};

using PhotoList = SharedList<PhotoRef>;

struct Album {
    AlbumSettings settings;
    PhotoList photos;
    SpreadList spreads;
};

} // namespace quillory
