#pragma once
// The level's turn flow builders and their interface live with the turn states.

#include "battle/flow/builders/level_flow_builders.h"
