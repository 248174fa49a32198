/*
 * Stacks the sections for ordinary spreads in one container and shows either that container or the
 * cover's panel. The session's signals lead to follow, which looks at the active spread and
 * switches the two by visibility alone, so the sections are built once and keep their state while
 * hidden.
 */
#include "ui/properties/SpreadPropertiesPanel.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/properties/GlobalSettingsSection.h"
#include "ui/properties/PrintSettingsSection.h"
#include "ui/properties/LayoutPickerSection.h"
#include "ui/properties/PageBackgroundsSection.h"
#include "ui/properties/PageTemplateGrid.h"

#include <QVBoxLayout>

namespace quillory {

SpreadPropertiesPanel::SpreadPropertiesPanel(ScreenServices& services, QWidget* parent)
    : QScrollArea(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("spreadPropertiesPanel"));
    setAccessibleName(QStringLiteral("Properties"));
    // The content takes the viewport's width, so it only ever scrolls vertically.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("propertiesContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    spreadSections_ = new QWidget(content_);
    spreadSections_->setObjectName(QStringLiteral("spreadSections"));
    auto* sections = new QVBoxLayout(spreadSections_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    picker_ = new LayoutPickerSection(services_, spreadSections_);
    global_ = new GlobalSettingsSection(services_, spreadSections_);
    print_ = new PrintSettingsSection(services_, spreadSections_);
    leftTemplates_ = new PageTemplateGrid(services_, PageSide::Left, spreadSections_);
    rightTemplates_ = new PageTemplateGrid(services_, PageSide::Right, spreadSections_);
    backgrounds_ = new PageBackgroundsSection(services_, spreadSections_);
    for (QWidget* section :
         std::initializer_list<QWidget*>{picker_, global_, print_, leftTemplates_, rightTemplates_, backgrounds_})
        sections->addWidget(section);
    column->addWidget(spreadSections_);
    // The stretch takes up spare height and keeps the sections at the top.
    column->addStretch(1);
    setWidget(content_);

    DesignerSession& session = services_.session;
    connect(&session, &DesignerSession::activeIndexChanged, this, &SpreadPropertiesPanel::follow);
    // The active spread can be replaced while its index stays the same, so the index signal alone
    // is not enough.
    connect(&session, &DesignerSession::spreadsChanged, this, &SpreadPropertiesPanel::follow);
    connect(&session, &DesignerSession::albumOpenChanged, this, &SpreadPropertiesPanel::follow);
    follow();
}

// Deletes the panel set before, so callers must not keep a pointer to it. Null just removes it,
// leaving the cover with an empty column.
void SpreadPropertiesPanel::setCoverPanel(QWidget* panel)
{
    delete coverPanel_;
    coverPanel_ = panel;
    if (coverPanel_)
        static_cast<QVBoxLayout*>(content_->layout())->insertWidget(1, coverPanel_);
    follow();
}

// With no active spread both parts are hidden, since the sections need a spread that is not the
// cover and the cover's panel needs one that is.
void SpreadPropertiesPanel::follow()
{
    const SpreadRef spread = services_.session.activeSpread();
    const bool cover = spread && spread->isCover();
    spreadSections_->setVisible(spread && !cover);
    if (coverPanel_)
        coverPanel_->setVisible(cover);
}

} // namespace quillory
