/*
 * Keeps the preview's page number, last-page flag, zoom and picture size, and turns key presses
 * and scroll values into the page to draw or the pixel offset of the zoomed picture.
 */
#include "app/PrintPreview.h"

#include <algorithm>
#include <cmath>

void PreviewNavigation::Fit(double pageWidth, double pageHeight, int areaHeight)
{
    areaHeight_ = std::max(1, areaHeight);
    // pageRatio_ is in twips per pixel: a page 16838 twips high in 500 pixels gives 33.676, and a
    // width of 11906 twips then gives 353 pixels.
    pageRatio_ = pageHeight > 0 ? pageHeight / areaHeight_ : 1.0;
    areaWidth_ = std::max(1, int(std::trunc(pageWidth / pageRatio_)));
}

int PreviewNavigation::Home()
{
    page_ = 1;
    return page_;
}

int PreviewNavigation::PageDown()
{
    if (last_)
        return 0;
    return ++page_;
}

int PreviewNavigation::PageUp()
{
    if (page_ <= 1)
        return 0;
    return --page_;
}

void PreviewNavigation::Shown(int page, bool last)
{
    page_ = page;
    last_ = last;
}

int PreviewNavigation::ToggleZoom()
{
    zoom_ = zoom_ == 1 ? 2 : 1;
    return page_;
}

int PreviewNavigation::ScrollX(int value) const
{
    // kScrollMax + 2 is 6, so each step moves a sixth of the zoom-1 size times the zoom: value 2
    // at zoom 2 on a 600-pixel width gives -400.
    return int(std::trunc(double(areaWidth_) / (kScrollMax + 2) * -value * zoom_));
}

int PreviewNavigation::ScrollY(int value) const
{
    return int(std::trunc(double(areaHeight_) / (kScrollMax + 2) * -value * zoom_));
}
