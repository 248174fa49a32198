#pragma once
// A rounded, checkable choice of the export dialog ("JPG", "All pages (4)", "Create new"),
// marked while it is the active choice of its group.

#include <QPushButton>

namespace quillory {

inline QPushButton* choiceChip(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setProperty("chip", true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace quillory
