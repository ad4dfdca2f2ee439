// Files below a root folder and the table of open files.
#include "gup/GupFile.h"

#include "gup/GupError.h"
#include "host/CodePage.h"
#include "host/ProgramFolder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Turns program names into host paths and serves file and folder calls on them. Calls that take a
// name send it through GUPStd_makePath first, so the same length, root and ".." checks apply to
// them. Opening stores a descriptor in a fixed table and hands back an id, which reading, writing
// and closing look up again. One mutex guards the table and stays held during the transfer itself,
// so a descriptor cannot be closed in the middle of a read or write, and transfers run one at a
// time.
struct FileEntry {
  int id = 0;   // below 1: free
  int fd = -1;
};

std::mutex g_filesMutex;
FileEntry g_files[GUP_MAX_FILES];

// True when a "/"-separated path has a ".." component.
bool climbsOut(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Compares whole components: "a/../b" is caught at its second one, while "..a" passes.
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// The caller must hold g_filesMutex for as long as it uses the returned entry. The test for ids
// below 1 matters because free entries have id 0 and would otherwise match.
FileEntry* findLocked(int id) {
  if (id < 1) return nullptr;
  for (FileEntry& e : g_files)
    if (e.id == id) return &e;
  return nullptr;
}

// Leaves dir open for the caller to close.
std::vector<std::string> entryNames(DIR* dir) {
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    names.push_back(host::utf8ToCp949(d->d_name));
  }
  return names;
}

}  // namespace

// The limit counts CP949 bytes, so a two-byte character uses two of the 100. output is changed
// only on success.
int GUPStd_makePath(const char* name, int root, std::string& output) {
  if (!name || std::strlen(name) > GUP_MAX_NAME) return GUP_ERR_FAILED;
  std::string folder;
  if (root == GUP_ROOT_PROGRAM)
    folder = host::programFolder();
  else if (root == GUP_ROOT_SHARED)
    folder = host::toHostPath("\\RAVs Store\\BZRN\\vsshare\\");
  else
    return GUP_ERR_FAILED;
  std::string relative = host::toHostPath(host::cp949ToUtf8(name));
  // Tests the converted text, since that is what gets appended to the folder.
  if (climbsOut(relative)) return GUP_ERR_FAILED;
  output = folder + relative;
  return GUP_OK;
}

int GUPStd_fopen(const char* name, int mode, int root) {
  std::string path;
  if (GUPStd_makePath(name, root, path) != GUP_OK) return GUP_ERR_FAILED;
  int flags;
  switch (mode) {
    case GUP_OPEN_READ: flags = O_RDONLY; break;
    case GUP_OPEN_CREATE: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case GUP_OPEN_WRITE: flags = O_WRONLY | O_CREAT; break;
    case GUP_OPEN_READ_WRITE: flags = O_RDWR | O_CREAT; break;
    default: return GUP_ERR_FAILED;
  }
  // Held from the slot search until the entry is filled, so two opens cannot take the same slot.
  std::lock_guard<std::mutex> lock(g_filesMutex);
  int slot = -1;
  for (int i = 0; i < GUP_MAX_FILES; ++i) {
    if (g_files[i].id < 1) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return GUP_ERR_FAILED;  // table full: nothing is opened
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return GUP_ERR_FAILED;
  struct stat st;
  // A folder can be opened read-only without an error, so it is turned away here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return GUP_ERR_FAILED;
  }
  // Slot 0 gives id 1. Ids are reused: after a close, the same number may name another file.
  g_files[slot].id = slot + 1;
  g_files[slot].fd = fd;
  return slot + 1;
}

int GUPStd_fclose(int id) {
  // Lets a caller pass on the -1 of a failed open; id 0 still fails below.
  if (id < 0) return GUP_OK;
  std::lock_guard<std::mutex> lock(g_filesMutex);
  FileEntry* e = findLocked(id);
  if (!e) return GUP_ERR_FAILED;
  close(e->fd);
  e->fd = -1;
  e->id = 0;
  return GUP_OK;
}

// The byte count is not reported. With 10 bytes left and length 16, the result is 0 and the last 6
// bytes of the buffer keep their old content.
int GUPStd_fread(int id, void* buffer, int length) {
  if (!buffer || length < 0) return GUP_ERR_FAILED;
  std::lock_guard<std::mutex> lock(g_filesMutex);
  FileEntry* e = findLocked(id);
  if (!e) return GUP_ERR_FAILED;
  char* p = static_cast<char*>(buffer);
  size_t left = static_cast<size_t>(length);
  while (left > 0) {
    ssize_t n = read(e->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return GUP_ERR_FAILED;
    if (n == 0) break;  // end of file: a short read is still a success
    p += n;
    left -= static_cast<size_t>(n);
  }
  return GUP_OK;
}

int GUPStd_fwrite(int id, const void* buffer, int length) {
  if (length < 0 || (!buffer && length > 0)) return GUP_ERR_FAILED;
  std::lock_guard<std::mutex> lock(g_filesMutex);
  FileEntry* e = findLocked(id);
  if (!e) return GUP_ERR_FAILED;
  const char* p = static_cast<const char*>(buffer);
  size_t left = static_cast<size_t>(length);
  while (left > 0) {
    ssize_t n = write(e->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, as retrying without progress could loop forever. Earlier parts
    // may already be written.
    if (n <= 0) return GUP_ERR_FAILED;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return GUP_OK;
}

int GUPStd_remove(const char* name, int root) {
  std::string path;
  if (GUPStd_makePath(name, root, path) != GUP_OK) return GUP_ERR_FAILED;
  return unlink(path.c_str()) == 0 ? GUP_OK : GUP_ERR_FAILED;
}

int GUPStd_mkdir(const char* name, int root) {
  std::string path;
  if (GUPStd_makePath(name, root, path) != GUP_OK) return GUP_ERR_FAILED;
  // Creates one level only; an existing name or a missing parent fails.
  return mkdir(path.c_str(), 0755) == 0 ? GUP_OK : GUP_ERR_FAILED;
}

int GUPStd_exists(const char* name, int root) {
  std::string path;
  if (GUPStd_makePath(name, root, path) != GUP_OK) return GUP_ERR_FAILED;
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? GUP_OK : GUP_ERR_FAILED;
}

int GUPStd_countDir(const char* name, int root) {
  std::string path;
  if (GUPStd_makePath(name, root, path) != GUP_OK) return GUP_ERR_FAILED;
  DIR* dir = opendir(path.c_str());
  // A missing folder counts as empty here, whereas GUPStd_listDir fails on it.
  if (!dir) return errno == ENOENT ? 0 : GUP_ERR_FAILED;
  size_t count = entryNames(dir).size();
  closedir(dir);
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

int GUPStd_listDir(const char* name, char* buffer, int size, int root) {
  if (!buffer || size < 0) return GUP_ERR_FAILED;
  std::string path;
  if (GUPStd_makePath(name, root, path) != GUP_OK) return GUP_ERR_FAILED;
  DIR* dir = opendir(path.c_str());
  if (!dir) return GUP_ERR_FAILED;
  std::vector<std::string> names = entryNames(dir);
  closedir(dir);
  if (names.empty()) return GUP_OK;
  // For "a.txt" and "bc" this comes to 1 + 6 + 3 = 10, so a size of 9 is refused before anything
  // is written.
  size_t needed = 1;  // the NUL after the last name
  for (const std::string& n : names) needed += n.size() + 1;
  if (needed > static_cast<size_t>(size)) return GUP_ERR_BUFFER_SMALL;
  char* p = buffer;
  for (const std::string& n : names) {
    std::memcpy(p, n.c_str(), n.size() + 1);
    p += n.size() + 1;
  }
  *p = '\0';
  return GUP_OK;
}

int GUPStd_getFileSize(const char* name, int /*root*/) {
  std::string path;
  if (GUPStd_makePath(name, GUP_ROOT_PROGRAM, path) != GUP_OK) return 0;
  struct stat st;
  // Folders give 0 as well, so 0 does not tell an empty file from a missing one.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if (st.st_size > INT_MAX) return INT_MAX;
  return static_cast<int>(st.st_size);
}
