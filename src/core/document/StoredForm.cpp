/*
 * Converts spreads, frames, cover data, settings and pool photos to and from JSON. For all but
 * photos, one table per record type pairs JSON keys with members and serves both directions.
 * Loading fills a record through its table, looks photo ids up in an index, and keeps the source
 * object in `stored`. Saving walks that kept object first, so known and unknown keys keep their
 * place, then calls writeNewFields for the rest; frames and covers write their photo ids last. The
 * index from indexPhotos has to be built before fromStoredSpreads is called.
 */
#include "document/StoredForm.h"

#include "document/RecordCodec.h"

namespace quillory {

using codec::field;
using codec::Field;

namespace {

// The photo is left out because it is a reference, which storedSlot and loadedSlot translate to
// and from "imageId". Renaming a key here makes the old one unknown: its value is no longer read,
// yet saving still copies it through.
const std::vector<Field<Slot>>& slotFields()
{
    static const std::vector<Field<Slot>> fields = {
        field("id", &Slot::id),
        field("x", &Slot::x),
        field("y", &Slot::y),
        field("w", &Slot::w),
        field("h", &Slot::h),
        field("crop", &Slot::crop),
        field("scale", &Slot::scale),
        field("rotation", &Slot::rotation),
        field("flipH", &Slot::flipH),
        field("flipV", &Slot::flipV),
        field("photoIndex", &Slot::photoIndex),
        field("photoRatio", &Slot::photoRatio),
        field("preserveAspect", &Slot::preserveAspect),
        field("cropCost", &Slot::cropCost),
    };
    return fields;
}

// Used for covers and ordinary spreads alike. The page lists are not here, since loadedSpread and
// storedOrdinarySpread treat "left" and "right" themselves.
const std::vector<Field<Spread>>& spreadFields()
{
    static const std::vector<Field<Spread>> fields = {
        field("id", &Spread::id),
        field("isCover", &Spread::isCoverKey),
        field("bgLeft", &Spread::bgLeft),
        field("bgRight", &Spread::bgRight),
    };
    return fields;
}

// These keys sit in the same JSON object as those of spreadFields, not in a nested one, so no key
// may appear in both tables: storedCover asks spreadFields first and would never reach the second.
// The back, front and logo photos are left out because they are stored as ids.
const std::vector<Field<CoverFields>>& coverFields()
{
    using C = CoverFields;
    static const std::vector<Field<C>> fields = {
        field("backCrop", &C::backCrop),
        field("backScale", &C::backScale),
        field("backRotation", &C::backRotation),
        field("backFlipH", &C::backFlipH),
        field("backFlipV", &C::backFlipV),
        field("frontCrop", &C::frontCrop),
        field("frontScale", &C::frontScale),
        field("frontRotation", &C::frontRotation),
        field("frontFlipH", &C::frontFlipH),
        field("frontFlipV", &C::frontFlipV),
        field("backMode", &C::backMode),
        field("backColor", &C::backColor),
        field("spineMode", &C::spineMode),
        field("spineColor", &C::spineColor),
        field("spineWidth", &C::spineWidth),
        field("grain", &C::grain),
        field("grainScale", &C::grainScale),
        field("logoPos", &C::logoPos),
        field("logoScale", &C::logoScale),
        field("title", &C::title),
        field("eventName", &C::eventName),
        field("date", &C::date),
        field("textPos", &C::textPos),
        field("textAlign", &C::textAlign),
        field("titleScale", &C::titleScale),
        field("vibe", &C::vibe),
        field("textColor", &C::textColor),
        field("fontWeight", &C::fontWeight),
        field("fontItalic", &C::fontItalic),
        field("customFont", &C::customFont),
        field("shadowEnabled", &C::shadowEnabled),
        field("shadowColor", &C::shadowColor),
        field("shadowOpacity", &C::shadowOpacity),
        field("shadowBlur", &C::shadowBlur),
        field("shadowX", &C::shadowX),
        field("shadowY", &C::shadowY),
    };
    return fields;
}

// Settings hold no photo references, so this table alone covers the record and settingsToJson has
// no keys to skip.
const std::vector<Field<AlbumSettings>>& settingsFields()
{
    using S = AlbumSettings;
    static const std::vector<Field<S>> fields = {
        field("name", &S::name),
        field("size", &S::size),
        field("unit", &S::unit),
        field("presetFamily", &S::presetFamily),
        field("margin", &S::margin),
        field("gap", &S::gap),
        field("spreadBg", &S::spreadBg),
        field("activeVibe", &S::activeVibe),
        field("cornerRadius", &S::cornerRadius),
        field("bleed", &S::bleed),
        field("safeZone", &S::safeZone),
        field("colorSpace", &S::colorSpace),
    };
    return fields;
}

// An empty reference is written as null, so the id key is present either way; resolvePhoto reads
// null back as no photo because it is not a string.
Json photoId(const PhotoRef& photo)
{
    return photo ? Json(photo->id) : Json(nullptr);
}

// A missing key, a value that is not a string and an id absent from the index all give no photo.
// The unresolved id is not remembered: the next save writes null in its place.
PhotoRef resolvePhoto(const Json& object, const char* key, const PhotosById& photosById)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return nullptr;
    auto found = photosById.find(it->get<std::string>());
    return found == photosById.end() ? nullptr : found->second;
}

bool isOneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

// Writes a known key of the stored object through the first table that has it.
template <class R>
bool writeKnown(const std::vector<Field<R>>& fields, const R& record, const std::string& key, const Json& stored, Json& out)
{
    const Field<R>* f = codec::findField(fields, key);
    // False means "not my key": storedCover then tries its second table, and writeStoredKeys
    // copies the stored value unchanged.
    if (!f)
        return false;
    codec::writeStoredField(*f, record, stored, out);
    return true;
}

// Walks the keys of the object a record was read from, in their order: the `skip` keys are
// left to the caller, `writeKnown` writes the keys it knows (answering true), and every
// other key is written as stored.
template <class WriteKnown>
void writeStoredKeys(const Json* stored, std::initializer_list<const char*> skip, WriteKnown writeKnown, Json& out)
{
    // A record that was never loaded has no stored object and so no key order to follow; its
    // fields are left to the writeNewFields call the callers make next, with the same pointer.
    if (!stored)
        return;
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        if (isOneOf(it.key(), skip))
            continue;
        // Here `writeKnown` is the callable passed in, which hides the function template of that
        // name; the callers' lambdas call the template. The callable must write to `out` itself
        // before it answers true, or the key is lost.
        if (!writeKnown(it.key(), it.value()))
            out[it.key()] = it.value();
    }
}

// Both photo keys are skipped on the walk: an embedded "image" is dropped, and "imageId" is set
// from the current photo at the end. A frame read as id, imageId, x is written as id, x, any added
// fields, then imageId.
Json storedSlot(const Slot& slot)
{
    Json out = Json::object();
    writeStoredKeys(
        slot.stored.get(), {"image", "imageId"},
        [&](const std::string& key, const Json& value) { return writeKnown(slotFields(), slot, key, value, out); }, out);
    codec::writeNewFields(slotFields(), slot, slot.stored.get(), out);
    out["imageId"] = photoId(slot.image);
    return out;
}

SlotRef loadedSlot(const Json& object, const PhotosById& photosById)
{
    auto slot = std::make_shared<Slot>();
    codec::readFields(slotFields(), object, *slot);
    slot->image = resolvePhoto(object, "imageId", photosById);
    // Keeps the whole object, including keys no table knows, for storedSlot to walk. The old
    // "imageId" in it cannot come back, as that key is skipped on saving.
    slot->stored = std::make_shared<const Json>(object);
    return slot;
}

Json storedSlotList(const SlotList& slots)
{
    Json list = Json::array();
    for (const auto& slot : slots)
        list.push_back(storedSlot(*slot));
    return list;
}

// A missing key or a value that is no list gives an empty page. Entries that are not objects are
// passed over, so the frames after them move up: an object, a number and an object give two
// frames.
SlotList loadedSlotList(const Json& object, const char* key, const PhotosById& photosById)
{
    SlotList slots;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return slots;
    for (const auto& entry : *it)
        if (entry.is_object())
            slots.push_back(loadedSlot(entry, photosById));
    return slots;
}

// A page's frames; a stored value that was no list stays as it was while the page has none.
Json storedPage(const SlotList& slots, const Json& stored)
{
    // A page stored as null stays null until it gains a frame. A page stored as a list is written
    // as a list even when emptied, which works because storedWithoutFrames leaves an empty list in
    // its place.
    if (!stored.is_array() && slots.empty())
        return stored;
    return storedSlotList(slots);
}

// Skips the embedded photos as well as their ids, then writes the three current ids at the end. A
// "left" or "right" key found on a cover is in neither table, so it is copied as stored.
Json storedCover(const Spread& spread)
{
    Json out = Json::object();
    const Json* stored = spread.stored.get();
    writeStoredKeys(
        stored, {"backImage", "frontImage", "logo", "backImageId", "frontImageId", "logoId"},
        [&](const std::string& key, const Json& value) {
            // The order matters only for speed while the tables share no key; the right side runs
            // just when spreadFields does not have the key.
            return writeKnown(spreadFields(), spread, key, value, out)
                   || writeKnown(coverFields(), spread.cover, key, value, out);
        },
        out);
    codec::writeNewFields(spreadFields(), spread, stored, out);
    codec::writeNewFields(coverFields(), spread.cover, stored, out);
    out["backImageId"] = photoId(spread.cover.backImage);
    out["frontImageId"] = photoId(spread.cover.frontImage);
    out["logoId"] = photoId(spread.cover.logo);
    return out;
}

Json storedOrdinarySpread(const Spread& spread)
{
    Json out = Json::object();
    const Json* stored = spread.stored.get();
    writeStoredKeys(
        stored, {},
        [&](const std::string& key, const Json& value) {
            // Page keys are written where they stood among the stored keys. Answering true is
            // essential: otherwise writeStoredKeys would overwrite the frames with the emptied
            // list kept in `stored`.
            if (key == "left" || key == "right") {
                out[key] = storedPage(spread.page(key == "right" ? PageSide::Right : PageSide::Left), value);
                return true;
            }
            return writeKnown(spreadFields(), spread, key, value, out);
        },
        out);
    codec::writeNewFields(spreadFields(), spread, stored, out);
    for (const PageSide side : kPageSides) {
        const char* key = pageKey(side);
        // Adds the pages the walk did not write. A new spread gets both, even when empty; a loaded
        // one gets a page its object lacked only once that page has frames, so reading and saving
        // adds no empty list.
        if (!stored || (!stored->contains(key) && !spread.page(side).empty()))
            out[key] = storedSlotList(spread.page(side));
    }
    return out;
}

Json storedSpread(const Spread& spread)
{
    return spread.isCover() ? storedCover(spread) : storedOrdinarySpread(spread);
}

// The stored object without the frames of its pages, which their frames keep themselves.
StoredObject storedWithoutFrames(const Json& object)
{
    Json kept = Json::object();
    // Each frame keeps its own stored object, so holding the lists here too would duplicate them.
    // The empty list still marks the page's place and tells storedPage that it was a list; a value
    // of another kind is kept whole.
    for (auto it = object.begin(); it != object.end(); ++it)
        kept[it.key()] = (isOneOf(it.key(), {"left", "right"}) && it->is_array()) ? Json::array() : it.value();
    return std::make_shared<const Json>(std::move(kept));
}

SpreadRef loadedSpread(const Json& object, const PhotosById& photosById)
{
    auto spread = std::make_shared<Spread>();
    // Must come first: isCoverKey is filled here, before isCover() chooses the branch.
    codec::readFields(spreadFields(), object, *spread);
    if (spread->isCover()) {
        codec::readFields(coverFields(), object, spread->cover);
        spread->cover.backImage = resolvePhoto(object, "backImageId", photosById);
        spread->cover.frontImage = resolvePhoto(object, "frontImageId", photosById);
        spread->cover.logo = resolvePhoto(object, "logoId", photosById);
        // A cover keeps its object whole, page lists included, because storedCover has no other
        // source for them.
        spread->stored = std::make_shared<const Json>(object);
    } else {
        spread->left = loadedSlotList(object, "left", photosById);
        spread->right = loadedSlotList(object, "right", photosById);
        spread->stored = storedWithoutFrames(object);
    }
    return spread;
}

} // namespace

// Shares its path with toStoredSpreads, so an entry written alone equals the same spread's entry
// in the full list.
Json storedSpreadEntry(const Spread& spread)
{
    return storedSpread(spread);
}

Json toStoredSpreads(const SpreadList& spreads)
{
    Json list = Json::array();
    for (const auto& spread : spreads)
        list.push_back(storedSpread(*spread));
    return list;
}

// Anything but a list gives no spreads. Skipped entries leave no gap, so a spread's index can be
// lower than its place in `records`.
SpreadList fromStoredSpreads(const Json& records, const PhotosById& photosById)
{
    std::vector<SpreadRef> spreads;
    if (records.is_array())
        for (const auto& entry : records)
            if (entry.is_object())
                spreads.push_back(loadedSpread(entry, photosById));
    return SpreadList(std::move(spreads));
}

// Photos keep no stored object, so the entry is built anew from these five fields and other keys
// of a loaded entry are not carried over. A photo without a path gets an explicit null.
Json toStoredPhoto(const PoolPhoto& photo)
{
    Json out = Json::object();
    out["id"] = photo.id;
    out["name"] = photo.name;
    out["size"] = jsonNumber(photo.size);
    out["aspectRatio"] = jsonNumber(photo.aspectRatio);
    out["path"] = photo.path ? Json(*photo.path) : Json(nullptr);
    return out;
}

PoolPhoto photoFromStoredFields(const Json& entry)
{
    PoolPhoto photo;
    // The value() lookups below need an object; other input gives a default photo.
    if (!entry.is_object())
        return photo;
    codec::decode(entry.value("id", Json()), photo.id);
    codec::decode(entry.value("name", Json()), photo.name);
    codec::decode(entry.value("size", Json()), photo.size);
    // Written as !(x > 0) so that NaN is caught along with zero and negatives: a stored 0 or -1.5
    // becomes 1, which keeps later divisions by the aspect valid.
    if (!codec::decode(entry.value("aspectRatio", Json()), photo.aspectRatio) || !(photo.aspectRatio > 0))
        photo.aspectRatio = 1;
    // Decoded into a local first, so `photo.path` stays unset unless a string was read.
    std::string path;
    if (codec::decode(entry.value("path", Json()), path))
        photo.path = path;
    return photo;
}

Json settingsToJson(const AlbumSettings& settings)
{
    Json out = Json::object();
    writeStoredKeys(
        settings.stored.get(), {},
        [&](const std::string& key, const Json& value) { return writeKnown(settingsFields(), settings, key, value, out); }, out);
    codec::writeNewFields(settingsFields(), settings, settings.stored.get(), out);
    return out;
}

// Input that is not an object gives default settings with no `stored`, so the next save has no old
// keys to follow.
AlbumSettings settingsFromJson(const Json& object)
{
    AlbumSettings settings;
    if (object.is_object()) {
        codec::readFields(settingsFields(), object, settings);
        settings.stored = std::make_shared<const Json>(object);
    }
    return settings;
}

PhotosById indexPhotos(const PhotoList& photos)
{
    PhotosById byId;
    // emplace does not replace an existing entry: when two photos share an id, the first in the
    // list is the one frames resolve to. List entries must not be null.
    for (const auto& photo : photos)
        byId.emplace(photo->id, photo);
    return byId;
}

} // namespace quillory
