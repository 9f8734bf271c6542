// The logic behind the drawing-set selection dialog and the new-set settings dialog: paging
// through a folder's index, choosing, starting and deleting sets, and the field rules of the
// new-set settings. The dialogs are thin shells over these.
#pragma once

#include <string>

#include "core/app.h"
#include "project/set_index.h"

namespace brak {

// Enables what needs a set (drawing menus with 3D-CG作成, launcher buttons 1 to 13) while
// FileName names one and disables it while it is empty, and shows the launcher panel; the main
// window shows FileName and ModuleMm in its status labels when it is told the state changed.
// The selection dialog and the new-set settings both close through it, so the menu's 3D-CG作成
// is on whenever the launcher's is.
void showSetChosenState(App& app);

// Whether `folder` is the program folder itself, where no drawing set is ever written; when it
// is, `refuseProgramFolder` says so in a box titled `title`.
bool isProgramFolder(const AppState& s, const std::string& folder);
bool refuseProgramFolder(App& app, const std::string& folder, const char* title);

class SetSelection {
  public:
    explicit SetSelection(App& app) : app_(app) {}

    enum class Outcome { StayOpen, Chosen, NewSet, Cancelled };

    // Opening: the data folder (or the program folder when it no longer exists), first page.
    void open();
    // The folder whose index is listed; changing it lists it again.
    void setFolder(const std::string& folder);
    // A folder text as it is typed: listed when it is a folder, else the list is emptied
    // without a word, since a path half typed is no folder yet.
    void typeFolder(const std::string& folder);
    // The typed folder is done with (the box left, Enter): a folder that cannot be listed is
    // reported once through the error reporter. False when it was reported.
    bool confirmFolder();
    const std::string& folder() const { return folder_; }
    // Lists the current page again (count label, rows). False when the listing was left.
    bool refresh();
    const IndexPage& page() const { return page_; }
    // Count label: empty while the folder has no index.
    std::string countText() const {
        return page_.hasIndex ? std::to_string(page_.count) : std::string();
    }
    // The cell text as the dialog shows it ("/  /" in the date column of an unlisted page).
    std::string cell(int row, int column) const;

    int selectedRow() const { return app_.s.PickPhase; }
    void selectRow(int row) { app_.s.PickPhase = row; }
    // Paging beeps at either end.
    void nextPage();
    void previousPage();

    Outcome choose();
    Outcome newSet();
    // 中止 (and Esc, and the close box): back to the main window, with the set chosen before or
    // with none.
    Outcome cancel();
    // Asks, then deletes the selected set with all its files and lists the page again.
    void bulkDelete();

  private:
    bool selectedRowEmpty() const;
    void warnEmptyRow();
    App& app_;
    std::string folder_;
    IndexPage page_;
};

// New-set settings: the name field's rules and the checks of the numeric fields.
namespace kihon {
// Key filter of the name field: the character to insert (upper-cased), or 0 to reject.
char nameKey(char c);
// Rebuilds a name typed or pasted: letters upper-cased, digits, letters and the characters
// from "." to "ﾟ" kept, the rest dropped; cut to 6 characters first.
std::string cleanName(const std::string& utf8);
// Numeric fields accept digits only.
inline bool digitKey(char c) {
    return c >= '0' && c <= '9';
}
// Field checks on leaving; true when accepted (the value is stored).
bool leaveModule(AppState& s, const std::string& text);
bool leaveWallThickness(AppState& s, const std::string& text);
bool leaveFoundation(AppState& s, const std::string& text);
// Floor i (0 to 4): at least the floor below (the foundation for floor 1); higher floors are
// raised to it.
bool leaveEaveHeight(AppState& s, int i, const std::string& text);
// Start values repaired as the dialog opens them.
void repairOnOpen(AppState& s);
// Whether a drawing set of that name has files in the folder.
bool setFilesExist(const std::string& folder, const std::string& name);
// 決定: false (with the message) when the name is empty or not a valid set name, or when it
// names another set already in the folder and the user does not want it overwritten.
bool decide(App& app, const std::string& name, const std::string& folder, int structureIndex);
// The prompt of a control.
std::string promptFor(const std::string& control, int floorIndex = 0);
}  // namespace kihon

}  // namespace brak
