// One person's whole journey through the window, over the real store, bus and pipeline:
// a new album, photos imported, a spread laid out with "Add to spread" (its proposals closing
// on "Add Spread"), a frame resized and
// moved, two photos swapped, the gap changed with its slider, two undos, saved, home, opened
// again from the recent projects (the spread as it was left), a cover added with two photos
// dropped on it, a vibe and a long title set in lines inside the front page, exported as JPEG
// files, saved as a light project file whose originals are then moved elsewhere and found
// again with "Locate originals…", and last a cut-off photograph imported with its mark and notice.
// A second journey opens a light file of 200 photos whose originals are elsewhere.
#include "bus/BusFixture.h"
#include "imaging/ColourFixtures.h"
#include "cover/CoverGeometry.h"
#include "output/AlbumExport.h"
#include "output/CoverTitle.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/PhotoPipelineFixture.h"
#include "session/PhotoServices.h"
#include "session/Preferences.h"
#include "session/SqliteProjectStore.h"
#include "ui/window/MainWindow.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/export/CheckAlbumDialog.h"
#include "ui/export/ExportConflictDialog.h"
#include "ui/export/ExportDialog.h"
#include "ui/export/ExportProgressDialog.h"
#include "ui/cover/CoverEditor.h"
#include "ui/spread/CanvasDrops.h"
#include "ui/common/PhotoToolbar.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/pool/PoolPanel.h"
#include "ui/properties/PrintSettingsSection.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/SpreadStrip.h"
#include "ui/strip/SpreadStripView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QToolButton>
#include <QTemporaryDir>

using namespace quillory;
using namespace quillory::testing;

namespace {

class Journey : public ::testing::Test {
protected:
    QTemporaryDir profile;
    ScriptedDialogs dialogs;
    RecordingLauncher desktop;
    CommandBus bus{dialogs, desktop, profile.filePath(QStringLiteral("photo-renditions"))};
    Preferences preferences{profile.filePath(QStringLiteral("settings.ini"))};
    SqliteProjectStore store{profile.filePath(QStringLiteral("albumkeep.sqlite"))};
    BusProjectFiles files{bus};
    DesignerSession session{store, files, preferences};
    PhotoServices photos{session, bus};
    PhotoImages images{&photos.displayLoader()};
    AlbumExport exporter{session, bus};
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState, &bus, &photos, &exporter};
    MainWindow window{services};

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        session.project().start();
    }

    template <class T = QWidget>
    T* child(const char* name) const
    {
        T* widget = nullptr;
        for (T* candidate : window.findChildren<T*>(QString::fromLatin1(name)))
            if (candidate->isVisible())
                widget = candidate;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) const { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }

    // With QUILLORY_SHOTS set, the window in both themes goes to that folder as `step`-light/dark.png.
    void shoot(const QString& step, QWidget* shown = nullptr)
    {
        const QString folder = qEnvironmentVariable("QUILLORY_SHOTS");
        if (folder.isEmpty())
            return;
        for (int i = 0; i < 2; ++i) {
            QTest::qWait(1500);
            (shown ? shown : static_cast<QWidget*>(&window))
                ->grab()
                .save(QStringLiteral("%1/journey-%2-%3.png")
                          .arg(folder, step, session.theme() == ThemeName::Dark ? "dark" : "light"));
            session.toggleTheme();
        }
    }

    // The frames of the current spread as placed: page, rectangle and photo of each.
    std::vector<std::tuple<bool, double, double, double, double, std::string>> placedFrames() const
    {
        std::vector<std::tuple<bool, double, double, double, double, std::string>> frames;
        for (const PageSide side : kPageSides)
            for (const SlotRef& f : session.activeSpread()->page(side))
                frames.emplace_back(side == PageSide::Right, f->x, f->y, f->w, f->h, f->image ? f->image->id : std::string());
        return frames;
    }

    // The first frame holding a photo, and another one.
    std::pair<FrameKey, FrameKey> twoPhotoFrames() const
    {
        std::vector<FrameKey> found;
        for (const PageSide side : kPageSides) {
            const SlotList& page = session.activeSpread()->page(side);
            for (int i = 0; i < int(page.size()); ++i)
                if (page[std::size_t(i)]->image)
                    found.push_back({side, i});
        }
        EXPECT_GE(found.size(), 2u);
        return {found.at(0), found.at(1)};
    }

    QString writePhoto(const QString& name, QColor colour) const
    {
        const QString path = profile.filePath(name);
        // Pictures for people to look at are made from installed photographs.
        static int next = 0;
        QDirIterator found(QStringLiteral("/usr/share/backgrounds"), {QStringLiteral("*.jpg")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QStringList photographs;
        while (found.hasNext())
            photographs << found.next();
        photographs.sort();
        if (!qEnvironmentVariableIsEmpty("QUILLORY_SHOTS") && !photographs.isEmpty()) {
            QImage photo(photographs[(next++ * 7) % photographs.size()]);
            photo.scaledToWidth(1800, Qt::SmoothTransformation).save(path, "JPEG", 90);
        } else {
            gradientPicture(900, 600, colour, colour.darker(200)).save(path, "JPEG", 90);
        }
        return path;
    }
};

// A print-ready album as a photographer prepares it: bleed chosen in the New Album form, the
// lab's profile chosen as the colour space, the guides and the soft proof with its gamut
// warning in the editor, and the print check in the export dialog and "Check album", whose
// finding opens its spread with the frame selected.
TEST_F(Journey, BleedGuidesSoftProofAndThePrintCheck)
{
    auto* name = child<QLineEdit>("projectNameField");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Porto"));
    auto* bleed = child<QComboBox>("bleedField");
    bleed->setCurrentIndex(bleed->findText(QStringLiteral("3 mm")));
    Q_EMIT bleed->activated(bleed->currentIndex());
    click("createAlbumButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.hasAlbum(); }, 5000));
    EXPECT_EQ(session.settings()->bleed, 3.0);

    // Three photographs and a tiny one that prints below 100 dpi.
    const QString tiny = profile.filePath(QStringLiteral("tiny.jpg"));
    gradientPicture(60, 40, Qt::darkYellow, Qt::yellow).save(tiny, "JPEG", 90);
    dialogs.answer({writePhoto(QStringLiteral("a.jpg"), Qt::darkRed), writePhoto(QStringLiteral("b.jpg"), Qt::darkBlue),
                    writePhoto(QStringLiteral("c.jpg"), Qt::darkGreen), tiny});
    click("poolImport");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photos().size() == 4 && !session.isImporting(); }, 30000));
    click("poolSelectAll");
    click("poolAddToSpread");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int placed = 0;
            for (const SlotList* page : {&session.activeSpread()->left, &session.activeSpread()->right})
                for (const SlotRef& frame : *page)
                    placed += frame->image ? 1 : 0;
            return placed == 4;
        },
        30000));
    session.layout().closeLayoutPicker();

    // The lab's profile: a narrow RGB space, so that the proof shows what it cannot print.
    const QString labProfile = profile.filePath(QStringLiteral("lab.icc"));
    {
        QFile file(labProfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(imaging::testing::rgbProfile("Porto Lab Lustre", imaging::testing::kNarrowPrimaries));
    }
    auto* print = window.findChild<PrintSettingsSection*>();
    ASSERT_NE(print, nullptr);
    print->setProfileChooser([labProfile] { return labProfile; });
    auto* space = child<QComboBox>("printColourSpace");
    space->setCurrentIndex(space->findData(QStringLiteral("Lab profile")));
    Q_EMIT space->activated(space->currentIndex());
    EXPECT_EQ(session.settings()->colorSpace, std::optional<std::string>("Lab profile"));
    EXPECT_EQ(preferences.value(prefkeys::kLabProfile), labProfile);
    EXPECT_EQ(child<QLabel>("printLabProfile")->text(), QStringLiteral("Porto Lab Lustre"));

    viewState.setTipsOpen(false);
    auto* canvas = child<SpreadCanvas>("spreadCanvas");
    click("zoomBarGuides");
    EXPECT_TRUE(canvas->showsGuides());
    shoot(QStringLiteral("print-guides"));
    click("zoomBarProofColours");
    EXPECT_TRUE(child<QAbstractButton>("zoomBarGamutWarning")->isVisible());
    shoot(QStringLiteral("print-soft-proof"));
    click("zoomBarGamutWarning");
    shoot(QStringLiteral("print-gamut-warning"));
    click("zoomBarProofColours");
    click("zoomBarGuides");

    // The export dialog lists the tiny photo as an error.
    click("exportButton");
    ExportDialog* dialog = window.exportDialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto* status = dialog->findChild<QLabel*>(QStringLiteral("exportResolutionStatus"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status->text().endsWith(QChar(0x2026)); }, 30000));
    EXPECT_TRUE(status->text().contains(QStringLiteral("error"))) << status->text().toStdString();
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("exportColour"))->isVisible());
    shoot(QStringLiteral("print-export-check"), dialog);
    dialog->reject();

    // "Check album" from the File menu; its finding opens the spread with the frame selected.
    window.findChild<QAction*>(QStringLiteral("fileCheckAlbum"))->trigger();
    CheckAlbumDialog* check = window.checkDialog();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(check));
    auto* list = check->findChild<QListWidget*>(QStringLiteral("checkAlbumFindingsList"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->count() > 0; }, 30000));
    shoot(QStringLiteral("print-check-album"), check);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(check->isVisible());
    EXPECT_EQ(canvas->selection().size(), 1u) << "the finding's frame is selected";
}

TEST_F(Journey, NewAlbumImportLayOutSaveHomeReopenAndExport)
{
    // A new album through the form.
    auto* name = child<QLineEdit>("projectNameField");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Lisbon"));
    click("createAlbumButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.hasAlbum(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.currentScreen() == window.designerScreen(); }, 5000));

    // Three photographs imported through the pool's button.
    dialogs.answer({writePhoto(QStringLiteral("b.jpg"), Qt::darkBlue), writePhoto(QStringLiteral("a.jpg"), Qt::darkRed),
                    writePhoto(QStringLiteral("c.jpg"), Qt::darkGreen)});
    click("poolImport");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photos().size() == 3 && !session.isImporting(); }, 30000));
    EXPECT_EQ(session.photos()[0]->name, "a.jpg") << "imported in natural name order";

    // All selected and laid out on the current spread.
    click("poolSelectAll");
    EXPECT_EQ(session.poolSelection().size(), 3);
    click("poolAddToSpread");
    auto placed = [&] {
        int count = 0;
        if (const SpreadRef spread = session.activeSpread())
            for (const SlotList* page : {&spread->left, &spread->right})
                for (const SlotRef& frame : *page)
                    count += frame->image ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return placed() == 3; }, 30000));
    EXPECT_TRUE(session.history().canUndo());
    // The proposals belong to this spread: "Add Spread" closes them; undo takes the spread back.
    EXPECT_TRUE(session.layout().isLayoutPickerShown());
    click("stripAddSpread");
    EXPECT_FALSE(session.layout().isLayoutPickerShown());
    EXPECT_EQ(session.spreads().size(), 2u);
    click("undoButton");
    ASSERT_EQ(session.spreads().size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return placed() == 3; }, 5000));
    shoot(QStringLiteral("designer"));

    // Edited by hand: a frame made narrower by its right handle, then moved by the toolbar's grip.
    auto* canvas = child<SpreadCanvas>("spreadCanvas");
    const auto [first, second] = twoPhotoFrames();
    const QRectF frame = canvas->frameRect(first);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, frame.center().toPoint());
    ASSERT_EQ(canvas->selection(), (FrameKeys{first}));
    const Slot before = *session.activeSpread()->page(first.side)[std::size_t(first.index)];
    const QPoint east(int(frame.right()) - 1, int(frame.center().y()));
    QTest::mousePress(canvas, Qt::LeftButton, {}, east);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, east - QPoint(int(frame.width() * 0.3) * step / 4, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, east - QPoint(int(frame.width() * 0.3), 0));
    const Slot resized = *session.activeSpread()->page(first.side)[std::size_t(first.index)];
    EXPECT_LT(resized.w, before.w);
    EXPECT_DOUBLE_EQ(resized.x, before.x);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->photoToolbar()->isVisible(); }, 2000));
    auto* grip = canvas->photoToolbar()->findChild<QToolButton*>(PhotoToolbar::kMoveTitle);
    ASSERT_NE(grip, nullptr);
    const QPoint gripAt = grip->rect().center();
    const QPoint along(int(canvas->frameRect(first).width() * 0.2), 0);
    QTest::mousePress(grip, Qt::LeftButton, {}, gripAt);
    QTest::mouseMove(grip, gripAt + along);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, gripAt + along);
    const Slot moved = *session.activeSpread()->page(first.side)[std::size_t(first.index)];
    EXPECT_GT(moved.x, resized.x);
    const auto asLeft = placedFrames();

    // Two photos swapped by dropping one frame's grip data on the other; the gap widened by a
    // key on its slider; both undone.
    std::unique_ptr<QMimeData> slot(CanvasDrops::slotData(first, moved.image->id));
    const QPoint target = canvas->frameRect(second).center().toPoint();
    QDragEnterEvent enter(target, Qt::MoveAction, slot.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &enter);
    QDropEvent drop(QPointF(target), Qt::MoveAction, slot.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &drop);
    EXPECT_EQ(session.activeSpread()->page(second.side)[std::size_t(second.index)]->image, moved.image);
    auto* gap = child<QSlider>("gapSpacing");
    const int gapBefore = gap->value();
    gap->setFocus();
    QTest::keyClick(gap, Qt::Key_Right);
    EXPECT_EQ(session.settings()->gap, gapBefore + 1);
    EXPECT_NE(placedFrames(), asLeft);
    click("undoButton");
    click("undoButton");
    EXPECT_EQ(placedFrames(), asLeft);
    // The window's keys reach the editor: select every frame, then nothing.
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(canvas->selection().size(), asLeft.size());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(canvas->selection().empty());

    // Saved, then home: the album is in the recent projects.
    click("saveButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.project().lastSaved().has_value(); }, 10000));
    click("homeButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.hasAlbum() && window.currentScreen() == window.welcomeScreen(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.project().recentProjects().size() == 1; }, 5000));
    EXPECT_FALSE(viewState.isTipsOpen()) << "the designer's tips do not stay over the welcome screen";
    shoot(QStringLiteral("welcome"));
    EXPECT_EQ(session.project().recentProjects().front().name, QStringLiteral("Lisbon"));

    // Opened again from its card.
    if (auto* tab = window.findChild<QAbstractButton*>(QStringLiteral("recentTab")); tab && tab->isVisible())
        QTest::mouseClick(tab, Qt::LeftButton);
    auto* grid = child<QAbstractItemView>("projectGrid");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 1; }, 5000));
    const QRect card = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, card.center() + QPoint(0, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.hasAlbum() && session.photos().size() == 3; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return placed() == 3; }, 5000)) << "the layout came back";
    EXPECT_EQ(placedFrames(), asLeft) << "the spread as it was left";

    // A cover: two photos dropped on its back, a vibe, a title.
    click("stripAddCover");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.activeSpread() && session.activeSpread()->isCover(); }, 5000));
    auto* cover = child<CoverEditor>("coverEditor");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cover->isVisible() && !cover->regionRect(CoverSide::Back).isEmpty(); }, 5000));
    session.setPoolSelection({session.photos()[0], session.photos()[1]});
    QMimeData ids;
    ids.setText(QString::fromStdString(session.photos()[0]->id));
    const QPoint back = cover->regionRect(CoverSide::Back).center().toPoint();
    QDragEnterEvent coverEnter(back, Qt::CopyAction, &ids, Qt::LeftButton, {});
    QCoreApplication::sendEvent(cover, &coverEnter);
    QDropEvent coverDrop(QPointF(back), Qt::CopyAction, &ids, Qt::LeftButton, {});
    QCoreApplication::sendEvent(cover, &coverDrop);
    EXPECT_EQ(session.activeSpread()->cover.frontImage, session.photos()[0]);
    EXPECT_EQ(session.activeSpread()->cover.backImage, session.photos()[1]);
    click("coverThemeCardTimeless");
    EXPECT_EQ(session.settings()->activeVibeName(), std::optional<std::string>("Timeless"));
    auto* title = child<QLineEdit>("coverTitle");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Porto and the Douro Valley in Autumn"));
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(session.activeSpread()->cover.title, std::optional<std::string>("Porto and the Douro Valley in Autumn"));
    shoot(QStringLiteral("cover"));

    // Exported as JPEG files into a chosen folder.
    click("exportButton");
    ExportDialog* dialog = window.exportDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    shoot(QStringLiteral("export"), dialog);
    const QString out = profile.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    dialogs.answer({out});
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("exportStart")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->lastRun().isStarted() && dialog->lastRun().isFinished(); }, 60000));
    QTest::qWait(50);
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(written.isEmpty());
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.front(), QStringLiteral("cover.jpg"));
    EXPECT_FALSE(QImage(out + QLatin1Char('/') + written.back()).isNull());
    // The cover file shows its front photo (the vibe gives the back its colour): a picture,
    // not a flat fill.
    const QImage printed(out + QStringLiteral("/cover.jpg"));
    ASSERT_FALSE(printed.isNull());
    auto spreadOfGrey = [&](int x0, int x1) {
        int low = 255, high = 0;
        for (int y = printed.height() / 4; y < printed.height() * 3 / 4; y += 7)
            for (int x = x0; x < x1; x += 7) {
                low = std::min(low, qGray(printed.pixel(x, y)));
                high = std::max(high, qGray(printed.pixel(x, y)));
            }
        return high - low;
    };
    EXPECT_LT(spreadOfGrey(printed.width() / 10, printed.width() * 4 / 10), 40);
    EXPECT_GT(spreadOfGrey(printed.width() * 6 / 10, printed.width() * 9 / 10), 40);
    // The long title was set in lines inside the front page of the printed sheet.
    {
        const CoverFields& fields = session.spreads()[0]->cover;
        const CoverGeometry g = coverGeometry(*session.settings(), fields);
        const double dpi = printed.width() / g.W;
        const TitleBlockLayout block = coverTitleLayout(fields, printed.size(), dpi, coverTitleMaxWidth(g, dpi));
        EXPECT_GE(block.lines.size(), 2u);
        const QRectF front(g.frontPage.x * dpi, g.frontPage.y * dpi, g.frontPage.w * dpi, g.frontPage.h * dpi);
        for (const TitleLineShape& line : block.lines)
            EXPECT_TRUE(front.contains(line.outline.boundingRect()));
    }
    dialog->close();

    // Saved as a light project file (photos by path), the originals moved to another folder,
    // the file opened again: the banner asks for them, and "Locate originals…" with the moved
    // files brings every one back.
    const QString albumFile = profile.filePath(QStringLiteral("Lisbon.album"));
    dialogs.answer({albumFile});
    window.findChild<QAction*>(QStringLiteral("fileSaveLight"))->trigger();
    const auto noticeShown = [&](const QString& text) {
        return std::any_of(session.noticeBoard().notices().begin(), session.noticeBoard().notices().end(),
                           [&](const Notice& n) { return n.message == text; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticeShown(QStringLiteral("Project saved (light)")); }, 20000));
    QDir().mkpath(profile.filePath(QStringLiteral("moved")));
    QStringList movedFiles;
    for (const QString& file : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}) {
        movedFiles << profile.filePath(QStringLiteral("moved/") + file);
        ASSERT_TRUE(QFile::rename(profile.filePath(file), movedFiles.back()));
    }
    dialogs.answer({albumFile});
    window.findChild<QAction*>(QStringLiteral("fileOpen"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photosAwaitingOriginals().size() == 3; }, 30000))
        << "photos waiting: " << session.photosAwaitingOriginals().size();
    auto* bannerText = child<QLabel>("originalsBannerText");
    ASSERT_NE(bannerText, nullptr);
    EXPECT_EQ(bannerText->text(), QStringLiteral("3 original files are unavailable —"));
    shoot(QStringLiteral("originals"));
    dialogs.answer(movedFiles);
    click("locateOriginalsButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photosAwaitingOriginals().isEmpty(); }, 30000));
    EXPECT_FALSE(bannerText->isVisible());
    for (const PhotoRef& photo : session.photos()) {
        EXPECT_FALSE(photo->needsFull);
        EXPECT_TRUE(photo->path && QString::fromStdString(*photo->path).contains(QStringLiteral("/moved/")));
    }
    EXPECT_TRUE(noticeShown(QStringLiteral("Relinked 3 files")));

    // A photograph cut off mid-scan: imported with its mark and one notice naming it.
    QFile whole(movedFiles.front());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(profile.filePath(QStringLiteral("cut.jpg")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    dialogs.answer({cut.fileName()});
    click("poolImport");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photos().size() == 4 && !session.isImporting(); }, 30000));
    EXPECT_TRUE(std::any_of(session.photos().begin(), session.photos().end(),
                            [](const PhotoRef& p) { return p->name == "cut.jpg" && p->damaged; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticeShown(QStringLiteral("1 damaged photo: cut.jpg")); }, 5000));
}

// A light project file of 200 photos over 25 spreads of eight, made on another computer: none
// of its originals is at its path. Opened from the file, every picture shows from the stored
// previews: the canvas's frames, the pool's first screen and the strip's pictures in view.
TEST_F(Journey, ALightAlbumOfTwoHundredPhotosOpensWithoutItsOriginals)
{
    constexpr int kPhotos = 200;
    constexpr int kPerSpread = 8;
    const auto colourOf = [](int i) { return QColor::fromHsv((i * 47) % 360, 200 + (i % 3) * 20, 220); };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
    };
    Album album;
    album.settings.name = "Wedding";
    album.settings.size = "12x8";
    album.settings.unit = "in";
    album.settings.presetFamily = "inch";
    std::vector<PhotoRef> pool;
    std::vector<SpreadRef> spreads;
    for (int i = 0; i < kPhotos; ++i) {
        QImage thumb(400, 267, QImage::Format_RGB32);
        thumb.fill(colourOf(i));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        thumb.save(&buffer, "JPEG", 85);
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = std::string("photo").append(std::to_string(i));
        photo->name = QStringLiteral("IMG_%1.jpg").arg(1000 + i).toStdString();
        photo->size = 8e6;
        photo->aspectRatio = 1.5;
        photo->path = profile.filePath(QStringLiteral("elsewhere/IMG_%1.jpg").arg(1000 + i)).toStdString();
        photo->thumbBlob = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        photo->thumbUrl.bytes = photo->thumbBlob;
        photo->url = photo->thumbUrl;
        pool.push_back(photo);
    }
    for (int s = 0; s < kPhotos / kPerSpread; ++s) {
        auto spread = std::make_shared<Spread>();
        spread->id = std::string("spread").append(std::to_string(s));
        for (int f = 0; f < kPerSpread; ++f) {
            auto frame = std::make_shared<Slot>();
            frame->id = spread->id + "-" + std::to_string(f);
            frame->x = 4 + (f % 2) * 48;
            frame->y = 4 + (f % 4) / 2 * 48;
            frame->w = 44;
            frame->h = 44;
            frame->image = pool[std::size_t(s * kPerSpread + f)];
            (f < 4 ? spread->left : spread->right).push_back(frame);
        }
        spreads.push_back(spread);
    }
    album.photos = PhotoList(pool);
    album.spreads = SpreadList(spreads);
    const QString albumFile = profile.filePath(QStringLiteral("Wedding.album"));
    dialogs.answer({albumFile});
    QFuture<FileSaveOutcome> saved = files.saveToFile(album, true, QStringLiteral("Wedding"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isFinished(); }, 20000));

    dialogs.answer({albumFile});
    click("openFileButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photos().size() == kPhotos && !session.project().openProgress(); }, 20000));
    ASSERT_EQ(session.photosAwaitingOriginals().size(), kPhotos);
    auto* bannerText = child<QLabel>("originalsBannerText");
    ASSERT_NE(bannerText, nullptr);
    EXPECT_EQ(bannerText->text(), QStringLiteral("200 original files are unavailable —"));

    // The canvas: the open spread's eight photos in their frames.
    auto* canvas = child<SpreadCanvas>("spreadCanvas");
    ASSERT_NE(canvas, nullptr);
    const int first = std::stoi(session.activeSpread()->id.substr(6)) * kPerSpread;
    const auto canvasShowsAll = [&] {
        const QImage shown = canvas->grab().toImage();
        const double ratio = shown.devicePixelRatio();
        for (int f = 0; f < kPerSpread; ++f) {
            const QPointF centre = canvas->frameRect({f >= 4 ? PageSide::Right : PageSide::Left, f % 4}).center() * ratio;
            if (!near(shown.pixelColor(centre.toPoint()), colourOf(first + f)))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(canvasShowsAll, 10000));

    // The pool's first screen: every card it shows has its thumbnail.
    auto* poolPanel = child<PoolPanel>("poolPanel");
    ASSERT_NE(poolPanel, nullptr);
    PoolMasonryView& poolView = poolPanel->thumbnails();
    const auto blankCards = [&] {
        const QImage shown = poolView.viewport()->grab().toImage();
        const double ratio = shown.devicePixelRatio();
        QStringList blank;
        for (int row = 0; row < kPhotos; ++row) {
            const QRect card = poolView.visualRect(poolView.model()->index(row, 0));
            if (!card.intersects(poolView.viewport()->rect()) || !poolView.viewport()->rect().contains(card.center()))
                continue;
            const int photo = std::stoi(session.photos()[std::size_t(row)]->id.substr(5));
            if (!near(shown.pixelColor((QPointF(card.center()) * ratio).toPoint()), colourOf(photo)))
                blank << QString::number(row);
        }
        return blank;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return blankCards().isEmpty(); }, 10000)) << blankCards().join(u' ').toStdString();

    // The strip: every spread picture in view shows its eight photos.
    auto* strip = window.findChild<SpreadStrip*>();
    ASSERT_NE(strip, nullptr);
    const auto stripShowsAll = [&] {
        const QRect shownArea = strip->view()->viewport()->rect();
        int checked = 0;
        for (int row = 0; row < strip->model()->rowCount(); ++row) {
            if (!shownArea.contains(strip->view()->itemRect(strip->model()->index(row)).center()))
                continue;
            const SpreadRef spread = session.spreads()[std::size_t(row)];
            const QImage picture = strip->pictures()->picture(spread);
            if (picture.isNull())
                return false;
            for (int f = 0; f < kPerSpread; ++f) {
                const SlotRef& frame = spread->page(f >= 4 ? PageSide::Right : PageSide::Left)[std::size_t(f % 4)];
                const double x = ((f >= 4 ? 0.5 : 0) + (frame->x + frame->w / 2) / 200.0) * picture.width();
                const double y = (frame->y + frame->h / 2) / 100.0 * picture.height();
                if (!near(picture.pixelColor(int(x), int(y)), colourOf(std::stoi(frame->image->id.substr(5)))))
                    return false;
            }
            ++checked;
        }
        return checked > 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(stripShowsAll, 10000));
    shoot(QStringLiteral("without-originals"));
}

} // namespace
