/*
 * Builds the frame the panel's sections share: a heading on top and, below it, an inner layout
 * that subclasses fill through body(), so their controls always follow the heading.
 */
#include "ui/properties/PropertiesSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillory {

PropertiesSection::PropertiesSection(const QString& objectName, const QString& heading, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setAccessibleName(heading);
    setProperty("propertiesSection", true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 20);
    column->setSpacing(12);
    heading_ = new QLabel(heading, this);
    heading_->setObjectName(objectName + QStringLiteral("Heading"));
    heading_->setProperty("propertiesHeading", true);
    column->addWidget(heading_);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(12);
    column->addLayout(body_);
}

QLabel* makeFieldLabel(const QString& objectName, const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setProperty("propertiesField", true);
    // The buddy's accessible name is replaced by the label's text, so a name set earlier does not
    // survive this call. Without a buddy the label stands alone.
    if (buddy) {
        label->setBuddy(buddy);
        buddy->setAccessibleName(text);
    }
    return label;
}

} // namespace quillory
