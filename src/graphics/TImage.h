#pragma once
// The framework's image: an encoded picture (GIF, PNG) decoded on first use,
// a RAW block of RGB565 pixels, or a blank picture to draw into. TImage is
// the interface; TImageImpl implements it.
#include "base/ITimer.h"
#include "base/TObject.h"

#include <cstddef>
#include <cstdint>

class CZimGraphics;
class TDimension;
class TFile;
class TRawBlock;
class TString;

class TImage : public TObject, public ITimer {
 public:
  TImage();
  ~TImage() override;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  // From bytes: a RAW block (accepted only when it is sound), or an encoded
  // picture whose size is read from its header unless width and height are
  // both given (not -1). Null when the bytes cannot make an image.
  static TImage* createImage(const unsigned char* data, int size, int width = -1, int height = -1);
  static TImage* createImage(const TString& path, int width = -1, int height = -1);
  static TImage* createImage(TFile* file, int size, int width = -1, int height = -1);
  // A blank white picture.
  static TImage* createImage(int width, int height);

  virtual int getWidth();
  virtual int getHeight();
  virtual void getSize(TDimension& out) = 0;
  virtual bool isAnimated() { return false; }
  virtual bool startAnimation(TObject* owner, bool restart);
  virtual bool stopAnimation();
  virtual int getNextFrameDelay() { return 0; }
  // A new graphics that draws into this picture (the caller owns it).
  virtual CZimGraphics* createGraphics() = 0;
  // Replaces the RAW block with a copy of a sound block; false otherwise.
  virtual bool setRawBlock(const uint8_t* block, size_t size) = 0;
  virtual void setKey(int key) = 0;
  virtual int getKey() = 0;

  // Pixel access for the graphics layer (decoding on first use).
  virtual uint16_t* getPixels() = 0;
  virtual uint8_t* getAlphaPlane() = 0;  // null without transparency
  virtual const TRawBlock* getRawBlock() = 0;  // null unless a RAW image
  virtual bool isDecoded() = 0;

 protected:
  TObject* m_animationOwner = nullptr;
};
