/*
 * Defines the constructor and destructor of a container that adds no behaviour.
 */
#include "widgets/TSubTitle.h"

TSubTitle::TSubTitle() = default;
TSubTitle::~TSubTitle() = default;
