// The detailed-plan command's windows in the main window: FormHSnew over the work area while a
// new detailed plan is created, then the detailed-plan editor.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "core/ui/main_window.h"
#include "detail/detail_creation.h"
#include "detail/ui/form_detail_new.h"

namespace brak {

class DetailCreationScreens : public DetailCreationWindows {
  public:
    DetailCreationScreens(App& app, MDIHForm& window) : app_(app), w_(window) {}
    ~DetailCreationScreens() override;
    hs::Previews openPreviewWindow() override;
    void closePreviewWindow() override;
    void openDetailEditor() override;

    // HSOpen of the detailed-plan editor; until the editor is wired, the drawing window shows
    // the plan of the current floor.
    std::function<void()> hsOpen;

  private:
    App& app_;
    MDIHForm& w_;
    QPointer<FormHSnew> preview_;
};

// Wires 平面詳細図作成 into the main window; the returned object serves the command as long as
// the window lives.
std::unique_ptr<DetailCreationScreens> wireDetailCreation(App& app, MDIHForm& window);

}  // namespace brak
