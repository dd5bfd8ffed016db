// The print preview's paging, zoom and scroll arithmetic, without its window.
#include "app/PrintPreview.h"

#include <gtest/gtest.h>

TEST(PreviewNavigation, FitShowsTheWholePageHeight)
{
    PreviewNavigation nav;
    // A4 portrait in twips, 700 pixels high.
    nav.Fit(11906, 16838, 700);
    EXPECT_EQ(nav.AreaHeight(), 700);
    EXPECT_DOUBLE_EQ(nav.PageRatio(), 16838.0 / 700);
    EXPECT_EQ(nav.AreaWidth(), 494); // 11906 / 24.054..., truncated
    EXPECT_EQ(nav.PictureWidth(), 494);
    // A degenerate window still gets a picture.
    nav.Fit(11906, 16838, 0);
    EXPECT_EQ(nav.AreaHeight(), 1);
    EXPECT_GE(nav.AreaWidth(), 1);
}

TEST(PreviewNavigation, PagingStopsAtTheEnds)
{
    PreviewNavigation nav;
    EXPECT_EQ(nav.Home(), 1);
    // Shown tells the navigator which page is on screen and whether it is the last one. PageUp and
    // PageDown return the new page, or 0 when the move would go past either end.
    nav.Shown(1, false);
    EXPECT_EQ(nav.PageUp(), 0) << "Pg Up on page 1 changes nothing";
    EXPECT_EQ(nav.Page(), 1);
    EXPECT_EQ(nav.PageDown(), 2);
    nav.Shown(2, false);
    EXPECT_EQ(nav.PageDown(), 3);
    nav.Shown(3, true);
    EXPECT_EQ(nav.PageDown(), 0) << "Pg Down on the last page changes nothing";
    EXPECT_EQ(nav.Page(), 3);
    EXPECT_EQ(nav.PageUp(), 2);
    nav.Shown(2, false);
    EXPECT_FALSE(nav.LastPageShown());
    EXPECT_EQ(nav.Home(), 1);
}

TEST(PreviewNavigation, ZoomKeepsThePageAndDoublesThePicture)
{
    PreviewNavigation nav;
    nav.Fit(12240, 15840, 600);
    nav.Shown(3, true);
    // ToggleZoom returns the page on screen, which is unchanged, while the picture grows to twice
    // the area.
    EXPECT_EQ(nav.ToggleZoom(), 3);
    EXPECT_EQ(nav.Zoom(), 2);
    EXPECT_EQ(nav.PictureWidth(), 2 * nav.AreaWidth());
    EXPECT_EQ(nav.PictureHeight(), 1200);
    EXPECT_EQ(nav.PageDown(), 0) << "still the last page when zoomed";
    EXPECT_EQ(nav.ToggleZoom(), 3);
    EXPECT_EQ(nav.Zoom(), 1);
    EXPECT_EQ(nav.PictureHeight(), 600);
}

TEST(PreviewNavigation, ScrollStepsAreASixthOfThePage)
{
    PreviewNavigation nav;
    nav.Fit(12000, 15000, 600); // 480 x 600 pixels at zoom 1
    ASSERT_EQ(nav.AreaWidth(), 480);
    // One scroll value is a sixth of the picture, with the sign reversed. At zoom 1 that is 480 /
    // 6 = 80 and 600 / 6 = 100, so value 4 gives -320 and -400. At zoom 2 each step doubles, to
    // 160 and 200.
    const struct {
        int Zoom, Value, X, Y;
    } cases[] = {
        {1, 0, 0, 0}, {1, -1, 80, 100}, {1, 4, -320, -400}, {2, 1, -160, -200}, {2, 4, -640, -800}, {2, -1, 160, 200},
    };
    for (const auto& c : cases) {
        if (nav.Zoom() != c.Zoom)
            nav.ToggleZoom();
        EXPECT_EQ(nav.ScrollX(c.Value), c.X) << c.Zoom << " " << c.Value;
        EXPECT_EQ(nav.ScrollY(c.Value), c.Y) << c.Zoom << " " << c.Value;
    }
}
