/*
 * Holds one replaceable panel under a title bar and switches between a wide and a narrow form.
 * Whether it is collapsed lives in the view state, not here: the toggle flips that state, and the
 * change signal brings follow() to adjust width, visibility and button. Any other code that
 * changes the state therefore moves the dock in the same way. Theme changes take the same path,
 * because the toggle's icon is coloured when it is made.
 */
#include "ui/designer/PropertiesDock.h"

#include "ui/Icons.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "session/DesignerSession.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

PropertiesDock::PropertiesDock(ScreenServices& services, QWidget* parent)
    : QFrame(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("propertiesDock"));
    setAccessibleName(QStringLiteral("Settings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("propertiesTitleBar"));
    titleBar_->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(titleBar_);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);
    title_ = new QLabel(QStringLiteral("Settings"), titleBar_);
    title_->setObjectName(QStringLiteral("propertiesTitle"));
    toggle_ = new QPushButton(titleBar_);
    toggle_->setObjectName(QStringLiteral("propertiesToggle"));
    toggle_->setProperty("variant", QStringLiteral("icon"));
    toggle_->setIconSize(QSize(18, 18));
    toggle_->setCursor(Qt::PointingHandCursor);
    row->addWidget(title_, 1);
    row->addWidget(toggle_);
    column->addWidget(titleBar_);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("propertiesSlot"));
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);

    // The click changes the view state only; the dock itself moves when propertiesCollapsedChanged
    // arrives.
    connect(toggle_, &QPushButton::clicked, this,
            [this] { services_.view.setPropertiesCollapsed(!services_.view.isPropertiesCollapsed()); });
    connect(&services_.view, &DesignerViewState::propertiesCollapsedChanged, this, &PropertiesDock::follow);
    connect(&services_.session, &DesignerSession::themeChanged, this, &PropertiesDock::follow);
    follow();
}

void PropertiesDock::setPanel(QWidget* panel)
{
    // The dock owns its panel, so pointers to the old one are dead after this call. Passing null
    // leaves the body empty.
    delete panel_;
    panel_ = panel;
    if (panel_) {
        body_->layout()->addWidget(panel_);
        // A layout shows a new child only once events run; it can take focus at once.
        if (body_->isVisible())
            panel_->show();
    }
}

void PropertiesDock::follow()
{
    const bool collapsed = services_.view.isPropertiesCollapsed();
    // The width is fixed in both forms, so the surrounding layout cannot stretch or squeeze the
    // dock.
    setFixedWidth(collapsed ? kCollapsedWidthPx : kExpandedWidthPx);
    setProperty("collapsed", collapsed);
    title_->setVisible(!collapsed);
    body_->setVisible(!collapsed);
    // The smaller left margin centres the toggle in the rail: 48 less 8 on each side leaves it 32
    // pixels.
    titleBar_->layout()->setContentsMargins(collapsed ? 8 : 16, 8, 8, 8);
    // Tooltip and accessible name tell what the next click does, not the present state.
    const QString title = collapsed ? QStringLiteral("Show settings panel") : QStringLiteral("Hide settings panel");
    toggle_->setToolTip(title);
    toggle_->setAccessibleName(title);
    toggle_->setIcon(icons::icon(collapsed ? QStringLiteral("panel-right-open") : QStringLiteral("panel-right-close"),
                                 theme::color(services_.session.theme(), PaletteRole::TextSecondary), 18));
}

} // namespace quillory
