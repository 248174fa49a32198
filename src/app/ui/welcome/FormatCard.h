#pragma once
// One format card of the new-album form: a small book of the format's proportions with a
// photo window, and its label. Checkable; the chosen card is drawn in the accent colour.

#include "session/ThemeName.h"

#include <QAbstractButton>

namespace quillory {

class FormatCard : public QAbstractButton {
    Q_OBJECT
public:
    FormatCard(const QString& label, QSize bookSize, QWidget* parent = nullptr);

    void setTheme(ThemeName theme);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSize bookSize_;
    ThemeName theme_ = ThemeName::Light;
    bool hovered_ = false;
};

} // namespace quillory
