#pragma once
// "Left Page Layout" / "Right Page Layout": the twelve page templates as miniatures of the
// page, each slot inset by 2 pixels; a click lays that page out by the template.

#include "document/Album.h"
#include "session/ThemeName.h"
#include "ui/properties/PropertiesSection.h"

#include <QAbstractButton>

namespace quillory {

struct PageTemplate;
struct ScreenServices;

// One template drawn on a page of the album's shape.
class PageTemplateButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidthPx = 62;
    static constexpr int kSlotInsetPx = 2;

    PageTemplateButton(const PageTemplate& pageTemplate, QWidget* parent = nullptr);

    QString templateId() const;
    // Page height over page width.
    void setPageShape(double heightOverWidth);
    void setTheme(ThemeName theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PageTemplate& template_;
    double heightOverWidth_ = 1;
    ThemeName theme_ = ThemeName::Light;
};

class PageTemplateGrid : public PropertiesSection {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    PageTemplateGrid(ScreenServices& services, PageSide side, QWidget* parent = nullptr);

    void refresh();

private:
    ScreenServices& services_;
    PageSide side_;
    QList<PageTemplateButton*> buttons_;
};

} // namespace quillory
