// Importing into the pool from the panel: the import button and files dropped from the desktop.
#include "ui/pool/PoolPanelFixture.h"

#include <QDropEvent>

#include <algorithm>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

using namespace quillory;
using namespace quillory::testing;

using PoolImport = PoolPanelFixture;

namespace {

// The caller owns the returned object; the drop test puts it in a unique_ptr. The URLs keep the
// order of `paths`, which decides which of two equal files comes first.
QMimeData* filesData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

} // namespace

TEST_F(PoolImport, ImportButtonAddsPickedPhotosInNaturalOrderWithProgress)
{
    showPanel();
    EXPECT_EQ(text("poolTitle"), QStringLiteral("Photo Pool (0)"));
    EXPECT_EQ(text("poolEmptyTitle"), QStringLiteral("No photographs imported"));
    EXPECT_EQ(text("poolEmptyHint"), QStringLiteral("Click above to import pictures from your computer"));

    QStringList files;
    // The files are listed from 12 down to 1 with the lower-case name last, so keeping the picked
    // order would fail. So would a plain string sort, which puts IMG_10 before IMG_2 and img_0
    // after all the upper-case names.
    for (int i = 12; i >= 1; --i)
        files << writeJpeg(QStringLiteral("IMG_%1.jpg").arg(i), 40 + i, 30);
    files << writeJpeg(QStringLiteral("img_0.jpg"), 50, 30);
    dialogs.answer(files);
    // With batches of 4, the 13 files pass through 4 and 8 finished, the two steps looked for in
    // the button texts below.
    photoServices.imports().setBatchSize(4);

    // What the button and the bar show each time the progress moves.
    QStringList buttonTexts;
    QList<int> barValues;
    auto* import = child<QPushButton>(QStringLiteral("poolImport"));
    auto* bar = child<QProgressBar>(QStringLiteral("poolImportProgress"));
    // Qt calls the slots of a signal in the order they were connected. Connecting after
    // showPanel() puts this one behind any slot the panel connected while it was built, so it
    // records texts that are already updated.
    QObject::connect(&session, &DesignerSession::importProgressChanged, panel.get(), [&] {
        buttonTexts << import->text();
        // -1 stands for a hidden bar; it lies outside 0 to 100 and can't be mistaken for progress.
        barValues << (bar->isVisible() ? bar->value() : -1);
    });
    QTest::mouseClick(import, Qt::LeftButton);
    QTest::mouseClick(import, Qt::LeftButton); // refused: a run is under way
    waitForImports();

    EXPECT_EQ(dialogs.shown().size(), 1) << "the button ignores clicks while importing";
    QStringList expected{QStringLiteral("img_0.jpg")};
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("IMG_%1.jpg").arg(i);
    EXPECT_EQ(poolNames(), expected);
    // Ends the test on a wrong count, because the next line dereferences row 12, the last of 13.
    ASSERT_EQ(panel->model().rowCount(), 13);
    EXPECT_EQ(panel->model().photoAt(12)->name, "IMG_12.jpg");
    EXPECT_EQ(text("poolTitle"), QStringLiteral("Photo Pool (13)"));
    EXPECT_EQ(text("poolUsage"), QStringLiteral("0 in spreads · 13 remaining"));

    // Both lists grow by one entry per signal, so this check also covers first() and last() on
    // barValues.
    ASSERT_GE(buttonTexts.size(), 3);
    EXPECT_EQ(buttonTexts.first(), QStringLiteral("Importing 0/13…"));
    EXPECT_TRUE(buttonTexts.contains(QStringLiteral("Importing 4/13…")));
    EXPECT_TRUE(buttonTexts.contains(QStringLiteral("Importing 8/13…")));
    EXPECT_EQ(buttonTexts.last(), QStringLiteral("Import Photographs"));
    EXPECT_EQ(barValues.first(), 0);
    // 4 / 13 × 100 is 30.77, so cutting off the fraction would give 30 and fail here.
    EXPECT_TRUE(barValues.contains(31)) << "round(4 / 13 × 100)";
    EXPECT_EQ(barValues.last(), -1) << "the bar goes when the run ends";
    // The final -1 is left out of the range, as it would break the rising order.
    EXPECT_TRUE(std::is_sorted(barValues.begin(), barValues.end() - 1));

    // The same folder again adds nothing.
    dialogs.answer(files);
    QTest::mouseClick(import, Qt::LeftButton);
    // A run that adds no photo must still end and signal it, or this wait would time out.
    waitForImports();
    EXPECT_EQ(session.photos().size(), 13u);
}

TEST_F(PoolImport, DroppedFilesImportImagesOnceEach)
{
    showPanel();
    const QString first = writeJpeg(QStringLiteral("a/beach.jpg"), 80, 50);
    // Same name and size from another folder: the same photo for the pool.
    const QString twin = writeFile(QStringLiteral("b/beach.jpg"), [&] {
        // Copying the bytes gives both files exactly the same size, which a second encoding of
        // another picture would not ensure.
        QFile file(first);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    const QString other = writeJpeg(QStringLiteral("b/hill.jpg"), 60, 90);
    const QString notes = writeFile(QStringLiteral("b/notes.txt"), "not a photo");

    // The events below only point to this data, so it has to outlive them. `first` stands before
    // `twin`, and its path is the one expected to stay in the pool.
    std::unique_ptr<QMimeData> data(filesData({first, notes, other, twin}));
    QDragEnterEvent enter(QPoint(40, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    auto* overlay = child<QLabel>(QStringLiteral("poolDropOverlay"));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->text(), QStringLiteral("Drop photos to add"));

    QDropEvent drop(QPointF(40, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &drop);
    EXPECT_FALSE(overlay->isVisible());
    waitForImports();
    EXPECT_EQ(poolNames(), (QStringList{QStringLiteral("beach.jpg"), QStringLiteral("hill.jpg")}));
    EXPECT_EQ(session.photos()[0]->path, first.toStdString()) << "the first of the twins";

    // Dragging over and leaving again hides the overlay; non-file drags are not taken.
    QDragEnterEvent again(QPoint(40, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &again);
    QDragLeaveEvent leave;
    QApplication::sendEvent(panel.get(), &leave);
    EXPECT_FALSE(overlay->isVisible());
    // Cards dragged out of the pool carry a photo id as plain text like this, so the panel must
    // not take them for files. From here on the local `text` hides the fixture's text().
    QMimeData text;
    text.setText(QStringLiteral("p0"));
    QDragEnterEvent plain(QPoint(40, 200), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel.get(), &plain);
    EXPECT_FALSE(plain.isAccepted());
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(PoolImport, ThumbnailsArriveAndRepaintTheirOwnCards)
{
    showPanel();
    // Rows told that a picture arrived.
    QList<int> touched;
    QObject::connect(&panel->model(), &QAbstractItemModel::dataChanged, panel.get(),
                     [&](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                         // Only signals that name the decoration role alone are counted; changes
                         // reported with other roles or with no roles are left out.
                         if (roles == QList<int>{Qt::DecorationRole})
                             for (int row = top.row(); row <= bottom.row(); ++row)
                                 touched << row;
                     });
    dialogs.answer({writeJpeg(QStringLiteral("one.jpg"), 120, 80), writeJpeg(QStringLiteral("two.jpg"), 80, 120)});
    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolImport")), Qt::LeftButton);
    waitForImports();
    // The end of the import does not mean the thumbnails are ready, so both are polled for
    // separately.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !images.peek(session.photos()[0]->id, PhotoImages::Quality::Thumbnail).isNull()
                   && !images.peek(session.photos()[1]->id, PhotoImages::Quality::Thumbnail).isNull();
        },
        10000));
    // Keeps the event loop running a little longer, so that a late or repeated repaint signal is
    // still counted.
    QTest::qWait(20);
    // The thumbnails may arrive in either order. Sorting keeps duplicates, so a card repainted
    // twice would give {0, 0, 1} and fail.
    std::sort(touched.begin(), touched.end());
    EXPECT_EQ(touched, (QList<int>{0, 1})) << "each card once, when its own thumbnail arrived";
    // The portrait card is taller than the landscape one.
    EXPECT_GT(view().cardRects()[1].height(), view().cardRects()[0].height());
}
