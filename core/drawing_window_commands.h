// What the main window and its commands need of the drawing window FormSakuz: its opening
// view, clearing the canvas with its grid, redrawing the whole drawing, erasing the rubber band
// and the bitmap command. The drawing window implements it; tests use a recorder.
#pragma once

namespace brak {

class DrawingWindowCommands {
  public:
    virtual ~DrawingWindowCommands() = default;
    // Once the window has its place beside the tool column: the double-size view, then shown.
    virtual void SakuzOpen() = 0;
    // Clears the canvas and draws its grid.
    virtual void DspInit() = 0;
    // Redraws the whole drawing for the current mode (after a resize).
    virtual void ReDsp() = 0;
    // Erases the rubber band and the cross-hair.
    virtual void Croff() = 0;
    // Writes the drawing as a bitmap and starts the paint program on it.
    virtual void BmpSaku() = 0;
};

}  // namespace brak
