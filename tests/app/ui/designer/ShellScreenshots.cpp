// Pictures of the designer shell in both themes for looking at by eye, written under
// /tmp/shots when QUILLORY_SHOTS is set (skipped otherwise).
#include "ShellFixture.h"

#include "ui/designer/QuickLookOverlay.h"
#include "ui/designer/ViewFailures.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace quillory;
using namespace quillory::testing;

namespace {

// The order is used by index: 0 and 2 form the spread, 1 is the quick-look photo, and the pool
// shows all six.
const char* kPhotos[] = {"/usr/share/backgrounds/mate/nature/Aqua.jpg",     "/usr/share/backgrounds/mate/nature/Dune.jpg",
                         "/usr/share/backgrounds/mate/nature/Garden.jpg",   "/usr/share/backgrounds/mate/nature/Storm.jpg",
                         "/usr/share/backgrounds/mate/nature/TwoWings.jpg", "/usr/share/backgrounds/mate/nature/LadyBird.jpg"};

// Fills the given size without distortion. The picture is scaled until it covers both sides and
// then cut from the top left, so the surplus is lost at the right or the bottom. A 16:9 picture
// for 112 x 84 is scaled to about 149 x 84 and loses some 37 pixels on the right.
QLabel* picture(const QString& path, QSize size)
{
    auto* label = new QLabel();
    label->setPixmap(
        QPixmap(path).scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(QRect(QPoint(), size)));
    label->setFixedSize(size);
    return label;
}

// Stand-ins with the size and look of the views that go into the slots.
QWidget* poolStandIn()
{
    auto* panel = new QFrame();
    // Matches the content exactly: two pictures of 112, a gap of 8 and two margins of 16 make 264.
    panel->setFixedWidth(264);
    panel->setStyleSheet(QStringLiteral("QFrame { border-right: 1px solid palette(mid); }"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Photos (pool stand-in)"));
    grid->addWidget(title, 0, 0, 1, 2);
    // Row 0 holds the title across both columns, so picture i goes to row 1 + i / 2 and column i %
    // 2; picture 5 ends up in row 3, column 1.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(picture(QString::fromLatin1(kPhotos[i]), QSize(112, 84)), 1 + i / 2, i % 2);
    // Row 4 is empty and takes the spare height, which keeps the pictures together at the top.
    grid->setRowStretch(4, 1);
    return panel;
}

QWidget* workspaceStandIn()
{
    auto* area = new QWidget();
    auto* column = new QVBoxLayout(area);
    auto* spread = new QWidget();
    auto* row = new QHBoxLayout(spread);
    row->setSpacing(0);
    row->addWidget(picture(QString::fromLatin1(kPhotos[0]), QSize(360, 360)));
    row->addWidget(picture(QString::fromLatin1(kPhotos[2]), QSize(360, 360)));
    // With its counterpart below the caption, this stretch centres the spread vertically.
    column->addStretch(1);
    column->addWidget(spread, 0, Qt::AlignCenter);
    column->addWidget(new QLabel(QStringLiteral("workspace stand-in")), 0, Qt::AlignCenter);
    column->addStretch(1);
    return area;
}

QWidget* stripStandIn()
{
    auto* strip = new QFrame();
    strip->setFixedHeight(132);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    for (int i = 0; i < 5; ++i)
        row->addWidget(picture(QString::fromLatin1(kPhotos[i]), QSize(150, 100)));
    row->addStretch(1);
    return strip;
}

class ShellShots : public ShellFixture {
protected:
    // The check runs before the base SetUp(), so a skipped run does not prepare the fixture;
    // GTEST_SKIP() returns at once and the test body is not run.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS") || !QFile::exists(QString::fromLatin1(kPhotos[0])))
            GTEST_SKIP() << "set QUILLORY_SHOTS to write the pictures";
        ShellFixture::SetUp();
        QDir().mkpath(QStringLiteral("/tmp/shots"));
    }

    // The theme is read when the picture is taken and becomes part of the file name, for example
    // shell-tips-dark.png. The same name under the same theme would overwrite the earlier file.
    void shot(const QString& name)
    {
        settle(50);
        window.grab().save(QStringLiteral("/tmp/shots/shell-%1-%2.png")
                               .arg(name, session.theme() == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
};

} // namespace

TEST_F(ShellShots, DesignerInBothThemes)
{
    session.project().startProject(albumSettings("Summer at the lake"));
    addSpread();
    store.nextSavedAt = QDateTime::currentMSecsSinceEpoch();
    session.project().saveToStore();
    settle();
    designer()->setPoolPanel(poolStandIn());
    designer()->setWorkspace(workspaceStandIn());
    designer()->setSpreadStrip(stripStandIn());
    auto photo = std::make_shared<PoolPhoto>();
    photo->id = "dune";
    photo->name = "Dune.jpg";
    QFile file(QString::fromLatin1(kPhotos[1]));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // Copies the bytes, so the photo does not depend on the local array.
    photo->thumbBlob = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());

    // Each pass puts the panel, the tips and the preview back before toggling the theme, so both
    // passes show the same states. After two toggles the first theme is back, and the error
    // picture is taken in that one.
    for (int pass = 0; pass < 2; ++pass) {
        // Opening the first album of a profile shows the tips by itself, and they would cover the
        // first picture.
        viewState.setTipsOpen(false);
        shot(QStringLiteral("designer"));
        viewState.setPropertiesCollapsed(true);
        shot(QStringLiteral("collapsed"));
        viewState.setPropertiesCollapsed(false);
        viewState.setTipsOpen(true);
        shot(QStringLiteral("tips"));
        viewState.setTipsOpen(false);
        viewState.setQuickLookPhoto(photo);
        // The preview gets its picture only after the event loop has run; without this wait the
        // shot could show an empty overlay.
        QTRY_VERIFY(!window.quickLook()->picture().isNull());
        shot(QStringLiteral("quicklook"));
        viewState.setQuickLookPhoto(nullptr);
        session.toggleTheme();
    }
    // Kept for the end because the error screen takes the designer's place, and the earlier
    // pictures need the designer.
    ViewFailures::instance().report(QStringLiteral("cannot draw spread 3: no pages"),
                                    ViewFailures::traceOf(designer()->workspace()));
    shot(QStringLiteral("error"));
}
