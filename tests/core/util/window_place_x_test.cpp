// A stored place on a real (virtual) X screen: with no window manager nothing frames a
// window and no frame is allowed for; a frame the window manager tells only after the window
// has shown, or a window manager that starts after it, places the window all the same. A
// stand-in for the window manager, on an X connection of its own, names itself and tells
// frames when the test says; it frames nothing, so windows map at once. Run under xvfb-run
// with the xcb platform.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/util/ui/window_place.h"
#include "core/util/ui/wm_frame.h"
#include "testkit/wait_until.h"

namespace navo {
namespace {

class StandInWindowManager {
public:
    StandInWindowManager() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        check_ = Atom("_NET_SUPPORTING_WM_CHECK");
        extents_ = Atom("_NET_FRAME_EXTENTS");
    }
    ~StandInWindowManager() {
        if (own_ != 0) {
            xcb_delete_property(c_, root_, check_);
            xcb_destroy_window(c_, own_);
        }
        xcb_disconnect(c_);
    }
    StandInWindowManager(const StandInWindowManager&) = delete;
    StandInWindowManager& operator=(const StandInWindowManager&) = delete;

    // Says a window manager runs: the root window names a window of its own, which names itself.
    void Start() {
        own_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, own_, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, own_, check_, XCB_ATOM_WINDOW, 32, 1, &own_);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, check_, XCB_ATOM_WINDOW, 32, 1, &own_);
        Sync();
    }

    // Tells the window's frame, as a window manager does once it knows it.
    void TellFrame(const QWidget& window, const QMargins& m) {
        const uint32_t extents[] = {static_cast<uint32_t>(m.left()), static_cast<uint32_t>(m.right()),
                                    static_cast<uint32_t>(m.top()), static_cast<uint32_t>(m.bottom())};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), extents_,
                            XCB_ATOM_CARDINAL, 32, 4, extents);
        Sync();
    }

private:
    xcb_atom_t Atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply->atom;
    }
    // Every request reaches the server before the test goes on.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0, own_ = 0;
    xcb_atom_t check_ = 0, extents_ = 0;
};

constexpr QSize kSize(300, 200);
constexpr QMargins kDrawn(1, 20, 1, 5);  // a frame such as openbox draws

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Shows a window of kSize placed at `stored` and waits until the X server shows it.
std::unique_ptr<QWidget> ShowAt(QPoint stored, PlaceCorner corner) {
    auto window = std::make_unique<QWidget>();
    window->resize(kSize);
    PlaceAtStored(*window, stored, corner);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), testing::kPatienceMs));
    return window;
}

bool InnerAt(const QWidget& window, QPoint at) {
    return QTest::qWaitFor([&] { return window.geometry().topLeft() == at; }, testing::kPatienceMs);
}

TEST(WindowPlaceOnX, WithNoWindowManagerAWindowComesBackExactlyAtItsStoredPlace) {
    ASSERT_EQ(RunningWindowManager(), WindowManager::None);
    const QRect s = Screen();
    const QPoint corner = s.bottomRight() - QPoint(kSize.width(), kSize.height()) + QPoint(1, 1);
    const struct {
        const char* What;
        QPoint Stored;
        PlaceCorner Corner;
    } cases[] = {
        {"inner corner at the screen's corner", s.topLeft(), PlaceCorner::Client},
        {"frame corner at the screen's corner", s.topLeft(), PlaceCorner::Frame},
        {"inner corner flush with the bottom and right edges", corner, PlaceCorner::Client},
        {"frame corner flush with the bottom and right edges", corner, PlaceCorner::Frame},
    };
    for (const auto& c : cases) {
        QWidget before;
        EXPECT_EQ(ExpectedFrame(before), QMargins()) << c.What;
        const auto window = ShowAt(c.Stored, c.Corner);
        EXPECT_TRUE(InnerAt(*window, c.Stored)) << c.What << ": at " << window->x() << "," << window->y();
    }
}

// The answer comes after the window has shown: until then it has the frame guessed, then
// the one told, as an answer in time would have given it.
TEST(WindowPlaceOnX, AFrameToldLatePlacesTheWindowAgain) {
    StandInWindowManager wm;
    wm.Start();
    ASSERT_EQ(RunningWindowManager(), WindowManager::Running);
    const QRect s = Screen();
    const auto aboveTheScreen = ShowAt({s.left() + 100, s.top() - 300}, PlaceCorner::Client);
    EXPECT_EQ(aboveTheScreen->geometry().topLeft(), QPoint(s.left() + 100, s.top() + kLeastFrame.top()));
    wm.TellFrame(*aboveTheScreen, kDrawn);
    EXPECT_TRUE(InnerAt(*aboveTheScreen, {s.left() + 100, s.top() + kDrawn.top()}))
        << "at " << aboveTheScreen->x() << "," << aboveTheScreen->y();

    const QPoint pastTheCorner = s.bottomRight() + QPoint(50, 50);
    const auto inTheCorner = ShowAt(pastTheCorner, PlaceCorner::Frame);
    wm.TellFrame(*inTheCorner, kDrawn);
    const QPoint inner = s.bottomRight() + QPoint(1, 1) - QPoint(kDrawn.right(), kDrawn.bottom()) -
                         QPoint(kSize.width(), kSize.height());
    EXPECT_TRUE(InnerAt(*inTheCorner, inner)) << "at " << inTheCorner->x() << "," << inTheCorner->y();
}

// Shown with none running, the window has no frame; a window manager that starts then and
// frames it has it placed again with that frame, brought onto the screen as ever.
TEST(WindowPlaceOnX, AWindowManagerStartedAfterTheWindowShowedHasItPlacedWithItsFrame) {
    StandInWindowManager wm;
    const QRect s = Screen();
    const auto window = ShowAt(s.topLeft(), PlaceCorner::Client);
    EXPECT_TRUE(InnerAt(*window, s.topLeft()));
    wm.Start();
    wm.TellFrame(*window, kDrawn);
    EXPECT_TRUE(InnerAt(*window, s.topLeft() + QPoint(kDrawn.left(), kDrawn.top())))
        << "at " << window->x() << "," << window->y();
}

}  // namespace
}  // namespace navo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
