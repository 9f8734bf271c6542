// Files on disk: whole-file reads, safe saves, the case-insensitive resolver, the program
// folder and the drawing-set name check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {

namespace fs = std::filesystem;

// Every reader opens a file through these: only a regular file is opened (a FIFO, a device, a
// socket or a folder is refused before it is opened, and the open itself never waits), so no
// file in a folder can make a program hang. Missing file: VbError(53); missing folder: 76;
// not a regular file (a folder among them): kErrNotRegularFile; permission: 70; other
// failures 57.

// Reads a whole file. A file larger than `maxBytes` is refused with VbError(31037).
std::string readWholeFile(const fs::path& path, std::uintmax_t maxBytes = 64u << 20);
// Reads at most the first `maxBytes` bytes of a file; the rest is never read. `size`, when
// given, is set to the file's size as it was opened.
std::string readFileHead(const fs::path& path, std::uintmax_t maxBytes,
                         std::uintmax_t* size = nullptr);

// A descriptor that is closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~Descriptor() { close(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor now; the result is close()'s.
    int close();

  private:
    int fd_;
};

// The descriptor of a file opened for reading with the same checks, for a reader that needs
// one of its own (a picture reader); the caller closes it.
int openRegularDescriptor(const fs::path& path);

// Test hook for safeSave: called after the temporary file is written, before it replaces the
// target. Throwing from it abandons the save.
using BeforeCommitHook = std::function<void()>;

// Writes `content` to a temporary file in the target's folder and renames it over the target,
// so the old file stays whole until the new one is. Failures throw VbError (76 missing folder,
// 70 permission, 61 disk full, 57 other); the temporary file is removed. A file its user
// protected from writing (its mode lets its user, or no one, write it) is not replaced: 70, and
// it stays as it is; so in every save below. The temporary files that earlier saves of the
// same file left when they were cut short are removed first.
void safeSave(const fs::path& path, std::string_view content, const BeforeCommitHook& hook = {});
// The same for content made piece by piece: `produce` hands each piece to the writer it is
// given, so a large file never has to be held whole in memory. What `produce` throws abandons
// the save as a failed write does.
using ContentWriter = std::function<void(std::string_view)>;
void safeSave(const fs::path& path, const std::function<void(const ContentWriter&)>& produce,
              const BeforeCommitHook& hook = {});
// The same for a work file that a run makes again whenever it needs it and removes when it is
// done (the export's DXF.DUM): the new content replaces the old whole, by the rename, but the
// save does not wait for the disk to hold it.
void saveWorkFile(const fs::path& path, std::string_view content);
// Removes such a work file, quietly when it cannot: its name goes at once, and a large one's
// pages are let go of on a thread beside, which the removal would otherwise wait for.
void removeWorkFile(const fs::path& path);

// A save of several files of one folder that lands whole or not at all. Every new file is
// written under a temporary name and flushed to the disk, then a small commit record naming
// them is put in place, then the new files are renamed over the old ones, then the record is
// removed. A save cut short before the record leaves the old files; one cut short after it is
// finished by recoverFileGroup, so the files are always all old or all new.
struct GroupFile {
    fs::path path;  // in the folder of the record
    std::string content;
};
enum class GroupStep { Commit, Rename, Finish };
// Test hook: called before the record is put in place (Commit), before each rename (Rename,
// with the file's path) and before the record is removed (Finish). Throwing from it at Commit
// abandons the save; later, it leaves the rest to recoverFileGroup.
using GroupSaveHook = std::function<void(GroupStep, const fs::path&)>;

// Finishes an earlier save of the same record first. Failures throw VbError as safeSave does;
// before the record is in place nothing is changed and every temporary file is removed.
void saveFileGroup(const fs::path& record, const std::vector<GroupFile>& files,
                   const GroupSaveHook& hook = {});

// The same save for files that are ready one after another: each is written under its
// temporary name, and starts on its way to the disk, as soon as it is given, so that its flush
// runs while the others are still being made. The files may be given from different threads,
// each file from one. commit() puts the record in place and finishes the save as saveFileGroup
// does; a group that is not committed removes what it wrote.
class GroupSave {
  public:
    // `targets` are the files of the group, in the folder of the record, in the order they are
    // renamed. Finishes an earlier save of the same record first.
    GroupSave(fs::path record, std::vector<fs::path> targets, GroupSaveHook hook = {});
    ~GroupSave();
    GroupSave(const GroupSave&) = delete;
    GroupSave& operator=(const GroupSave&) = delete;

    // The content of targets[i], given once.
    void write(size_t i, std::string_view content);
    // Once every file is written. A group whose commit failed is spent: its files are removed,
    // or, when the record was in place, left to recoverFileGroup.
    void commit();

  private:
    struct File;
    void removeFiles();
    fs::path record_;
    std::vector<fs::path> targets_;
    GroupSaveHook hook_;
    std::vector<std::unique_ptr<File>> files_;
    bool spent_ = false;
};
// Finds the record of a save that was cut short and finishes its renames; when a new file it
// names is missing, the new files are removed instead, so the old ones stay. No record: nothing.
void recoverFileGroup(const fs::path& record);
// The files of a save cut short past its commit as its record says they now are, leaving the
// folder as it is (for a folder that cannot be written): for each file whose new content still
// waits under its temporary name, the temporary's path, by the file's name. Empty when there
// is no whole record, or when a new file it names is missing (the old files stand).
std::map<std::string, fs::path> committedFiles(const fs::path& record);
// The temporary files in `folder` of saves of one of `names` (names without regard to ASCII
// letter case): those that saves cut short have left, and those of saves under way.
std::vector<fs::path> leftoverTemporaries(const fs::path& folder,
                                          const std::vector<std::string>& names);
// Removes the temporary files that a save of one of `names` in `folder` cut short has left.
void removeLeftoverTemporaries(const fs::path& folder, const std::vector<std::string>& names);

// Finds `name` in `folder`: the exact name first, else the one entry whose name matches it
// without regard to ASCII letter case. Returns nothing when there is none or the match is
// ambiguous.
std::optional<fs::path> resolveFile(const fs::path& folder, std::string_view name);
// The path to use for `name` in `folder`: an existing entry found by resolveFile, else the
// name as given (for a new file).
fs::path filePath(const fs::path& folder, std::string_view name);

// Stored paths use "\" as separator; in memory we use "/". Folders keep a trailing "/".
std::string fromStoredPath(std::string_view stored);
std::string withTrailingSlash(std::string folder);

// A drawing-set name may go into a path: 1 to 6 single-byte characters (printable ASCII or
// half-width katakana), none of them a separator or a character a file name cannot hold,
// not starting with "." and without blanks at either end.
bool isValidSetName(std::string_view utf8Name);

// The program folder: BRAKMOOR_HOME when set, else the per-user data folder of the program.
// Always ends in "/". The folder is created when missing.
std::string programFolder(const char* envVar = "BRAKMOOR_HOME", const char* appName = "Brakmoor");

// The desktop's documents folder, where a user looks for what the programs make: the one the
// desktop's user folders name (as `xdg-user-dir DOCUMENTS` gives it, "~/ドキュメント" in a
// Japanese session), else ~/Documents, when it is a folder; else the home folder. Ends in "/".
std::string documentsFolder();
// The folder the suite proposes for the user's drawings and what is made of them: a folder of
// the suite's name in the documents folder ("~/ドキュメント/Brakmoor/"). Not created here.
std::string userWorkFolder(const char* appName = "Brakmoor");

// Gives the process a private runtime folder when XDG_RUNTIME_DIR is not set: the system's
// temporary folder's "runtime-<uid>", made with mode 0700 when missing and used only when it is
// a folder of this user that no one else may enter. Call before the QApplication is made, so
// that Qt finds it and warns about nothing.
void ensureRuntimeFolder();

// Copies every file of `from` (recursively) that `to` lacks; existing files stay. Symbolic
// links are not followed.
void seedFolder(const fs::path& from, const fs::path& to);

}  // namespace vb
