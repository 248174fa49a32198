/*
 * Tells the user how many photos wait for their originals and offers to find them. The session
 * supplies the count and takes the dismissal, while the optional photo services run the search and
 * report its progress. The buttons only pass requests on; the signals that come back lead to
 * refresh(), which works out visibility, texts and enabled states afresh from both sources. The
 * icon is drawn apart from that, since it depends on the theme alone.
 */
#include "ui/designer/OriginalsBanner.h"

#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quillory {

QString OriginalsBanner::headline(int count)
{
    // The plural "s" travels with the verb in %2: 1 gives "1 original file is unavailable —", 3
    // gives "3 original files are unavailable —".
    return QStringLiteral("%1 original file%2 unavailable —").arg(count).arg(count == 1 ? " is" : "s are");
}

QString OriginalsBanner::detail(int count)
{
    return QStringLiteral("using saved previews until %1 located.").arg(count == 1 ? "it is" : "they are");
}

OriginalsBanner::OriginalsBanner(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("originalsBanner"));
    setAccessibleName(QStringLiteral("Unavailable originals"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("originalsBannerIcon"));
    headline_ = new QLabel(this);
    headline_->setObjectName(QStringLiteral("originalsBannerText"));
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("originalsBannerDetail"));
    detail_->setProperty("role", QStringLiteral("muted"));
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("originalsBannerProgress"));
    progress_->setProperty("role", QStringLiteral("muted"));
    locate_ = new QPushButton(QStringLiteral("Locate originals…"), this);
    locate_->setObjectName(QStringLiteral("locateOriginalsButton"));
    locate_->setAccessibleName(QStringLiteral("Locate originals…"));
    later_ = new QPushButton(QStringLiteral("Later"), this);
    later_->setObjectName(QStringLiteral("originalsLaterButton"));
    later_->setAccessibleName(QStringLiteral("Later"));
    row->addWidget(icon_);
    row->addWidget(headline_);
    row->addWidget(detail_);
    row->addStretch(1);
    row->addWidget(progress_);
    row->addWidget(locate_);
    row->addWidget(later_);

    DesignerSession& session = services.session;
    connect(later_, &QPushButton::clicked, &session, &DesignerSession::dismissAwaitingOriginals);
    connect(&session, &DesignerSession::photosAwaitingOriginalsChanged, this, &OriginalsBanner::refresh);
    connect(&session, &DesignerSession::photosChanged, this, &OriginalsBanner::refresh);
    connect(&session, &DesignerSession::themeChanged, this, &OriginalsBanner::drawIcon);
    if (services.photos) {
        PhotoOriginals& originals = services.photos->originals();
        // With the originals object as context, Qt drops the connection when that object is
        // destroyed, so the captured reference is not used after it.
        connect(locate_, &QPushButton::clicked, &originals, [&originals] { originals.locateOriginals(); });
        connect(&originals, &PhotoOriginals::locateProgressChanged, this, &OriginalsBanner::refresh);
    } else {
        // Without the host there is no picker to find files with.
        locate_->hide();
    }
    drawIcon();
    refresh();
}

void OriginalsBanner::drawIcon()
{
    // The colour is baked into the pixmap, so a theme change needs a new one.
    icon_->setPixmap(
        icons::pixmap(QStringLiteral("image-off"), theme::color(services_.session.theme(), PaletteRole::TextSecondary), 16));
}

void OriginalsBanner::refresh()
{
    const int count = int(services_.session.photosAwaitingOriginals().size());
    // Without photo services there is no search, which leaves "Later" enabled and the progress
    // text hidden.
    const std::optional<LocateProgress> locating =
        services_.photos ? services_.photos->originals().locateProgress() : std::nullopt;
    setVisible(count > 0);
    headline_->setText(headline(count));
    detail_->setText(detail(count));
    // Both buttons wait while a search runs, so from here it can be neither started twice nor put
    // out of sight.
    locate_->setEnabled(!locating);
    later_->setEnabled(!locating);
    progress_->setVisible(locating && locating->total > 0);
    // done counts finished files, so the one in work is done + 1: 0 of 5 reads "Relinking 1 of
    // 5…". The minimum keeps the end at "5 of 5" when done reaches 5.
    if (locating)
        progress_->setText(
            QStringLiteral("Relinking %1 of %2…").arg(std::min(locating->done + 1, locating->total)).arg(locating->total));
}

} // namespace quillory
