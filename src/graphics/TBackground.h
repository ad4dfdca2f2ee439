#pragma once
// How the area behind a component is filled: a colour with an alpha, or an
// image drawn aligned, stretched or as a nine-piece by four margins.
// Types: 0 none, 1 colour, 2 image, 3 image with its colour fill, 4 hidden.
// Image modes: 0 and 3 nine-piece, 1 aligned (by the option word's alignment
// flags), 2 stretched. Drawn by CZimGraphics::drawBackground.
#include "base/TColor.h"
#include "base/TObject.h"
#include "base/TRectangle.h"

#include <cstdint>

class TImage;

class TBackground : public TObject {
 public:
  TBackground();
  ~TBackground() override;
  TBackground(const TBackground&) = delete;
  TBackground& operator=(const TBackground&) = delete;

  virtual int getType() const;
  virtual void setType(int type);
  virtual void getColor(TColor& out) const;
  virtual void setColor(TColor color, int alpha);
  virtual void setColor(TColor color);
  virtual int getAlpha() const;
  virtual void setAlpha(int alpha);
  virtual TImage* getImage() const;
  virtual void getMargins(TRectangle& out) const;
  // Takes a reference to the image (null clears it).
  virtual void setImage(TImage* image, const TRectangle& margins);
  virtual int getImageMode() const;
  virtual void setImageMode(int mode);
  virtual bool getImageOption() const;
  virtual void setImageOption(bool option);
  virtual void getOption(int& out) const;
  virtual void setOption(int value);

 private:
  struct Record;
  Record* m_record;
};
