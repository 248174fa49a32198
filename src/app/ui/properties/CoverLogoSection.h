#pragma once
// "Logo (back)": the selected pool photo, or a file the user picks, becomes the logo on the back
// page; its size, and taking it off.

#include "ui/properties/CoverSection.h"

namespace quillory {

class CoverLogoSection : public CoverSection {
    Q_OBJECT
public:
    CoverLogoSection(ScreenServices& services, QWidget* parent);

    void refresh(const CoverFields& cover) override;

private:
    void addLogo();

    QPushButton* logoButton_ = nullptr;
    QPushButton* removeLogo_ = nullptr;
    QWidget* logoFields_ = nullptr;
};

} // namespace quillory
