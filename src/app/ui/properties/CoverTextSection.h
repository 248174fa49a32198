#pragma once
// "Cover Text": the title, event name and date (the cover follows the typing; leaving a field
// makes it one step), the title's size, alignment and position, its colour and its shadow.

#include "ui/properties/CoverSection.h"

#include <QList>

class QLineEdit;

namespace quillory {

class CoverTextSection : public CoverSection {
    Q_OBJECT
public:
    CoverTextSection(ScreenServices& services, QWidget* parent);

    void refresh(const CoverFields& cover) override;

private:
    QLineEdit* title_ = nullptr;
    QLineEdit* eventName_ = nullptr;
    QLineEdit* date_ = nullptr;
    QList<QPushButton*> alignButtons_;
    ColourButton* textColour_ = nullptr;
    QPushButton* shadow_ = nullptr;
    QWidget* shadowFields_ = nullptr;
    ColourButton* shadowColour_ = nullptr;
};

} // namespace quillory
