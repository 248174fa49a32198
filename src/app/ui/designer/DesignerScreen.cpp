/*
 * Lays out the header, a banner, the middle row and the spread strip, with empty slots for the
 * views that are handed in later. The setters for the pool, workspace and strip pass their slot
 * and member pointer to fill(), which swaps the widgets, while the properties panel goes to the
 * dock. The header's signals are passed on as the screen's own.
 */
#include "ui/designer/DesignerScreen.h"

#include "ui/designer/DesignerHeader.h"
#include "ui/designer/OriginalsBanner.h"
#include "ui/designer/PropertiesDock.h"
#include "ui/ScreenServices.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillory {

namespace {

// The layout has no margins, so the slot's content fills it; fill() relies on that layout being
// there.
QWidget* makeSlot(const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* slot = new QWidget(parent);
    slot->setObjectName(objectName);
    slot->setAccessibleName(accessibleName);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return slot;
}

} // namespace

DesignerScreen::DesignerScreen(ScreenServices& services, QWidget* parent)
    : QWidget(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("designerScreen"));
    setAccessibleName(QStringLiteral("Designer"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new DesignerHeader(services_, this);
    column->addWidget(header_);
    column->addWidget(new OriginalsBanner(services_, this));

    auto* middle = new QHBoxLayout();
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    poolSlot_ = makeSlot(QStringLiteral("poolSlot"), QStringLiteral("Photos"), this);
    workspaceSlot_ = makeSlot(QStringLiteral("workspaceSlot"), QStringLiteral("Workspace"), this);
    dock_ = new PropertiesDock(services_, this);
    middle->addWidget(poolSlot_);
    // The stretch of 1 gives the workspace the spare width, as the one on the row below gives the
    // middle the spare height.
    middle->addWidget(workspaceSlot_, 1);
    middle->addWidget(dock_);
    column->addLayout(middle, 1);

    stripSlot_ = makeSlot(QStringLiteral("stripSlot"), QStringLiteral("Spreads"), this);
    column->addWidget(stripSlot_);

    connect(header_, &DesignerHeader::exportRequested, this, &DesignerScreen::exportRequested);
    connect(header_, &DesignerHeader::checkRequested, this, &DesignerScreen::checkRequested);
}

// The pointer is taken by reference, so poolPanel() and its like answer with the new widget. Null
// content just empties the slot. Content must be a different widget from the current one, which is
// deleted first.
void DesignerScreen::fill(QWidget* slot, QWidget*& current, QWidget* content)
{
    delete current;
    current = content;
    if (content) {
        slot->layout()->addWidget(content);
        // A layout shows a new child only once events run; it can take focus at once.
        if (slot->isVisible())
            content->show();
    }
}

void DesignerScreen::setPoolPanel(QWidget* panel)
{
    fill(poolSlot_, pool_, panel);
}
void DesignerScreen::setWorkspace(QWidget* workspace)
{
    fill(workspaceSlot_, workspace_, workspace);
}
void DesignerScreen::setSpreadStrip(QWidget* strip)
{
    fill(stripSlot_, strip_, strip);
}
void DesignerScreen::setPropertiesPanel(QWidget* panel)
{
    dock_->setPanel(panel);
}

} // namespace quillory
