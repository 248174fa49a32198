/*
 * Puts child labels on a checkable button in place of the button's own text and icon. QPushButton
 * would measure only its own empty text, so the size methods ask the layout instead, and
 * setNoteWraps() switches them from a one-line size to a height that follows the width. The labels
 * let mouse events through, so a press on them reaches the button.
 */
#include "ui/export/OptionCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillory {

OptionCard::OptionCard(const QString& title, const QString& note, QWidget* parent)
    : QPushButton(parent)
    , title_(title)
    , icon_(new QLabel(this))
{
    setCheckable(true);
    setProperty("optionCard", true);
    setAccessibleName(title);
    setAccessibleDescription(note);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    icon_->setObjectName(QStringLiteral("optionCardIcon"));
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A hidden widget takes no room in the row, so the texts start at the left margin until
    // setIconPixmap() gets a pixmap that isn't null.
    icon_->hide();
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* titleLabel = titleLabel_ = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("optionCardTitle"));
    auto* noteLabel = new QLabel(note, this);
    noteLabel->setObjectName(QStringLiteral("optionCardNote"));
    for (QLabel* label : {titleLabel, noteLabel}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    noteLabel_ = noteLabel;
    row->addLayout(texts, 1);
}

void OptionCard::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    titleLabel_->setText(title);
    setAccessibleName(title);
}

void OptionCard::setIconPixmap(const QPixmap& pixmap)
{
    icon_->setPixmap(pixmap);
    icon_->setVisible(!pixmap.isNull());
}

void OptionCard::setNoteWraps(bool wraps)
{
    noteWraps_ = wraps;
    noteLabel_->setWordWrap(wraps);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
}

QSize OptionCard::sizeHint() const
{
    // The texts decide the size, not the button's own (empty) text.
    const QSize hint = layout()->sizeHint();
    if (!noteWraps_)
        return hint;
    // A wrapped note makes the height depend on the present width; before the card has a width,
    // the layout's own hint stands in.
    return QSize(hint.width(), width() > 0 ? heightForWidth(width()) : hint.height());
}

QSize OptionCard::minimumSizeHint() const
{
    if (!noteWraps_)
        return sizeHint();
    // With wrapping the card may shrink to the layout's minimum width, while its height still
    // leaves room for all lines of the note.
    return QSize(layout()->minimumSize().width(), sizeHint().height());
}

int OptionCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

} // namespace quillory
