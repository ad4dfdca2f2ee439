/*
 * Builds a fixed-layout dialog once, in the constructor, and afterwards changes only the
 * percentage text and the width of the bar's fill. The labels and the fill are kept in reference
 * members, which the getters cast back to their widget types. setPercent goes through those
 * getters and skips a part that is missing.
 */
#include "app/pages/spine/TProgressDialog.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "app/pages/spine/AppLook.h"
#include "app/pages/spine/TAppResources.h"
#include "base/TFont.h"
#include "graphics/TBackground.h"
#include "graphics/TImage.h"
#include "ids/CommonResource.h"
#include "ui/TComponentUi.h"
#include "ui/TContainer.h"
#include "widgets/LookProperties.h"
#include "widgets/TLabel.h"

namespace {

constexpr int kPanelImage = CommonResource::BoxPanel;
constexpr int kTitleImage = CommonResource::ProgressTitle;
constexpr int kFillImage = CommonResource::ProgressFill;
constexpr int kTrackImage = CommonResource::ProgressTrack;

// The pixels per percent: the float just below 2.88, so that 75 % gives 215.
const float kPixelsPerPercent = std::bit_cast<float>(uint32_t{0x403851EB});

// Hands back a new label that nothing here holds yet; build puts each one straight into a TRef
// member before adding it.
TLabel* makeLabel(const TRectangle& bounds, const TString& text, int color) {
  auto* label = new TLabel();
  label->setBounds(bounds);
  label->setMultiLine(true);
  label->setAlignment(18);
  label->setText(text);
  TComponentUi* look = applook::privateLook(label);
  applook::setObject(look, lookprop::kLabelFont, applook::font("Tahoma", 28, 1));
  applook::setInt(look, lookprop::kLabelDisabledColor, color);
  return label;
}

}  // namespace

// A null title becomes an empty one. build reads m_title, so it must run after the member is
// initialised.
TProgressDialog::TProgressDialog(const char* title) : m_title(title ? title : "") { build(); }

TProgressDialog::~TProgressDialog() = default;

void TProgressDialog::build() {
  setOptionFlag4(true);
  if (TContainer* client = getClientContainer()) client->setOptionFlag4(true);
  TRef panel(applook::imageBackground(kPanelImage, 10, 10, 10, 10));
  panel.as<TBackground>()->setAlpha(0);
  setBackgroundForState(panel.as<TBackground>(), 1);
  setBounds(0, 0, 388, 328);
  TRef titleImage(TAppResources::getInstance()->getImage(kTitleImage, 0));
  setImage(titleImage.as<TImage>());
  applook::setInt(applook::privateLook(this), lookprop::kFrameTitleBarHeight, 64);

  m_titleLabel.assign(makeLabel(TRectangle(40, 58, 288, 50), m_title, 0x000000));
  add(m_titleLabel.as<TComponent>());
  m_percentLabel.assign(makeLabel(TRectangle(0, 136, 388, 34), TString("0%"), 0x9E9E9E));
  add(m_percentLabel.as<TComponent>());

  // The track is added before the fill and has the same bounds, so the fill paints over it and the
  // track shows only where the fill is narrower.
  auto* track = new TContainer();
  track->setBounds(kFillX, kFillY, kFillWidth, kFillHeight);
  TRef trackBackground(applook::imageBackground(kTrackImage, 3, 3, 3, 3));
  track->setBackgroundForState(trackBackground.as<TBackground>(), 1);
  add(track);

  m_fillBackground.assign(applook::imageBackground(kFillImage, 4, 4, 4, 4));
  auto* fill = new TContainer();
  m_fill.assign(fill);
  fill->setBounds(kFillX, kFillY, kFillWidth, kFillHeight);
  fill->setBackgroundForState(m_fillBackground.as<TBackground>(), 1);
  add(fill);
}

// The left edge stays at kFillX and only the width changes. The float product is rounded before
// the cut: 75 gives 215.99998 and so 215 pixels, while 100 rounds up to 288, the full kFillWidth.
void TProgressDialog::setPercent(int percent) {
  // Sixteen bytes hold any int: the longest text, "-2147483648%", takes 13 with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", percent);
  if (auto* label = getPercentLabel()) label->setText(TString(text));
  const int width = static_cast<int>(static_cast<float>(percent) * kPixelsPerPercent);
  if (auto* fill = getFill()) fill->setBounds(kFillX, kFillY, width, kFillHeight);
}

TLabel* TProgressDialog::getTitleLabel() const { return m_titleLabel.as<TLabel>(); }
TLabel* TProgressDialog::getPercentLabel() const { return m_percentLabel.as<TLabel>(); }
TContainer* TProgressDialog::getFill() const { return m_fill.as<TContainer>(); }
