/*
 * Follows pool photos whose original files are missing, changed on disk or swapped for another
 * picture. Relinking and reloading put a new photo object under the old id into the pool and into
 * the frames that show it, without adding an undo step, whereas replacing a frame's picture is an
 * edit that can be undone. Tests script the dialog answer or rewrite the file first, then await
 * the operation and read the session again. The watcher tests add a timed check on top of the same
 * objects and wait in multiples of its interval.
 */
#include "session/CoverEdits.h"
#include "session/OriginalsWatcher.h"
#include "session/PhotoOriginals.h"

#include "session/DisplayLoader.h"
#include "session/ImagePipeline.h"
#include "session/PhotoPipelineFixture.h"
#include "session/SpreadBuilders.h"

using namespace quillory;
using namespace quillory::testing;

class PhotoOriginalsTest : public PhotoPipelineFixture {
protected:
    // The loader's callback uses the pipeline, and the originals object takes both, so the three
    // must stay declared in this order.
    ImagePipeline pipeline{bus};
    DisplayLoader displays{[this](const PhotoRef& photo) { return pipeline.displayRenditionFor(photo); }};
    PhotoOriginals originals{session, pipeline, displays, bus};

    void SetUp() override { session.project().startProject(albumSettings()); }

    // A photo of an opened album whose original is no longer where it was.
    static PhotoRef missingPhoto(const std::string& id, const std::string& name, double size = 0)
    {
        auto p = std::make_shared<PoolPhoto>();
        p->id = id;
        p->name = name;
        p->size = size;
        p->path = "/gone/" + name;
        // The locate tests read this flag: it is cleared when a photo is relinked and stays set
        // while the original is still missing.
        p->needsFull = true;
        // The thumbnail is made in memory, as there is no file behind the path to make one from.
        p->thumbBlob = pngBytes(testPicture(40, 30, false));
        return p;
    }

    // A photo imported from a file written now.
    PhotoRef importedPhoto(const QString& name, int width, int height)
    {
        // Goes straight through the pipeline and not through an import run, so the photo is in no
        // pool until the test puts it there. Writing the same name again later changes the file
        // behind this photo.
        const QString path = writeJpeg(name, width, height);
        return await(pipeline.importFile(PhotoFile{nullptr, name, {}, path, double(QFileInfo(path).size())}));
    }

    // The pool, and one spread whose left page shows `left` and whose right page shows `right`.
    void placeOnSpread(const std::vector<PhotoRef>& pool, const PhotoRef& left, const PhotoRef& right = nullptr)
    {
        session.setPhotos(PhotoList(pool));
        // Both pages get a frame in any case; without a right photo the right frame is simply
        // empty.
        SlotList leftFrames{frameAt("l1", 10, 10, 80, 80, left)};
        SlotList rightFrames{frameAt("r1", 10, 10, 80, 80, right)};
        session.changeSpreads(SpreadList({spreadOf(leftFrames, rightFrames)}));
    }

    // Looks the slot up in the current spreads at each call, so a check after a reload or an undo
    // sees the new state. The page must hold a frame, because index 0 is taken without a test.
    const Slot& frame(PageSide side = PageSide::Left) const { return *session.spreads()[0]->page(side)[0]; }
    std::vector<std::string> poolIds() const { return idsOf(session.photos().toVector()); }
};

TEST_F(PhotoOriginalsTest, LocateRelinksByNameAndKeepsEveryPlace)
{
    const PhotoRef beach = missingPhoto("beach", "beach.jpg");
    const PhotoRef party = missingPhoto("party", "Party.jpg");
    const PhotoRef lost = missingPhoto("lost", "lost.jpg");
    placeOnSpread({beach, party, lost}, beach, party);
    session.setPhotosAwaitingOriginals({beach, party, lost});
    // Counted after the set-up, so any difference at the end could only come from relinking.
    const std::size_t steps = session.history().past.size();

    // Beach.JPG wins over beach.png by its full name; the other photo takes its file by stem.
    const QString beachFile = writeJpeg("moved/Beach.JPG", 90, 60);
    writeJpeg("moved/beach.png", 30, 30);
    const QString partyFile = writeJpeg("moved/party.jpeg", 60, 90);
    // beach.png is offered first, so taking the first file with a matching stem would link the
    // wrong picture. Party.jpg has no full-name match and gets party.jpeg, equal by stem without
    // regard to case. Nothing matches lost.jpg.
    dialogs.answer({pathOf("moved/beach.png"), beachFile, partyFile});
    await(originals.locateOriginals());

    EXPECT_EQ(poolIds(), (std::vector<std::string>{"beach", "party", "lost"}));
    const PhotoRef relinked = session.photos()[0];
    EXPECT_EQ(relinked->path, beachFile.toStdString());
    EXPECT_FALSE(relinked->needsFull);
    // The file found is 90 by 60, so the ratio is 1.5, taken from the new picture.
    EXPECT_NEAR(relinked->aspectRatio, 1.5, 0.01);
    EXPECT_EQ(frame(PageSide::Left).image, relinked) << "the frame shows the relinked photo";
    EXPECT_EQ(frame(PageSide::Right).image, session.photos()[1]);
    EXPECT_EQ(session.photos()[1]->path, partyFile.toStdString());
    EXPECT_TRUE(session.photos()[2]->needsFull);
    EXPECT_EQ(session.history().past.size(), steps) << "relinking is not an edit";
    ASSERT_EQ(session.photosAwaitingOriginals().size(), 1);
    EXPECT_EQ(session.photosAwaitingOriginals()[0]->id, "lost");
    ASSERT_FALSE(session.noticeBoard().notices().isEmpty());
    EXPECT_EQ(session.noticeBoard().notices().back().message, "Relinked 2 files, 1 still missing");
    // Two photos were found, but one still missing is enough to make the notice an error.
    EXPECT_EQ(session.noticeBoard().notices().back().kind, NoticeKind::Error);
    EXPECT_TRUE(session.project().persistedPhotoIds().isEmpty());
    EXPECT_FALSE(originals.locateProgress());
}

TEST_F(PhotoOriginalsTest, LocateReportsWhatWasFound)
{
    const PhotoRef a = missingPhoto("a", "a.jpg");
    const PhotoRef b = missingPhoto("b", "b.jpg");
    const PhotoRef c = missingPhoto("c", "c.jpg");
    session.setPhotos(PhotoList({a, b, c}));
    session.setPhotosAwaitingOriginals({a, b, c});

    // A picked file that matches no waiting photo is not an import: it relinks nothing and all
    // three stay on the list.
    dialogs.answer({writeJpeg("elsewhere/unrelated.jpg")});
    await(originals.locateOriginals());
    EXPECT_EQ(session.noticeBoard().notices().back().message, "Relinked 0 files, 3 still missing");
    EXPECT_EQ(session.noticeBoard().notices().back().kind, NoticeKind::Error);
    EXPECT_EQ(session.photosAwaitingOriginals().size(), 3);
    // A deleted photo no longer waits.
    session.deletePhoto("c");
    EXPECT_EQ(session.photosAwaitingOriginals().size(), 2);

    // One found, none left: a success, and the banner's list empties.
    session.setPhotos(PhotoList({a}));
    // Starts over with a single waiting photo, so that one match leaves none missing. A.jpg
    // matches a.jpg despite the case.
    session.setPhotosAwaitingOriginals({a});
    dialogs.answer({writeJpeg("elsewhere/A.jpg")});
    await(originals.locateOriginals());
    EXPECT_EQ(session.noticeBoard().notices().back().message, "Relinked 1 file");
    EXPECT_EQ(session.noticeBoard().notices().back().kind, NoticeKind::Success);
    EXPECT_TRUE(session.photosAwaitingOriginals().isEmpty());

    // A cancelled picker changes nothing and says nothing.
    const int notices = int(session.noticeBoard().notices().size());
    // The picker returns without files, which must not be reported as "Relinked 0 files".
    dialogs.cancelNext();
    await(originals.locateOriginals());
    EXPECT_EQ(int(session.noticeBoard().notices().size()), notices);
}

TEST_F(PhotoOriginalsTest, LocateLeavesAPhotoWaitingWhenItsMatchCannotBeRead)
{
    const PhotoRef a = missingPhoto("a", "a.jpg");
    session.setPhotos(PhotoList({a}));
    session.setPhotosAwaitingOriginals({a});
    // The name matches but the content cannot be decoded, so a match by name alone must not count
    // as relinked.
    dialogs.answer({writeFile("found/a.jpg", "not a picture")});
    LogCapture log;
    await(originals.locateOriginals());
    EXPECT_TRUE(log.contains("Could not relink original"));
    EXPECT_TRUE(session.photos()[0]->needsFull);
    // The unreadable match is counted among the missing, not among the relinked.
    EXPECT_EQ(session.noticeBoard().notices().back().message, "Relinked 0 files, 1 still missing");
}

TEST_F(PhotoOriginalsTest, ReloadKeepsIdPlacesCropsAndHistory)
{
    // Placed ahead of the photo under test, so the id check below also proves that the reloaded
    // photo keeps its position at index 1.
    const PhotoRef first = importedPhoto("first.jpg", 64, 48);
    const PhotoRef photo = importedPhoto("photo.jpg", 80, 60);
    // The same photo on both pages checks that a reload reaches each frame showing it, not just
    // the first.
    placeOnSpread({first, photo}, photo, photo);
    session.frameEdits().setFrameCrop({PageSide::Left, 0}, {12, -5});
    session.frameEdits().rotateFramePhoto({PageSide::Left, 0}, 90);
    // Read back after both edits, so the test does not depend on how they combine. It must differ
    // from zero, or the later comparison could not tell a kept crop from a reset one.
    const Point crop = frame(PageSide::Left).crop;
    EXPECT_NE(crop, (Point{0, 0}));
    const std::size_t steps = session.history().past.size();

    // Retouched in another program: another size, another picture.
    writeJpeg("photo.jpg", 60, 80);
    // The file went from 80 by 60 to 60 by 80, so the ratio drops from about 1.33 to 0.75.
    await(originals.reloadFromOriginal(session.photos()[1]));

    ASSERT_EQ(poolIds(), (std::vector<std::string>{first->id, photo->id}));
    const PhotoRef reloaded = session.photos()[1];
    // The reload makes a new object with the old id. The references compare by object, so the
    // frame checks below fail if a frame still holds the old one.
    EXPECT_NE(reloaded, photo);
    EXPECT_NEAR(reloaded->aspectRatio, 0.75, 0.01);
    EXPECT_EQ(frame(PageSide::Left).image, reloaded);
    EXPECT_EQ(frame(PageSide::Right).image, reloaded);
    EXPECT_EQ(frame(PageSide::Left).crop, crop);
    EXPECT_EQ(frame(PageSide::Left).rotationOr0(), 90);
    EXPECT_EQ(session.history().past.size(), steps);
    // Undone states show the new picture too.
    session.undo();
    // The earlier states in the history were given the new photo as well; otherwise undoing would
    // bring the old object back.
    EXPECT_EQ(frame(PageSide::Left).image, reloaded);
    EXPECT_EQ(session.noticeBoard().notices().back().message, "Reloaded from original");
}

TEST_F(PhotoOriginalsTest, ReloadFailuresAreReportedUnlessSilent)
{
    const PhotoRef noPath = photo("inMemory");
    session.setPhotos(PhotoList({noPath}));
    await(originals.reloadFromOriginal(noPath));
    EXPECT_EQ(noticeTexts(), QStringList{"No original file on disk"});
    // The second argument silences the notice, so the count stays at the one from the first call.
    await(originals.reloadFromOriginal(noPath, true));
    EXPECT_EQ(noticeTexts().size(), 1);

    const PhotoRef broken = importedPhoto("broken.jpg", 40, 30);
    session.setPhotos(PhotoList({broken}));
    // Spoiled only after the import, so the photo is valid in the pool while its file no longer
    // decodes.
    writeFile("broken.jpg", "no longer a picture");
    LogCapture log;
    await(originals.reloadFromOriginal(broken));
    EXPECT_TRUE(log.contains("Reload failed"));
    EXPECT_EQ(noticeTexts().back(), "Could not reload original");
    EXPECT_EQ(session.photos()[0], broken) << "the photo stays as it was";
}

TEST_F(PhotoOriginalsTest, ReplacingAFramePhotoKeepsOnlyItsRotation)
{
    const PhotoRef old = importedPhoto("old.jpg", 64, 48);
    placeOnSpread({old}, old);
    // Rotation, zoom, flip and crop are all moved off their defaults, so the checks below can tell
    // which were reset and which was kept.
    session.frameEdits().rotateFramePhoto({PageSide::Left, 0}, 90);
    session.frameEdits().zoomFramePhoto({PageSide::Left, 0}, 0.3);
    session.frameEdits().flipFramePhoto({PageSide::Left, 0}, true);
    session.frameEdits().setFrameCrop({PageSide::Left, 0}, {8, 3});
    const std::size_t steps = session.history().past.size();

    dialogs.answer({writeJpeg("new.jpg", 50, 50)});
    await(originals.replaceFrameImage({PageSide::Left, 0}));

    const Slot& replaced = frame(PageSide::Left);
    ASSERT_TRUE(replaced.image);
    EXPECT_EQ(replaced.image->name, "new.jpg");
    EXPECT_EQ(replaced.rotationOr0(), 90);
    EXPECT_EQ(replaced.scaleOr1(), 1);
    EXPECT_EQ(replaced.crop, (Point{0, 0}));
    EXPECT_FALSE(replaced.isFlippedH());
    EXPECT_FALSE(replaced.isFlippedV());
    // The whole replacement is a single step, so one undo brings the old photo back to the frame.
    EXPECT_EQ(session.history().past.size(), steps + 1);
    EXPECT_EQ(session.photos().size(), 2u) << "the new photo joins the pool";
    EXPECT_EQ(noticeTexts().back(), "Image replaced");

    session.undo();
    EXPECT_EQ(frame(PageSide::Left).image, old);

    // A file no route can read: nothing changes.
    dialogs.answer({writeFile("bad.jpg", "nope")});
    await(originals.replaceFrameImage({PageSide::Left, 0}));
    EXPECT_EQ(noticeTexts().back(), "Could not replace image");
    // The frame still shows the photo restored by the undo.
    EXPECT_EQ(frame(PageSide::Left).image, old);
}

TEST_F(PhotoOriginalsTest, ReplacingACoverSidePlacesTheNewPhotoAsADrop)
{
    // The cover becomes the only spread, which is why the checks read spread 0.
    session.changeSpreads(SpreadList({coverSpread()}));
    const PhotoRef front = importedPhoto("front.jpg", 64, 48);
    session.addPhotos({front});
    CoverEdits edits(session);
    edits.setPhoto(CoverSide::Front, front);
    edits.rotatePhoto(CoverSide::Front, 90);
    // A selection is set up beforehand, so the check that it is empty afterwards shows that
    // placing the photo cleared it.
    session.setPoolSelection({front});

    dialogs.answer({writeJpeg("back.jpg", 50, 40)});
    await(originals.replaceCoverImage(CoverSide::Back));
    const CoverFields& cover = session.spreads()[0]->cover;
    ASSERT_TRUE(cover.backImage);
    EXPECT_EQ(cover.backImage->name, "back.jpg");
    EXPECT_EQ(cover.backMode, "photo");
    EXPECT_EQ(cover.spineMode, "front") << "the other side already has a photo";
    EXPECT_TRUE(session.poolSelection().isEmpty());

    dialogs.answer({writeJpeg("front2.jpg", 50, 40)});
    await(originals.replaceCoverImage(CoverSide::Front));
    EXPECT_EQ(session.spreads()[0]->cover.frontImage->name, "front2.jpg");
    // The 90 degrees set on the old front photo are gone. A cover side starts afresh with its new
    // photo, unlike a frame, which keeps its rotation.
    EXPECT_EQ(session.spreads()[0]->cover.frontRotation.value_or(0), 0);
}

class OriginalsWatcherTest : public PhotoOriginalsTest {
protected:
    // Short enough to keep the tests quick; the waits below are multiples of it, so they stretch
    // along if it is raised.
    static constexpr int kIntervalMs = 60;
};

TEST_F(OriginalsWatcherTest, AChangedFileIsReloadedSilently)
{
    const PhotoRef photo = importedPhoto("watched.jpg", 80, 60);
    const PhotoRef unplaced = importedPhoto("unplaced.jpg", 30, 30);
    placeOnSpread({photo, unplaced}, photo);
    OriginalsWatcher watcher(session, originals, bus, kIntervalMs);
    EXPECT_EQ(watcher.watchedPaths(), QStringList{pathOf("watched.jpg")}) << "only placed photos are watched";
    // Gives the watcher two intervals to take note of the file as it is. A change made before that
    // first sight would cause no reload, as the next test shows.
    QTest::qWait(kIntervalMs * 2);

    writeJpeg("watched.jpg", 40, 80);
    int replaced = 0;
    QObject::connect(&originals, &PhotoOriginals::picturesReplaced, [&replaced] { ++replaced; });
    // Waits for both the signal and the frame, for at most 2120 ms, and goes on as soon as both
    // hold.
    EXPECT_TRUE(QTest::qWaitFor([&] { return replaced == 1 && frame().image != photo; }, kIntervalMs * 2 + 2000));
    EXPECT_NEAR(frame().image->aspectRatio, 0.5, 0.01);
    EXPECT_EQ(frame().image->id, photo->id);
    // The same reload asked for by hand would report "Reloaded from original"; the watcher's must
    // not.
    EXPECT_TRUE(noticeTexts().isEmpty());
    // Unchanged afterwards: no further reloads.
    QTest::qWait(kIntervalMs * 3);
    // The reload has to update what the watcher remembers, or the same change would be found again
    // at the next interval.
    EXPECT_EQ(replaced, 1);
}

TEST_F(OriginalsWatcherTest, FilesChangedOrDeletedUnwatchedCauseNothing)
{
    const PhotoRef photo = importedPhoto("a.jpg", 80, 60);
    const PhotoRef other = importedPhoto("b.jpg", 80, 60);
    // Changed before anything watches it: its first sight is only remembered.
    writeJpeg("a.jpg", 20, 90);
    placeOnSpread({photo, other}, photo, other);
    OriginalsWatcher watcher(session, originals, bus, kIntervalMs);
    // Removed right after the watcher is made, before the event loop has turned, so a placed
    // photo's file is missing from the first timed check on.
    QFile::remove(pathOf("b.jpg"));
    LogCapture log;
    int replaced = 0;
    QObject::connect(&originals, &PhotoOriginals::picturesReplaced, [&replaced] { ++replaced; });
    // Four intervals, 240 ms, leave room for several checks to go wrong.
    QTest::qWait(kIntervalMs * 4);
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(noticeTexts().isEmpty());
    // A missing file is an ordinary case for the watcher and must not be logged as a failed check.
    EXPECT_FALSE(log.contains("Source image check failed"));

    // The album closes: nothing is watched any more.
    session.project().goHome();
    EXPECT_FALSE(watcher.isWatching());
}
