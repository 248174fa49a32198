#pragma once
// The bleed a lab asks for, as a drop-down list: none, 3 mm, or 1/8 inch. A value an album
// holds from elsewhere (a project file made with another bleed) is listed as it is.

#include "ui/common/ChevronComboBox.h"

namespace quillory {

class BleedChoice : public ChevronComboBox {
    Q_OBJECT
public:
    explicit BleedChoice(QWidget* parent = nullptr);

    // The chosen bleed in millimetres.
    double millimetres() const;
    // Shows `millimetres` without reporting a choice.
    void showMillimetres(double millimetres);

    // "None", "3 mm", "1/8 in (3.2 mm)" or "2.5 mm".
    static QString text(double millimetres);

Q_SIGNALS:
    void chosen(double millimetres);
};

} // namespace quillory
