#pragma once
// Imports pause while the application's windows are all hidden or minimised.

#include <QFuture>

namespace quillory {

// Finishes at once when a top-level window is shown (or there is none, as in tools and tests),
// else when one becomes visible.
QFuture<void> waitUntilVisible();

} // namespace quillory
