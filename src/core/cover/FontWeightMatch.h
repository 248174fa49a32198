#pragma once
// Which of a family's weights stands in for a requested one, by the font matching rule of
// style sheets, so that a title set at 600 picks the same face wherever it is drawn.

#include <optional>
#include <vector>

namespace quillory {

// For a request from 400 to 500: the weights from the request up to 500 (lightest first),
// then the lighter ones (heaviest first), then those above 500 (lightest first). Below 400:
// lighter or equal (heaviest first), then heavier (lightest first). Above 500: heavier or
// equal (lightest first), then lighter (heaviest first). None when there is no weight.
std::optional<int> matchFontWeight(const std::vector<int>& available, int requested);

} // namespace quillory
