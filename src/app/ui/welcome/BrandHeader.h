#pragma once
// The product's brand on the welcome screen: the brand image of the current theme, or, when it
// cannot be loaded, the application icon beside the product name; the edition badge below.

#include "session/ThemeName.h"

#include <QWidget>

class QLabel;

namespace quillory {

class BrandHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kImageHeightPx = 72;

    // `imagePattern` names the brand image with %1 standing for "light" or "dark".
    explicit BrandHeader(QString imagePattern = QStringLiteral(":/brand-%1.svg"), QWidget* parent = nullptr);

    void setTheme(ThemeName theme);
    // True once the brand image failed to load; the fallback then stays for the screen's life.
    bool imageFailed() const { return imageFailed_; }
    // Tries the brand image again (the screen was entered anew).
    void reset();

private:
    void showBrand();

    QString imagePattern_;
    ThemeName theme_ = ThemeName::Light;
    bool imageFailed_ = false;
    QLabel* image_;
    QWidget* fallback_;
    QLabel* fallbackIcon_;
    QLabel* badge_;
};

} // namespace quillory
