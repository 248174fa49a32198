/*
 * Shows the state of a print check as an icon, a status sentence and a clickable list.
 * showChecking() empties the panel while a result is awaited; showFindings() takes over the
 * findings and rebuilds the list from them. Row i of the list stands for findings_[i], which is
 * how a click finds the finding to emit, so the two must change together.
 */
#include "ui/export/PreflightPanel.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

namespace {

// Rows of the list shown before it scrolls.
constexpr int kListRows = 4;
// The list's height is computed from this value, not from the rows' measured heights.
constexpr int kListRowPx = 28;

// Gives "1 error" for 1 and "3 errors" for 3; the callers leave out zero counts.
QString counted(int n, const char* one, const char* many)
{
    return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one)) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

} // namespace

PreflightPanel::PreflightPanel(const QString& objectName, const QString& heading, QWidget* parent)
    : QWidget(parent)
{
    // The children's object names extend this one: a panel named "check" holds "checkIcon",
    // "checkStatus" and "checkList".
    setObjectName(objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    auto* label = new QLabel(heading, this);
    label->setProperty("exportSection", true);
    label->setAccessibleName(heading);
    column->addWidget(label);
    auto* statusRow = new QHBoxLayout();
    statusRow->setSpacing(8);
    icon_ = new QLabel(this);
    icon_->setObjectName(objectName + QStringLiteral("Icon"));
    icon_->setFixedSize(18, 18);
    status_ = new QLabel(this);
    status_->setObjectName(objectName + QStringLiteral("Status"));
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusRow->addWidget(icon_, 0, Qt::AlignTop);
    statusRow->addWidget(status_, 1);
    column->addLayout(statusRow);
    list_ = new QListWidget(this);
    list_->setObjectName(objectName + QStringLiteral("List"));
    list_->setAccessibleName(heading);
    list_->setToolTip(QStringLiteral("Click a line to open its spread"));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setUniformItemSizes(true);
    list_->setCursor(Qt::PointingHandCursor);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        if (row >= 0 && std::size_t(row) < findings_.size())
            Q_EMIT findingOpened(findings_[std::size_t(row)]);
    });
    column->addWidget(list_);
    // Room the dialog has beyond its blocks goes elsewhere, never into the list.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QString PreflightPanel::statusText() const
{
    return status_->text();
}

// Drops the old findings along with their rows, so that no stale finding can be opened while the
// check runs.
void PreflightPanel::showChecking()
{
    findings_.clear();
    icon_->clear();
    status_->setText(QStringLiteral("Checking the album\u2026"));
    status_->setAccessibleName(status_->text());
    list_->clear();
    list_->hide();
}

// The icons are coloured for the given theme at this call and the theme isn't kept, so a theme
// change needs another call. The counts are read from findings_, as the parameter has been moved
// from.
void PreflightPanel::showFindings(std::vector<PreflightFinding> findings, ThemeName theme)
{
    findings_ = std::move(findings);
    list_->clear();
    const int listed = int(findings_.size());
    const int errors = errorCount(findings_);
    if (listed == 0) {
        icon_->setPixmap(icons::pixmap(QStringLiteral("circle-check"), theme::color(theme, PaletteRole::Success), 18));
        status_->setText(QStringLiteral("Ready to print: every photo prints at 200 dpi or more."));
    } else {
        icon_->setPixmap(icons::pixmap(errors > 0 ? QStringLiteral("triangle-alert") : QStringLiteral("circle-alert"),
                                       theme::color(theme, PaletteRole::Danger), 18));
        // Five findings with two errors read "2 errors and 3 warnings before printing:". A zero
        // count is left out, and at least one part remains because the list isn't empty here.
        QStringList counts;
        if (errors > 0)
            counts << counted(errors, "error", "errors");
        if (listed > errors)
            counts << counted(listed - errors, "warning", "warnings");
        status_->setText(counts.join(QStringLiteral(" and ")) + QStringLiteral(" before printing:"));
        const QIcon errorIcon(icons::pixmap(QStringLiteral("triangle-alert"), theme::color(theme, PaletteRole::Danger), 14));
        const QIcon warningIcon(
            icons::pixmap(QStringLiteral("circle-alert"), theme::color(theme, PaletteRole::TextSecondary), 14));
        for (const PreflightFinding& finding : findings_) {
            // Passing the list as parent appends the item and hands over its ownership, which
            // keeps the rows in the order of findings_.
            auto* item = new QListWidgetItem(findingText(finding), list_);
            const bool error = finding.severity == PreflightSeverity::Error;
            item->setIcon(error ? errorIcon : warningIcon);
            // The severity otherwise shows only in the icon, so it is also given as text for
            // screen readers.
            item->setData(Qt::AccessibleDescriptionRole, error ? QStringLiteral("Error") : QStringLiteral("Warning"));
        }
        // Two findings give 2 * 28 + 8 = 64 pixels plus the frame on both sides; six are capped at
        // four rows, 120 plus the frame, and the rest scroll.
        const int rows = std::min(kListRows, listed);
        list_->setFixedHeight(rows * kListRowPx + 2 * list_->frameWidth() + 8);
    }
    status_->setAccessibleName(status_->text());
    list_->setVisible(listed > 0);
}

} // namespace quillory
