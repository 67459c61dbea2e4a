/*
 * Draws the active cameras' items with one OpenGL program, into the window or into an offscreen
 * target for screenshots. Both paths go through EnsureGl, which builds the GL objects once per
 * context, and then DrawCameras, which clears, fetches a draw list per camera and hands it to
 * DrawItems. The GL objects live in one shared GlState, while a texture keeps its own id stamped
 * with a generation number. That number rises when the context changes or is released, so Upload
 * can tell a stale id and create the texture afresh.
 */
#include "engine/render/graphics.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"

namespace quillmoor::engine {
namespace render_detail {
namespace {

// Drops the z of a_position: depth testing is off, so the order of the draw calls alone decides
// what covers what. v_world carries the untransformed position on to the lighting, which works in
// world units.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_world;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_world = a_position.xy;
  gl_Position = u_view_projection * vec4(a_position.xy, 0.0, 1.0);
}
)";

// A light takes six floats in u_lights: x, y, squared reach, then r, g, b, so the 60 floats hold
// at most ten lights. With a squared reach of 4, a pixel at distance 1 gets falloff 1 - 1/4 =
// 0.75, squared to 0.5625. Where the map reads 0, a shadow of 0.6 leaves a base gain of 0.4.
// Lighting changes only rgb, so a dark pixel still covers what lies behind it.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform int u_additive;
uniform int u_lit;
uniform sampler2D u_light_map;
uniform vec4 u_light_rect;
uniform float u_shadow;
uniform int u_lights_count;
uniform float u_lights[60];
uniform vec3 u_global_color;
uniform vec3 u_exposure;
out vec4 o_color;
void main() {
  // Texels are premultiplied at upload; so is the colour here.
  vec4 tint = v_color * u_tint;
  tint.rgb *= tint.a;
  vec4 color = texture(u_texture, v_uv) * tint;
  if (u_lit != 0) {
    // Pixel i of the map sits at i / 255 of the rectangle (texel centres of a 256 map).
    vec2 uv = ((v_world - u_light_rect.xy) / u_light_rect.zw * 255.0 + 0.5) / 256.0;
    float light = texture(u_light_map, uv).r;
    vec3 gain = vec3(1.0 - u_shadow * (1.0 - light));
    for (int i = 0; i < u_lights_count; ++i) {
      vec2 d = v_world - vec2(u_lights[6 * i], u_lights[6 * i + 1]);
      float falloff = max(0.0, 1.0 - dot(d, d) / max(u_lights[6 * i + 2], 1e-4));
      gain += vec3(u_lights[6 * i + 3], u_lights[6 * i + 4], u_lights[6 * i + 5]) * falloff * falloff;
    }
    color.rgb *= gain * u_global_color * (vec3(1.0) - u_exposure);
  }
  // Additive: the colour adds to what is there and covers nothing.
  if (u_additive != 0) color.a = 0.0;
  o_color = color;
}
)";

// Everything made for one context. `tried` and `ok` are separate so that a failed build is
// remembered and not repeated. A uniform location of -1 is ignored by the glUniform calls, so a
// uniform the driver removed does no harm.
struct GlState {
  SDL_GLContext context = nullptr;
  bool tried = false;
  bool ok = false;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
  GLuint samplers[2][2] = {};  // [repeat][bilinear]
  GLint u_view_projection = -1, u_tint = -1, u_texture = -1, u_additive = -1;
  GLint u_lit = -1, u_light_map = -1, u_light_rect = -1, u_shadow = -1, u_lights_count = -1, u_lights = -1,
        u_global_color = -1, u_exposure = -1;
};

GlState& State() {
  static GlState state;
  return state;
}

// Number of the current set of GL objects. A texture id counts only while its stored generation
// equals this one.
int& Generation() {
  static int generation = 0;
  return generation;
}

// Returns 0 on failure, which GL never gives to a real shader; the driver's message goes to the
// log, cut to the buffer's 1023 characters.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    LogError(std::string("Shader compile failed: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Fills `state` with the program, buffers, white texture and samplers. Needs the context current
// and runs at most once per GlState, through EnsureGl.
bool Build(GlState& state) {
  if (epoxy_gl_version() < 33) {
    LogError("The renderer needs OpenGL 3.3; the context offers " + std::to_string(epoxy_gl_version()));
    return false;
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) return false;
  state.program = glCreateProgram();
  glAttachShader(state.program, vs);
  glAttachShader(state.program, fs);
  glLinkProgram(state.program);
  // An attached shader is only marked for deletion here; it goes away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(state.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    LogError("Shader link failed");
    return false;
  }
  state.u_view_projection = glGetUniformLocation(state.program, "u_view_projection");
  state.u_tint = glGetUniformLocation(state.program, "u_tint");
  state.u_additive = glGetUniformLocation(state.program, "u_additive");
  state.u_texture = glGetUniformLocation(state.program, "u_texture");
  state.u_lit = glGetUniformLocation(state.program, "u_lit");
  state.u_light_map = glGetUniformLocation(state.program, "u_light_map");
  state.u_light_rect = glGetUniformLocation(state.program, "u_light_rect");
  state.u_shadow = glGetUniformLocation(state.program, "u_shadow");
  state.u_lights_count = glGetUniformLocation(state.program, "u_lights_count");
  state.u_lights = glGetUniformLocation(state.program, "u_lights");
  state.u_global_color = glGetUniformLocation(state.program, "u_global_color");
  state.u_exposure = glGetUniformLocation(state.program, "u_exposure");

  glGenVertexArrays(1, &state.vao);
  glGenBuffers(1, &state.vbo);
  glGenBuffers(1, &state.ibo);
  // The vertex array must be bound first, because it records the index buffer and the attribute
  // layout. Each glVertexAttribPointer also captures the vertex buffer bound at that moment, so
  // DrawItems only has to refill the buffers. The attribute numbers and float counts must match
  // the `layout(location = …)` lines of the vertex shader.
  glBindVertexArray(state.vao);
  glBindBuffer(GL_ARRAY_BUFFER, state.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);

  // Stands in for a missing texture: sampling gives 1 in every channel, so the item shows its
  // plain vertex colour times tint. No filter is set on it, as the bound sampler object supplies
  // one; GL's default filter would expect mipmaps.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &state.white);
  glBindTexture(GL_TEXTURE_2D, state.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  // Wrapping and filtering sit in sampler objects rather than in the textures, so one texture can
  // be drawn with different settings by different items without being changed in between.
  for (int repeat = 0; repeat < 2; ++repeat)
    for (int bilinear = 0; bilinear < 2; ++bilinear) {
      GLuint& sampler = state.samplers[repeat][bilinear];
      glGenSamplers(1, &sampler);
      const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    }
  return true;
}

// Brings the texture's GL copy up to date and leaves it bound to the active texture unit, so the
// caller must select the unit first. Pixels are sent whole when `dirty` is set, as a rectangle
// when only a region changed, and otherwise not at all.
GLuint Upload(const Texture& texture) {
  Texture::GpuState& gpu = texture.GetGpuState();
  // The id belongs to an earlier context or was dropped by ReleaseGl. It is forgotten, not
  // deleted, since the same number may now name another texture; marking it dirty forces a whole
  // upload.
  if (gpu.generation != Generation()) {
    gpu.id = 0;
    gpu.generation = Generation();
    gpu.dirty = true;
  }
  if (gpu.id == 0) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  if (gpu.dirty) {
    const Image& image = texture.GetImage();
    // Rows bottom first, so texture coordinate (0, 0) is the image's bottom-left; colours
    // premultiplied by alpha, so filtering never bleeds the colour of clear texels into edges.
    std::vector<std::uint8_t> rows(image.rgba.size());
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* from = image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * stride;
      std::uint8_t* to = rows.data() + static_cast<std::size_t>(y) * stride;
      for (std::size_t i = 0; i < stride; i += 4) {
        const unsigned a = from[i + 3];
        // Adding 127 before dividing by 255 rounds to the nearest value: colour 200 at alpha 128
        // gives (25600 + 127) / 255 = 100. At alpha 255 the colour is unchanged.
        for (std::size_t c = 0; c < 3; ++c) to[i + c] = static_cast<std::uint8_t>((from[i + c] * a + 127) / 255);
        to[i + 3] = static_cast<std::uint8_t>(a);
      }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    gpu.dirty = false;
  } else if (gpu.region_x1 >= gpu.region_x0) {
    // Only the changed rectangle, bottom row first like the whole upload.
    const Image& image = texture.GetImage();
    // The region's bounds are inclusive, with y counted from the top. In an image 100 high, rows
    // 10 to 19 make a height of 10; the first row sent is image row 19, and it lands on GL row 100
    // - 1 - 19 = 80.
    const int width = gpu.region_x1 - gpu.region_x0 + 1, height = gpu.region_y1 - gpu.region_y0 + 1;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4, span = static_cast<std::size_t>(width) * 4;
    // Static so that frequent small updates reuse its storage.
    static std::vector<std::uint8_t> rows;
    rows.resize(span * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
      std::copy_n(image.rgba.data() + static_cast<std::size_t>(gpu.region_y1 - y) * stride +
                      static_cast<std::size_t>(gpu.region_x0) * 4,
                  span, rows.data() + static_cast<std::size_t>(y) * span);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, gpu.region_x0, image.height - 1 - gpu.region_y1, width, height, GL_RGBA,
                    GL_UNSIGNED_BYTE, rows.data());
  }
  // Marks the region empty (x1 below x0), so the next call without changes only binds the texture.
  gpu.region_x0 = gpu.region_y0 = 0;
  gpu.region_x1 = gpu.region_y1 = -1;
  return gpu.id;
}

// The lit path's uniforms; the light map goes to texture unit 1 (clamped, bilinear).
void SetLighting(const GlState& state, const DrawLighting* lighting) {
  // Set for every item, because lit and unlit items share the program and the uniform would
  // otherwise keep the previous item's value.
  glUniform1i(state.u_lit, lighting != nullptr ? 1 : 0);
  if (lighting == nullptr) return;
  // Upload binds to the active unit, so unit 1 is selected for the light map and unit 0 restored
  // afterwards. Without the switch back, the item's own texture would replace the light map.
  glActiveTexture(GL_TEXTURE1);
  Upload(*lighting->light_map);
  glBindSampler(1, state.samplers[0][1]);
  glActiveTexture(GL_TEXTURE0);
  const Vector4& rect = lighting->light_rect;
  glUniform4f(state.u_light_rect, rect.x, rect.y, rect.z, rect.w);
  glUniform1f(state.u_shadow, lighting->shadow);
  glUniform1i(state.u_lights_count, lighting->lights_count);
  glUniform1fv(state.u_lights, static_cast<GLsizei>(lighting->lights.size()), lighting->lights.data());
  glUniform3f(state.u_global_color, lighting->global_color.r, lighting->global_color.g, lighting->global_color.b);
  glUniform3f(state.u_exposure, lighting->exposure.x, lighting->exposure.y, lighting->exposure.z);
}

// Sends the list's vertices and indices once, then makes one draw call per non-empty item, in list
// order. Order matters, because blended items are drawn over what is already there.
void DrawItems(const GlState& state, const engine::DrawList& list, const float view_projection[16]) {
  if (list.items.empty()) return;
  // The glUniform calls below act on the current program, so this has to come before them.
  glUseProgram(state.program);
  glBindVertexArray(state.vao);
  glBindBuffer(GL_ARRAY_BUFFER, state.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex)), list.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
               list.indices.data(), GL_STREAM_DRAW);
  glUniformMatrix4fv(state.u_view_projection, 1, GL_FALSE, view_projection);
  // Premultiplied alpha for every item (additive ones write no alpha, see the shader).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1i(state.u_texture, 0);
  glUniform1i(state.u_light_map, 1);
  glActiveTexture(GL_TEXTURE0);
  for (const DrawItem& item : list.items) {
    if (item.index_count == 0) continue;
    SetLighting(state, item.lighting.get());
    if (item.texture && !item.texture->IsEmpty())
      Upload(*item.texture);
    else
      glBindTexture(GL_TEXTURE_2D, state.white);
    glBindSampler(0, state.samplers[item.repeat ? 1 : 0][item.filter == FilterMode::Bilinear ? 1 : 0]);
    glUniform1i(state.u_additive, item.blend == BlendMode::Additive ? 1 : 0);
    glUniform4f(state.u_tint, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
    // With an index buffer bound, the pointer argument is a byte offset into it: first_index 12
    // becomes 12 * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.first_index) * sizeof(std::uint32_t)));
  }
  // A bound sampler object overrides the texture's own settings, so leaving it would affect later
  // drawing on these units by other code.
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace

bool HasContext() { return SDL_GL_GetCurrentContext() != nullptr; }

// Cheap to call every frame: once built, it only compares the current context with the remembered
// one. A failed build is logged once and then reported as false until the context changes or
// ReleaseGl resets the state.
bool EnsureGl() {
  GlState& state = State();
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (current == nullptr) return false;
  if (state.context != current) {
    // A new context: objects of the old one are gone with it.
    state = GlState{};
    state.context = current;
    ++Generation();
  }
  if (!state.tried) {
    state.tried = true;
    state.ok = Build(state);
  }
  return state.ok;
}

// Objects are deleted only when their own context is current, as GL would otherwise apply the ids
// to another context. The state is reset in either case, so a later EnsureGl on the same context
// builds everything again.
void ReleaseGl() {
  GlState& state = State();
  if (state.context != nullptr && state.context == SDL_GL_GetCurrentContext() && state.ok) {
    glDeleteProgram(state.program);
    glDeleteVertexArrays(1, &state.vao);
    glDeleteBuffers(1, &state.vbo);
    glDeleteBuffers(1, &state.ibo);
    glDeleteTextures(1, &state.white);
    for (auto& row : state.samplers) glDeleteSamplers(2, row);
  }
  state = GlState{};
  ++Generation();  // texture ids of the old generation are dropped, not deleted
}

// Deletes the id only if it is of the current generation and its context is current; an older id
// could name someone else's texture. The state is reset regardless, so a second call does nothing.
void ReleaseTexture(Texture::GpuState& gpu) {
  if (gpu.id != 0 && gpu.generation == Generation() && State().context != nullptr &&
      State().context == SDL_GL_GetCurrentContext())
    glDeleteTextures(1, &gpu.id);
  gpu = Texture::GpuState{};
}

// Expects EnsureGl to have succeeded and the target framebuffer to be bound. It sets the GL state
// it relies on itself, so it works whatever was drawn before.
void DrawCameras(int width, int height) {
  const GlState& state = State();
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  const std::vector<Camera*> cameras = Camera::GetActiveCameras();
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // Kept between frames so a steady scene draws without allocating.
  static engine::DrawList list;
  for (const Camera* camera : cameras) {
    const PixelRect rect = camera->GetPixelRect(width, height);
    // Other clear modes clear nothing here, so such a camera draws over the ones before it. A
    // solid clear without a smaller rectangle wipes the whole target, including what earlier
    // cameras drew.
    if (camera->GetClear() == CameraClear::SolidColor) {
      // glClear ignores the viewport but obeys the scissor. The bars' colour is therefore cleared
      // over the whole target first, then the background inside the scissor. A rectangle {240, 0,
      // 1440, 1080} in a 1920 × 1080 frame leaves a 240 pixel bar on each side.
      if (rect != PixelRect{0, 0, width, height}) {
        const Color bars = camera->GetLetterboxColor();
        glClearColor(bars.r, bars.g, bars.b, bars.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.width, rect.height);
      }
      const Color bg = camera->GetBackgroundColor();
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
    glViewport(rect.x, rect.y, rect.width, rect.height);
    camera->BuildDrawList(list, width, height);
    float view_projection[16];
    camera->GetViewProjection(width, height, view_projection);
    DrawItems(state, list, view_projection);
  }
  glViewport(0, 0, width, height);
}

}  // namespace render_detail

bool Graphics::DrawFrame(int width, int height) {
  if (width <= 0 || height <= 0 || !render_detail::EnsureGl()) return false;
  // Selects the window explicitly, in case other code left an offscreen framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  render_detail::DrawCameras(width, height);
  return true;
}

std::optional<Image> Graphics::CaptureScreenshot(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogError("A screenshot needs a positive size");
    return std::nullopt;
  }
  if (!render_detail::EnsureGl()) {
    LogError("A screenshot needs a current OpenGL 3.3 context");
    return std::nullopt;
  }
  GLint previous = 0;
  // Remembered so that the caller's framebuffer is bound again at the end. There is no return
  // between here and the clean-up, so both outcomes restore the binding and free the temporary
  // objects.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0, colour = 0;
  glGenFramebuffers(1, &framebuffer);
  // Colour alone is enough: DrawCameras turns depth testing off, so no depth buffer is attached.
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  std::optional<Image> result;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    render_detail::DrawCameras(width, height);
    Image bottom_up(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.rgba.data());
    Image image(width, height);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first, so the rows are copied in reverse to put the top row first.
    for (int y = 0; y < height; ++y)
      std::copy_n(bottom_up.rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                  image.rgba.data() + static_cast<std::size_t>(y) * stride);
    result = std::move(image);
  } else {
    LogError("The offscreen framebuffer for a screenshot is incomplete");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &colour);
  return result;
}

bool Graphics::SaveScreenshot(const std::filesystem::path& file, int width, int height) {
  auto image = CaptureScreenshot(width, height);
  return image && image->SavePng(file);
}

// More than a query: the first call on a context builds the GL objects.
bool Graphics::IsGpuAvailable() { return render_detail::EnsureGl(); }

void Graphics::ReleaseGpuResources() { render_detail::ReleaseGl(); }

}  // namespace quillmoor::engine
