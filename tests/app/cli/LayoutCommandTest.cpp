// Runs quillory-cli layout as a user would and reads its JSON back.
#include "document/Json.h"
#include "layout/EditorialLayouts.h"
#include "layout/PageLayouts.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"
#include "support/CliRun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Starts the real tool with "layout" in front of args and returns its exit code and both streams.
// The runtime directory is new for each run, and the offscreen platform lets the tool run without
// a display.
CliRun runCli(const QStringList& args)
{
    QTemporaryDir runtime;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(cliPath(), QStringList{QStringLiteral("layout")} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

class LayoutCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test bodies from running, so a missing tool shows as skipped
        // and not as failed.
        if (!QFileInfo::exists(cliPath()))
            GTEST_SKIP() << "build the quillory-cli target to run these";
    }
};

// Every field the command prints, compared exactly with the engine's own answer.
void expectSameCandidates(const Json& printed, const std::vector<LayoutCandidate>& expected)
{
    // The loops below index the printed list by the expected size, so a difference in length must
    // stop here.
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c) {
        const Json& item = printed[c];
        const LayoutCandidate& want = expected[c];
        EXPECT_EQ(item["leftCount"].get<int>(), want.leftCount);
        EXPECT_EQ(item["rightCount"].get<int>(), want.rightCount);
        EXPECT_EQ(item["backgroundCrop"].get<bool>(), want.backgroundCrop);
        // Presence must match both ways: a score printed where the engine has none fails too.
        // sizeRatio, name and photoRatio are compared only where the engine sets them.
        EXPECT_EQ(item.contains("score"), want.score.has_value());
        if (want.score) {
            // Exact equality on doubles holds only if the command prints enough digits to read
            // back the same value.
            EXPECT_EQ(item["score"].get<double>(), *want.score) << "candidate " << c;
        }
        if (want.sizeRatio) {
            EXPECT_EQ(item["sizeRatio"].get<double>(), *want.sizeRatio);
        }
        if (want.name) {
            EXPECT_EQ(item["name"].get<std::string>(), *want.name);
        }
        for (const auto& [key, page] : {std::pair{"left", &want.left}, std::pair{"right", &want.right}}) {
            ASSERT_EQ(item[key].size(), page->size());
            for (std::size_t i = 0; i < page->size(); ++i) {
                const Json& s = item[key][i];
                const CandidateSlot& w = (*page)[i];
                EXPECT_EQ(s["photoIndex"].get<int>(), w.photoIndex);
                EXPECT_EQ(s["x"].get<double>(), w.x);
                EXPECT_EQ(s["y"].get<double>(), w.y);
                EXPECT_EQ(s["w"].get<double>(), w.w);
                EXPECT_EQ(s["h"].get<double>(), w.h);
                // Only the presence of cropCost is compared here, not its value.
                EXPECT_EQ(s.contains("cropCost"), w.cropCost.has_value());
                if (w.photoRatio) {
                    EXPECT_EQ(s["photoRatio"].get<double>(), *w.photoRatio);
                }
            }
        }
    }
}

} // namespace

TEST_F(LayoutCommand, PrintsTheWorkedPageExampleUnrounded)
{
    const CliRun run = runCli({"--size", "10x10", "--ratios", "1.5,1.5", "--style", "page"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const Json printed = Json::parse(run.out.toStdString());
    ASSERT_EQ(printed.size(), 2u);
    // Stacked first (0.288 crop each, score 0.770), side by side second (3.099 each, −1.479).
    EXPECT_EQ(printed[0]["left"][1]["y"].get<double>(), 50);
    // The stacked slots are 10 by 5, ratio 2 against the photos' 1.5. Side by side they are 5 by
    // 10, ratio 0.5, which is much further off and crops more.
    EXPECT_NEAR(printed[0]["left"][0]["cropCost"].get<double>(), 0.288, 0.0005);
    EXPECT_NEAR(printed[0]["score"].get<double>(), 0.770, 0.0005);
    EXPECT_NEAR(printed[1]["left"][0]["cropCost"].get<double>(), 3.099, 0.0005);
    EXPECT_NEAR(printed[1]["score"].get<double>(), -1.479, 0.0005);
    // The page style fills a single page, so no photo goes to the right.
    EXPECT_EQ(printed[1]["rightCount"].get<int>(), 0);

    // The same input given to the engine directly. The tolerance above would accept a score
    // rounded to 0.770; this comparison would not.
    const std::vector<PageSlots> layouts = pageLayouts({{1.5, false, {}}, {1.5, false, {}}}, {{10, 10}, std::nullopt});
    EXPECT_EQ(printed[0]["score"].get<double>(), scoreSlots(layouts[0])) << "full precision";
}

TEST_F(LayoutCommand, EdgeAndEditorialListsAreTheEnginesOwn)
{
    // The same photos as on the command line: the flag is set at index 1, which --smart-square 1
    // names counting from zero.
    const std::vector<LayoutPhoto> photos = {{1.5, false, {}}, {1.25, true, {}}, {0.75, false, {}}, {1.5, false, {}}};
    const LayoutOptions options{{12, 8}, pageSpacing(PageInches{12, 8}, 10, 5)};

    const CliRun edge =
        runCli({"--size", "12x8", "--margin", "10", "--gap", "5", "--ratios", "1.5,1.25,0.75,1.5", "--smart-square", "1"});
    ASSERT_EQ(edge.exitCode, 0) << edge.err.constData();
    const Json edgeJson = Json::parse(edge.out.toStdString());
    expectSameCandidates(edgeJson, smartSpreadLayouts(photos, options));
    // Without this check the comparison could pass with no square variant on either side.
    bool anyVariant = false;
    for (const Json& item : edgeJson)
        anyVariant = anyVariant || item["backgroundCrop"].get<bool>();
    EXPECT_TRUE(anyVariant) << "the smart-square photo gives square variants";

    // Uses the --name=value form, so both spellings are covered. It leaves out --smart-square
    // although photos has the flag, so the match relies on editorialLayouts giving the same result
    // either way.
    const CliRun editorial = runCli({"--size=12x8", "--margin=10", "--gap=5", "--ratios=1.5,1.25,0.75,1.5", "--style=editorial"});
    ASSERT_EQ(editorial.exitCode, 0) << editorial.err.constData();
    const Json editorialJson = Json::parse(editorial.out.toStdString());
    expectSameCandidates(editorialJson, editorialLayouts(photos, options));
    // style is not among the fields the helper compares.
    EXPECT_EQ(editorialJson[5]["style"].get<std::string>(), "editorial");
}

TEST_F(LayoutCommand, SevenPhotosSplitByTemplate)
{
    const CliRun run = runCli({"--size", "12x8", "--ratios", "1,1,1,1,1,1,1", "--style", "editorial"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    std::vector<int> leftCounts;
    for (const Json& item : Json::parse(run.out.toStdString()))
        leftCounts.push_back(item["leftCount"].get<int>());
    // One entry for each of the six layouts, in printed order: 3 puts three of the seven photos on
    // the left, 4 puts four.
    EXPECT_EQ(leftCounts, (std::vector<int>{3, 4, 4, 3, 4, 4}));
}

TEST_F(LayoutCommand, ABadArgumentIsOneLineAndExitCodeTwo)
{
    // 24 repeats and a last 1 make 25 ratios, more than the command takes.
    const QString many = QStringLiteral("1,").repeated(24) + QStringLiteral("1");
    // The first two rows each lack a required option, and the last gives one without its value.
    // Smart-square index 2 is out of range because two ratios have the indexes 0 and 1.
    const std::vector<QStringList> cases = {
        {"--ratios", "1.5"},
        {"--size", "12x8"},
        {"--size", "12", "--ratios", "1"},
        {"--size", "0x8", "--ratios", "1"},
        {"--size", "12x8", "--ratios", "1,abc"},
        {"--size", "12x8", "--ratios", "1,-2"},
        {"--size", "12x8", "--ratios", many},
        {"--size", "12x8", "--ratios", "1,1", "--smart-square", "2"},
        {"--size", "12x8", "--ratios", "1", "--style", "fancy"},
        {"--size", "12x8", "--ratios", "1", "--margin", "-1"},
        {"--size", "12x8", "--ratios", "1", "--colour", "red"},
        {"--size", "12x8", "--ratios"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("layout: ")) << run.err.constData();
        // A single newline means that the error is one line, with no usage text after it.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
    }
}
