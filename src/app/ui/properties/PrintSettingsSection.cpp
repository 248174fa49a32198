#include "ui/properties/PrintSettingsSection.h"

#include "output/OutputColour.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/ScreenServices.h"
#include "ui/common/BleedChoice.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace quillory {

namespace {

constexpr int kMostSafeZone = 50;

} // namespace

PrintSettingsSection::PrintSettingsSection(ScreenServices& services, QWidget* parent)
    : PropertiesSection(QStringLiteral("printSettings"), QStringLiteral("Print"), parent)
    , services_(services)
{
    chooseProfile_ = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Choose the lab's colour profile"), QString(),
                                            QStringLiteral("ICC profiles (*.icc *.icm)"));
    };

    bleed_ = new BleedChoice(this);
    bleed_->setObjectName(QStringLiteral("printBleed"));
    bleed_->setAccessibleName(QStringLiteral("Bleed"));
    bleed_->setToolTip(QStringLiteral("Printed beyond the page's edge and cut away by the lab"));
    bleed_->setProperty("printChoice", true);

    safeZone_ = new QSpinBox(this);
    safeZone_->setObjectName(QStringLiteral("printSafeZone"));
    safeZone_->setAccessibleName(QStringLiteral("Safe zone (mm)"));
    safeZone_->setToolTip(QStringLiteral("Keep text and faces this far inside the page's edge"));
    safeZone_->setRange(0, kMostSafeZone);
    safeZone_->setSuffix(QStringLiteral(" mm"));
    safeZone_->setProperty("printChoice", true);
    // The field inside the spin box is what assistive technology lands on.
    if (auto* field = safeZone_->findChild<QLineEdit*>()) {
        field->setObjectName(QStringLiteral("printSafeZoneField"));
        field->setAccessibleName(safeZone_->accessibleName());
    }

    colourSpace_ = new ChevronComboBox(this);
    colourSpace_->setObjectName(QStringLiteral("printColourSpace"));
    colourSpace_->setAccessibleName(QStringLiteral("Colour space"));
    colourSpace_->setToolTip(QStringLiteral("The colour space of the exported files"));
    colourSpace_->setProperty("printChoice", true);
    colourSpace_->addItem(kColourSpaceSrgb, kColourSpaceSrgb);
    colourSpace_->addItem(kColourSpaceAdobeRgb, kColourSpaceAdobeRgb);
    colourSpace_->addItem(QStringLiteral("Lab profile\u2026"), kColourSpaceLab);

    labProfile_ = new QLabel(this);
    labProfile_->setObjectName(QStringLiteral("printLabProfile"));
    labProfile_->setProperty("role", QStringLiteral("muted"));
    labProfile_->setWordWrap(true);
    chooseLab_ = new QPushButton(QStringLiteral("Choose\u2026"), this);
    chooseLab_->setObjectName(QStringLiteral("printChooseLabProfile"));
    chooseLab_->setAccessibleName(QStringLiteral("Choose the lab's colour profile"));
    chooseLab_->setToolTip(QStringLiteral("Choose the lab's colour profile"));
    chooseLab_->setCursor(Qt::PointingHandCursor);

    const auto addField = [this](const QString& objectName, const QString& text, QWidget* control) {
        auto* field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(makeFieldLabel(objectName, text, control, this));
        field->addWidget(control);
        body()->addLayout(field);
    };
    auto* sizes = new QHBoxLayout;
    sizes->setSpacing(8);
    for (const auto& [name, text, control] :
         {std::tuple<QString, QString, QWidget*>{QStringLiteral("printBleedLabel"), QStringLiteral("Bleed"), bleed_},
          {QStringLiteral("printSafeZoneLabel"), QStringLiteral("Safe zone"), safeZone_}}) {
        auto* field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(makeFieldLabel(name, text, control, this));
        field->addWidget(control);
        sizes->addLayout(field, 1);
    }
    body()->addLayout(sizes);
    addField(QStringLiteral("printColourSpaceLabel"), QStringLiteral("Colour space"), colourSpace_);
    auto* lab = new QHBoxLayout;
    lab->setSpacing(8);
    lab->addWidget(labProfile_, 1);
    lab->addWidget(chooseLab_, 0, Qt::AlignTop);
    body()->addLayout(lab);

    DesignerSession& session = services_.session;
    connect(bleed_, &BleedChoice::chosen, &session, [&session](double millimetres) {
        session.changeSettings([millimetres](AlbumSettings& settings) {
            settings.bleed = millimetres > 0 ? std::optional<double>(millimetres) : std::nullopt;
        });
    });
    connect(safeZone_, &QSpinBox::valueChanged, &session, [&session](int millimetres) {
        session.changeSettings([millimetres](AlbumSettings& settings) { settings.safeZone = double(millimetres); });
    });
    connect(colourSpace_, &QComboBox::activated, this, [this, &session] {
        const QString space = colourSpace_->currentData().toString();
        if (space == kColourSpaceLab && !services_.preferences.value(prefkeys::kLabProfile))
            chooseLabProfile();
        session.changeSettings([space](AlbumSettings& settings) {
            settings.colorSpace = space == kColourSpaceSrgb ? std::nullopt : std::optional<std::string>(space.toStdString());
        });
    });
    connect(chooseLab_, &QPushButton::clicked, this, &PrintSettingsSection::chooseLabProfile);
    connect(&session, &DesignerSession::settingsChanged, this, &PrintSettingsSection::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &PrintSettingsSection::refresh);
    refresh();
}

void PrintSettingsSection::chooseLabProfile()
{
    const QString path = chooseProfile_ ? chooseProfile_() : QString();
    if (path.isEmpty())
        return;
    const OutputColour chosen = labProfileAt(path);
    if (!chosen.profile) {
        services_.session.noticeBoard().notify(chosen.problem, NoticeKind::Error);
        return;
    }
    services_.preferences.setValue(prefkeys::kLabProfile, path);
    services_.session.changeSettings([](AlbumSettings& settings) { settings.colorSpace = kColourSpaceLab.toStdString(); });
    refresh();
}

void PrintSettingsSection::refresh()
{
    const std::optional<AlbumSettings>& settings = services_.session.settings();
    if (!settings)
        return;
    bleed_->showMillimetres(settings->bleedOr());
    {
        const QSignalBlocker quiet(safeZone_);
        safeZone_->setValue(int(std::lround(settings->safeZoneOr())));
    }
    const QString space = QString::fromStdString(settings->colorSpaceOr());
    {
        const QSignalBlocker quiet(colourSpace_);
        const int index = colourSpace_->findData(space);
        colourSpace_->setCurrentIndex(index >= 0 ? index : 0);
    }
    const bool lab = space == kColourSpaceLab;
    labProfile_->setVisible(lab);
    chooseLab_->setVisible(lab);
    if (lab) {
        const OutputColour profile = labProfileAt(services_.preferences.value(prefkeys::kLabProfile).value_or(QString()));
        labProfile_->setText(profile.profile ? profile.profile->description() : profile.problem);
        labProfile_->setAccessibleName(labProfile_->text());
    }
}

} // namespace quillory
