// The export dialog driven as a person does: its choices kept as the exporter's options, an
// export into a folder chosen through the host's dialog, the "Files already exist" answers,
// stopping a run from the progress dialog, and the print resolution check.
#include "output/AlbumExport.h"
#include "session/PhotoPipelineFixture.h"
#include "session/SpreadBuilders.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/export/ExportConflictDialog.h"
#include "ui/export/ExportDialog.h"
#include "ui/export/ExportProgressDialog.h"
#include "ui/export/OptionCard.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSemaphore>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Drives the export dialog with synthetic mouse clicks on widgets found by object name, then
// checks what the dialogs show and what a run leaves behind. The fixture gives the dialog,
// exporter and view state one shared session, so a click shows up in exporter.options() and a run
// ends in the ExportOutcome held by dialog->lastRun(). A typical export test opens an album, calls
// presentAndMeasure(), queues a folder in dialogs, clicks exportStart and waits in finished(). The
// folder has to be queued before the click, because the click is what leads to the question.
class ExportDialogTest : public PhotoPipelineFixture {
protected:
    PhotoImages images;
    AlbumExport exporter{session, bus};
    DesignerViewState viewState{session};
    // Members are built in declaration order, so the exporter, view state and images must stay
    // above this line, which hands them on.
    ScreenServices services{session, preferences, images, viewState, &bus, nullptr, &exporter};
    QWidget window;
    // Owned here although window is its parent. A widget deleted first leaves its parent's child
    // list, so window does not delete it a second time.
    std::unique_ptr<ExportDialog> dialog;
    std::vector<FrameKey> requested; // frames the dialog asked the editor to select

    void SetUp() override
    {
        // Keeps the whole sequence of requests, so a test can tell a repeated request from a
        // single one.
        QObject::connect(&viewState, &DesignerViewState::frameRequested, [this](FrameKey key) { requested.push_back(key); });
        window.resize(900, 600);
        window.show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test clicks on a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        dialog = std::make_unique<ExportDialog>(services, &window);
    }
    // Destroys the dialog while the exporter, services and window it works with still exist. It
    // also runs after a failed SetUp, when the pointer may be null and reset() does nothing.
    void TearDown() override { dialog.reset(); }

    // Writes a real JPEG of the given size, so measuring and exporting have a file to work on, and
    // builds the pool entry by hand to match it. The id doubles as the file name, so two photos in
    // one test need different ids.
    PhotoRef filePhoto(const std::string& id, int width, int height)
    {
        const QString path = writeJpeg(QString::fromStdString(id) + QStringLiteral(".jpg"), width, height);
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = id;
        photo->name = id + ".jpg";
        // The cast avoids integer division: 1200 / 900 would give 1 instead of about 1.33.
        photo->aspectRatio = double(width) / height;
        photo->path = path.toStdString();
        photo->url.path = path.toStdString();
        return photo;
    }

    // Two spreads of a 10 × 10 inch album: a sharp and a soft photo in 2-inch frames on the
    // first, the sharp one alone on the second.
    void openAlbum()
    {
        AlbumSettings settings = albumSettings("Trip");
        // Frame sizes are shares of the page: 20 out of 100 on a 10-inch side gives the 2-inch
        // frames.
        settings.size = "10x10";
        session.project().startProject(settings);
        // Covering a 2-inch square takes the shorter side: 900 pixels over 2 inches is 450 dpi,
        // well above the 200 dpi limit.
        const PhotoRef sharp = filePhoto("sharp", 1200, 900);
        // 300 pixels over the 2-inch frame: 150 dpi, a warning.
        const PhotoRef soft = filePhoto("soft", 400, 300);
        session.addPhotos({sharp, soft});
        // The sharp photo is used on both spreads and the soft one only on the first, so the
        // findings differ between "all pages" and "current page".
        session.changeSpreads(SpreadList(std::vector<SpreadRef>{
            spreadOf({frameAt("l-1", 10, 10, 20, 20, sharp)}, {frameAt("r-1", 10, 10, 20, 20, soft)}, "a"),
            spreadOf({frameAt("l-1", 10, 10, 20, 20, sharp)}, {}, "b"),
        }));
    }

    // Looks in the main dialog first, then in the progress and conflict dialogs, so a name present
    // in more than one resolves to the earliest. A widget of another type than T counts as not
    // found. The name is reported on a miss before the null is returned.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!widget && dialog->progressDialog())
            widget = dialog->progressDialog()->findChild<T*>(QString::fromLatin1(name));
        if (!widget && dialog->conflictDialog())
            widget = dialog->conflictDialog()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Presses and releases at the widget's centre. Directly connected slots have run by the time
    // it returns, which is why many checks follow a click without waiting.
    void click(const char* name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Reads through QAbstractButton, so the same helper serves check boxes, push buttons and
    // option cards.
    bool checked(const char* name) const { return find<QAbstractButton>(name)->isChecked(); }

    // Opens the dialog and waits until its resolution check has a final answer. Its assertions
    // leave only this helper, not the calling test.
    void presentAndMeasure()
    {
        dialog->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // The status line ends in an ellipsis while the check is under way, so losing it is the
        // sign that the list and counts can be read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !statusText().endsWith(QStringLiteral("\u2026")); }, 30000));
    }
    QString statusText() const { return find<QLabel>("exportResolutionStatus")->text(); }
    // Copies the rows in display order, so comparisons also pin the order of the findings.
    QStringList listed() const
    {
        QStringList lines;
        auto* list = find<QListWidget>("exportResolutionList");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    // Waits for the current run while events keep being processed, which lets the progress and
    // conflict dialogs react meanwhile. settle() comes before the result is handed back, so
    // callers check notices and visibility afterwards.
    ExportOutcome finished()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->lastRun().isFinished(); }, 60000));
        settle();
        return dialog->lastRun().result();
    }

    // Sorted by name to make comparisons independent of the file system. A space sorts before a
    // dot, so "spread_1 (2).jpg" comes ahead of "spread_1.jpg".
    QStringList filesIn(const QString& folder) const { return QDir(pathOf(folder)).entryList(QDir::Files, QDir::Name); }
    // A file that cannot be opened reads as empty, so a missing file never compares equal to
    // "old".
    QByteArray contents(const QString& name) const
    {
        QFile file(pathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExportDialogTest, ExportsIntoTheChosenFolderWithTheChoicesMade)
{
    openAlbum();
    // Measuring must be over before the export starts, because the listed findings are later
    // compared with those of the run.
    presentAndMeasure();
    // The first opening shows the session's defaults.
    EXPECT_TRUE(checked("exportDestinationLocal"));
    EXPECT_TRUE(checked("exportQualityPrint"));
    EXPECT_TRUE(checked("exportFormatJpeg"));
    EXPECT_TRUE(find("exportCompression")->isVisible());
    EXPECT_TRUE(checked("exportCompressionLossless"));
    EXPECT_EQ(find<QPushButton>("exportPagesAll")->text(), QStringLiteral("All pages (2)"));
    EXPECT_TRUE(checked("exportPagesAll"));
    EXPECT_FALSE(checked("exportNumbers"));

    // Proof turns numbers on and print turns them off; clicking the active choice keeps it.
    click("exportQualityProof");
    EXPECT_TRUE(checked("exportNumbers"));
    click("exportQualityPrint");
    EXPECT_FALSE(checked("exportNumbers"));
    click("exportQualityPrint");
    EXPECT_TRUE(checked("exportQualityPrint"));
    click("exportQualityProof");
    // Proof has just switched the numbers on, so this click switches them off and leaves a value
    // that neither preset would explain by itself alongside 100 dpi.
    click("exportNumbers");
    EXPECT_FALSE(exporter.options().numbers) << "the check box changes it afterwards";
    // Only JPEG has a compression to choose.
    click("exportFormatPdf");
    EXPECT_FALSE(find("exportCompression")->isVisible());
    click("exportFormatJpeg");
    click("exportCompressionOptimized");
    // Each changed value has its own click behind it: 100 dpi from Proof, no numbers from the
    // check box and 0.95 from the optimized compression. The PDF detour must leave no trace.
    EXPECT_EQ(exporter.options(), (ExportOptions{"local", "all", "jpeg", 100, false, 0.95}));

    QStringList shownLabels;
    // Labels are collected only while the progress dialog is visible, so finding one later proves
    // it was on screen and not merely set.
    QObject::connect(&exporter, &AlbumExport::progressChanged, [&] {
        if (dialog->progressDialog()->isVisible())
            shownLabels << find<QLabel>("exportProgressLabel")->text();
    });
    // Taken before the export, to be held against the run's own findings at the end.
    const QStringList lowBefore = listed();
    // The answer has to be waiting before Export is clicked, since the folder is asked for during
    // that step.
    dialogs.answer({pathOf(QStringLiteral("out"))});
    QDir().mkpath(pathOf(QStringLiteral("out")));
    click("exportStart");
    EXPECT_FALSE(dialog->isVisible()) << "pressing Export closes the dialog";
    const ExportOutcome outcome = finished();

    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Exported);
    EXPECT_EQ(filesIn(QStringLiteral("out")), (QStringList{"spread_1.jpg", "spread_2.jpg"}));
    const QByteArray jpeg = contents(QStringLiteral("out/spread_1.jpg"));
    // The density fields end at byte 17, so the header must be at least 18 bytes long before it is
    // sliced.
    ASSERT_GT(jpeg.size(), 18);
    // The explicit length keeps the zero byte that ends the JFIF identifier. It starts at offset
    // 6, after the two-byte start marker, the two-byte APP0 marker and the two-byte segment
    // length.
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    // Byte 13 is the density unit, where 1 means dots per inch. Two big-endian 16-bit values
    // follow for width and height, and 0x0064 is 100.
    EXPECT_EQ(jpeg.mid(13, 5), QByteArray("\x01\x00\x64\x00\x64", 5)) << "proof files say 100 dpi";
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Exported 2 pages")));
    EXPECT_TRUE(shownLabels.contains(QStringLiteral("Saving spread 2 of 2")));
    EXPECT_FALSE(dialog->progressDialog()->isVisible());
    // The dialog showed what the run reports.
    ASSERT_EQ(outcome.lowResolution.size(), 1u);
    // Both sides go through the same formatting function, so this fails if the dialog's check and
    // the run disagree about the photo, its place or its resolution.
    EXPECT_EQ(lowBefore, QStringList{lowResolutionLine(outcome.lowResolution[0])});

    // The next opening shows the last choices.
    dialog->present();
    EXPECT_TRUE(checked("exportQualityProof"));
    EXPECT_TRUE(checked("exportCompressionOptimized"));
    EXPECT_FALSE(checked("exportNumbers"));
}

TEST_F(ExportDialogTest, FilesAlreadyThereAreReplacedKeptOrTheExportStops)
{
    openAlbum();
    // One answer to the conflict question with its expected result. oldKept tells whether
    // spread_1.jpg still holds the bytes put there before the export.
    struct Case {
        const char* button;
        ExportOutcome::Kind kind;
        QStringList files;
        bool oldKept;
    };
    // Keeping both leaves the old file under its name and gives the new one the "(2)" suffix. Only
    // the first spread collides, so spread_2.jpg needs no suffix.
    const Case cases[] = {
        {"exportConflictCancel", ExportOutcome::Kind::Ended, {"spread_1.jpg"}, true},
        {"exportConflictKeep", ExportOutcome::Kind::Exported, {"spread_1 (2).jpg", "spread_1.jpg", "spread_2.jpg"}, true},
        {"exportConflictReplace", ExportOutcome::Kind::Exported, {"spread_1.jpg", "spread_2.jpg"}, false},
    };
    // One click is enough for the whole loop, because the exporter keeps the options from one
    // opening of the dialog to the next.
    click("exportQualityProof");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case gets its own folder, so files left by one answer cannot cause conflicts for
        // the next.
        const QString folder = QStringLiteral("out-") + QLatin1String(c.button);
        writeFile(folder + QStringLiteral("/spread_1.jpg"), "old");
        // Notices pile up over the loop, so each case is measured against the count at its start:
        // an export adds one and a cancelled one adds none.
        const int notices = int(session.noticeBoard().notices().size());
        presentAndMeasure();
        dialogs.answer({pathOf(folder)});
        click("exportStart");
        // The conflict question comes up some time after the click, once the existing file has
        // been noticed, so its appearance is polled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->conflictDialog()->isVisible(); }, 30000));
        EXPECT_EQ(find<QLabel>("exportConflictTitle")->text(), QStringLiteral("Files already exist"));
        EXPECT_EQ(find<QLabel>("exportConflictMessage")->text(),
                  QStringLiteral("1 file with the same name is already in that folder. Replace them, or keep both?"));
        click(c.button);
        const ExportOutcome outcome = finished();
        EXPECT_FALSE(dialog->conflictDialog()->isVisible());
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(filesIn(folder), c.files);
        // Comparing the bytes tells a kept file from a replaced one, which the file names alone
        // cannot do.
        EXPECT_EQ(contents(folder + QStringLiteral("/spread_1.jpg")) == "old", c.oldKept);
        EXPECT_EQ(int(session.noticeBoard().notices().size()), notices + (c.kind == ExportOutcome::Kind::Exported ? 1 : 0));
    }
}

TEST_F(ExportDialogTest, CancelInTheProgressDialogStopsAfterTheSpreadBeingWritten)
{
    openAlbum();
    // Writes are held until the test lets them through.
    auto writes = std::make_shared<std::atomic<int>>(0);
    // Held by shared pointer because the handler given to the bus can outlive this test's local
    // variables.
    auto gate = std::make_shared<QSemaphore>(0);
    bus.add(QStringLiteral("write_image_file"), CommandBus::Runs::Background,
            [writes, gate](const BusRequest&) -> CommandBus::Prepared {
                // Counts when the write is prepared, before the returned job blocks, so the count
                // can be seen while the write is still held.
                ++*writes;
                // The wait sits in the background job, which leaves the event loop free to show
                // progress and take the Cancel click. No image reaches the disk.
                return [gate] {
                    gate->acquire();
                    return BusResult::null();
                };
            });
    click("exportQualityProof");
    presentAndMeasure();
    dialogs.answer({pathOf(QStringLiteral("held"))});
    QDir().mkpath(pathOf(QStringLiteral("held")));
    click("exportStart");
    // With the gate closed, the run cannot get past its first spread, so the labels below are
    // stable when read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return writes->load() == 1 && dialog->progressDialog()->isVisible(); }, 30000));
    EXPECT_EQ(find<QLabel>("exportProgressTitle")->text(), QStringLiteral("Exporting\u2026"));
    EXPECT_EQ(find<QLabel>("exportProgressLabel")->text(), QStringLiteral("Saving spread 1 of 2"));
    EXPECT_EQ(find<QLabel>("exportProgressCount")->text(), QStringLiteral("1 / 2"));
    auto* cancel = find<QPushButton>("exportProgressCancel");
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    click("exportProgressCancel");
    // The button goes off while the write is still held, showing that the request is taken at once
    // even though the run has not ended.
    EXPECT_FALSE(cancel->isEnabled());
    // One permit frees the held write. The spare one would let a second write through, so a cancel
    // that failed to stop the run would show as a count of 2 instead of a hang.
    gate->release(2);
    const ExportOutcome outcome = finished();
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Ended);
    EXPECT_EQ(writes->load(), 1);
    EXPECT_TRUE(session.noticeBoard().notices().isEmpty());
    EXPECT_FALSE(dialog->progressDialog()->isVisible());
}

TEST_F(ExportDialogTest, ListsThePhotosPrintingBelow200DpiForThePagesChosen)
{
    openAlbum();
    presentAndMeasure();
    EXPECT_EQ(statusText(), QStringLiteral("1 warning before printing:"));
    // The button's wording follows the findings: warnings change it but, unlike errors, do not
    // need a separate confirmation.
    EXPECT_EQ(find<QPushButton>("exportStart")->text(), QStringLiteral("Export anyway"));
    const QStringList lines = listed();
    ASSERT_EQ(lines.size(), 1);
    // The 400 × 300 picture covers a 2-inch square frame: 300 pixels over 2 inches.
    EXPECT_EQ(lines[0], QStringLiteral("Spread 1 \u00b7 Photo 2 \u00b7 soft.jpg \u00b7 150 dpi"));

    // Only the current page: the second spread prints sharp.
    session.setActiveIndex(1);
    // The checks below follow without a wait, so changing the pages has to update the status,
    // button and list within the click.
    click("exportPagesCurrent");
    EXPECT_EQ(statusText(), QStringLiteral("Ready to print: every photo prints at 200 dpi or more."));
    EXPECT_EQ(find<QPushButton>("exportStart")->text(), QStringLiteral("Export"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(find("exportResolutionList")->isVisible());

    // A click outside the card closes the dialog.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(dialog->isVisible());
}

// With a cover first, the spread after it is "Spread 1", as the strip calls it; a photo the
// session found damaged is listed beside the soft one, and the run reports both alike.
TEST_F(ExportDialogTest, NamesSpreadsAsTheStripDoesAndListsDamagedPhotos)
{
    AlbumSettings settings = albumSettings("Trip");
    settings.size = "10x10";
    session.project().startProject(settings);
    const PhotoRef sharp = filePhoto("sharp", 1200, 900);
    const PhotoRef soft = filePhoto("soft", 400, 300);
    // A separate copy held through a non-const pointer, so the damaged flag can be set before the
    // photo joins the session. At 450 dpi it would otherwise raise no finding.
    auto cut = std::make_shared<PoolPhoto>(*filePhoto("cut", 1200, 900));
    cut->damaged = true;
    session.addPhotos({sharp, soft, cut});
    session.changeSpreads(SpreadList(std::vector<SpreadRef>{
        spreadOf({frameAt("l-1", 10, 10, 20, 20, sharp)}, {frameAt("r-1", 10, 10, 20, 20, soft)}, "a"),
        spreadOf({frameAt("l-1", 10, 10, 20, 20, cut)}, {}, "b"),
    }));
    // The cover takes position 0 and moves "a" to 1 and "b" to 2, while the labels still count
    // from the first spread after it.
    session.spreadListEdits().addCover();
    presentAndMeasure();
    EXPECT_EQ(statusText(), QStringLiteral("2 warnings before printing:"));
    const QStringList lines = listed();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Spread 1 \u00b7 Photo 2 \u00b7 soft.jpg \u00b7 150 dpi"));
    EXPECT_EQ(lines[1], QStringLiteral("Spread 2 \u00b7 Photo 1 \u00b7 cut.jpg \u00b7 damaged: prints only in part"));

    dialogs.answer({pathOf(QStringLiteral("out"))});
    QDir().mkpath(pathOf(QStringLiteral("out")));
    click("exportStart");
    const ExportOutcome outcome = finished();
    ASSERT_EQ(outcome.kind, ExportOutcome::Kind::Exported);
    ASSERT_EQ(outcome.damaged.size(), 1u);
    // The run is expected to word the damaged photo exactly as the dialog did before it started.
    EXPECT_EQ(lines[1], damagedLine(outcome.damaged[0]));
    ASSERT_EQ(outcome.lowResolution.size(), 1u);
    EXPECT_EQ(outcome.lowResolution[0].spreadLabel, QStringLiteral("Spread 1"));
    EXPECT_EQ(outcome.lowResolution[0].spreadIndex, 1) << "the position stays as in the file names";

    // Only the spread with the damaged photo.
    session.setActiveIndex(2);
    presentAndMeasure();
    click("exportPagesCurrent");
    EXPECT_EQ(statusText(), QStringLiteral("1 warning before printing:"));
    EXPECT_EQ(listed(), QStringList{lines[1]});
}

// A photo below 100 dpi is an error: "Export" asks first, and "Cancel" exports nothing. A line
// of the list opens its spread with the frame selected.
TEST_F(ExportDialogTest, ErrorsAskBeforeExportingAndAFindingOpensItsSpread)
{
    AlbumSettings settings = albumSettings("Trip");
    settings.size = "10x10";
    session.project().startProject(settings);
    // 48 pixels over the 2-inch frame make 24 dpi, far below the 100 dpi at which a warning
    // becomes an error.
    const PhotoRef tiny = filePhoto("tiny", 64, 48);
    session.addPhotos({tiny});
    // Spread "a" has no frames and so gives no finding. Spread "b" has an empty frame on the left,
    // which is a warning, and the tiny photo on the right, which is an error.
    session.changeSpreads(SpreadList(std::vector<SpreadRef>{
        spreadOf({}, {}, "a"),
        spreadOf({frameAt("l-1", 10, 10, 20, 20, nullptr)}, {frameAt("r-1", 10, 10, 20, 20, tiny)}, "b"),
    }));
    session.setActiveIndex(0);
    presentAndMeasure();
    EXPECT_EQ(statusText(), QStringLiteral("1 error and 1 warning before printing:"));
    const QStringList lines = listed();
    ASSERT_EQ(lines.size(), 2);
    // The error comes first although its frame stands after the empty one. It is "Photo 1" because
    // empty frames are not counted among the photos.
    EXPECT_EQ(lines[0], QStringLiteral("Spread 2 \u00b7 Photo 1 \u00b7 tiny.jpg \u00b7 24 dpi"));
    EXPECT_EQ(lines[1], QStringLiteral("Spread 2 \u00b7 Frame 1 \u00b7 empty: prints as a blank area"));

    click("exportStart");
    ASSERT_TRUE(session.noticeBoard().confirmRequest().has_value());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.confirmLabel, QStringLiteral("Export anyway"));
    session.noticeBoard().answerConfirm(false);
    settle();
    EXPECT_FALSE(exporter.isRunning());
    // A default-constructed QFuture is not valid, so this shows that no run was ever assigned,
    // which is stronger than a run that ended early.
    EXPECT_FALSE(dialog->lastRun().isValid()) << "nothing was started";

    presentAndMeasure();
    auto* list = find<QListWidget>("exportResolutionList");
    // List items are drawn in the viewport and visualItemRect() uses its coordinates, so the click
    // must be sent there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(session.activeIndex(), 1);
    // The tiny photo is in the first frame of the right page, hence index 0 on that side. The
    // exact list also rules out a second request.
    EXPECT_EQ(requested, (std::vector<FrameKey>{FrameKey{PageSide::Right, 0}}));
}

// Pictures of the three dialogs in both themes, for a person to look at: run with
// QUILLORY_SHOTS set to a folder.
TEST_F(ExportDialogTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUILLORY_SHOTS to a folder to take the pictures";
    QDir().mkpath(folder);
    openAlbum();
    // Puts damaged photos in the list beside the soft one, so both kinds of finding can be seen in
    // the picture.
    session.markPhotoDamaged("sharp");
    auto gate = std::make_shared<QSemaphore>(0);
    // Holds every write until the gate opens, which keeps the progress dialog on screen long
    // enough to be pictured.
    bus.add(QStringLiteral("write_image_file"), CommandBus::Runs::Background, [gate](const BusRequest&) -> CommandBus::Prepared {
        return [gate] {
            gate->acquire();
            return BusResult::null();
        };
    });
    for (const ThemeName name : {ThemeName::Light, ThemeName::Dark}) {
        // The session offers a toggle, so it is used only when the wanted theme is not already
        // active.
        if (session.theme() != name)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(name));
        const QString suffix = name == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        presentAndMeasure();
        settle(50);
        dialog->grab().save(folder + QStringLiteral("/export-dialog-") + suffix + QStringLiteral(".png"));
        // With PDF chosen: the JPEG block goes, the rest keeps its layout.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("exportFormatPdf")), Qt::LeftButton);
        settle(50);
        dialog->grab().save(folder + QStringLiteral("/export-dialog-pdf-") + suffix + QStringLiteral(".png"));
        // Back to JPEG before exporting, and so that the next theme's first picture shows the
        // compression block again.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("exportFormatJpeg")), Qt::LeftButton);
        settle(50);

        QDir().mkpath(pathOf(QStringLiteral("shots-") + suffix));
        dialogs.answer({pathOf(QStringLiteral("shots-") + suffix)});
        click("exportStart");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->progressDialog()->isVisible(); }, 30000));
        // Visibility alone is not enough: the picture should show the first spread in progress,
        // where the closed gate then keeps it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return exporter.progress() && exporter.progress()->current == 1; }, 30000));
        settle(50);
        dialog->progressDialog()->grab().save(folder + QStringLiteral("/export-progress-") + suffix + QStringLiteral(".png"));
        // One permit for each of the two spreads, so the run completes and the gate is closed
        // again for the next theme.
        gate->release(2);
        finished();

        // Asked directly instead of through a run, as the held writes leave no files to collide
        // with. The click on Cancel below then completes the returned future.
        QFuture<ConflictAnswer> answer = dialog->conflictDialog()->ask(2);
        settle(50);
        dialog->conflictDialog()->grab().save(folder + QStringLiteral("/export-conflict-") + suffix + QStringLiteral(".png"));
        click("exportConflictCancel");
        EXPECT_TRUE(answer.isFinished());
    }
}

} // namespace
