/*
 * Mirrors the exporter's published progress in a frameless window that is built once and reused
 * from run to run. Every progressChanged signal leads to follow(), which reads the exporter's
 * optional progress: a value fills the labels and opens the window, no value hides it. The dialog
 * keeps no run state of its own and holds the exporter by reference, so the exporter must outlive
 * it. Pressing the button only asks the exporter to stop; the window stays until the progress is
 * gone.
 */
#include "ui/export/ExportProgressDialog.h"

#include "ui/common/WindowCentring.h"

#include "output/AlbumExport.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

ExportProgressDialog::ExportProgressDialog(AlbumExport& exporter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , exporter_(exporter)
{
    setObjectName(QStringLiteral("exportProgressDialog"));
    // Whatever the card frame leaves unpainted shows what lies behind the window, since the window
    // paints no background itself.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setFixedWidth(400);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("exportProgressCard"));
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    title_ = new QLabel(card);
    title_->setObjectName(QStringLiteral("exportProgressTitle"));
    label_ = new QLabel(card);
    label_->setObjectName(QStringLiteral("exportProgressLabel"));
    label_->setTextFormat(Qt::PlainText);
    bar_ = new QProgressBar(card);
    bar_->setObjectName(QStringLiteral("exportProgressBar"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);
    count_ = new QLabel(card);
    count_->setObjectName(QStringLiteral("exportProgressCount"));
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(title_);
    column->addWidget(label_);
    column->addWidget(bar_);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(8);
    cancel_ = new QPushButton(card);
    cancel_->setObjectName(QStringLiteral("exportProgressCancel"));
    bottom->addWidget(count_, 1);
    bottom->addWidget(cancel_);
    column->addLayout(bottom);

    connect(cancel_, &QPushButton::clicked, this, [this] {
        // The run stops after the spread it is writing; the button waits for that.
        exporter_.cancel();
        cancel_->setEnabled(false);
    });
    connect(&exporter_, &AlbumExport::progressChanged, this, &ExportProgressDialog::follow);
    // A cancelled run leaves the button disabled, and follow() never touches that state, so late
    // progress of the same run cannot enable it again. The start of the next run does.
    connect(&exporter_, &AlbumExport::runningChanged, this, [this] {
        if (exporter_.isRunning())
            cancel_->setEnabled(true);
    });
    // Picks up progress published before the connections above existed; without any, the dialog
    // stays hidden.
    follow();
}

void ExportProgressDialog::follow()
{
    const auto& progress = exporter_.progress();
    if (!progress) {
        hide();
        return;
    }
    const QString title = progress->title();
    setWindowTitle(title);
    setAccessibleName(title);
    title_->setText(title);
    label_->setText(progress->label);
    label_->setAccessibleName(progress->label);
    bar_->setValue(progress->percent());
    bar_->setAccessibleName(progress->label);
    count_->setText(progress->count());
    const QString cancelText = progress->cancellable ? QStringLiteral("Cancel Upload") : QStringLiteral("Cancel");
    cancel_->setText(cancelText);
    cancel_->setAccessibleName(cancelText);
    // Only the step from hidden to shown sizes and places the window, so later updates don't move
    // it. The size comes first because centring depends on it, and open() returns at once instead
    // of blocking the signal that led here.
    if (!isVisible()) {
        adjustSize();
        // Always over the middle of the window, wherever the window manager would put it.
        centreOverWindow(this, parentWidget() ? parentWidget()->window() : nullptr);
        open();
    }
}

// QDialog's own handler turns Escape into reject(), which would hide the window while the export
// goes on.
void ExportProgressDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape does not leave a run without a dialog telling how far it is.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Refuses a close request for as long as progress is published. The hide() in follow() sends no
// close event, so the end of a run is not held up here.
void ExportProgressDialog::closeEvent(QCloseEvent* event)
{
    if (exporter_.progress())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace quillory
