/*
 * Puts a photo on the back page as its logo, and resizes or removes it. addLogo takes a photo
 * already selected in the pool or, failing that, asks the host for a file, imports it and looks it
 * up among the session's photos. Setting and clearing go through CoverEdits, while the size slider
 * edits the cover fields directly. refresh shows the result.
 */
#include "ui/properties/CoverLogoSection.h"

#include "bus/BusMessage.h"
#include "session/HostCalls.h"
#include "session/PhotoImport.h"
#include "session/PhotoServices.h"
#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLoggingCategory>
#include <QPointer>

namespace quillory {

namespace {

Q_LOGGING_CATEGORY(lcLogoSection, "quillory.coverpanel")

} // namespace

CoverLogoSection::CoverLogoSection(ScreenServices& services, QWidget* parent)
    : CoverSection(services, QStringLiteral("coverLogo"), QStringLiteral("Logo (back)"), parent)
{
    logoButton_ = new QPushButton(QStringLiteral("Add logo"), this);
    logoButton_->setObjectName(QStringLiteral("coverLogoButton"));
    logoButton_->setToolTip(QStringLiteral("The selected pool photo, or a file you choose"));
    connect(logoButton_, &QPushButton::clicked, this, &CoverLogoSection::addLogo);
    body()->addWidget(logoButton_);
    // The slider and the remove button share this box, so refresh can hide both with one call when
    // there is no logo.
    logoFields_ = coverFieldBox(this, QStringLiteral("coverLogoFields"));
    addSlider(
        logoFields_, QStringLiteral("coverLogoSize"), 0.3, 4, 0.05,
        [](double v) { return QStringLiteral("Logo size (%1%)").arg(percentText(v)); },
        [](const CoverFields& c) { return c.logoScaleOr(); }, [](CoverFields& c, double v) { c.logoScale = v; });
    removeLogo_ = new QPushButton(QStringLiteral("Remove logo"), logoFields_);
    removeLogo_->setObjectName(QStringLiteral("coverRemoveLogo"));
    removeLogo_->setAccessibleName(QStringLiteral("Remove logo"));
    connect(removeLogo_, &QPushButton::clicked, this, [this] { CoverEdits(services_.session).clearLogo(); });
    coverFieldColumn(logoFields_)->addWidget(removeLogo_);
    body()->addWidget(logoFields_);
}

void CoverLogoSection::refresh(const CoverFields& cover)
{
    CoverSection::refresh(cover);
    const bool hasLogo = cover.logo != nullptr;
    logoButton_->setText(hasLogo ? QStringLiteral("Replace logo") : QStringLiteral("Add logo"));
    logoButton_->setAccessibleName(logoButton_->text());
    logoFields_->setVisible(hasLogo);
}

void CoverLogoSection::addLogo()
{
    DesignerSession& session = services_.session;
    // A pool selection wins over the file picker, and with several photos selected the first one
    // is used.
    if (!session.poolSelection().isEmpty()) {
        CoverEdits(session).setLogo(session.poolSelection().first());
        return;
    }
    // Picking needs the bus and importing needs the photo services; if either is absent the click
    // does nothing.
    if (!services_.bus || !services_.photos)
        return;
    // The section may be destroyed during either wait, so each callback tests this pointer before
    // touching a member.
    QPointer<CoverLogoSection> self(this);
    HostCalls(*services_.bus).pickPhotos().then(this, [self](const BusResult& answer) {
        if (!self)
            return;
        if (answer.isError()) {
            qCWarning(lcLogoSection) << "Logo import failed" << answer.error;
            return;
        }
        const QList<PickedFile> files = pickedFilesFrom(answer.json);
        // Only the first picked file is used. An empty answer or path ends the action without a
        // log entry.
        if (files.isEmpty() || files.front().path.isEmpty())
            return;
        // The path is copied out because the second callback runs later and needs it to find the
        // photo.
        const std::string path = files.front().path.toStdString();
        self->services_.photos->imports().importPicked({files.front()}).then(self, [self, path] {
            if (!self)
                return;
            // The imported photo (or the one already in the pool from that file) becomes the logo.
            for (const PhotoRef& photo : self->services_.session.photos())
                if (photo && photo->path == path) {
                    CoverEdits(self->services_.session).setLogo(photo);
                    return;
                }
            // Reached when the import has finished but no photo in the session has the picked
            // path; the cover keeps its current logo.
            qCWarning(lcLogoSection) << "Logo import failed";
        });
    });
}

} // namespace quillory
