#pragma once
// One section of the properties panel: a heading over its controls, with a rule below that
// separates it from the next section.

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace quillory {

class PropertiesSection : public QFrame {
    Q_OBJECT
public:
    // The heading label is named `objectName` + "Heading".
    PropertiesSection(const QString& objectName, const QString& heading, QWidget* parent = nullptr);

    QLabel* heading() const { return heading_; }
    QVBoxLayout* body() const { return body_; }

private:
    QLabel* heading_;
    QVBoxLayout* body_;
};

// A small label over a control ("Page Margin (10px)", "Left Page"), tied to it for assistive
// technology.
QLabel* makeFieldLabel(const QString& objectName, const QString& text, QWidget* buddy, QWidget* parent);

} // namespace quillory
