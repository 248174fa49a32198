// The proof destination of the export dialog driven as a person does, against the local
// stand-in service: choosing it lists the online albums, a proof uploads from the dialog and
// ends in "Proof is ready" with its link, "Cancel Upload" stops mid-upload, the selection
// survives or gives way on a refresh, missing addresses are explained, and signing in stores
// the token only when the secret store takes it.
#include "output/AccountTokenStore.h"
#include "output/AlbumExport.h"
#include "output/OnlineProof.h"
#include "session/PhotoPipelineFixture.h"
#include "session/SpreadBuilders.h"
#include "support/ProofServiceDouble.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/export/ExportConflictDialog.h"
#include "ui/export/ExportDialog.h"
#include "ui/export/ExportProgressDialog.h"
#include "ui/export/OptionCard.h"
#include "ui/export/ProofResultDialog.h"
#include "ui/export/ProofServiceDialog.h"
#include "ui/export/ProofSignInDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace quillory;
using namespace quillory::testing;

namespace {

// A secret store in memory that can be told to be unreachable.
class MemoryTokenStore : public AccountTokenStore {
public:
    // Empty while no token is kept. Tests set it to start signed in and read it to see what was
    // stored.
    std::optional<QString> stored;
    QString unreachable; // the store's error while set

    // Answers with a future that is already finished. While the store is unreachable, the token is
    // withheld even if one is stored, and the error goes back in its place.
    QFuture<TokenRead> read() override
    {
        return QtFuture::makeReadyFuture(unreachable.isEmpty() ? TokenRead{stored, QString()}
                                                               : TokenRead{std::nullopt, unreachable});
    }
    // The returned string is the error, empty on success. A failed write leaves the earlier token
    // untouched.
    QFuture<QString> write(const QString& token) override
    {
        if (unreachable.isEmpty())
            stored = token;
        return QtFuture::makeReadyFuture(unreachable);
    }
    // Follows the same rule as write(): an unreachable store reports its error and keeps the
    // token.
    QFuture<QString> remove() override
    {
        if (unreachable.isEmpty())
            stored.reset();
        return QtFuture::makeReadyFuture(unreachable);
    }
};

// Connects the dialog to an in-process proof service and an in-memory token store, so tests can
// check both what is shown and which requests were sent. The usual path is signedInWithService(),
// openAlbum(), present(), a click on the proof destination, listed() for the albums to arrive and,
// for an upload, finished(). The service records its requests, can hold uploads back and can lose
// albums between two refreshes.
class ProofDestinationTest : public PhotoPipelineFixture {
protected:
    ProofServiceDouble service;
    MemoryTokenStore tokens;
    // Takes the token store by name from the member above, so tokens must stay declared before it.
    OnlineProof proof{preferences, tokens};
    PhotoImages images;
    AlbumExport exporter{session, bus};
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState, &bus, nullptr, &exporter};
    QWidget window;
    std::unique_ptr<ExportDialog> dialog;

    void SetUp() override
    {
        // A token in the environment wins over the stored one, so a variable set in the
        // developer's shell would change what these tests see.
        qunsetenv(kProofTokenVariable);
        // Attached before the dialog is built from services that carry this exporter.
        exporter.setOnlineProof(&proof);
        window.resize(900, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        dialog = std::make_unique<ExportDialog>(services, &window);
        // The order matters: the refresh test expects this album to be first in the list and to be
        // picked when nothing else is selected.
        service.addAlbum(QStringLiteral("u-1"), QStringLiteral("Smith Wedding"), QStringLiteral("smith-wedding"), 12);
        service.addAlbum(QStringLiteral("u-2"), QStringLiteral("Jones Family"), QStringLiteral("jones"), 4);
    }
    // Destroys the dialog while the proof, exporter and service are still there. After a failed
    // SetUp the pointer may be null, which reset() accepts.
    void TearDown() override { dialog.reset(); }

    // Puts the addresses and the token in place directly, without the sign-in dialog, for tests
    // that are about what comes after.
    void signedInWithService()
    {
        proof.setSettings(service.settings());
        tokens.stored = service.accountToken;
    }

    // Two spreads of a 10 × 10 inch album named Trip.
    void openAlbum()
    {
        AlbumSettings settings = albumSettings("Trip");
        settings.size = "10x10";
        session.project().startProject(settings);
        // Spreads without frames are enough here: the tests count and label uploads but do not
        // look at the pictures.
        session.changeSpreads(SpreadList(std::vector<SpreadRef>{spreadOf({}, {}, "a"), spreadOf({}, {}, "b")}));
    }

    // Tries the main, progress and result dialogs in that order and skips those that are null. The
    // service and sign-in dialogs are not among these roots, so tests search them through their
    // own accessors.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        const QString wanted = QString::fromLatin1(name);
        for (QWidget* root : std::initializer_list<QWidget*>{dialog.get(), dialog->progressDialog(), dialog->proofResultDialog()})
            if (root)
                if (T* widget = root->findChild<T*>(wanted))
                    return widget;
        ADD_FAILURE() << name;
        return nullptr;
    }
    void click(const char* name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    QPushButton* mainButton() const { return find<QPushButton>("exportStart"); }
    // Waits for a listing in progress and returns at once when none is. It relies on loading
    // having begun within the click before it. A bool is returned so that the caller's own ASSERT
    // can stop the test.
    bool listed()
    {
        return QTest::qWaitFor([&] { return !proof.isLoading(); }, 20000);
    }

    // Waits only until the dialog is on screen, since the albums used here have no photos whose
    // resolution could matter.
    void present()
    {
        dialog->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Keeps events running until the upload has ended, then lets its follow-up work settle before
    // the outcome is returned.
    ExportOutcome finished()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->lastRun().isFinished(); }, 60000));
        settle();
        return dialog->lastRun().result();
    }
};

TEST_F(ProofDestinationTest, AProofUploadsFromTheDialogAndEndsWithItsLink)
{
    signedInWithService();
    openAlbum();
    present();
    EXPECT_EQ(mainButton()->text(), QStringLiteral("Export"));

    click("exportDestinationProof");
    // The pointer is taken once because the same card is read twice: while connecting and after
    // the albums have arrived.
    auto* card = find<OptionCard>("exportDestinationProof");
    // Read before events are processed again, so the answer of the service cannot have replaced
    // the connecting state yet.
    EXPECT_EQ(card->title(), QStringLiteral("Connecting\u2026"));
    EXPECT_FALSE(card->isEnabled());
    EXPECT_FALSE(mainButton()->isEnabled());
    ASSERT_TRUE(listed());
    EXPECT_EQ(card->title(), QStringLiteral("Upload proof online"));
    EXPECT_TRUE(card->isChecked());
    // The whole request log is compared: the account token is exchanged for an API token first and
    // the albums are listed with it next. Opening the dialog before that sent nothing.
    EXPECT_EQ(service.lines(),
              (QStringList{QStringLiteral("POST /account/app-api-token.php"), QStringLiteral("GET /api/v1/admin/albums")}));

    // The proof's options, with the album's name for a new online album.
    const ExportOptions& options = exporter.options();
    // options is a reference, so these lines read the exporter's live state after the destination
    // has applied its presets.
    EXPECT_EQ(options.destination, QStringLiteral("proof"));
    EXPECT_EQ(options.dpi, 100);
    EXPECT_EQ(options.format, QStringLiteral("jpeg"));
    EXPECT_EQ(options.scope, QStringLiteral("all"));
    EXPECT_EQ(options.quality, 0.9);
    EXPECT_FALSE(find("exportLocalFields")->isVisible());
    // The name is suggested from the open album, "Trip", and the placeholder only shows once the
    // field is empty.
    EXPECT_EQ(find<QLineEdit>("exportProofName")->text(), QStringLiteral("Trip"));
    EXPECT_EQ(find<QLineEdit>("exportProofName")->placeholderText(), QStringLiteral("Client or album name"));
    EXPECT_EQ(text("exportProofNote"),
              QStringLiteral("All pages upload as lightweight JPG proofs. The first uploaded page becomes the cover."));
    EXPECT_EQ(mainButton()->text(), QStringLiteral("Upload Proof"));
    EXPECT_TRUE(mainButton()->isEnabled());

    // An empty name (after trimming) cannot be uploaded.
    QLineEdit* name = find<QLineEdit>("exportProofName");
    // Selecting everything makes the typed text replace "Trip" instead of being added to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("   "));
    EXPECT_FALSE(mainButton()->isEnabled());
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Ann & Tom"));
    EXPECT_TRUE(mainButton()->isEnabled());

    // The upload, with its cancellable progress, then "Proof is ready".
    bool sawCancellable = false;
    // Progress changes many times during an upload, so the flag stays set once a visible,
    // cancellable step has shown the right button text.
    QObject::connect(&exporter, &AlbumExport::progressChanged, &window, [&] {
        if (exporter.progress() && exporter.progress()->cancellable && dialog->progressDialog()->isVisible())
            sawCancellable =
                sawCancellable || find<QPushButton>("exportProgressCancel")->text() == QStringLiteral("Cancel Upload");
    });
    click("exportStart");
    const ExportOutcome outcome = finished();
    ASSERT_EQ(outcome.kind, ExportOutcome::Kind::Exported) << outcome.notice.toStdString();
    EXPECT_TRUE(sawCancellable);
    // The first request to this address listed the albums, so the last one is taken, which created
    // the new album under the typed name.
    EXPECT_EQ(service.requestsTo(QStringLiteral("/admin/albums")).back().json().value("title", ""), "Ann & Tom");
    // One registration for each of the album's two spreads.
    EXPECT_EQ(service.requestsTo(QStringLiteral("/spreads/register")).size(), 2u);
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Proof uploaded and link created")));

    ProofResultDialog* result = dialog->proofResultDialog();
    // The result dialog may come up a little after the run has finished, so it is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result->isVisible(); }, 5000));
    // The online album's slug, URL-encoded into the link.
    EXPECT_EQ(result->link(), service.root() + QStringLiteral("/albums/ann-%26-tom"));
    EXPECT_EQ(text("proofResultTitle"), QStringLiteral("Ann & Tom"));
    click("proofCopyLink");
    EXPECT_EQ(QApplication::clipboard()->text(), result->link());
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Proof link copied")));
    click("proofOpen");
    // The fixture records what the desktop is asked to open, so the link can be compared without
    // starting a browser.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.calls.isEmpty(); }, 5000));
    EXPECT_EQ(desktop.calls, QStringList{QStringLiteral("url ") + result->link()});

    // A click outside closes it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(result->isVisible());
}

TEST_F(ProofDestinationTest, CancelUploadDuringTheSecondSpreadDeletesTheRevision)
{
    signedInWithService();
    openAlbum();
    present();
    click("exportDestinationProof");
    ASSERT_TRUE(listed());
    // The fourth upload belongs to the second spread, as the progress label below confirms, so the
    // first spread has gone through when the cancel comes.
    service.holdUploadsFrom(4);
    click("exportStart");
    // Cancelling only once a request is really held makes sure that an upload in flight is
    // interrupted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.heldUploads() > 0; }, 30000));
    EXPECT_EQ(exporter.progress()->label, QStringLiteral("Uploading spread 2 of 2"));
    click("exportProgressCancel");
    const ExportOutcome outcome = finished();
    // A cancelled upload has its own outcome kind and a notice, while a local export stopped by
    // the user gives Ended and no notice.
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Cancelled);
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Proof upload cancelled")));
    // The clean-up request may arrive after the outcome is known, so the service's log is polled
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.requests().back().method == "DELETE"; }, 5000));
    // Without a commit, the revision never became the current proof.
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/revisions/commit")).empty());
    EXPECT_FALSE(dialog->proofResultDialog()->isVisible());
    EXPECT_FALSE(dialog->progressDialog()->isVisible());
}

TEST_F(ProofDestinationTest, ARefreshKeepsTheSelectedAlbumWhileListedElseSelectsTheFirst)
{
    signedInWithService();
    openAlbum();
    present();
    click("exportDestinationProof");
    ASSERT_TRUE(listed());
    // Choosing an existing album starts a refresh each time, even when this choice is already
    // active. The later steps use that to reload the list.
    click("exportProofExisting");
    EXPECT_EQ(find<QPushButton>("exportProofExisting")->text(), QStringLiteral("Refreshing\u2026"));
    ASSERT_TRUE(listed());
    auto* albums = find<QComboBox>("exportProofAlbums");
    ASSERT_EQ(albums->count(), 2);
    EXPECT_EQ(albums->itemText(0), QStringLiteral("Smith Wedding \u00b7 12 spreads"));
    // Nothing had been chosen before, so the first listed album is taken.
    EXPECT_EQ(proof.choice().selectedUuid, QStringLiteral("u-1"));
    EXPECT_EQ(text("exportProofStaysLive"),
              QStringLiteral("The current proof stays live until the new revision finishes uploading."));

    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user. It is therefore emitted by hand on the next line.
    albums->setCurrentIndex(1);
    Q_EMIT albums->activated(1);
    EXPECT_EQ(proof.choice().selectedUuid, QStringLiteral("u-2"));
    click("exportProofExisting");
    ASSERT_TRUE(listed());
    // The refresh rebuilt the list, yet "u-2" is still in it, so the choice holds and does not
    // fall back to the first entry.
    EXPECT_EQ(proof.choice().selectedUuid, QStringLiteral("u-2"));
    EXPECT_EQ(albums->currentText(), QStringLiteral("Jones Family \u00b7 4 spreads"));

    // The dialog learns of the removal only through the next refresh, where the missing "u-2"
    // gives way to "u-1".
    service.removeAlbum(QStringLiteral("u-2"));
    click("exportProofExisting");
    ASSERT_TRUE(listed());
    EXPECT_EQ(proof.choice().selectedUuid, QStringLiteral("u-1"));
    EXPECT_TRUE(mainButton()->isEnabled());

    // Nothing listed: one entry saying so, the list and the button off.
    service.removeAlbum(QStringLiteral("u-1"));
    click("exportProofExisting");
    ASSERT_TRUE(listed());
    // The single entry is a message, not an album, so a count of 1 alone does not mean that
    // something can be chosen.
    EXPECT_EQ(albums->count(), 1);
    EXPECT_EQ(albums->itemText(0), QStringLiteral("No online albums found"));
    EXPECT_FALSE(albums->isEnabled());
    EXPECT_FALSE(mainButton()->isEnabled());
}

TEST_F(ProofDestinationTest, WithoutATokenOrAddressesTheDialogSaysWhatToDo)
{
    openAlbum();
    present();

    // No addresses: the destination explains what to set and asks the service nothing.
    click("exportDestinationProof");
    // Without addresses nothing has to be loaded, so the wait ends straight away.
    ASSERT_TRUE(listed());
    EXPECT_TRUE(find("exportProofSetup")->isVisible());
    EXPECT_TRUE(text("exportProofSetup").contains(QStringLiteral("Proof service\u2026")));
    EXPECT_FALSE(find("exportProofNew")->isVisible());
    EXPECT_FALSE(mainButton()->isEnabled());
    EXPECT_TRUE(service.requests().empty());

    // "Proof service…": a plain-HTTP API elsewhere is refused; the stand-in's addresses are kept.
    click("exportProofService");
    ProofServiceDialog* settings = dialog->proofServiceDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->isVisible(); }, 5000));
    // Kept for typing into the fields and for comparing with what is saved afterwards.
    const ProofServiceSettings addresses = service.settings();
    QTest::keyClicks(settings->findChild<QLineEdit*>(QStringLiteral("proofServiceSite")), addresses.site);
    QTest::keyClicks(settings->findChild<QLineEdit*>(QStringLiteral("proofServiceApi")),
                     QStringLiteral("http://proofs.example.com/api"));
    // The account address is filled in as well before the check, so the API address is the only
    // problem left to report.
    QTest::keyClicks(settings->findChild<QLineEdit*>(QStringLiteral("proofServiceAccount")), addresses.account);
    auto* save = settings->findChild<QPushButton*>(QStringLiteral("proofServiceSave"));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("proofServiceProblem"))->text(),
              QStringLiteral("The API address must use https."));
    auto* api = settings->findChild<QLineEdit*>(QStringLiteral("proofServiceApi"));
    // Typed keys are added to the existing text, so the refused address has to be cleared first.
    api->clear();
    QTest::keyClicks(api, addresses.api);
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // Read back from the preferences instead of the dialog, which shows that the addresses were
    // really saved.
    EXPECT_EQ(loadProofServiceSettings(preferences), addresses);

    // Saved with the proof destination chosen: the albums are asked for, and without a token
    // that fails with the notice and the destination goes back to this computer.
    ASSERT_TRUE(listed());
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Sign in before uploading a proof.")));
    EXPECT_EQ(exporter.options().destination, QStringLiteral("local"));
    // The missing token is noticed before anything is sent, so the service has still seen no
    // request.
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(mainButton()->text(), QStringLiteral("Export"));
}

TEST_F(ProofDestinationTest, SigningInStoresTheTokenOnlyInTheSecretStore)
{
    // Only the addresses are set. The token store starts empty, so the sign-in dialog has to
    // supply the token.
    proof.setSettings(service.settings());
    openAlbum();
    present();
    // The dialog exists before it is first shown and is reused on each opening, so its widgets are
    // looked up once for the whole test.
    ProofSignInDialog* signIn = dialog->proofSignInDialog();
    auto* field = signIn->findChild<QLineEdit*>(QStringLiteral("proofSignInToken"));
    auto* confirm = signIn->findChild<QPushButton*>(QStringLiteral("proofSignIn"));
    auto* status = signIn->findChild<QLabel*>(QStringLiteral("proofSignInStatus"));

    // A secret store that cannot be reached: the dialog says so and nothing is kept.
    tokens.unreachable = QStringLiteral("The system's secret store cannot be reached: no backend.");
    click("exportProofSignIn");
    ASSERT_TRUE(QTest::qWaitFor([&] { return signIn->isVisible(); }, 5000));
    // The token is masked while it is typed.
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(confirm->isEnabled());
    QTest::keyClicks(field, service.accountToken);
    QTest::mouseClick(confirm, Qt::LeftButton);
    settle();
    // The dialog stays open with the typed token, so the later attempt can press the button again
    // without typing it once more.
    EXPECT_TRUE(signIn->isVisible());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(),
              QStringLiteral("The system's secret store cannot be reached: no backend. The token was not stored."));
    EXPECT_FALSE(tokens.stored.has_value());
    const QString settingsFile = profile.filePath(QStringLiteral("settings.ini"));
    QFile written(settingsFile);
    // The settings file may not exist yet, in which case it cannot hold the token. If it does
    // exist, its raw bytes are searched.
    if (written.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(written.readAll().contains(service.accountToken.toUtf8()));
    }

    // A reachable store takes it; the albums are then listed with it.
    tokens.unreachable.clear();
    QTest::mouseClick(confirm, Qt::LeftButton);
    settle();
    EXPECT_FALSE(signIn->isVisible());
    EXPECT_EQ(tokens.stored, service.accountToken);
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Signed in to the proof service")));
    // Every notice is checked, since the token must not turn up in a message either.
    for (const QString& notice : noticeTexts())
        EXPECT_FALSE(notice.contains(service.accountToken));
    click("exportDestinationProof");
    ASSERT_TRUE(listed());
    // Both albums can only be listed once the service has accepted the token, so this also shows
    // that the stored one is used.
    EXPECT_EQ(find<QComboBox>("exportProofAlbums")->count(), 2);

    // "Sign out" deletes it.
    click("exportProofSignIn");
    ASSERT_TRUE(QTest::qWaitFor([&] { return signIn->isVisible(); }, 5000));
    QTest::mouseClick(signIn->findChild<QPushButton*>(QStringLiteral("proofSignOut")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(tokens.stored.has_value());
}

TEST_F(ProofDestinationTest, TheEnvironmentTokenIsUsedBeforeTheStoredOne)
{
    proof.setSettings(service.settings());
    // Differs from the token the service expects, so a listing made with it would not bring the
    // albums.
    tokens.stored = QStringLiteral("stale-token");
    qputenv(kProofTokenVariable, service.accountToken.toUtf8());
    openAlbum();
    present();
    click("exportDestinationProof");
    ASSERT_TRUE(listed());
    // Removed as soon as the albums are in, so that the process does not carry it into later
    // tests. If the wait above fails first, SetUp clears it before the next test of this fixture.
    qunsetenv(kProofTokenVariable);
    EXPECT_EQ(exporter.options().destination, QStringLiteral("proof"));
    EXPECT_EQ(proof.albums().size(), 2u);
    // The token from the environment is used but not copied over the stored one.
    EXPECT_EQ(tokens.stored, QStringLiteral("stale-token"));
}

// Pictures of the proof destination and its dialogs in both themes, for a person to look
// at: run with QUILLORY_SHOTS set to a folder.
TEST_F(ProofDestinationTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUILLORY_SHOTS to a folder to take the pictures";
    QDir().mkpath(folder);
    signedInWithService();
    openAlbum();
    for (const ThemeName name : {ThemeName::Light, ThemeName::Dark}) {
        if (session.theme() != name)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(name));
        const QString suffix = name == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Lets the widget settle before it is drawn, then names the file after the subject and the
        // theme, for example "proof-new-dark.png".
        const auto shoot = [&](QWidget* widget, const QString& what) {
            settle(80);
            widget->grab().save(folder + QStringLiteral("/proof-") + what + QLatin1Char('-') + suffix + QStringLiteral(".png"));
        };
        present();
        click("exportDestinationProof");
        ASSERT_TRUE(listed());
        shoot(dialog.get(), QStringLiteral("new"));
        click("exportProofExisting");
        ASSERT_TRUE(listed());
        shoot(dialog.get(), QStringLiteral("existing"));

        click("exportProofService");
        shoot(dialog->proofServiceDialog(), QStringLiteral("service"));
        // Closed without saving, so the addresses stay as they are for the upload further down.
        dialog->proofServiceDialog()->reject();
        click("exportProofSignIn");
        // Made to fail on purpose, so the picture shows the sign-in dialog with its error message.
        // The store is made reachable again before the upload.
        tokens.unreachable = QStringLiteral("The system's secret store cannot be reached: no backend.");
        QTest::keyClicks(dialog->proofSignInDialog()->findChild<QLineEdit*>(QStringLiteral("proofSignInToken")),
                         QStringLiteral("abc"));
        QTest::mouseClick(dialog->proofSignInDialog()->findChild<QPushButton*>(QStringLiteral("proofSignIn")), Qt::LeftButton);
        shoot(dialog->proofSignInDialog(), QStringLiteral("signin"));
        dialog->proofSignInDialog()->reject();
        tokens.unreachable.clear();

        // Holding from the very first upload keeps the progress dialog in one state while it is
        // pictured.
        service.holdUploadsFrom(1);
        click("exportStart");
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.heldUploads() > 0; }, 30000));
        shoot(dialog->progressDialog(), QStringLiteral("progress"));
        // The held upload is cancelled instead of completed, which is why the result dialog is
        // opened by hand below with a sample link.
        click("exportProgressCancel");
        finished();
        service.holdUploadsFrom(0);

        dialog->proofResultDialog()->present(service.root() + QStringLiteral("/albums/smith-wedding"),
                                             QStringLiteral("Smith Wedding"));
        shoot(dialog->proofResultDialog(), QStringLiteral("result"));
        dialog->proofResultDialog()->reject();
        // Empty settings bring up the explanation of what to set. The real addresses are put back
        // right after the picture, since the next theme needs them.
        ProofServiceSettings none;
        proof.setSettings(none);
        present();
        shoot(dialog.get(), QStringLiteral("setup"));
        proof.setSettings(service.settings());
        dialog->reject();
    }
}

} // namespace
