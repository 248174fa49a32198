// The window's export: options kept for the session, the run on its own thread, the conflict
// question through the dialog's resolver, progress published and the closing notice.
#include "output/AlbumExport.h"
#include "output/OutputFixtures.h"
#include "session/PhotoPipelineFixture.h"

#include <QDir>

using namespace quillory;
using namespace quillory::testing;

namespace {

class AlbumExportTest : public PhotoPipelineFixture {
protected:
    // Starts a project and fills it with `spreads` spreads named s0, s1 and so on, all showing the
    // same red photo. The photo joins the session before the spreads that refer to it. No cover is
    // made, so the number of exported pages equals `spreads`.
    void openAlbum(int spreads)
    {
        session.project().startProject(squareAlbum("Trip"));
        const PhotoRef red = picturedPhoto("red", solidPicture(60, 40, QColor(200, 20, 20)));
        session.addPhotos({red});
        std::vector<SpreadRef> list;
        for (int i = 0; i < spreads; ++i)
            list.push_back(
                quillory::testing::spread({frameAt("l-1", 0, 0, 100, 100, red)}, {}, std::string("s").append(std::to_string(i))));
        session.changeSpreads(SpreadList(std::move(list)));
    }
};

TEST(ExportOptions, PrintAndProofChoices)
{
    // The proof choice sets 100 dpi and photo numbers together, and the print choice returns to
    // 300 dpi without numbers.
    ExportOptions options;
    EXPECT_EQ(options, (ExportOptions{"local", "all", "jpeg", 300, false, 1}));
    options.chooseProof();
    EXPECT_EQ(options.dpi, 100);
    EXPECT_TRUE(options.numbers);
    options.numbers = false; // the check box can change it afterwards
    options.choosePrint();
    EXPECT_EQ(options.dpi, 300);
    EXPECT_FALSE(options.numbers);

    EXPECT_EQ(conflictQuestion(1),
              QStringLiteral("1 file with the same name is already in that folder. Replace them, or keep both?"));
    EXPECT_EQ(conflictQuestion(2),
              QStringLiteral("2 files with the same name are already in that folder. Replace them, or keep both?"));
    // One of three steps gives 33 percent. A total of zero must give 0 rather than divide by it.
    EXPECT_EQ((ExportProgress{1, 3, QStringLiteral("x"), false}).percent(), 33);
    EXPECT_EQ((ExportProgress{0, 0, QStringLiteral("x"), false}).percent(), 0);
    // The last field marks an upload and selects this title; the label and the counts do not
    // affect it.
    EXPECT_EQ((ExportProgress{2, 3, QStringLiteral("x"), true}).title(), QStringLiteral("Uploading Proof\u2026"));
    EXPECT_EQ((ExportProgress{2, 3, QStringLiteral("x"), false}).count(), QStringLiteral("2 / 3"));
}

TEST_F(AlbumExportTest, RunsWithTheSessionsAlbumAndEndsWithANotice)
{
    openAlbum(2);
    const QString out = pathOf(QStringLiteral("out"));
    // Only the first of the two output names is taken, so the resolver must be asked about exactly
    // 1 file. The content is no picture, which the check on the replaced file depends on.
    writeFile(QStringLiteral("out/spread_1.jpg"), "old");
    AlbumExport exporter(session, bus);
    QStringList labels;
    // Records "-" when the progress has been cleared, since there is then no label to read.
    QObject::connect(&exporter, &AlbumExport::progressChanged,
                     [&] { labels << (exporter.progress() ? exporter.progress()->label : QStringLiteral("-")); });
    int asked = 0;
    // Answers at once with a finished future, so the export goes on without a real dialog.
    exporter.setConflictResolver([&](int count) {
        asked = count;
        return QtFuture::makeReadyFuture(ConflictAnswer::Replace);
    });

    // The folder must be lined up before the export asks for it; the second export below needs an
    // answer of its own.
    dialogs.answer({out});
    ExportOptions options;
    options.chooseProof();
    const ExportOutcome outcome = await(exporter.exportAlbum(options));
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Exported);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Exported 2 pages")));
    EXPECT_EQ(session.noticeBoard().notices().last().kind, NoticeKind::Success);
    EXPECT_EQ(exporter.options(), options) << "kept for the next opening of the dialog";
    // By the time the result arrives the exporter is idle again, so a window can start the next
    // export straight away.
    EXPECT_FALSE(exporter.progress());
    EXPECT_FALSE(exporter.isRunning());
    EXPECT_TRUE(labels.contains(QStringLiteral("Saving spread 2 of 2")));
    // The old bytes would load as a null image, so a valid one shows that the file was really
    // written over.
    EXPECT_FALSE(QImage(pathOf(QStringLiteral("out/spread_1.jpg"))).isNull()) << "replaced";

    // A failing write ends with its error as the notice.
    failCommand(QStringLiteral("write_image_file"), QStringLiteral("Permission denied (os error 13)"));
    dialogs.answer({out});
    // The write error reaches the user word for word, and the failure comes back as an outcome
    // rather than an exception.
    const ExportOutcome failed = await(exporter.exportAlbum(options));
    EXPECT_EQ(failed.kind, ExportOutcome::Kind::Failed);
    EXPECT_EQ(session.noticeBoard().notices().last().message, QStringLiteral("Permission denied (os error 13)"));
    EXPECT_EQ(session.noticeBoard().notices().last().kind, NoticeKind::Error);
}

} // namespace
