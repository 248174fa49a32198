/*
 * Builds a frameless dialog, 440 pixels wide, whose visible surface is one QFrame holding a
 * heading, a body column and a row of buttons. The constructor creates both inner layouts, and the
 * helpers then append to them in call order, so a subclass lays out its card by the order of its
 * own calls.
 */
#include "ui/export/ProofDialogCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

ProofDialogCard::ProofDialogCard(const QString& title, const QString& objectName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setProperty("proofDialog", true);
    setWindowTitle(title);
    setAccessibleName(title);
    // The window has no frame of its own, so what the card leaves unpainted shows the desktop
    // behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(440);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("proofCard"));
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("proofCardTitle"));
    heading->setAccessibleName(title);
    column->addWidget(heading);
    body_ = new QVBoxLayout();
    body_->setSpacing(8);
    column->addLayout(body_);
    column->addSpacing(4);
    buttons_ = new QHBoxLayout();
    buttons_->setSpacing(8);
    // The stretch goes in first, so buttons added later gather at the far end of the row.
    buttons_->addStretch(1);
    column->addLayout(buttons_);
}

QPushButton* ProofDialogCard::addButton(const QString& text, const QString& objectName, bool primary)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    // Push buttons in a QDialog are auto-default, so a focused one would take Enter; switching
    // that off leaves Enter to the primary button.
    button->setAutoDefault(false);
    if (primary) {
        button->setProperty("variant", "primary");
        button->setDefault(true);
    }
    buttons_->addWidget(button);
    return button;
}

QLabel* ProofDialogCard::addText(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    body_->addWidget(label);
    return label;
}

} // namespace quillory
