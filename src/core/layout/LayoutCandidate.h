#pragma once
// One proposal of the layout engine for a spread.

#include <optional>
#include <string>
#include <vector>

namespace quillory {

// One rectangle of a proposal, in percent of its page (100 × 100 whatever the page's shape).
// photoIndex refers to the photo list the proposal was made from.
struct CandidateSlot {
    int photoIndex = 0;
    std::optional<double> photoRatio; // the layout ratio used (edge-to-edge only)
    bool preserveAspect = false;
    std::optional<double> cropCost; // edge-to-edge only
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

using PageSlots = std::vector<CandidateSlot>;

struct LayoutCandidate {
    PageSlots left;  // the first photos
    PageSlots right; // the rest
    int leftCount = 0;
    int rightCount = 0;
    bool spacingApplied = true;  // margins and gaps are inside the rectangles
    std::optional<double> score; // edge-to-edge, two or more photos (variants always)
    std::optional<double> sizeRatio;
    bool backgroundCrop = false;      // lays smart-square photos out as squares
    std::optional<std::string> name;  // editorial only
    std::optional<std::string> style; // "editorial"
};

} // namespace quillory
