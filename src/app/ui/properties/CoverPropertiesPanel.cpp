/*
 * Stacks the cover's sections in one column and keeps them showing the session's active spread.
 * Control goes round in a circle: a section edits the cover through the session, the session's
 * change signals call refresh(), and refresh() hands the cover's fields to each section in turn.
 * The list of installed fonts is put off until the panel is shown.
 */
#include "ui/properties/CoverPropertiesPanel.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/properties/CoverBackSection.h"
#include "ui/properties/CoverLogoSection.h"
#include "ui/properties/CoverSpineSection.h"
#include "ui/properties/CoverTextSection.h"
#include "ui/properties/CoverVibesSection.h"

#include <QVBoxLayout>

namespace quillory {

CoverPropertiesPanel::CoverPropertiesPanel(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("coverPropertiesPanel"));
    setAccessibleName(QStringLiteral("Cover properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Made in the order they are shown, which is also the order Tab goes through them.
    sections_.append(new CoverVibesSection(services, this));
    // Kept apart from the list as well, because the inline font methods in the header go straight
    // through this pointer.
    font_ = new CoverFontSection(services, this);
    sections_.append(font_);
    sections_.append(new CoverTextSection(services, this));
    sections_.append(new CoverLogoSection(services, this));
    sections_.append(new CoverBackSection(services, this));
    sections_.append(new CoverSpineSection(services, this));
    for (CoverSection* section : sections_)
        layout->addWidget(section);
    connect(font_, &CoverFontSection::installedFontsLoadedChanged, this, &CoverPropertiesPanel::installedFontsLoadedChanged);

    DesignerSession& session = services_.session;
    connect(&session, &DesignerSession::spreadsChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::activeIndexChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &CoverPropertiesPanel::refresh);
    connect(&session, &DesignerSession::settingsChanged, this, &CoverPropertiesPanel::refresh);
    // The signals above only report later changes, so the first values are fetched here.
    refresh();
}

void CoverPropertiesPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs each time the panel is shown, so the font section has to cope with repeated calls.
    loadInstalledFonts();
}

void CoverPropertiesPanel::refresh()
{
    const SpreadRef spread = services_.session.activeSpread();
    // With no active spread, or one that is not a cover, the sections keep the values they last
    // showed.
    if (!spread || !spread->isCover())
        return;
    for (CoverSection* section : sections_)
        section->refresh(spread->cover);
}

} // namespace quillory
