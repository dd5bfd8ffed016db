#pragma once

#include <QtGlobal>

// Where the print preview stands: the page on show, whether it is the last, the zoom, and
// the size of the page picture. The window asks it what to draw; drawing is the layout's.
class PreviewNavigation {
public:
    // The scroll bars of a zoomed page run from kScrollMin to kScrollMax.
    static constexpr int kScrollMin = -1;
    static constexpr int kScrollMax = 4;

    // A page of pageWidth x pageHeight twips shown kAreaHeight pixels high at zoom 1.
    void Fit(double pageWidth, double pageHeight, int areaHeight);

    int Page() const { return page_; }
    bool LastPageShown() const { return last_; }
    int Zoom() const { return zoom_; }
    int AreaWidth() const { return areaWidth_; }
    int AreaHeight() const { return areaHeight_; }
    // Printer twips per pixel of the page picture at zoom 1.
    double PageRatio() const { return pageRatio_; }
    // The page picture's size in pixels at the present zoom.
    int PictureWidth() const { return areaWidth_ * zoom_; }
    int PictureHeight() const { return areaHeight_ * zoom_; }

    // Each returns the page to draw, or 0 when nothing changes (Pg Up on page 1, Pg Down on
    // the last page). After drawing, the window reports whether that page was the last.
    int Home();
    int PageDown();
    int PageUp();
    void Shown(int page, bool last);
    // Zoom 1 <-> 2; the same page is drawn again.
    int ToggleZoom();

    // How far the zoomed page moves for a scroll value (pixels, negative is left/up): a
    // sixth of its zoom-1 size a step.
    int ScrollX(int value) const;
    int ScrollY(int value) const;

private:
    int page_ = 1;
    bool last_ = false;
    int zoom_ = 1;
    int areaWidth_ = 0;
    int areaHeight_ = 0;
    double pageRatio_ = 1.0;
};
