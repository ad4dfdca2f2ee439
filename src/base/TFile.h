#pragma once
// The framework's file over a native (POSIX) file descriptor. Paths are CP949
// with the system's backslashes; root 0 or 1 puts the program folder in front
// of the name, any other root takes the name unchanged. Every operation
// answers an integer code (TFile::Error); nothing is shown to the user.
//
// A file opened for reading reads ahead: small reads and seeks are served from
// a block of the file held by the object (4 KiB, read at the position with
// pread), so that a reader of many small values makes a few system calls
// instead of one per value. What is changed in the file meanwhile by another
// writer may not be seen inside the block already read; the descriptor's own
// offset is not the reading position then.
#include <cstdint>
#include <memory>
#include <string>

#include "base/TObject.h"
#include "base/TString.h"

using zim_file_t = int;  // -1: not open

class TFile : public TObject {
 public:
  enum Error {
    FILE_OK = 0,
    FILE_ERROR = -121,            // any other failure
    FILE_NO_SPACE = -122,         // no space or memory
    FILE_NOT_FOUND = -123,        // file or path not found, or no buffer to read into
    FILE_SEEK_BEFORE_START = -124,
    FILE_EXISTS = -125,           // createDir: the folder exists
    FILE_NOT_OPEN = -126,
    FILE_END = -128,
  };
  // Open modes.
  enum Mode {
    MODE_READ = 1,             // read, existing file
    MODE_WRITE = 2,            // write, created when missing
    MODE_READ_WRITE = 4,       // read and write, existing file
    MODE_READ_WRITE_EMPTY = 8, // read and write, existing file emptied
    MODE_WRITE_TRUNCATE = 16,  // write, existing file emptied
    MODE_CREATE = 32,          // read and write, created or emptied
  };
  enum Root { ROOT_PROGRAM = 0, ROOT_PROGRAM_ALT = 1, ROOT_ABSOLUTE = 2 };
  enum Origin { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

  TFile(const char* path, int root);
  ~TFile() override;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // A new file object (not opened); null when it cannot be made.
  static TFile* createFile(const char* path, int root);

  // Writes all n bytes: 0 or a code.
  virtual int write(const void* buffer, int n);
  // Opens the file by the mode (other values: read); a file already open is
  // closed first. 0 or a code; a folder does not open as a file.
  virtual int open(int mode, int unused = 0);
  virtual int close();
  // 0 or a code (-124 for a position before the start).
  virtual int seek(int offset, int origin);
  // Reads up to n bytes: the count read (less than n only at the end of the
  // file, 0 there) or a negative code.
  virtual int read(void* buffer, int n);
  // The current position or a negative code.
  virtual int getFilePos();

  zim_file_t getNativeFile() const { return m_handle; }
  TString getFileName() const { return m_path; }

  static bool fileIsExist(const char* path, int root);
  // Size in bytes, -1 when the file cannot be opened.
  static int getFileSize(const char* path, int root);
  static bool isDirectory(const char* path, int root);
  // 0 when created, -125 when it exists, -121 otherwise.
  static int createDir(const char* path, int root);
  // 0 when the file was deleted, -121 otherwise.
  static int remove(const char* path, int root);
  // Seconds since 1970-01-01 UTC of the file's creation; 0 when it cannot be
  // opened.
  static uint32_t getFileCreateTime(const char* path, int root);

 protected:
  // A closed file with an empty path (for files that are not on disk).
  TFile();

 private:
  // The path as the host's file system takes it (UTF-8, slashes).
  static std::string hostPath(const char* path, int root);

  static constexpr int kBlockSize = 4096;
  // Fills the block from the reading position; false on a read error.
  bool fillBlock();

  zim_file_t m_handle = -1;
  // Reading ahead (a file opened for reading): the reading position and the
  // block of the file held, from blockStart, blockLength bytes.
  bool m_readAhead = false;
  int64_t m_pos = 0;
  int64_t m_blockStart = 0;
  int m_blockLength = 0;
  std::unique_ptr<char[]> m_block;
  TString m_path;
  std::string m_hostPath;
};
