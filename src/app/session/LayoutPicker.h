#pragma once
// The layout picker's state: the spread it proposes layouts for, with the photos (none while
// closed), and the chosen style tab. Its proposals are computed from the album's current size and spacing and
// kept until the tab, the photos, the size, the margin or the gap change.

#include "document/Album.h"
#include "layout/LayoutCandidate.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillory {

enum class LayoutStyle { Edge, Editorial };

QString layoutStyleKey(LayoutStyle style);   // "edge", "editorial"
QString layoutStyleLabel(LayoutStyle style); // "Edge to Edge", "Editorial"

class LayoutPicker {
public:
    bool isOpen() const { return photos_.has_value(); }
    // The picker's photos; empty while closed.
    const std::vector<PhotoRef>& photos() const;
    LayoutStyle style() const { return style_; }

    // The id of the spread the proposals are for; empty while closed.
    const std::string& spreadId() const { return spreadId_; }

    // A new photo list always starts on the "Edge to Edge" tab.
    void open(std::string spreadId, std::vector<PhotoRef> photos);
    void close();
    void setStyle(LayoutStyle style) { style_ = style; }

    // The proposals of the current tab for the picker's photos; none while closed.
    const std::vector<LayoutCandidate>& candidates(const AlbumSettings& settings) const;

    static QString heading(bool busy);
    static QString dismissLabel() { return QStringLiteral("Dismiss"); }
    static QString tabListLabel() { return QStringLiteral("Smart layout style"); }
    // A proposal's button title: its name, or "Smart Layout" and its position from 1.
    static QString candidateTitle(const LayoutCandidate& candidate, int index);

private:
    struct Computed {
        LayoutStyle style;
        std::vector<PhotoRef> photos;
        std::optional<std::string> size;
        double margin;
        double gap;
        std::vector<LayoutCandidate> candidates;
    };

    std::string spreadId_;
    std::optional<std::vector<PhotoRef>> photos_;
    LayoutStyle style_ = LayoutStyle::Edge;
    mutable std::optional<Computed> computed_;
};

} // namespace quillory
