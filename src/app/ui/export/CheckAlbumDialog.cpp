/*
 * Runs the print check over the album's spreads and lists what it finds in a frameless card.
 * Opening the dialog, or a change of the spreads while it is open, starts a measurement in the
 * ResolutionCheck. Its readyChanged signal leads back to refresh(), which shows either the
 * checking state or the findings. Choosing a finding closes the dialog before the session and the
 * view are moved to its place.
 */
#include "ui/export/CheckAlbumDialog.h"

#include "session/DesignerSession.h"
#include "ui/DesignerViewState.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/WindowCentring.h"
#include "ui/export/OutsideClickCloser.h"
#include "ui/export/PreflightPanel.h"
#include "ui/export/ResolutionCheck.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory {

namespace {
constexpr int kCheckDialogWidthPx = 540;
constexpr int kCheckDpi = 300;
} // namespace

CheckAlbumDialog::CheckAlbumDialog(ScreenServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , services_(services)
    , check_(new ResolutionCheck(*services.bus, this))
{
    setObjectName(QStringLiteral("checkAlbumDialog"));
    setWindowTitle(QStringLiteral("Check album"));
    setAccessibleName(QStringLiteral("Check album"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kCheckDialogWidthPx);
    new OutsideClickCloser(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("checkAlbumCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);

    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Check album"), card);
    title->setObjectName(QStringLiteral("checkAlbumTitle"));
    close_ = new QToolButton(card);
    close_->setObjectName(QStringLiteral("checkAlbumClose"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIconSize(QSize(18, 18));
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(title, 1);
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    panel_ = new PreflightPanel(QStringLiteral("checkAlbumFindings"), QStringLiteral("Print check at 300 dpi"), card);
    column->addWidget(panel_);
    column->addSpacing(16);
    auto* footer = new QHBoxLayout();
    footer->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Close"), card);
    done->setObjectName(QStringLiteral("checkAlbumDone"));
    done->setAccessibleName(QStringLiteral("Close"));
    done->setProperty("variant", "primary");
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    column->addLayout(footer);

    connect(panel_, &PreflightPanel::findingOpened, this, [this](const PreflightFinding& chosen) {
        // The reference may point into the panel's own list, which the next steps can cause to be
        // rebuilt, so the finding is copied first.
        const PreflightFinding finding = chosen;
        reject();
        // The spread is made active before the frame is requested, because the frame belongs to
        // that spread.
        services_.session.setActiveIndex(finding.spreadIndex);
        if (finding.frame)
            services_.view.requestFrame(*finding.frame);
    });
    connect(check_, &ResolutionCheck::readyChanged, this, &CheckAlbumDialog::refresh);
    // Nothing is measured while the dialog is hidden; present() measures the spreads as they are
    // when it opens.
    connect(&services_.session, &DesignerSession::spreadsChanged, this, [this] {
        if (isVisible())
            check_->measure(services_.session.spreads());
        refresh();
    });
    connect(&services_.session, &DesignerSession::settingsChanged, this, &CheckAlbumDialog::refresh);
    connect(&services_.session, &DesignerSession::themeChanged, this, &CheckAlbumDialog::refresh);
}

void CheckAlbumDialog::present()
{
    if (services_.session.hasAlbum())
        check_->measure(services_.session.spreads());
    refresh();
    const auto centre = [this] { centreOverWindow(this, parentWidget() ? parentWidget()->window() : nullptr); };
    adjustSize();
    centre();
    show();
    // Sized and centred a second time from the event loop, when the layout of the window just
    // shown has settled. With `this` as context the call is dropped if the dialog is destroyed
    // before that.
    QTimer::singleShot(0, this, [this, centre] {
        adjustSize();
        centre();
    });
    raise();
    activateWindow();
}

void CheckAlbumDialog::refresh()
{
    // The icon is drawn in a colour of the theme, so it has to be made again whenever the theme
    // changes.
    const ThemeName theme = services_.session.theme();
    close_->setIcon(icons::icon(QStringLiteral("x"), theme::color(theme, PaletteRole::TextSecondary), 18));
    const auto& settings = services_.session.settings();
    // Settings may be absent, and they are dereferenced below, so their absence is shown as a
    // check still under way.
    if (!check_->isReady() || !settings) {
        panel_->showChecking();
    } else {
        const std::vector<ExportEntry> entries =
            exportList(services_.session.spreads(), services_.session.activeIndex(), QStringLiteral("all"));
        panel_->showFindings(check_->preflight(entries, *settings, PreflightOptions{double(kCheckDpi), true}), theme);
    }
    // A hidden dialog is left alone here, as present() sizes it itself.
    if (isVisible())
        adjustSize();
}

} // namespace quillory
