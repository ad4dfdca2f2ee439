#pragma once
// Files and folders of the portable layer: CP949 names with "/" as separator,
// relative to a root folder (GupRoot); a table of at most 100 open files
// addressed by ids 1 to 100. Names from outside never leave the root: a name
// with a ".." component is refused.
#include <string>

// Open modes of GUPStd_fopen.
enum GupOpenMode {
  GUP_OPEN_READ = 1,         // read, existing file
  GUP_OPEN_CREATE = 2,       // write, created or truncated
  GUP_OPEN_WRITE = 4,        // write, created when absent, written from its start
  GUP_OPEN_READ_WRITE = 8,   // read and write, created when absent
};

constexpr int GUP_MAX_FILES = 100;
constexpr int GUP_MAX_NAME = 100;

// output = root folder + name as a host path; 0, or -1 for a name longer than
// 100 characters, a name that would leave the root, or an unknown root.
int GUPStd_makePath(const char* name, int root, std::string& output);

int GUPStd_fopen(const char* name, int mode, int root);
// Closes the file and frees its entry; 0; -1 unknown id; a negative id is
// ignored with 0.
int GUPStd_fclose(int id);
// Reads up to length bytes from the current position; 0 or -1.
int GUPStd_fread(int id, void* buffer, int length);
// Writes length bytes at the current position; 0 or -1.
int GUPStd_fwrite(int id, const void* buffer, int length);

int GUPStd_remove(const char* name, int root);
int GUPStd_mkdir(const char* name, int root);
// 0 when a file or folder of that name exists, else -1.
int GUPStd_exists(const char* name, int root);
// Number of entries in the folder ("." and ".." not counted); -1 on error.
int GUPStd_countDir(const char* name, int root);
// Entry names, each followed by a NUL, and one more NUL after the last; 0
// (also for an empty folder, the buffer then untouched), -18 when the listing
// needs more than size bytes (nothing is written beyond size), -1 on error.
int GUPStd_listDir(const char* name, char* buffer, int size, int root);
// Size in bytes of a file below the program folder; 0 when it cannot be read.
int GUPStd_getFileSize(const char* name, int root);
