/*
 * Joins cached JSON pieces into the record text. A photo or spread whose object was in the
 * previous album reuses its text; others are serialized anew. Each call replaces both caches with
 * the entries of the given album, so pieces of dropped objects do not pile up, and calls on one
 * instance must not overlap.
 */
#include "document/ProjectRecordText.h"

#include "document/RepresentativePhoto.h"
#include "document/StoredForm.h"

namespace quillory {

std::string ProjectRecordText::text(const Album& album, std::int64_t savedAt)
{
    const auto list = [](std::string& out, const auto& items, auto& kept, const auto& entry) {
        using Kept = std::remove_reference_t<decltype(kept)>;
        Kept next;
        next.reserve(items.size());
        out += '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first)
                out += ',';
            first = false;
            const auto found = kept.find(item.get());
            // An expired owner locks to null, which cannot equal a live item.
            if (found != kept.end() && found->second.owner.lock() == item) {
                out += found->second.text;
                // The piece is copied because the same object may occur again in this list; moving
                // it would leave an empty text behind.
                next.insert(*found);
                continue;
            }
            auto made = next.insert_or_assign(item.get(), typename Kept::mapped_type{item, entry(*item).dump()});
            out += made.first->second.text;
        }
        out += ']';
        kept = std::move(next);
    };

    const auto thumbId = pickThumbId(album.spreads, album.photos);
    // The keys in the order projectRecord inserts them; compact separators as dump() writes.
    std::string out = "{\"settings\":";
    out += settingsToJson(album.settings).dump();
    out += ",\"photos\":";
    list(out, album.photos, photos_, [](const PoolPhoto& photo) { return toStoredPhoto(photo); });
    out += ",\"spreads\":";
    list(out, album.spreads, spreads_, [](const Spread& spread) { return storedSpreadEntry(spread); });
    out += ",\"thumbId\":";
    out += (thumbId ? Json(*thumbId) : Json(nullptr)).dump();
    out += ",\"savedAt\":";
    out += Json(savedAt).dump();
    out += '}';
    return out;
}

} // namespace quillory
