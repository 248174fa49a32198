// The "Too many photos" dialog follows the session: shown with its message when more photos
// than a spread holds are placed, dismissed by "OK" or Escape.
#include "support/SessionFixture.h"
#include "ui/TooManyPhotosWindow.h"

#include <QLabel>
#include <QPushButton>

using namespace quillory;
using namespace quillory::testing;

namespace {

class TooManyPhotosWindowTest : public SessionFixture {};

TEST_F(TooManyPhotosWindowTest, ShowsTheLimitAndIsDismissed)
{
    session.project().startProject(albumSettings());
    QWidget window;
    window.resize(800, 600);
    window.show();
    TooManyPhotosWindow dialog(session, &window);
    EXPECT_FALSE(dialog.isVisible());

    std::vector<PhotoRef> photos;
    // Twenty-five photos, p0 to p24, are one more than the 24 a spread holds, so this is the
    // smallest number that brings up the dialog.
    for (int i = 0; i < 25; ++i)
        photos.push_back(photo(std::string("p").append(std::to_string(i))));
    // The first round dismisses with the button, the second with Escape. The second round also
    // shows that a dismissed dialog comes back when the limit is exceeded again.
    for (const bool byKey : {false, true}) {
        session.layout().arrangeSpread(photos);
        ASSERT_TRUE(dialog.isVisible());
        const auto* message = dialog.findChild<QLabel*>(QStringLiteral("tooManyPhotosMessage"));
        EXPECT_EQ(message->text(), QStringLiteral("A spread can hold a maximum of <b>24</b> photos. You tried to place 25. "
                                                  "Use fewer photos, or spread them across more pages."));
        if (byKey)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("tooManyPhotosOk")), Qt::LeftButton);
        // Both sides are checked: the session must have dropped its request for the dialog, and
        // the window must have followed. Hiding the window alone would leave the session still
        // asking for it.
        EXPECT_FALSE(session.layout().tooManyPhotosDialog().has_value());
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
