/*
 * Builds a row of colour controls for each page side and links it to the session's current spread.
 * A swatch click sets the page's background directly, while the custom control sends previews and
 * then closes them with endPreview(). The marks and the custom value are set in refresh(), which
 * reads them from the spread when the session signals a change. Index 0 of rows_ is the left page
 * and index 1 the right, in addRow() and refresh() alike.
 */
#include "ui/properties/PageBackgroundsSection.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"
#include "ui/colour/SwatchButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillory {

// Built on the first call and kept, so the returned reference stays valid. The order decides the
// swatches' places and the numbers in their object names.
const QStringList& PageBackgroundsSection::presets()
{
    static const QStringList colours{QStringLiteral("#ffffff"), QStringLiteral("#f5f1ea"), QStringLiteral("#1a1a1e"),
                                     QStringLiteral("#0f172a"), QStringLiteral("#fde68a"), QStringLiteral("#bae6fd"),
                                     QStringLiteral("#fecaca")};
    return colours;
}

PageBackgroundsSection::PageBackgroundsSection(ScreenServices& services, QWidget* parent)
    : PropertiesSection(QStringLiteral("pageBackgrounds"), QStringLiteral("Page Backgrounds"), parent)
    , services_(services)
{
    // The rows have to exist before refresh(), which uses each row's custom control without
    // testing the pointer.
    addRow(PageSide::Left);
    addRow(PageSide::Right);
    DesignerSession& session = services_.session;
    connect(&session, &DesignerSession::spreadsChanged, this, &PageBackgroundsSection::refresh);
    connect(&session, &DesignerSession::activeIndexChanged, this, &PageBackgroundsSection::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &PageBackgroundsSection::refresh);
    connect(&session, &DesignerSession::themeChanged, this, &PageBackgroundsSection::applyTheme);
    applyTheme();
    refresh();
}

void PageBackgroundsSection::addRow(PageSide page)
{
    const bool rightPage = page == PageSide::Right;
    const QString side = QString::fromLatin1(pageKey(page));
    Row& row = rows_[rightPage ? 1 : 0];
    auto* line = new QWidget(this);
    line->setObjectName(side + QStringLiteral("BackgroundRow"));
    auto* swatches = new QHBoxLayout(line);
    swatches->setContentsMargins(0, 0, 0, 0);
    swatches->setSpacing(8);
    int index = 0;
    for (const QString& colour : presets()) {
        auto* swatch = new SwatchButton(colour, line);
        swatch->setObjectName(side + QStringLiteral("BackgroundPreset") + QString::number(++index));
        // The colour is a loop reference, but the capture copies it, so each swatch keeps its own.
        connect(swatch, &QAbstractButton::clicked, this,
                [this, page, colour] { services_.session.frameEdits().setPageBackground(page, colour); });
        swatches->addWidget(swatch);
        row.swatches.append(swatch);
    }
    row.custom = new ColourButton(services_, line);
    row.custom->setObjectName(side + QStringLiteral("BackgroundCustom"));
    row.custom->setToolTip(QStringLiteral("Custom colour"));
    row.custom->setAccessibleDescription(QStringLiteral("Custom colour"));
    row.custom->setMinimumWidth(0);
    row.custom->setFixedSize(24, 24);
    // The page follows the colour live; the finished edit is one step.
    connect(row.custom, &ColourButton::colourChanged, this,
            [this, page](const QString& colour) { services_.session.frameEdits().previewPageBackground(page, colour); });
    connect(row.custom, &ColourButton::editFinished, &services_.session, &DesignerSession::endPreview);
    swatches->addWidget(row.custom);
    // Takes up the spare width, so the controls stay together at the start of the row.
    swatches->addStretch(1);
    (rightPage ? rightCustom_ : leftCustom_) = row.custom;

    auto* label = makeFieldLabel(side + QStringLiteral("BackgroundLabel"),
                                 rightPage ? QStringLiteral("Right Page") : QStringLiteral("Left Page"), line, this);
    auto* field = new QVBoxLayout;
    field->setSpacing(8);
    field->addWidget(label);
    field->addWidget(line);
    body()->addLayout(field);
}

void PageBackgroundsSection::refresh()
{
    const SpreadRef spread = services_.session.activeSpread();
    // Without a spread, or on the cover, the rows keep the colours they showed last.
    if (!spread || spread->isCover())
        return;
    for (const PageSide side : kPageSides) {
        const QString current = QString::fromStdString(spread->backgroundOr(side));
        Row& row = rows_[side == PageSide::Right ? 1 : 0];
        // Case is ignored, so a stored #FDE68A marks the preset #fde68a. Each swatch is set either
        // way, which clears old marks; a colour outside the presets leaves all of them unmarked.
        for (SwatchButton* swatch : row.swatches)
            swatch->setMarked(swatch->colour().compare(current, Qt::CaseInsensitive) == 0);
        row.custom->setValue(current);
    }
}

void PageBackgroundsSection::applyTheme()
{
    // Only the swatches get the theme from here.
    for (const Row& row : rows_)
        for (SwatchButton* swatch : row.swatches)
            swatch->setTheme(services_.session.theme());
}

} // namespace quillory
