#pragma once
// A run's progress as the tool prints it: one line per step on standard error, such as
// "Saving spread 2 of 4 (2/4)". A step announced twice in a row (the run's preparation, then
// the picture preparation's) reads as one.

#include "output/ExportProgress.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace quillory::cli {

inline std::function<void(const std::optional<ExportProgress>&)> progressLines()
{
    auto shown = std::make_shared<std::optional<ExportProgress>>();
    return [shown](const std::optional<ExportProgress>& progress) {
        if (!progress || progress == *shown)
            return;
        *shown = progress;
        std::fprintf(stderr, "%s (%d/%d)\n", qPrintable(progress->label), progress->current, progress->total);
    };
}

} // namespace quillory::cli
