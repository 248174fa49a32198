/*
 * Starts a project before each test but leaves building the panel to showPanel(), so a test can
 * load an album or store preferences first. The helpers that look up widgets, cards or the view go
 * through the panel and need showPanel() to have run. Tests act on widgets by object name and on
 * cards by row, then read the outcome from the session, the model or the texts shown. Import runs
 * are counted from the session's progress signal, and waitForImports() relies on that count.
 */
#pragma once
// A pool panel over a session with a real command bus, photo services and decoded pictures,
// shown offscreen at a given width.

#include "session/PhotoPipelineFixture.h"
#include "session/PhotoServices.h"
#include "session/SpreadBuilders.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolCardDelegate.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/pool/PoolPanel.h"
#include "ui/pool/PoolPhotoModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace quillory::testing {

class PoolPanelFixture : public PhotoPipelineFixture {
protected:
    PhotoServices photoServices{session, bus};
    PhotoImages images;
    DesignerViewState viewState{session};
    // Members are built in the order declared, so what this bundle is made from has to stand above
    // it. The panel stands below it and is destroyed first.
    ScreenServices services{session, preferences, images, viewState, &bus, &photoServices};
    std::unique_ptr<PoolPanel> panel;

    void SetUp() override { session.project().startProject(albumSettings()); }

    PoolPanel& showPanel(int height = 720)
    {
        panel = std::make_unique<PoolPanel>(services);
        QObject::connect(&session, &DesignerSession::importProgressChanged, panel.get(), [this] {
            if (!session.importProgress())
                ++endedRuns;
        });
        panel->resize(panel->panelWidth(), height);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return *panel;
    }

    // Opens an album on `spreads` with `photos` in its pool (no undo steps).
    void openAlbum(std::vector<SpreadRef> spreads, const std::vector<PhotoRef>& photos)
    {
        Album album;
        album.settings = albumSettings();
        album.spreads = SpreadList(std::move(spreads));
        album.photos = PhotoList(photos);
        session.project().loadAlbum(album, QStringLiteral("proj_pool"));
    }

    static std::vector<PhotoRef> aspectPhotos(int count)
    {
        std::vector<PhotoRef> photos;
        // Even rows are landscape (1.5) and odd rows portrait (0.75); layout tests count on row 1
        // being portrait.
        for (int i = 0; i < count; ++i)
            photos.push_back(aspectPhoto(std::string("p").append(std::to_string(i)), i % 2 ? 0.75 : 1.5));
        return photos;
    }

    PoolMasonryView& view() { return panel->thumbnails(); }

    template <class T = QWidget>
    T* child(const QString& name) const
    {
        // A missing widget is recorded as a failure but does not end the test; the caller gets
        // null.
        T* found = panel->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QString text(const QString& name) const
    {
        if (auto* button = panel->findChild<QAbstractButton*>(name))
            return button->text();
        auto* label = child<QLabel>(name);
        return label ? label->text() : QString();
    }

    void clickCard(int row, QPoint offset = {})
    {
        const QRect card = view().visualRect(panel->model().index(row));
        ASSERT_TRUE(card.isValid());
        // A null offset means the centre of the card, so QPoint(0, 0) does not click its corner.
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, offset.isNull() ? card.center() : card.topLeft() + offset);
    }

    QStringList selectionIds() const
    {
        QStringList ids;
        for (const PhotoRef& photo : session.poolSelection())
            ids << QString::fromStdString(photo->id);
        return ids;
    }

    // Import runs that have ended since the panel was shown.
    int endedRuns = 0;

    // Waits until `runs` more import runs have ended.
    void waitForImports(int runs = 1)
    {
        // The target is counted from the moment of the call: with one run already ended, it waits
        // for the second. A run that ended before the call does not count.
        const int target = endedRuns + runs;
        EXPECT_TRUE(QTest::qWaitFor([&] { return endedRuns >= target; }, 30000));
    }
};

} // namespace quillory::testing
