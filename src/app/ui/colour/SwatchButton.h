#pragma once
// A preset colour as a button: the swatch, titled with its colour text, ringed in the accent
// colour while it is the current one.

#include "session/ThemeName.h"

#include <QAbstractButton>

namespace quillory {

class SwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSizePx = 24;

    SwatchButton(const QString& colour, QWidget* parent = nullptr);

    QString colour() const { return colour_; }
    // Drawn marked while its colour is the current one.
    void setMarked(bool marked);
    bool isMarked() const { return marked_; }
    void setTheme(ThemeName theme);

    QSize sizeHint() const override { return {kSizePx, kSizePx}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString colour_;
    bool marked_ = false;
    ThemeName theme_ = ThemeName::Light;
};

} // namespace quillory
