/*
 * An image label that differs only in starting with alignment 18.
 */
#include "widgets/TButton.h"

TButton::TButton() { setAlignment(18); }
TButton::~TButton() = default;
