/*
 * Fills the three print controls from the session's album settings and writes the user's choices
 * back through changeSettings. The way back to the screen is refresh, which runs at the end of
 * construction, after a new lab profile is taken, and whenever the session reports changed
 * settings or an opened or closed album. The album stores only which colour space is used; the
 * path of the lab's profile is kept in the preferences, so refresh reads both. Each choice's item
 * data, not its text, holds the value that is stored and compared.
 */
#include "ui/properties/PrintSettingsSection.h"

#include "output/OutputColour.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/ScreenServices.h"
#include "document/RandomIds.h"
#include "ui/common/BleedChoice.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace quillory {

namespace {

// Bleed and safe zone share a row of the 320-pixel panel.
constexpr int kChoiceMinimumPx = 96;

// The safe zones offered, in millimetres; an album's other value is listed as it is.
constexpr int kSafeZones[] = {0, 3, 5, 6, 8, 10, 12, 15, 20};

// Rounds to a tenth for display only: 3.175 becomes 31.75, then 32, and reads as 3.2 mm. Callers
// keep the exact value as the item's data.
QString millimetreText(double millimetres)
{
    return QStringLiteral("%1 mm").arg(QString::fromStdString(shortestDecimal(std::round(millimetres * 10) / 10)));
}

} // namespace

PrintSettingsSection::PrintSettingsSection(ScreenServices& services, QWidget* parent)
    : PropertiesSection(QStringLiteral("printSettings"), QStringLiteral("Print"), parent)
    , services_(services)
{
    // The default chooser, which setProfileChooser can replace. The dialog gives an empty string
    // when cancelled, and chooseLabProfile takes that as no choice.
    chooseProfile_ = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Choose the lab's colour profile"), QString(),
                                            QStringLiteral("ICC profiles (*.icc *.icm)"));
    };

    bleed_ = new BleedChoice(this);
    bleed_->setObjectName(QStringLiteral("printBleed"));
    bleed_->setAccessibleName(QStringLiteral("Bleed"));
    bleed_->setToolTip(QStringLiteral("Printed beyond the page's edge and cut away by the lab"));
    bleed_->setProperty("printChoice", true);

    safeZone_ = new ChevronComboBox(this);
    safeZone_->setObjectName(QStringLiteral("printSafeZone"));
    safeZone_->setAccessibleName(QStringLiteral("Safe zone"));
    safeZone_->setToolTip(QStringLiteral("Keep text and faces this far inside the page's edge"));
    safeZone_->setProperty("printChoice", true);
    for (const int millimetres : kSafeZones)
        safeZone_->addItem(millimetreText(millimetres), double(millimetres));

    colourSpace_ = new ChevronComboBox(this);
    colourSpace_->setObjectName(QStringLiteral("printColourSpace"));
    colourSpace_->setAccessibleName(QStringLiteral("Colour space"));
    colourSpace_->setToolTip(QStringLiteral("The colour space of the exported files"));
    colourSpace_->setProperty("printChoice", true);
    // The data are the very strings the album stores, so refresh can find the item with findData
    // whatever its label says.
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

    // The panel's width decides theirs, not their longest item.
    for (QComboBox* choice : {static_cast<QComboBox*>(bleed_), safeZone_, colourSpace_}) {
        // Under this policy the size hint follows the minimum contents length, here four
        // characters, so a long item such as the lab entry cannot widen the panel.
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(4);
        choice->setMinimumWidth(kChoiceMinimumPx);
    }
    labProfile_->setMinimumWidth(0);
    // A profile's description can be long. Ignoring the label's width hint lets it wrap in the
    // room the button leaves instead of pushing the row wider.
    labProfile_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    const auto addField = [this](const QString& objectName, const QString& text, QWidget* control) {
        auto* field = new QVBoxLayout;
        field->setSpacing(4);
        field->addWidget(makeFieldLabel(objectName, text, control, this));
        field->addWidget(control);
        body()->addLayout(field);
    };
    auto* sizes = new QHBoxLayout;
    sizes->setSpacing(8);
    // Like addField, but the two fields go side by side, and their equal stretch of 1 divides the
    // row evenly.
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
    // No bleed is stored as an absent value, not as 0: choosing 3 stores 3, choosing 0 clears the
    // setting.
    connect(bleed_, &BleedChoice::chosen, &session, [&session](double millimetres) {
        session.changeSettings([millimetres](AlbumSettings& settings) {
            settings.bleed = millimetres > 0 ? std::optional<double>(millimetres) : std::nullopt;
        });
    });
    // The activated signal comes only from the user's own choice, not from setCurrentIndex, so
    // showing a value in refresh never writes it back to the album.
    connect(safeZone_, &QComboBox::activated, &session, [this, &session] {
        const double millimetres = safeZone_->currentData().toDouble();
        session.changeSettings([millimetres](AlbumSettings& settings) { settings.safeZone = millimetres; });
    });
    connect(colourSpace_, &QComboBox::activated, this, [this, &session] {
        // Read before the chooser opens, since a profile taken there changes the settings and runs
        // refresh, which sets this box again.
        const QString space = colourSpace_->currentData().toString();
        // The file is asked for only when the preferences hold no path yet; later switches to the
        // lab's space reuse the stored one, and the button replaces it.
        if (space == kColourSpaceLab && !services_.preferences.value(prefkeys::kLabProfile))
            chooseLabProfile();
        session.changeSettings([space](AlbumSettings& settings) {
            // sRGB is stored as an absent value, the other spaces by name.
            settings.colorSpace = space == kColourSpaceSrgb ? std::nullopt : std::optional<std::string>(space.toStdString());
        });
    });
    connect(chooseLab_, &QPushButton::clicked, this, &PrintSettingsSection::chooseLabProfile);
    connect(&session, &DesignerSession::settingsChanged, this, &PrintSettingsSection::refresh);
    connect(&session, &DesignerSession::albumOpenChanged, this, &PrintSettingsSection::refresh);
    refresh();
}

// Takes a new profile only after it has been read successfully: a cancelled dialog or an
// unreadable file leaves both the preferences and the album as they were, and the latter also
// posts an error notice.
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
    // The path goes in before the album's setting, because refresh, run by the settings' change,
    // reads the path from the preferences.
    services_.preferences.setValue(prefkeys::kLabProfile, path);
    services_.session.changeSettings([](AlbumSettings& settings) { settings.colorSpace = kColourSpaceLab.toStdString(); });
    // When the album already uses the lab's space, only the path has changed, so the description
    // is redone here without relying on a settings signal.
    refresh();
}

// Shows the stored values without changing the album. With no album open it returns early and the
// controls keep what they last showed.
void PrintSettingsSection::refresh()
{
    const std::optional<AlbumSettings>& settings = services_.session.settings();
    if (!settings)
        return;
    bleed_->showMillimetres(settings->bleedOr());
    {
        const QSignalBlocker quiet(safeZone_);
        const double safe = settings->safeZoneOr();
        int index = -1;
        // The loop ends at the first match because index is then no longer negative. The small
        // tolerance lets decimals that differ only by floating-point error count as equal.
        for (int i = 0; i < safeZone_->count() && index < 0; ++i)
            if (std::abs(safeZone_->itemData(i).toDouble() - safe) < 1e-6)
                index = i;
        // A value outside the list is appended: the first such one, say 7.25, becomes item 9 after
        // the nine standard ones, labelled 7.3 mm with 7.25 as its data. It stays in the list, so
        // the next refresh finds it instead of adding it twice.
        if (index < 0) {
            safeZone_->addItem(millimetreText(safe), safe);
            index = safeZone_->count() - 1;
        }
        safeZone_->setCurrentIndex(index);
    }
    const QString space = QString::fromStdString(settings->colorSpaceOr());
    {
        const QSignalBlocker quiet(colourSpace_);
        const int index = colourSpace_->findData(space);
        // A colour space that is not in the list is shown as the first item, sRGB, while the album
        // keeps its own value.
        colourSpace_->setCurrentIndex(index >= 0 ? index : 0);
    }
    const bool lab = space == kColourSpaceLab;
    labProfile_->setVisible(lab);
    chooseLab_->setVisible(lab);
    if (lab) {
        // The file is read anew on each refresh in the lab's space. If it yields no profile, the
        // label shows the problem in place of the description.
        const OutputColour profile = labProfileAt(services_.preferences.value(prefkeys::kLabProfile).value_or(QString()));
        labProfile_->setText(profile.profile ? profile.profile->description() : profile.problem);
        labProfile_->setAccessibleName(labProfile_->text());
    }
}

} // namespace quillory
