// The elevation command's flow: the stored elevation is opened for editing, or a new one is
// generated from a copy of the open set, previewed in the new-elevation window, and handed to
// the editor when the user goes on to correct it.
#pragma once

#include "core/app.h"
#include "elevation/elevation_generation.h"

namespace brak {

// What the flow needs of the windows.
class ElevationWindows {
  public:
    virtual ~ElevationWindows() = default;
    // FormRnew loaded, its four views laid out and scaled, shown; the views' canvases.
    virtual RnewPreview openNewElevationWindow() = 0;
    // FormRnew hidden and unloaded (CloseOk is 1: no quit question).
    virtual void closeNewElevationWindow() = 0;
    // The elevation editor's windows: the drawing window shown and the elevation palette
    // loaded at the top of the tool column.
    virtual void openEditorWindows() = 0;
};

// RituMenu: in mode 5, the stored elevation is edited, or a new one generated.
void RituMenu(App& app, ElevationWindows& windows);
// RituOpen: the editor on face CurFloor with its input state reset and the face drawn.
void RituOpen(App& app, ElevationWindows& windows);

}  // namespace brak
