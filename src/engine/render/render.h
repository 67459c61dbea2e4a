#pragma once
// The render module in one include.

#include "engine/render/background_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/cover_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet_animation.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
