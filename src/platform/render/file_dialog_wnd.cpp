/*
 * Runs a skinned file chooser for opening or saving: it lists one folder's subfolders and the
 * files matching the chosen filter, and turns a typed or clicked name into a result path.
 * InitWindow finds the named controls and fills the filter combo, then ListFolder fills the list.
 * Every later change of folder goes through ShowFolder, which normalises the path and lists again.
 * Clicks on folder rows are posted as a message rather than handled inside the notification.
 * Confirm either opens a typed folder, turns the name away, or stores result_ and closes with
 * IDOK; the glob helpers decide both which files are listed and which extension a saved name gets.
 */
#include "platform/render/file_dialog_wnd.h"

#include <algorithm>
#include <iostream>

#include "platform/dui/edit.h"
#include "platform/dui/list.h"
#include "platform/env/environment.h"
#include "platform/text/text.h"

namespace mousecfg {

namespace fs = std::filesystem;

namespace {

// The kind of a list row, stored as its user data and compared with these constants to tell
// folders from files.
constexpr const char* kFolderItem = "folder";
constexpr const char* kFileItem = "file";
constexpr UINT kShowFolderMessage = WM_APP + 40;  // payload: the folder (std::filesystem::path)

// "*" matches any run of characters, "?" any one; without regard to ASCII case.
bool Glob(std::string_view name, std::string_view pattern) {
  // Matches with backtracking to the last '*': starP and starN remember where it stood, and on a
  // mismatch the star takes one more name character. Example: "a.PNG" against "*.png" first fails
  // 'a' against '.', so the star swallows 'a' and ".PNG" then matches without regard to case.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || AsciiLower(pattern.substr(p, 1)) == AsciiLower(name.substr(n, 1)))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars, skipped just above, may be left of the pattern; anything else means the name ended
  // too soon.
  return p == pattern.size();
}

}  // namespace

// Gives the fixed extension of the first pattern in the list, with its dot, or empty when that
// pattern is not of the form "*.ext" without further wildcards: "*.png;*.jpg" gives ".png", while
// "*.*" and "*" give empty.
std::string FilterExtension(std::string_view pattern) {
  const std::string first = Trim(SplitString(std::string(pattern), ";").front());
  if (first.size() < 3 || first[0] != '*' || first[1] != '.') return "";
  const std::string extension = first.substr(1);
  return extension.find_first_of("*?") == std::string::npos ? extension : "";
}

bool MatchesFilterPattern(std::string_view name, std::string_view pattern) {
  // A filter may list several patterns: "*.png;*.jpg".
  for (const std::string& one : SplitString(std::string(pattern), ";"))
    if (Glob(name, Trim(one))) return true;
  // A name that no piece matches is still taken when the whole pattern is empty, so an empty
  // filter lists every file.
  return pattern.empty();
}

CFileDialogWnd::CFileDialogWnd(const FileDialogRequest& request, MessageBoxes& boxes, fs::path folder)
    : request_(request), boxes_(boxes), folder_(std::move(folder)) {}

// A row made here looks like the rows of the skin: its default attributes for list rows.
CListLabelElementUI* CFileDialogWnd::NewRow() {
  auto* item = new CListLabelElementUI;
  if (const ResolvedAttributeList* look = m_PaintManager.DefaultAttributes("ListLabelElement"))
    item->ApplyAttributes(*look);
  return item;
}

void CFileDialogWnd::InitWindow() {
  // Controls missing from the skin leave these null, and every later use checks them.
  list_ = dynamic_cast<CListUI*>(m_PaintManager.FindControl("folderlist"));
  filters_ = dynamic_cast<CComboUI*>(m_PaintManager.FindControl("filtercombo"));
  name_ = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("nameedit"));
  if (CControlUI* title = m_PaintManager.FindControl("titlelabel")) title->SetText(request_.title);
  if (name_) name_->SetText(request_.initialName);
  if (filters_) {
    for (const FileFilter& filter : request_.filters) {
      CListLabelElementUI* item = NewRow();
      item->SetText(filter.name);
      filters_->Add(item);
    }
    // The first filter is selected when there is any; with none, listing uses "*" and FilterIndex
    // falls back to 0.
    filters_->SelectItem(request_.filters.empty() ? -1 : 0, false, false);
  }
  ListFolder();
}

int CFileDialogWnd::FilterIndex() const {
  const int index = filters_ ? filters_->GetCurSel() : 0;
  // 0 when there is no combo or its selection is out of range, so callers may index the filters
  // only when there are some.
  return index >= 0 && index < static_cast<int>(request_.filters.size()) ? index : 0;
}

void CFileDialogWnd::ShowFolder(const fs::path& folder) {
  folder_ = folder.lexically_normal();
  // A trailing slash leaves an empty filename after normalising ("/home/u/"), so it is cut to
  // "/home/u"; the root keeps its slash.
  if (folder_.has_filename() == false && folder_ != folder_.root_path()) folder_ = folder_.parent_path();
  ListFolder();
}

void CFileDialogWnd::ListFolder() {
  if (CControlUI* path = m_PaintManager.FindControl("pathlabel")) path->SetText(folder_.string());
  if (!list_) return;
  list_->RemoveAll();
  std::vector<std::string> folders, files;
  const std::string pattern =
      request_.filters.empty() ? std::string("*") : request_.filters[FilterIndex()].pattern;
  std::error_code ec;
  // An unreadable folder, or an error partway through, stops the listing without a message and
  // keeps what was read so far.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeError;
    // An entry whose type cannot be read counts as a file and goes through the filter.
    if (it->is_directory(typeError))
      folders.push_back(name);
    else if (MatchesFilterPattern(name, pattern))
      files.push_back(name);
  }
  // Folders come first, each group sorted by byte order, so upper-case names precede lower-case
  // ones.
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  auto add = [&](const std::string& name, const char* kind) {
    CListLabelElementUI* item = NewRow();
    item->SetName(name);
    item->SetText(kind == kFolderItem ? name + "/" : name);
    item->SetUserData(kind);
    list_->Add(item);
  };
  for (const std::string& name : folders) add(name, kFolderItem);
  for (const std::string& name : files) add(name, kFileItem);
}

void CFileDialogWnd::Notify(TNotifyUI& msg) {
  const std::string sender(msg.pSender ? msg.pSender->GetName() : std::string_view());
  if (msg.sType == notify::kClick) {
    if (sender == "okbtn") {
      Confirm();
    } else if (sender == "cancelbtn" || sender == "closebtn") {
      result_.reset();
      Close(IDCANCEL);
    } else if (sender == "upbtn") {
      ShowFolder(folder_.has_parent_path() ? folder_.parent_path() : folder_);
    } else if (sender == "homebtn") {
      // Without HOME set, the root is shown.
      ShowFolder(EnvironmentValue("HOME").value_or("/"));
    }
    return;
  }
  if (msg.sType == notify::kItemSelect && msg.pSender == filters_) {
    ListFolder();
    return;
  }
  if (msg.sType == notify::kItemClick && msg.pSender && msg.pSender->GetParent() == list_) {
    const std::string name(msg.pSender->GetName());
    if (msg.pSender->GetUserData() == kFolderItem)
      PostMessage(kShowFolderMessage, 0, 0, folder_ / name);  // the clicked row goes with the old list
    else if (name_)
      name_->SetText(name);
    return;
  }
  if (msg.sType == notify::kReturn && msg.pSender == name_) Confirm();
}

LRESULT CFileDialogWnd::HandleCustomMessage(UINT message, WPARAM, LPARAM, bool& handled) {
  handled = message == kShowFolderMessage;
  // The payload is read only for the folder message; a missing payload is ignored.
  if (const fs::path* folder = handled ? MessagePayload<fs::path>() : nullptr) ShowFolder(*folder);
  return 0;
}

void CFileDialogWnd::Confirm() {
  std::string typed = name_ ? Trim(name_->GetText()) : std::string();
  if (typed.empty()) return;
  // An absolute typed path replaces the current folder; a relative one, including ".." parts, is
  // joined and then normalised.
  fs::path path = fs::path(typed).is_absolute() ? fs::path(typed) : folder_ / typed;
  path = path.lexically_normal();
  std::error_code ec;
  if (fs::is_directory(path, ec)) {  // a folder's name opens the folder
    ShowFolder(path);
    if (name_) name_->SetText("");
    return;
  }
  if (request_.mode == FileDialogRequest::Mode::Save) {
    // A saved name takes the chosen filter's whole extension, so that the file is listed when it
    // is opened again with that filter.
    const std::string pattern =
        request_.filters.empty() ? std::string() : request_.filters[FilterIndex()].pattern;
    const std::string extension = FilterExtension(pattern);
    if (!extension.empty()) {
      // The check is against the whole pattern, so with "*.tar.gz" the name "backup" becomes
      // "backup.tar.gz" while "x.gz" becomes "x.gz.tar.gz".
      if (!MatchesFilterPattern(path.filename().string(), pattern)) path += extension;
    } else if (!path.has_extension() && !request_.defaultExtension.empty()) {
      path += "." + request_.defaultExtension;
    }
    if (fs::exists(path, ec)) {
      const std::string text =
          "\"" + path.filename().string() + "\" already exists.\nDo you want to replace it?";
      // Any answer but the first button keeps the dialog open with the name as typed.
      if (boxes_.ShowMessageBox(this, request_.title, text, MessageBoxSkin::Msg2, "", "") != 1) return;
    }
  } else if (!fs::is_regular_file(path, ec)) {
    return;  // Open takes existing files only
  }
  result_ = FileDialogResult{path, FilterIndex()};
  Close(IDOK);
}

}  // namespace mousecfg
