/*
 * Runs photo imports from start to finish against a real command bus and small files in a
 * temporary folder, then checks the pool, the notices, the log and the progress signals. Files
 * enter as a picked list, as dropped files, as dropped paths or through the scripted picker. Each
 * run returns a future, and the fixture's await turns the event loop until it finishes, so the
 * checks after it see the end state. Steps within a test share one session and build on the pool
 * and notices left by earlier steps. Two plain tests check name ordering and notice wording
 * without a session.
 */
#include "session/PhotoImport.h"

#include "session/PhotoPipelineFixture.h"
#include "session/NaturalNameOrder.h"

#include <QRandomGenerator>

using namespace quillory;
using namespace quillory::testing;

class PhotoImportTest : public PhotoPipelineFixture {
protected:
    // Built after the base fixture's session and bus. The importer takes the pipeline, so the
    // pipeline has to be declared first.
    ImagePipeline pipeline{bus};
    PhotoImport imports{session, pipeline, bus};

    void SetUp() override { session.project().startProject(albumSettings()); }

    // Reads the size from disk, so the file must be written before this is called. A missing file
    // would give 0, which the duplicates test uses for an unknown size.
    PickedFile picked(const QString& path) const
    {
        return PickedFile{path, QFileInfo(path).fileName(), double(QFileInfo(path).size())};
    }

    QList<PickedFile> pickedFolder(const QStringList& paths) const
    {
        QList<PickedFile> files;
        for (const QString& path : paths)
            files << picked(path);
        return files;
    }
};

TEST(NaturalNameOrder, NumbersByValueLettersWithoutCaseOrAccents)
{
    // The expected order is a sign: -1 when a comes first, 0 when both rank equal, 1 when b comes
    // first.
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Digit runs compare as numbers, so IMG_9 precedes IMG_10 although the character 9 sorts after
    // 1. Leading zeros do not count, which makes photo007 equal to photo7. Ä ranks as a, so b.jpg
    // comes after it. The last pair holds numbers too large for 64 bits, so converting the digits
    // to an integer would not order them.
    const Case cases[] = {
        {"img_1.jpg", "IMG_9.jpg", -1},
        {"IMG_9.jpg", "IMG_10.jpg", -1},
        {"IMG_2", "img_10", -1},
        {"photo007", "photo7", 0},
        {"Été.jpg", "ete.jpg", 0},
        {"b.jpg", "Ä.jpg", 1},
        {"a", "a1", -1},
        {"x99999999999999999999", "x100000000000000000000", -1},
    };
    for (const Case& c : cases) {
        const int order = naturalNameCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Reduces the result to its sign, so the comparison may return any magnitude: 5 becomes 1,
        // -3 becomes -1 and 0 stays 0.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
}

TEST_F(PhotoImportTest, PickedFilesArriveInNaturalOrder)
{
    // Handed over as 9, 10, 1, an order that is neither the natural one nor its reverse, so the
    // expected pool order shows that the run sorts.
    const QList<PickedFile> files =
        pickedFolder({writeJpeg("IMG_9.jpg", 60, 40), writeJpeg("IMG_10.jpg", 61, 40), writeJpeg("img_1.jpg", 62, 40)});
    await(imports.importPicked(files));
    EXPECT_EQ(poolNames(), (QStringList{"img_1.jpg", "IMG_9.jpg", "IMG_10.jpg"}));
    for (const PhotoRef& photo : session.photos()) {
        EXPECT_TRUE(photo->path.has_value());
        EXPECT_FALSE(photo->displayReady) << "shown from the original until a display copy is made";
    }
}

TEST_F(PhotoImportTest, DuplicatesByNameAndSizeAreSkipped)
{
    const QList<PickedFile> folder = pickedFolder({writeJpeg("a.jpg", 60, 40), writeJpeg("b.jpg", 70, 40)});
    await(imports.importPicked(folder));
    ASSERT_EQ(session.photos().size(), 2u);
    // The same folder again adds nothing.
    await(imports.importPicked(folder));
    EXPECT_EQ(session.photos().size(), 2u);

    // Equal names and sizes from two folders: only the first is imported, whichever answers first.
    const QByteArray same = encoded(gradientPicture(80, 50), "JPEG", 90);
    // The two files share name and bytes and differ only in folder, so name and size match. The
    // pool grows from 2 to 3, and the path check below shows that the file listed first was kept.
    const QString first = writeFile("one/IMG.jpg", same);
    const QString second = writeFile("two/IMG.jpg", same);
    await(imports.importPicked({picked(first), picked(second)}));
    ASSERT_EQ(session.photos().size(), 3u);
    EXPECT_EQ(session.photos().back()->path, first.toStdString());

    // Size unknown (a drop): found out after import, still a duplicate.
    await(imports.importPicked({PickedFile{second, "IMG.jpg", 0}}));
    EXPECT_EQ(session.photos().size(), 3u);
}

TEST_F(PhotoImportTest, NativeDropImportsOnlyPhotoFiles)
{
    // The upper-case extension checks that photo files are recognised without regard to case.
    const QString photo = writeJpeg("a.JPG");
    const QString notes = writeFile("notes.txt", "shopping list");
    const QString heic = writeFile("b.heic", "not for us");
    await(imports.importDroppedPaths({notes, photo, heic}));
    EXPECT_EQ(poolNames(), QStringList{"a.JPG"});
    // The skipped names are sorted in the notice: notes.txt was dropped before b.heic but is
    // listed after it.
    EXPECT_EQ(noticeTexts(), QStringList{"2 files skipped: b.heic, notes.txt"});
    EXPECT_EQ(session.photos()[0]->size, QFileInfo(photo).size()) << "the size comes from the rendition";

    // Two of the four paths survive. p.TIFF passes whatever its case, and q.bmp is cut from a path
    // with backslashes. "/z/" has no file name, and r.gif.txt counts as .txt because the last
    // extension decides.
    const QList<PickedFile> kept = droppedPhotoFiles({"/x/p.TIFF", "C:\\y\\q.bmp", "/z/", "/z/r.gif.txt"});
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[1].name, QStringLiteral("q.bmp"));
    // A bare path brings no size, so it stays 0 here and is filled in by the import.
    EXPECT_EQ(kept[0].size, 0);
}

TEST(ImportNotice, NamesWhatWasSkippedAndWhatIsDamaged)
{
    // In natural order these are 1, 2, 4, 5, 6, 7, 10. The notice names the first five and counts
    // img_7 and img_10 as "and 2 more".
    const QStringList seven{"img_7.jpg", "img_2.jpg", "img_10.jpg", "img_4.jpg", "img_5.jpg", "img_6.jpg", "img_1.jpg"};
    // Covers the notice alone: no names give an empty text, one name takes the singular, and when
    // both lists have names the skipped part comes before the damaged part.
    struct Case {
        QStringList skipped;
        QStringList damaged;
        const char* notice;
    } cases[] = {
        {{}, {}, ""},
        {{"b.jpg"}, {}, "1 file skipped: b.jpg"},
        {{"notes.txt", "fake.jpg"}, {}, "2 files skipped: fake.jpg, notes.txt"},
        {{}, {"truncated.jpg"}, "1 damaged photo: truncated.jpg"},
        {{}, {"IMG_10.jpg", "IMG_9.jpg"}, "2 damaged photos: IMG_9.jpg, IMG_10.jpg"},
        {{"fake.jpg", "notes.txt"},
         {"truncated.jpg"},
         "2 files skipped: fake.jpg, notes.txt \u00b7 1 damaged photo: truncated.jpg"},
        {seven, {}, "7 files skipped: img_1.jpg, img_2.jpg, img_4.jpg, img_5.jpg, img_6.jpg and 2 more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importNotice(c.skipped, c.damaged), QString::fromUtf8(c.notice));
}

// A file cut short mid-scan joins the pool marked damaged; files that are no photos, or no
// pictures at all, are skipped; one notice at the end says both. Files dropped on the pool
// (typed by their names) and files dropped by path end alike.
TEST_F(PhotoImportTest, DamagedAndUnreadableFilesEndTheRunWithOneNotice)
{
    // Cutting the encoded bytes in half leaves the start of a real JPEG, unlike the noise and the
    // plain text, which only carry a .jpg name.
    const QByteArray jpeg = encoded(gradientPicture(320, 240), "JPEG", 90);
    QByteArray noise(8192, Qt::Uninitialized);
    // A fixed seed gives the same noise in every run, so the outcome cannot vary with the bytes.
    QRandomGenerator random(7);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    const QStringList paths{writeFile("truncated.jpg", jpeg.left(jpeg.size() / 2)), writeFile("random.jpg", noise),
                            writeFile("fake.jpg", "plain words, not a picture"), writeFile("notes.txt", "shopping list"),
                            writeJpeg("whole.jpg", 320, 240)};
    QList<PhotoFile> typed;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        // The type follows the name alone, so random.jpg and fake.jpg claim to be JPEGs and can
        // only be turned down by their content. The bytes are null, which leaves the path as the
        // source.
        typed << PhotoFile{nullptr, name, name.endsWith(".txt") ? "text/plain" : "image/jpeg", path,
                           double(QFileInfo(path).size())};
    }
    const QString notice =
        QStringLiteral("3 files skipped: fake.jpg, notes.txt, random.jpg \u00b7 1 damaged photo: truncated.jpg");
    for (const bool byPath : {false, true}) {
        SCOPED_TRACE(byPath ? "dropped by path" : "dropped on the pool");
        // A new album for each route empties the pool; otherwise the second pass would find the
        // first pass's photos and skip them as duplicates.
        session.project().goHome();
        session.project().startProject(albumSettings("Damaged"));
        // Counted just before the run, so mid(before) below yields only the notices this run
        // added.
        const qsizetype before = noticeTexts().size();
        await(byPath ? imports.importDroppedPaths(paths) : imports.importDropped(typed));
        EXPECT_EQ(noticeTexts().mid(before), QStringList{notice});
        EXPECT_EQ(session.noticeBoard().notices().back().kind, NoticeKind::Error);
        ASSERT_EQ(poolNames(), (QStringList{"truncated.jpg", "whole.jpg"}));
        EXPECT_TRUE(session.photos()[0]->damaged);
        EXPECT_FALSE(session.photos()[1]->damaged);
    }

    // A run with nothing to say ends quietly.
    const qsizetype before = noticeTexts().size();
    await(imports.importDroppedPaths({writeJpeg("quiet.jpg")}));
    EXPECT_EQ(noticeTexts().size(), before);
}

TEST_F(PhotoImportTest, UnreadableFileIsSkippedWithOneNoticeAndTheRunGoesOn)
{
    // Has to exist before the run starts, as it collects only what is logged during its lifetime.
    LogCapture log;
    const QList<PickedFile> files =
        pickedFolder({writeJpeg("good1.jpg", 60, 40), writeFile("broken.jpg", "not a picture"), writeJpeg("good2.jpg", 70, 40)});
    await(imports.importPicked(files));
    EXPECT_EQ(poolNames(), (QStringList{"good1.jpg", "good2.jpg"}));
    EXPECT_EQ(noticeTexts(), QStringList{"1 file skipped: broken.jpg"});
    EXPECT_EQ(session.noticeBoard().notices().front().kind, NoticeKind::Error);
    // The broken file fails twice, first in the native import and then in the fallback decode, and
    // only then counts as skipped.
    EXPECT_TRUE(log.contains("Native import failed, falling back to webview decode"));
    EXPECT_TRUE(log.contains("Failed to load picked photo"));
    // A skipped file must not leave the progress or the importing flag set once the run is over.
    EXPECT_FALSE(session.importProgress());
    EXPECT_FALSE(session.isImporting());
}

TEST_F(PhotoImportTest, EachBatchJoinsThePoolInOneStepWithProgress)
{
    // Five files in batches of two join as 2, 2 and 1, which gives the pool sizes 2, 4 and 5.
    imports.setBatchSize(2);
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << writeJpeg(QStringLiteral("p%1.jpg").arg(i), 50 + i, 40);
    QList<std::pair<int, int>> progress;
    QList<int> poolSizes;
    QList<bool> importing;
    QList<bool> autosaveDue;
    QObject::connect(&session, &DesignerSession::importProgressChanged, [&] {
        const auto p = session.importProgress();
        // The pair -1, -1 records that the progress was cleared, as opposed to a run standing at
        // 0.
        progress.append(p ? std::pair{p->done, p->total} : std::pair{-1, -1});
    });
    QObject::connect(&session, &DesignerSession::photosChanged, [&] {
        poolSizes.append(int(session.photos().size()));
        // Read inside the signal, at the moment a batch joins, because the state after the run is
        // different.
        autosaveDue.append(session.project().hasPendingAutosave());
    });
    QObject::connect(&session, &DesignerSession::importingChanged, [&] { importing.append(session.isImporting()); });

    await(imports.importPicked(pickedFolder(paths)));
    EXPECT_EQ(poolSizes, (QList<int>{2, 4, 5}));
    // One report at the start, one after each batch and one when the progress is cleared.
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{0, 5}, {2, 5}, {4, 5}, {5, 5}, {-1, -1}}));
    EXPECT_EQ(importing, (QList<bool>{true, false}));
    EXPECT_EQ(autosaveDue, (QList<bool>{false, false, false})) << "held back during the run";
    EXPECT_TRUE(session.project().hasPendingAutosave()) << "due once the run ended";
}

TEST_F(PhotoImportTest, ImportPhotographsRunsThePicker)
{
    // The answer is scripted before the run because the picker asks for it during the run.
    dialogs.cancelNext();
    await(imports.importPhotographs());
    EXPECT_TRUE(session.photos().empty());

    dialogs.answer({writeJpeg("z.jpg"), writeJpeg("y.jpg")});
    await(imports.importPhotographs());
    EXPECT_EQ(poolNames(), (QStringList{"y.jpg", "z.jpg"}));

    LogCapture log;
    // Replaces the command on this test's bus, so from here on the picker fails instead of reading
    // the scripted answers.
    failCommand("pick_photos", "dialog broke");
    await(imports.importPhotographs());
    EXPECT_TRUE(log.contains("Pick photos failed"));
    EXPECT_EQ(session.photos().size(), 2u);
    EXPECT_FALSE(session.importProgress());
}

TEST_F(PhotoImportTest, DroppedFilesKeepImagesAndSkipRepeatsWithinTheRun)
{
    const QByteArray jpeg = encoded(gradientPicture(90, 60), "JPEG", 90);
    // Both b.jpg entries carry the same bytes and a size of 0, so the repeat has to be noticed
    // within the run. The last entry has a path in place of bytes.
    const QList<PhotoFile> files{
        PhotoFile{toBytes(jpeg), "b.jpg", "image/jpeg", std::nullopt, 0},
        PhotoFile{toBytes("words"), "notes.txt", "text/plain", std::nullopt, 0},
        PhotoFile{toBytes(jpeg), "b.jpg", "image/jpeg", std::nullopt, 0},
        PhotoFile{nullptr, "a.jpg", "image/jpeg", writeJpeg("a.jpg"), 0},
    };
    await(imports.importDropped(files));
    EXPECT_EQ(poolNames(), (QStringList{"a.jpg", "b.jpg"}));
    // Index 1 is b.jpg, since a.jpg sorts before it although it was dropped last.
    const PhotoRef fromBytes = session.photos()[1];
    EXPECT_TRUE(fromBytes->displayReady) << "the host made both copies from the bytes";
    // The size was given as 0 and now equals the byte count.
    EXPECT_EQ(fromBytes->size, jpeg.size());
}

TEST_F(PhotoImportTest, ARunForAClosedAlbumAddsNothing)
{
    imports.setBatchSize(1);
    // The future is kept instead of awaited, so the album is closed and another opened before this
    // test turns the event loop for the run.
    QFuture<void> run = imports.importPicked(pickedFolder({writeJpeg("a.jpg", 60, 40), writeJpeg("b.jpg", 61, 40)}));
    session.project().goHome();
    session.project().startProject(albumSettings("Other"));
    await(run);
    // The open album is now "Other", and photos picked for the closed one must not land in it.
    EXPECT_TRUE(session.photos().empty());
    EXPECT_FALSE(session.isImporting());
}
