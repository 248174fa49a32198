/*
 * Replaces nearly aligned rectangle edges by shared column and row positions and stretches the
 * outcome to a target size. normalisePage passes a page's frames to normaliseRects, which groups
 * left and right edges together as columns and top and bottom edges as rows, moves each edge to a
 * group mean and rescales. Rectangles come back in input order, which normalisePage needs to pair
 * them with their frames by index.
 */
#include "layout/SpacingClusters.h"

#include <algorithm>
#include <cmath>

namespace quillory {

std::vector<double> clusterValues(std::vector<double> values, double tolerance)
{
    // Sorting lets each value be compared with the newest group only. With tolerance 5, the values
    // 0, 4, 8 give the means 2 and 8: 4 joins 0, but 8 is 6 away from their mean of 2.
    std::sort(values.begin(), values.end());
    struct Cluster {
        double sum;
        int count;
        double mean() const { return sum / count; }
    };
    std::vector<Cluster> clusters;
    for (double value : values) {
        if (!clusters.empty() && value - clusters.back().mean() <= tolerance) {
            clusters.back().sum += value;
            ++clusters.back().count;
        } else {
            clusters.push_back({value, 1});
        }
    }
    std::vector<double> means;
    means.reserve(clusters.size());
    for (const Cluster& cluster : clusters)
        means.push_back(cluster.mean());
    return means;
}

double nearestValue(const std::vector<double>& values, double target)
{
    double best = values.front();
    for (double value : values)
        if (std::abs(value - target) < std::abs(best - target))
            best = value;
    return best;
}

double clusterTolerance(double halfGap)
{
    return 2 * halfGap + 5;
}

std::vector<EdgeRect> normaliseRects(const std::vector<EdgeRect>& rects, double xTolerance, double yTolerance, double width,
                                     double height)
{
    if (rects.empty())
        return {};
    std::vector<double> xs;
    std::vector<double> ys;
    for (const EdgeRect& r : rects) {
        xs.push_back(r.x);
        xs.push_back(r.x + r.w);
        ys.push_back(r.y);
        ys.push_back(r.y + r.h);
    }
    const std::vector<double> columns = clusterValues(xs, xTolerance);
    const std::vector<double> rows = clusterValues(ys, yTolerance);

    std::vector<EdgeRect> snapped;
    snapped.reserve(rects.size());
    for (const EdgeRect& r : rects) {
        // The nearest mean need not be that of the group the edge was counted in, since means move
        // as groups grow.
        const double left = nearestValue(columns, r.x);
        const double right = nearestValue(columns, r.x + r.w);
        const double top = nearestValue(rows, r.y);
        const double bottom = nearestValue(rows, r.y + r.h);
        // Both edges of a narrow frame can land on the same mean; the floor of 1 keeps it from
        // vanishing.
        snapped.push_back({left, top, std::max(1.0, right - left), std::max(1.0, bottom - top)});
    }

    // Measured after the floor of 1, because a widened rectangle can reach past the last column or
    // row.
    double minX = snapped.front().x, maxX = snapped.front().x + snapped.front().w;
    double minY = snapped.front().y, maxY = snapped.front().y + snapped.front().h;
    for (const EdgeRect& r : snapped) {
        minX = std::min(minX, r.x);
        maxX = std::max(maxX, r.x + r.w);
        minY = std::min(minY, r.y);
        maxY = std::max(maxY, r.y + r.h);
    }
    const double spanX = maxX - minX > 0 ? maxX - minX : 1;
    const double spanY = maxY - minY > 0 ? maxY - minY : 1;
    // With minX 10, spanX 80 and width 100, a rectangle at x 10 and 40 wide becomes x 0, width 50.
    for (EdgeRect& r : snapped)
        r = {(r.x - minX) / spanX * width, (r.y - minY) / spanY * height, r.w / spanX * width, r.h / spanY * height};
    return snapped;
}

SlotList normalisePage(const SlotList& frames, double xTolerance, double yTolerance)
{
    std::vector<EdgeRect> rects;
    for (const SlotRef& frame : frames)
        rects.push_back({frame->x, frame->y, frame->w, frame->h});
    const std::vector<EdgeRect> normalised = normaliseRects(rects, xTolerance, yTolerance, 100, 100);
    SlotList result;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A copy is changed, so the caller's frames keep their old rectangles.
        auto frame = std::make_shared<Slot>(*frames[i]);
        frame->x = normalised[i].x;
        frame->y = normalised[i].y;
        frame->w = normalised[i].w;
        frame->h = normalised[i].h;
        result.push_back(std::move(frame));
    }
    return result;
}

} // namespace quillory
