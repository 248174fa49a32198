#pragma once
// A text field for a number that may also be left empty: digits and one decimal point only,
// and the Up and Down keys step the value like a spin box. Range and precision are checked by
// the form when it is submitted, so an out-of-range entry can be typed and then explained.

#include <QLineEdit>

namespace quillory {

class NumberField : public QLineEdit {
    Q_OBJECT
public:
    NumberField(double minimum, double step, QWidget* parent = nullptr);

    // The value typed, 0 when the field is empty; NaN when it is not a number (a lone point).
    double number() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double minimum_;
    double step_;
};

} // namespace quillory
