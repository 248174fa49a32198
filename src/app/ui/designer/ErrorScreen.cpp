/*
 * Builds a centred column from plain Qt widgets and needs nothing from the session, only a parent.
 * setError() fills the text box, and the two buttons leave as signals, so whoever listens carries
 * out the reload or the fresh start.
 */
#include "ui/designer/ErrorScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

ErrorScreen::ErrorScreen(QWidget* parent)
    : QWidget(parent)
    , details_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("errorScreen"));
    setAccessibleName(QStringLiteral("Something went wrong"));
    // Without this attribute a QWidget subclass does not paint a background set by a style sheet.
    setAttribute(Qt::WA_StyledBackground);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    auto* column = new QVBoxLayout();
    column->setSpacing(16);

    auto* heading = new QLabel(QStringLiteral("Something went wrong"), this);
    heading->setObjectName(QStringLiteral("errorHeading"));
    auto* explanation = new QLabel(
        QStringLiteral("The app hit an error while rendering. You can reload, or start fresh (this clears the auto-saved "
                       "session that may be causing it — your saved .album files are not affected)."),
        this);
    explanation->setObjectName(QStringLiteral("errorExplanation"));
    explanation->setWordWrap(true);

    details_->setObjectName(QStringLiteral("errorDetails"));
    details_->setAccessibleName(QStringLiteral("Error"));
    details_->setReadOnly(true);
    details_->setMinimumHeight(160);
    details_->setMaximumHeight(320);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    auto* reload = new QPushButton(QStringLiteral("Reload"), this);
    reload->setObjectName(QStringLiteral("errorReload"));
    reload->setAccessibleName(reload->text());
    auto* fresh = new QPushButton(QStringLiteral("Start fresh (clear saved session)"), this);
    fresh->setObjectName(QStringLiteral("errorStartFresh"));
    fresh->setAccessibleName(fresh->text());
    buttons->addWidget(reload);
    buttons->addWidget(fresh);
    buttons->addStretch(1);

    column->addWidget(heading);
    column->addWidget(explanation);
    column->addWidget(details_);
    column->addLayout(buttons);

    // The column's widgets were made as children of the screen; setLayout() hands them to this
    // one, whose maximum width limits the whole column.
    auto* centred = new QWidget(this);
    centred->setMaximumWidth(720);
    centred->setLayout(column);
    // Spare height is shared 1 to 2: of 300 pixels, 100 go above and 200 below, which puts the
    // column a little above the middle.
    outer->addStretch(1);
    outer->addWidget(centred, 0, Qt::AlignHCenter);
    outer->addStretch(2);

    connect(reload, &QPushButton::clicked, this, &ErrorScreen::reloadRequested);
    connect(fresh, &QPushButton::clicked, this, &ErrorScreen::startFreshRequested);
}

// Replaces any earlier text. A trace follows the error after a blank line, indented and led by
// "in"; an empty trace adds nothing.
void ErrorScreen::setError(const QString& error, const QString& trace)
{
    details_->setPlainText(trace.isEmpty() ? error : error + QStringLiteral("\n\n    in ") + trace);
}

// Answers the whole text of the box, so a trace given to setError() is included.
QString ErrorScreen::errorText() const
{
    return details_->toPlainText();
}

} // namespace quillory
