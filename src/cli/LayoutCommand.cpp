/*
 * Turns the words of a layout call into a request, runs the layout engine on it and prints the
 * proposals as indented JSON. The parse functions throw BadArgument at the first bad word, and
 * runLayout turns that into a one-line refusal with status 2. Otherwise layoutsFor picks the
 * engine function for the style, candidateJson converts each proposal, and isUsableLayout checks
 * the whole document before any of it is written, so a refused call prints nothing on standard
 * output.
 */
#include "LayoutCommand.h"

#include "WordText.h"
#include "document/Json.h"
#include "layout/EditorialLayouts.h"
#include "layout/PageLayouts.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>

namespace quillory::cli {

namespace {

constexpr int kMaxPhotos = 24;

// Carries the refusal's wording from the parse functions to runLayout, the one place that catches
// it.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Style { Edge, Editorial, Page };

// The initial values are the defaults for options left out; page and photos have no usable
// default, so parseRequest insists on both.
struct Request {
    PageInches page;
    double margin = 0;
    double gap = 0;
    std::vector<LayoutPhoto> photos;
    Style style = Style::Edge;
};

// A finite decimal number; `what` names it in the error.
double number(std::string_view word, const std::string& what)
{
    // The finiteness test also keeps NaN out, which would slip past the sign tests of the callers,
    // since ordered comparisons with it are false.
    const std::optional<double> value = decimalNumber(trimmedWord(word));
    if (!value || !std::isfinite(*value))
        throw BadArgument(what + " is not a number: \"" + wordText(word) + "\"");
    return *value;
}

PageInches parseSize(std::string_view value)
{
    // "12x8" splits into 12 and 8; "12" gives one part and "12x8x2" three, and both are refused.
    const std::vector<std::string_view> parts = splitWord(value, 'x');
    if (parts.size() != 2)
        throw BadArgument("--size needs WxH, for example 12x8: \"" + wordText(value) + "\"");
    const double width = number(parts[0], "--size width");
    const double height = number(parts[1], "--size height");
    if (width <= 0 || height <= 0)
        throw BadArgument("--size needs two positive numbers: \"" + wordText(value) + "\"");
    return {width, height};
}

double parseSpacing(std::string_view value, const std::string& option)
{
    const double spacing = number(value, option);
    if (spacing < 0)
        throw BadArgument(option + " must not be negative: \"" + wordText(value) + "\"");
    return spacing;
}

std::vector<LayoutPhoto> parseRatios(std::string_view value)
{
    std::vector<LayoutPhoto> photos;
    for (const std::string_view word : splitWord(value, ',')) {
        const double ratio = number(word, "--ratios entry");
        if (ratio <= 0)
            throw BadArgument("--ratios entries must be positive: \"" + wordText(word) + "\"");
        photos.push_back(LayoutPhoto{ratio, false, std::nullopt});
    }
    // Counting after the loop lets the message give the real number of photos, for example 30.
    if (photos.size() > static_cast<std::size_t>(kMaxPhotos))
        throw BadArgument("--ratios holds " + std::to_string(photos.size()) + " photos; a spread holds at most "
                          + std::to_string(kMaxPhotos));
    return photos;
}

// A set drops repeats, so "1,1,2" marks photos 1 and 2. The upper bound is left to parseRequest,
// which knows how many photos there are.
std::set<int> parseIndices(std::string_view value)
{
    std::set<int> indices;
    for (const std::string_view word : splitWord(value, ',')) {
        const std::optional<int> index = wholeNumber(trimmedWord(word));
        if (!index || *index < 0)
            throw BadArgument("--smart-square needs photo indices counted from 0: \"" + wordText(word) + "\"");
        indices.insert(*index);
    }
    return indices;
}

Style parseStyle(std::string_view value)
{
    if (value == "edge")
        return Style::Edge;
    if (value == "editorial")
        return Style::Editorial;
    if (value == "page")
        return Style::Page;
    throw BadArgument("--style is edge, editorial or page: \"" + wordText(value) + "\"");
}

// Takes the options in any order, and a repeated option replaces its earlier value. Required
// options are checked after the loop, so with both missing the message names --size.
Request parseRequest(const Words& args)
{
    Request request;
    bool haveSize = false;
    // Both are only noted in the loop and parsed after it, because --smart-square may come before
    // --ratios and its indices can be checked only against the finished photo list. The views
    // point into args, which outlives this call.
    std::optional<std::string_view> ratios;
    std::optional<std::string_view> smartSquare;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::string_view value;
        const size_t equals = option.find('=');
        // "--gap=4" splits at the first equals sign into --gap and 4. A plain "--gap" takes the
        // next word as its value, even one that starts with dashes.
        if (option.starts_with("--") && equals != std::string_view::npos && equals > 0) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        } else {
            if (i + 1 >= args.size())
                throw BadArgument(option.starts_with("--") ? wordText(option) + " needs a value"
                                                           : "unexpected argument \"" + wordText(option) + "\"");
            value = args[++i];
        }
        if (option == "--size") {
            request.page = parseSize(value);
            haveSize = true;
        } else if (option == "--margin") {
            request.margin = parseSpacing(value, "--margin");
        } else if (option == "--gap") {
            request.gap = parseSpacing(value, "--gap");
        } else if (option == "--ratios") {
            ratios = value;
        } else if (option == "--smart-square") {
            smartSquare = value;
        } else if (option == "--style") {
            request.style = parseStyle(value);
        } else {
            throw BadArgument("unknown option \"" + wordText(option) + "\"");
        }
    }
    if (!haveSize)
        throw BadArgument("--size is required");
    if (!ratios)
        throw BadArgument("--ratios is required");
    request.photos = parseRatios(*ratios);
    if (smartSquare)
        for (const int index : parseIndices(*smartSquare)) {
            // With three photos the valid indices are 0 to 2, so 3 is refused here before it can
            // be used as a subscript.
            if (static_cast<std::size_t>(index) >= request.photos.size())
                throw BadArgument("--smart-square index " + std::to_string(index) + " is past the last photo");
            request.photos[static_cast<std::size_t>(index)].smartSquare = true;
        }
    return request;
}

Json slotsJson(const PageSlots& pageSlots)
{
    Json list = Json::array();
    for (const CandidateSlot& slot : pageSlots) {
        Json item = Json::object();
        item["photoIndex"] = slot.photoIndex;
        item["x"] = slot.x;
        item["y"] = slot.y;
        item["w"] = slot.w;
        item["h"] = slot.h;
        // Optional values are left out when unset, so readers of the JSON must test for the key
        // and not for null.
        if (slot.cropCost)
            item["cropCost"] = *slot.cropCost;
        if (slot.photoRatio)
            item["photoRatio"] = *slot.photoRatio;
        list.push_back(std::move(item));
    }
    return list;
}

Json candidateJson(const LayoutCandidate& candidate)
{
    Json item = Json::object();
    item["left"] = slotsJson(candidate.left);
    item["right"] = slotsJson(candidate.right);
    item["leftCount"] = candidate.leftCount;
    item["rightCount"] = candidate.rightCount;
    if (candidate.score)
        item["score"] = *candidate.score;
    if (candidate.sizeRatio)
        item["sizeRatio"] = *candidate.sizeRatio;
    item["backgroundCrop"] = candidate.backgroundCrop;
    if (candidate.name)
        item["name"] = *candidate.name;
    if (candidate.style)
        item["style"] = *candidate.style;
    return item;
}

// A single-page layout shown as a candidate with every photo on the left page, scored by
// the page score it was ranked by.
LayoutCandidate pageCandidate(const PageSlots& pageSlots)
{
    LayoutCandidate candidate;
    candidate.left = pageSlots;
    candidate.leftCount = static_cast<int>(pageSlots.size());
    candidate.score = scoreSlots(pageSlots);
    return candidate;
}

std::vector<LayoutCandidate> layoutsFor(const Request& request)
{
    const LayoutOptions options{request.page, pageSpacing(request.page, request.margin, request.gap)};
    switch (request.style) {
    case Style::Edge:
        return smartSpreadLayouts(request.photos, options);
    case Style::Editorial:
        return editorialLayouts(request.photos, options);
    case Style::Page:
        // Leaves the switch for the code below, which wraps single pages as candidates so that all
        // three styles share one output form.
        break;
    }
    std::vector<LayoutCandidate> candidates;
    for (const PageSlots& layout : pageLayouts(request.photos, options))
        candidates.push_back(pageCandidate(layout));
    return candidates;
}

// True when every number of the document is finite and every frame has an area: extreme
// sizes and ratios can overflow or vanish inside the engine.
bool isUsableLayout(const Json& value)
{
    // Integers need no test, as they cannot be infinite or NaN; a non-finite float would otherwise
    // be written as null by dump.
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_object()) {
        // Frames are recognised by having both w and h. The negated greater-than refuses NaN along
        // with zero and negative sizes.
        if (value.contains("w") && value.contains("h") && !(value["w"].get<double>() > 0 && value["h"].get<double>() > 0))
            return false;
        for (const auto& member : value)
            if (!isUsableLayout(member))
                return false;
    }
    if (value.is_array())
        for (const auto& item : value)
            if (!isUsableLayout(item))
                return false;
    return true;
}

int refuse(const std::string& problem)
{
    // The first "layout" opens the message, the second picks the help page it points to.
    return wrongCall("layout: " + problem, "layout");
}

} // namespace

int runLayout(const Words& args)
{
    Request request;
    try {
        request = parseRequest(args);
    } catch (const BadArgument& error) {
        return refuse(error.what());
    }
    Json document = Json::array();
    for (const LayoutCandidate& candidate : layoutsFor(request))
        document.push_back(candidateJson(candidate));
    if (!isUsableLayout(document))
        return refuse("these sizes and ratios give no finite layout; use less extreme values");
    const std::string output = document.dump(2);
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace quillory::cli
