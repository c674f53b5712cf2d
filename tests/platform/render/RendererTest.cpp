/*
 * Checks the renderer's screenshots by sampling pixels whose colours follow from the layout each
 * test builds. Most tests add views to a window, make it visible, and call Renderer::renderToImage
 * with every visible window and the screen size. They then compare chosen pixels to expected
 * colours. makeSampleWindow builds one of each kind of drawing: a bordered rounded panel, a label,
 * an image view, layer contents, a custom-drawn pie, a hidden view and a faded view. It is shared
 * by the phone, tablet and file tests. The last test draws into a RecordingContext to check the
 * order of drawing calls rather than pixels.
 */
#include "platform/render/Renderer.h"

#include "RenderTestSupport.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Path.h"
#include "platform/ui/View.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace platform::render::test {
namespace {

using ui::Color;
using ui::Rect;

// Every sample window uses this background, so any pixel that no subview covers, or that a hidden
// view should leave bare, must match it.
const Color kBackground = Color::rgba(40, 100, 160);

// A window holding one of each thing a screen draws, at known places.
std::shared_ptr<ui::Window> makeSampleWindow() {
    auto window = ui::Window::make();
    window->setBackgroundColor(kBackground);

    // The panel spans x 20..160 and y 20..90. The 12-point corner radius leaves the corner pixel
    // (20,20) uncovered. The 4-point border covers x 20..23, which is why (21,55) is expected red
    // while (90,55) is white.
    auto panel = ui::View::make({20, 20, 140, 70});
    panel->setBackgroundColor(Color::white());
    panel->layer().setBorderWidth(4);
    panel->layer().setBorderColor(Color::red());
    panel->layer().setCornerRadius(12);
    window->addSubview(panel);

    // The label's frame, x 20..220 and y 110..150, is the same region the dark-pixel loop in the
    // phone test scans.
    auto label = ui::Label::make({20, 110, 200, 40}, "Đăng nhập");
    label->setFont(ui::Font::boldSystem(22));
    label->setTextAlignment(ui::TextAlignment::Center);
    window->addSubview(label);

    // A 16x16 image shown in a 64x64 view covering x 180..244 and y 20..84. The test samples its
    // centre (212,52) and a point near its lower-left corner (181,83), so the image must stretch
    // to fill the view.
    auto picture = ui::ImageView::make({180, 20, 64, 64});
    picture->setImage(ui::Image::filled(16, 16, Color::green()));
    window->addSubview(picture);

    // Here the image is set as the layer's contents, not through an image view, and is likewise
    // expected to fill the 32x32 frame. (276,176) is its centre.
    auto layerPicture = ui::View::make({260, 160, 32, 32});
    layerPicture->layer().setContents(ui::Image::filled(8, 8, Color::cyan()));
    window->addSubview(layerPicture);

    // The view spans x 260..380 and y 20..140, so the sector's centre falls at window point
    // (320,80). With radius 50 and angles 0 to π/2, the test expects only the lower-right quarter
    // to be filled.
    auto pie = ui::View::make({260, 20, 120, 120});
    pie->setDrawHandler([](ui::GraphicsContext& context, Rect bounds) {
        context.setFillColor(Color::yellow());
        context.fillPath(ui::Path::pieSector(bounds.center(), 50, 0, M_PI / 2));
    });
    window->addSubview(pie);

    // (330,230) is the centre of this frame, so a drawn hidden view would show magenta there.
    auto hidden = ui::View::make({300, 200, 60, 60});
    hidden->setBackgroundColor(Color::magenta());
    hidden->setHidden(true);
    window->addSubview(hidden);

    // Alpha 0.5 blends white over the background channel by channel: (40+255)/2 = 147, (100+255)/2
    // = 177, (160+255)/2 = 207. The check at (70,230) allows a tolerance of 2.
    auto faded = ui::View::make({20, 200, 100, 60});
    faded->setBackgroundColor(Color::white());
    faded->setAlpha(0.5);
    window->addSubview(faded);

    // Making the window visible is what puts it into Window::visibleWindows(), the list every
    // render call here draws.
    window->makeKeyAndVisible();
    return window;
}

TEST_F(RenderTest, PhoneScreenshotShowsEachKindOfDrawingWhereItBelongs) {
    auto window = makeSampleWindow();
    // The phone idiom yields a 480x320 image, as the next checks expect.
    ui::ImagePtr shot = Renderer::renderToImage(ui::Window::visibleWindows(), ui::Screen::size());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 480);
    EXPECT_EQ(shot->height(), 320);

    // (470,310) lies outside every subview, so only the window's own background can show there.
    EXPECT_TRUE(pixelIs(shot, 470, 310, kBackground));
    // The panel: rounded corner left open, red border inside the edge, white inside.
    EXPECT_TRUE(pixelIs(shot, 20, 20, kBackground));
    EXPECT_TRUE(pixelIs(shot, 21, 55, Color::red()));
    EXPECT_TRUE(pixelIs(shot, 90, 55, Color::white()));
    // The picture fills its view.
    EXPECT_TRUE(pixelIs(shot, 212, 52, Color::green()));
    EXPECT_TRUE(pixelIs(shot, 181, 83, Color::green()));
    EXPECT_TRUE(pixelIs(shot, 276, 176, Color::cyan()));
    // The pie covers the lower right quarter of its circle only.
    EXPECT_TRUE(pixelIs(shot, 320 + 20, 80 + 20, Color::yellow()));
    EXPECT_TRUE(pixelIs(shot, 320 - 20, 80 - 20, kBackground));
    EXPECT_TRUE(pixelIs(shot, 320 - 20, 80 + 20, kBackground));
    // Nothing where the hidden view would be.
    EXPECT_TRUE(pixelIs(shot, 330, 230, kBackground));
    // Half white over the background.
    EXPECT_TRUE(pixelIs(shot, 70, 230, Color::rgba((40 + 255) / 2, (100 + 255) / 2, (160 + 255) / 2), 2));

    // Counts the pixels in the label's frame that are more than 0.2 darker than the background. A
    // count is used because single pixels would depend on glyph shapes; more than 40 are required.
    int dark = 0;
    for (int y = 110; y < 150; ++y) {
        for (int x = 20; x < 220; ++x) {
            if (brightness(shot->pixel(x, y)) < brightness(kBackground) - 0.2) ++dark;
        }
    }
    EXPECT_GT(dark, 40) << "the label's text should leave dark pixels";
}

TEST_F(RenderTest, TabletScreenshotCoversTheLargerScreen) {
    // Setting the tablet idiom before building the window changes Screen::size() to 1024x768.
    // Subviews keep the same absolute frames, so the pie stays at (340,100). The far corner
    // (1010,750) shows the background reaching across the larger screen.
    ui::Screen::setIdiom(ui::Idiom::Tablet);
    auto window = makeSampleWindow();
    ui::ImagePtr shot = Renderer::renderToImage(ui::Window::visibleWindows(), ui::Screen::size());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1024);
    EXPECT_EQ(shot->height(), 768);
    EXPECT_TRUE(pixelIs(shot, 1010, 750, kBackground));
    EXPECT_TRUE(pixelIs(shot, 320 + 20, 80 + 20, Color::yellow()));
}

// writeScreenshot takes only a path and renders the visible windows itself. Decoding the file must
// give back the phone-sized picture, including the pie pixel and the background corner.
TEST_F(RenderTest, ScreenshotFileReadsBackAsTheSamePicture) {
    auto window = makeSampleWindow();
    // In the program's temporary folder, never where the program was started; gone once read.
    const std::string path = (std::filesystem::temp_directory_path() / "render-sample-phone.png").string();
    ASSERT_TRUE(Renderer::writeScreenshot(path));

    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    // The file is removed before decoding, so a failed assertion further down still leaves nothing
    // behind.
    std::filesystem::remove(path);
    ui::ImagePtr read = ui::Image::fromData(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 480);
    EXPECT_EQ(read->height(), 320);
    EXPECT_TRUE(pixelIs(read, 340, 100, Color::yellow()));
    EXPECT_TRUE(pixelIs(read, 470, 310, kBackground));
}

// The normal window covers the whole screen in blue. The alert-level window covers x 100..200 and
// y 100..200 in red and is shown with setHidden(false) rather than made key. (150,150) lies in
// both, so red there proves the higher level is drawn on top.
TEST_F(RenderTest, HigherWindowLevelsDrawOnTop) {
    auto normal = ui::Window::make();
    normal->setBackgroundColor(Color::blue());
    normal->makeKeyAndVisible();
    auto alert = ui::Window::make({100, 100, 100, 100});
    alert->setWindowLevel(ui::WindowLevel::Alert);
    alert->setBackgroundColor(Color::red());
    alert->setHidden(false);

    ui::ImagePtr shot = Renderer::renderToImage(ui::Window::visibleWindows(), ui::Screen::size());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(pixelIs(shot, 150, 150, Color::red()));
    EXPECT_TRUE(pixelIs(shot, 50, 50, Color::blue()));
}

TEST_F(RenderTest, ScrolledAndClippingViewsShowOnlyTheirVisiblePart) {
    auto window = ui::Window::make();
    window->setBackgroundColor(Color::black());
    auto scroller = ui::View::make({100, 100, 100, 100});
    scroller->setClipsToBounds(true);
    // A bounds origin of y 50 shifts the content up by 50. The marker at content y 60..70 lands at
    // window y 110..120, and content y 145 lands at window y 195. The content is 300 tall, but
    // clipping stops it at the scroller's bottom edge, y 200.
    scroller->setBounds({0, 50, 100, 100}); // scrolled down by 50
    auto content = ui::View::make({0, 0, 100, 300});
    content->setBackgroundColor(Color::green());
    auto marker = ui::View::make({0, 60, 100, 10});
    marker->setBackgroundColor(Color::red());
    content->addSubview(marker);
    scroller->addSubview(content);
    window->addSubview(scroller);
    window->makeKeyAndVisible();

    ui::ImagePtr shot = Renderer::renderToImage(ui::Window::visibleWindows(), ui::Screen::size());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(pixelIs(shot, 150, 115, Color::red())) << "content y 60 shows 10 below the top after a 50 scroll";
    EXPECT_TRUE(pixelIs(shot, 150, 195, Color::green()));
    EXPECT_TRUE(pixelIs(shot, 150, 205, Color::black())) << "content below the clip is cut";
    EXPECT_TRUE(pixelIs(shot, 150, 95, Color::black()));
}

TEST_F(RenderTest, TransformedViewTurnsAboutItsCentre) {
    auto window = ui::Window::make();
    window->setBackgroundColor(Color::black());
    // Turned a quarter about its centre (240,160), the 200x20 bar becomes 20 wide and 200 tall,
    // covering x 230..250 and y 60..260. (160,160) lay inside the unturned bar, so black there
    // shows the rotation happened.
    auto bar = ui::View::make({140, 150, 200, 20}); // centre 240, 160
    bar->setBackgroundColor(Color::white());
    bar->setTransform(ui::AffineTransform::rotation(M_PI / 2));
    window->addSubview(bar);
    window->makeKeyAndVisible();

    ui::ImagePtr shot = Renderer::renderToImage(ui::Window::visibleWindows(), ui::Screen::size());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(pixelIs(shot, 240, 80, Color::white()));
    EXPECT_TRUE(pixelIs(shot, 240, 240, Color::white()));
    EXPECT_TRUE(pixelIs(shot, 160, 160, Color::black()));
}

TEST_F(RenderTest, ShadowFallsBehindTheViewAtItsOffset) {
    auto window = ui::Window::make();
    window->setBackgroundColor(Color::white());
    // With opacity 1 and offset (10,10), the shadow square spans 110..160. (155,155) is outside
    // the card but inside the shadow, and is expected black. (125,125) is covered by both and
    // shows the card's red, so the shadow lies behind the view.
    auto card = ui::View::make({100, 100, 50, 50});
    card->setBackgroundColor(Color::red());
    card->layer().setShadowOpacity(1);
    card->layer().setShadowOffset({10, 10});
    window->addSubview(card);
    window->makeKeyAndVisible();

    ui::ImagePtr shot = Renderer::renderToImage(ui::Window::visibleWindows(), ui::Screen::size());
    ASSERT_TRUE(shot);
    EXPECT_TRUE(pixelIs(shot, 155, 155, Color::black()));
    EXPECT_TRUE(pixelIs(shot, 125, 125, Color::red()));
}

// The drawing order a person relies on: background under content, subviews above their
// parent's drawing, the border over everything.
TEST_F(RenderTest, ViewPartsAreDrawnInLayerOrder) {
    auto view = ui::View::make({10, 10, 40, 40});
    view->setBackgroundColor(Color::white());
    view->layer().setBorderWidth(2);
    view->setDrawHandler([](ui::GraphicsContext& context, Rect) { context.drawLine({0, 0}, {1, 1}); });
    auto child = ui::View::make({0, 0, 5, 5});
    child->setBackgroundColor(Color::red());
    view->addSubview(child);
    auto hidden = ui::View::make({0, 0, 5, 5});
    hidden->setBackgroundColor(Color::blue());
    hidden->setHidden(true);
    view->addSubview(hidden);

    ui::RecordingContext recording;
    // drawView writes each drawing call as a text line, and the loop keeps only each line's first
    // word. The expected sequence is: the background fill, the draw handler's line, the red
    // child's fill, and the border stroke. The hidden child adds no fill.
    Renderer::drawView(recording, *view);
    std::vector<std::string> drawing;
    for (const std::string& line : recording.lines()) {
        // rfind with start position 0 matches only at the start of the line, so this acts as a
        // prefix test.
        if (line.rfind("fill", 0) == 0 || line.rfind("stroke", 0) == 0 || line.rfind("drawLine", 0) == 0) {
            drawing.push_back(line.substr(0, line.find(' ')));
        }
    }
    EXPECT_EQ(drawing, (std::vector<std::string>{"fillRect", "drawLine", "fillRect", "strokeRect"}));
}

} // namespace
} // namespace platform::render::test
