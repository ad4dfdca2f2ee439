#pragma once
// The reading side of TFile over a block in memory (not owned). Reads never
// go past the block.
#include "base/TFile.h"

class TMemoryFile : public TFile {
 public:
  TMemoryFile(const void* block, int size);
  ~TMemoryFile() override;

  // 0 when there is a block, -1 otherwise.
  int open(int mode, int unused = 0) override;
  int close() override;
  // A memory file cannot be written: -126.
  int write(const void* buffer, int n) override;
  // Copies up to n bytes from the position; returns the count copied.
  int read(void* buffer, int n) override;
  // Origin 0 sets the position, 1 adds to it, 2 sets it to size + offset,
  // any other origin leaves it. Returns the new position.
  int seek(int offset, int origin) override;
  int getFilePos() override;
  // The block at the current position; null when the position lies outside it.
  virtual const uint8_t* getCurrentData();

 private:
  const uint8_t* m_block = nullptr;
  int m_size = 0;
  int m_position = 0;
};
