#pragma once
// The 2D physics module in one include.

#include "engine/physics/collider2d.h"
#include "engine/physics/contact_receivers.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/register_physics_components.h"
#include "engine/physics/rigidbody2d.h"
