// Bulk delete of a set and the backup copy of the data folder.
#include "project/set_management.h"

#include <algorithm>
#include <optional>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/steps.h"
#include "project/drawing_files.h"
#include "project/set_index.h"

namespace brak {

// Deletes all files of one drawing set, and copies a data folder file by file, each while holding
// a DataFolderLock on the folders concerned. Work that can fail runs inside a vb::Steps object,
// which is asked after each file whether the rest is to be left. The delete lends its folder and
// set name to the application state, because the index erase reads them there, and walks the
// extension list built here. The copy first fixes its list of files and then saves them one at a
// time.
std::vector<std::string> setFileExtensions() {
    std::vector<std::string> ext;
    for (int d = 0; d <= 9; ++d) ext.push_back(".M" + std::to_string(d));
    for (const char* e : {".CGK", ".CGD", ".CGT", ".HS", ".RS"}) ext.push_back(e);
    for (int d = 0; d <= 9; ++d) ext.push_back(".K" + std::to_string(d));
    for (int d = 0; d <= 9; ++d) ext.push_back(".S" + std::to_string(d));
    return ext;
}

bool ZumenErase(App& app, const std::string& folder, const std::string& setName) {
    if (!vb::isValidSetName(setName)) return false;
    const std::string savedFolder = app.s.EnvSetting(1), savedName = app.s.FileName;
    // The destructor puts both settings back on every way out, exceptions included. The lock is
    // declared later, so it is released before the settings return.
    struct Restore {
        App& app;
        const std::string& folder;
        const std::string& name;
        ~Restore() {
            app.s.EnvSetting(1) = folder;
            app.s.FileName = name;
        }
    } restore{app, savedFolder, savedName};
    app.s.EnvSetting(1) = folder;
    app.s.FileName = setName;
    // The entry and the files go in one turn of the folder: no save of the set lands between.
    vb::Steps steps(app.reporter());
    std::optional<DataFolderLock> lock;
    // Still true when the lock could not be had: false is kept for a refused name, and bulkDelete
    // words its message on that.
    if (!steps([&] { lock.emplace(folder, DataFolderLock::Mode::Exclusive); })) return true;
    IdxErase(app);
    vb::fs::path dir(vb::fromStoredPath(folder));
    for (const std::string& ext : setFileExtensions()) {
        steps([&] {
            auto found = vb::resolveFile(dir, setName + ext);
            if (!found) return;
            std::error_code ec;
            // symlink_status looks at the link itself, so a link is removed and its target stays.
            // A directory bearing a set file's name is passed over.
            auto st = vb::fs::symlink_status(*found, ec);
            if (ec || vb::fs::is_directory(st)) return;
            // remove also returns false for a file that has just gone, with no error set, and that
            // counts as done.
            if (!vb::fs::remove(*found, ec) && ec) vb::throwError(vb::kErrPermission);
        });
        if (steps.left()) break;
    }
    return true;
}

CopyResult copyDataFolder(App& app, const std::string& from, const std::string& to) {
    std::error_code ec;
    vb::fs::path src(vb::fromStoredPath(from)), dst(vb::fromStoredPath(to));
    if (vb::fs::equivalent(src, dst, ec) && !ec) return CopyResult::SameFolder;
    // equivalent fails when a folder does not exist, so the resolved paths are compared as well.
    if (vb::fs::weakly_canonical(src, ec) == vb::fs::weakly_canonical(dst, ec))
        return CopyResult::SameFolder;
    vb::Steps steps(app.reporter());
    std::vector<vb::fs::path> files;
    // The copy is one turn of both folders: what it reads is no set half saved, and no save
    // lands among the files it puts in place. Both locks are taken in the order every program
    // takes them.
    std::optional<DataFolderLock> reading, writing;
    if (!steps([&] {
            // Dropping both locks first lets the step run again from the start without waiting on
            // a lock it holds itself.
            reading.reset();
            writing.reset();
            auto read = [&] { reading.emplace(from, DataFolderLock::Mode::Shared); };
            auto write = [&] { writing.emplace(to, DataFolderLock::Mode::Exclusive); };
            // Two copies running in opposite directions would block each other if each locked its
            // source first; one common order prevents that.
            if (vb::FolderLock::takenBefore(dataFolderLockPath(from), dataFolderLockPath(to))) {
                read();
                write();
            } else {
                write();
                read();
            }
            files.clear();
            if (!vb::fs::is_directory(src)) vb::throwError(vb::kErrPathNotFound);
            for (const auto& e : vb::fs::directory_iterator(src)) {
                auto st = e.symlink_status();
                if (vb::fs::is_regular_file(st) && e.path().filename().string().front() != '.')
                    files.push_back(e.path());
            }
            // Directory iteration has no set order; sorting makes the copy order repeatable.
            std::sort(files.begin(), files.end());
        }))
        return CopyResult::Stopped;
    for (const vb::fs::path& f : files) {
        bool permission = false;
        steps([&] {
            try {
                // The cast is needed because 1 << 34 does not fit a 32-bit int.
                vb::safeSave(dst / f.filename(), vb::readWholeFile(f, std::uintmax_t(1) << 34));
            } catch (const vb::VbError& e) {
                if (e.number() == vb::kErrPermission) {
                    // Only noted here, so that the message box comes after the step has ended and
                    // the error does not pass through the steps too. Files copied before it stay
                    // in the target.
                    permission = true;
                    return;
                }
                throw;
            }
        });
        if (permission) {
            app.ask(
                {"保存先を確認してください。", "書き込み不可", vb::Buttons::Ok, vb::Icon::None});
            return CopyResult::Stopped;
        }
        if (steps.left()) return CopyResult::Stopped;
    }
    return CopyResult::Done;
}

std::string proposedBackupFolder(const std::string& dataFolder, const std::string& appDir) {
    vb::fs::path data(vb::fromStoredPath(dataFolder));
    // A path ending in "/" has an empty file name: "/home/u/Plans/" becomes "/home/u/Plans", whose
    // name and parent then give "/home/u/Plans-Backup/". The root stays without a name and takes
    // the fallback below.
    if (!data.empty() && !data.has_filename()) data = data.parent_path();  // the trailing "/"
    if (data.empty() || !data.has_filename() || !data.has_parent_path() || !data.is_absolute())
        return vb::pathInFolder(appDir, "Backup/");
    return (data.parent_path() / (data.filename().string() + "-Backup")).string() + "/";
}

}  // namespace brak
