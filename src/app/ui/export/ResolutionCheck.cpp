/*
 * Measures the pictures of a set of spreads on a worker thread and answers print-check questions
 * from the resulting table. measure() starts the work, readyChanged tells when the state flips,
 * and the three queries return nothing until then.
 */
#include "ui/export/ResolutionCheck.h"

#include <QtConcurrent>

#include <algorithm>

namespace quillory {

ResolutionCheck::ResolutionCheck(CommandBus& bus, QObject* parent)
    : QObject(parent)
    , bus_(bus)
{
    // One thread, so measures queue up rather than run side by side.
    thread_.setMaxThreadCount(1);
}

ResolutionCheck::~ResolutionCheck()
{
    // The worker uses the bus through a plain pointer, so the bus must outlive this wait.
    thread_.waitForDone();
}

void ResolutionCheck::measure(const SpreadList& spreads)
{
    std::vector<SpreadRef> list = spreads.toVector();
    std::set<std::string> keys;
    for (const PhotoRef& photo : photosToDraw(list))
        keys.insert(renderImageKey(*photo));
    // std::includes needs sorted ranges, which std::set gives. With {a, b, c} measured, {a, c} is
    // known, while {a, d} is measured afresh and replaces the table.
    const bool known = table_ && std::includes(measured_.begin(), measured_.end(), keys.begin(), keys.end());
    // Counted up even when nothing is measured, so older answers are dropped: if run 1 finishes
    // after run 2 was asked for, 1 differs from 2 and its table is ignored.
    const int generation = ++generation_;
    if (known) {
        if (!ready_) {
            ready_ = true;
            Q_EMIT readyChanged();
        }
        return;
    }
    if (ready_) {
        ready_ = false;
        Q_EMIT readyChanged();
    }
    CommandBus* bus = &bus_;
    QtConcurrent::run(&thread_, [bus, list = std::move(list)] {
        // The bytes are only measured here, never kept.
        PrepareOptions options;
        options.keptBytes = 0;
        return std::make_shared<const RenderImageTable>(prepareRenderImages(*bus, list, {}, options));
    }).then(this, [this, generation, keys = std::move(keys)](std::shared_ptr<const RenderImageTable> table) {
        if (generation != generation_)
            return;
        table_ = std::move(table);
        measured_ = keys;
        ready_ = true;
        Q_EMIT readyChanged();
    });
}

std::vector<LowResolutionPhoto> ResolutionCheck::lowResolution(const std::vector<ExportEntry>& entries,
                                                               const AlbumSettings& settings, double dpi) const
{
    if (!ready_ || !table_)
        return {};
    return lowResolutionPhotos(entries, settings, *table_, dpi);
}

std::vector<PhotoOnSpread> ResolutionCheck::damaged(const std::vector<ExportEntry>& entries, const AlbumSettings& settings) const
{
    if (!ready_ || !table_)
        return {};
    return damagedPhotos(entries, settings, *table_);
}

std::vector<PreflightFinding> ResolutionCheck::preflight(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                                         const PreflightOptions& options) const
{
    if (!ready_ || !table_)
        return {};
    // Qualified, because the member of the same name hides the free function.
    return quillory::preflight(entries, settings, *table_, options);
}

} // namespace quillory
