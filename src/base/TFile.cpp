/*
 * Wraps POSIX calls for files and folders. An open file works in one of two ways, chosen in open:
 * a read-only file keeps its position in m_pos and reads with pread, mostly through a block, while
 * the other modes rely on the descriptor's offset. The methods read, seek and getFilePos branch on
 * m_readAhead, so a change in how the position is kept must reach all three. The static helpers
 * need no object; they build the host path and ask the file system directly.
 */
#include "base/TFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "host/CodePage.h"
#include "host/ProgramFolder.h"

namespace {

bool usesProgramFolder(int root) { return root == TFile::ROOT_PROGRAM || root == TFile::ROOT_PROGRAM_ALT; }

// The caller must pass errno before another system call can change it. A path that runs through a
// plain file (ENOTDIR) counts as not found.
int errorCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return TFile::FILE_NOT_FOUND;
    case ENOSPC:
    case ENOMEM:
    case EDQUOT:
      return TFile::FILE_NO_SPACE;
    default:
      return TFile::FILE_ERROR;
  }
}

// Opens an existing regular file for reading; -1 (errno set) otherwise.
int openExistingFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    // Set after close, which may change errno itself; a failed fstat ends with this value too.
    errno = EISDIR;
    return -1;
  }
  return fd;
}

}  // namespace

std::string TFile::hostPath(const char* path, int root) {
  const std::string name = host::toHostPath(host::cp949ToUtf8(path ? std::string(path) : std::string()));
  return usesProgramFolder(root) ? host::programFolder() + name : name;
}

TFile::TFile() = default;

TFile::TFile(const char* path, int root) : m_hostPath(hostPath(path, root)) {
  const std::string name = path ? path : "";
  m_path = TString((usesProgramFolder(root) ? host::utf8ToCp949(host::programFolder()) + name : name).c_str());
}

TFile::~TFile() {
  if (m_handle >= 0) ::close(m_handle);
}

TFile* TFile::createFile(const char* path, int root) { return new TFile(path, root); }  // null when out of memory

int TFile::open(int mode, int /*unused*/) {
  if (m_handle >= 0) close();
  int flags = O_RDONLY;
  switch (mode) {
    // No O_TRUNC here: writing 3 bytes to an existing 10-byte file replaces the first 3 and leaves
    // the other 7.
    case MODE_WRITE: flags = O_WRONLY | O_CREAT; break;
    case MODE_READ_WRITE: flags = O_RDWR; break;
    case MODE_READ_WRITE_EMPTY: flags = O_RDWR | O_TRUNC; break;
    case MODE_WRITE_TRUNCATE: flags = O_WRONLY | O_TRUNC; break;
    case MODE_CREATE: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    default: break;
  }
  const int fd = ::open(m_hostPath.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return errorCode(errno);
  struct stat st;
  // Linux lets a folder be opened read-only, so the type is checked on the descriptor before it is
  // kept.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return FILE_ERROR;
  }
  m_handle = fd;
  m_readAhead = flags == O_RDONLY;
  m_pos = 0;
  m_blockStart = 0;
  m_blockLength = 0;
  return FILE_OK;
}

int TFile::close() {
  if (m_handle < 0) return FILE_NOT_OPEN;
  const int result = ::close(m_handle);
  // Dropped even when close reports an error: Linux has released the descriptor by then, and
  // closing the number again could hit another file.
  m_handle = -1;
  m_readAhead = false;
  m_blockLength = 0;
  m_block.reset();
  return result == 0 ? FILE_OK : errorCode(errno);
}

int TFile::write(const void* buffer, int n) {
  if (m_handle < 0) return FILE_NOT_OPEN;
  if (n <= 0) return FILE_OK;
  if (!buffer) return FILE_NOT_FOUND;
  const char* p = static_cast<const char*>(buffer);
  size_t left = static_cast<size_t>(n);
  while (left > 0) {
    const ssize_t done = ::write(m_handle, p, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      return errorCode(errno);
    }
    p += done;
    left -= static_cast<size_t>(done);
  }
  return FILE_OK;
}

int TFile::read(void* buffer, int n) {
  if (m_handle < 0) return FILE_NOT_OPEN;
  // Tested before n, so a null buffer fails even for a zero-byte read, whereas write accepts that.
  if (!buffer) return FILE_NOT_FOUND;
  if (n <= 0) return 0;
  char* p = static_cast<char*>(buffer);
  size_t total = 0;
  if (m_readAhead) {
    while (total < static_cast<size_t>(n)) {
      const size_t left = static_cast<size_t>(n) - total;
      // Serves what the block covers, then loops for the rest. With a block of 4096 bytes from 0
      // and m_pos at 4090, a read of 10 copies 6 bytes, refills at 4096 and copies 4 more if the
      // file has them.
      if (m_pos >= m_blockStart && m_pos < m_blockStart + m_blockLength) {
        const size_t from = static_cast<size_t>(m_pos - m_blockStart);
        const size_t k = std::min(left, static_cast<size_t>(m_blockLength) - from);
        std::memcpy(p + total, m_block.get() + from, k);
        total += k;
        m_pos += static_cast<int64_t>(k);
        continue;
      }
      // When the refill fails, control falls through to the direct pread, which can then report
      // the error. An empty block after a successful refill means the end of the file.
      if (left < static_cast<size_t>(kBlockSize) && fillBlock()) {
        if (m_blockLength == 0) break;  // end of file
        continue;
      }
      // A large read (or no block to read into) goes straight to the caller.
      const ssize_t done = ::pread(m_handle, p + total, left, static_cast<off_t>(m_pos));
      if (done < 0) {
        if (errno == EINTR) continue;
        return errorCode(errno);
      }
      if (done == 0) break;
      total += static_cast<size_t>(done);
      m_pos += done;
    }
    return static_cast<int>(total);
  }
  while (total < static_cast<size_t>(n)) {
    const ssize_t done = ::read(m_handle, p + total, static_cast<size_t>(n) - total);
    if (done < 0) {
      if (errno == EINTR) continue;
      return errorCode(errno);
    }
    if (done == 0) break;  // end of file
    total += static_cast<size_t>(done);
  }
  return static_cast<int>(total);
}

// Starts the block at m_pos itself, not at a multiple of kBlockSize, so going back to just before
// it needs a new read. A read error sets the length to 0, so old bytes cannot be served for the
// new position.
bool TFile::fillBlock() {
  if (!m_block) m_block.reset(new (std::nothrow) char[kBlockSize]);
  if (!m_block) return false;
  for (;;) {
    const ssize_t done = ::pread(m_handle, m_block.get(), kBlockSize, static_cast<off_t>(m_pos));
    if (done < 0 && errno == EINTR) continue;
    m_blockStart = m_pos;
    m_blockLength = done < 0 ? 0 : static_cast<int>(done);
    return done >= 0;
  }
}

int TFile::seek(int offset, int origin) {
  if (m_handle < 0) return FILE_NOT_OPEN;
  if (m_readAhead) {
    int64_t base = 0;
    switch (origin) {
      case SEEK_FROM_START: break;
      case SEEK_FROM_CURRENT: base = m_pos; break;
      case SEEK_FROM_END: {
        struct stat st;
        if (fstat(m_handle, &st) != 0) return errorCode(errno);
        base = st.st_size;
        break;
      }
      default: return FILE_ERROR;
    }
    // Nothing is read here and the block is kept. In a 100-byte file, offset -10 from the end
    // gives 90 and -101 is refused; a position past the end is accepted, and a read there answers
    // 0.
    if (base + offset < 0) return FILE_SEEK_BEFORE_START;
    m_pos = base + offset;
    return FILE_OK;
  }
  int whence = SEEK_SET;
  switch (origin) {
    case SEEK_FROM_START: whence = SEEK_SET; break;
    case SEEK_FROM_CURRENT: whence = SEEK_CUR; break;
    case SEEK_FROM_END: whence = SEEK_END; break;
    default: return FILE_ERROR;
  }
  if (::lseek(m_handle, static_cast<off_t>(offset), whence) < 0)
    return errno == EINVAL ? FILE_SEEK_BEFORE_START : errorCode(errno);
  return FILE_OK;
}

int TFile::getFilePos() {
  if (m_handle < 0) return FILE_NOT_OPEN;
  if (m_readAhead) return m_pos > INT_MAX ? INT_MAX : static_cast<int>(m_pos);
  const off_t pos = ::lseek(m_handle, 0, SEEK_CUR);
  if (pos < 0) return errorCode(errno);
  return pos > INT_MAX ? INT_MAX : static_cast<int>(pos);
}

bool TFile::fileIsExist(const char* path, int root) {
  // Existing means that it opens for reading: a folder or an unreadable file answers false.
  const int fd = openExistingFile(hostPath(path, root));
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int TFile::getFileSize(const char* path, int root) {
  const int fd = openExistingFile(hostPath(path, root));
  if (fd < 0) return -1;
  struct stat st;
  const int result = fstat(fd, &st) == 0 ? (st.st_size > INT_MAX ? INT_MAX : static_cast<int>(st.st_size)) : -1;
  ::close(fd);
  return result;
}

bool TFile::isDirectory(const char* path, int root) {
  struct stat st;
  return ::stat(hostPath(path, root).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int TFile::createDir(const char* path, int root) {
  if (::mkdir(hostPath(path, root).c_str(), 0755) == 0) return FILE_OK;
  // EEXIST also comes when a plain file has that name, so FILE_EXISTS does not prove that a folder
  // is there.
  return errno == EEXIST ? FILE_EXISTS : FILE_ERROR;
}

int TFile::remove(const char* path, int root) {
  return ::unlink(hostPath(path, root).c_str()) == 0 ? FILE_OK : FILE_ERROR;
}

uint32_t TFile::getFileCreateTime(const char* path, int root) {
  const int fd = openExistingFile(hostPath(path, root));
  if (fd < 0) return 0;
  // Not every Linux file system records a creation (birth) time: statx gives
  // it where it exists; elsewhere the time of the last modification stands in.
  int64_t seconds = 0;
  struct statx sx;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &sx) == 0) {
    // stx_mask tells which fields the file system supplied, so the birth time is used only when
    // its bit is set.
    seconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
  } else {
    struct stat st;
    if (fstat(fd, &st) == 0) seconds = st.st_mtime;
  }
  ::close(fd);
  return seconds < 0 ? 0u : static_cast<uint32_t>(seconds);
}
