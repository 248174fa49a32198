#pragma once
// "Vibes": one card per colour theme, which sets the cover's colours and font and the album's
// spread background in one step, the active one marked; "Clear vibe" takes it off again.

#include "ui/properties/CoverSection.h"

#include <QList>

namespace quillory {

class ThemeCard;

class CoverVibesSection : public CoverSection {
    Q_OBJECT
public:
    CoverVibesSection(ScreenServices& services, QWidget* parent);

    void refresh(const CoverFields& cover) override;

private:
    void applyTheme();

    QList<ThemeCard*> themeCards_;
    QPushButton* clearVibe_ = nullptr;
};

} // namespace quillory
