/*
 * Checks the part of rendering that needs no pixels: property blocks, materials, sorting, culling,
 * quad and mesh geometry, camera conversions, textures and text. Most tests build objects in the
 * scene the fixture has just reset. Where drawing matters, they fill a DrawList through a camera's
 * BuildDrawList or a renderer's CollectDraws and inspect its items and vertices. Sorting layers,
 * the content root and the texture cache are static and outlive the objects of a test, so tests
 * that change them put them back at their end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "render_fixture.h"
#include "support/log_capture.h"

namespace quillmoor::engine::testing {
namespace {

using RenderStateTest = RenderTest;

// Sprites made without a position share the origin, so they tie on depth and their creation order
// decides between them.
std::shared_ptr<SpriteRenderer> MakeSprite(const std::string& name, Vector3 position = {}) {
  auto object = GameObject::Create(name);
  object->GetTransform().SetPosition(position);
  auto sprite = object->AddComponent<SpriteRenderer>();
  sprite->SetTexture(Texture::Get("shape:solid"));
  return sprite;
}

// Object names in the order the camera lists its items, the first being drawn first and so lying
// underneath. There is one name per item, not per object: a renderer that adds two items appears
// twice.
std::vector<std::string> DrawOrder(const Camera& camera) {
  DrawList list;
  camera.BuildDrawList(list);
  std::vector<std::string> names;
  for (const auto& item : list.items) names.push_back(item.renderer->GetGameObject().GetName());
  return names;
}

// The tint is resolved from the narrowest source that sets it: the block of a material index, then
// the renderer's block, then the shared material. The test climbs that chain and back down,
// checking that the material keeps its grey throughout.
TEST_F(RenderStateTest, PropertyBlocksTintOneRendererAndLeaveTheSharedMaterial) {
  auto material = std::make_shared<Material>();
  material->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
  auto a = MakeSprite("A"), b = MakeSprite("B");
  a->SetSharedMaterial(material);
  b->SetSharedMaterial(material);

  MaterialPropertyBlock block;
  // A renderer without a block hands back an empty one, so callers can read, change and set back
  // without asking first whether one exists.
  a->GetPropertyBlock(block);
  EXPECT_TRUE(block.IsEmpty());
  block.SetColor("_Color", Color::Red());
  a->SetPropertyBlock(block);

  EXPECT_EQ(material->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(a->GetEffectiveProperties().GetColor("_Color"), Color::Red());
  EXPECT_EQ(b->GetEffectiveProperties().GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));

  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  DrawList list;
  camera->BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 2u);
  // Items are told apart by renderer rather than by position, so the check doesn't depend on how
  // the two equal sprites are sorted.
  for (const auto& item : list.items)
    EXPECT_EQ(item.tint, item.renderer == a.get() ? Color::Red() : Color(0.5f, 0.5f, 0.5f, 1));

  // Reading the block back gives what was set; an index block overrides it; empty removes.
  MaterialPropertyBlock read;
  a->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color::Red());
  MaterialPropertyBlock index_block;
  index_block.SetColor("_Color", Color::Green());
  a->SetPropertyBlock(index_block, 0);
  EXPECT_EQ(a->GetEffectiveProperties(0).GetColor("_Color"), Color::Green());
  // The same variable still holds red from the earlier read. Green here shows that a read replaces
  // the old value of the block it fills.
  a->GetPropertyBlock(read, 0);
  EXPECT_EQ(read.GetColor("_Color"), Color::Green());
  // Setting an empty block is how one is removed. The index block and the renderer's own are
  // separate, so both are emptied before HasPropertyBlock can be false and the material's grey
  // shows again.
  a->SetPropertyBlock(MaterialPropertyBlock{}, 0);
  a->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(a->HasPropertyBlock());
  EXPECT_EQ(a->GetEffectiveProperties().GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));

  // Written in place: the renderer's own block, made when it had none, and what it draws with.
  a->EditPropertyBlock().SetColor("_Color", Color::Blue());
  EXPECT_TRUE(a->HasPropertyBlock());
  // This second call has to return the block the first one made. If it started a new one, the blue
  // written above would be gone when both values are read below.
  a->EditPropertyBlock().SetFloat("_Cutoff", 0.25f);
  a->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color::Blue());
  EXPECT_EQ(read.GetFloat("_Cutoff"), 0.25f);
  // A fresh list, so the loop below sees the items of this build and none from the red one.
  list = DrawList{};
  camera->BuildDrawList(list);
  for (const auto& item : list.items)
    EXPECT_EQ(item.tint, item.renderer == a.get() ? Color::Blue() : Color(0.5f, 0.5f, 0.5f, 1));
}

// A block's revision is new after every change, whichever way it came (setters, copies in, merges,
// clearing, a renderer's block made again), and a copy carries it with the values: a writer that
// kept the revision of its last write can tell whether anything replaced what it wrote.
TEST_F(RenderStateTest, EveryChangeOfABlockGivesItANewRevisionThatACopyCarries) {
  MaterialPropertyBlock block, other;
  other.SetFloat("_Other", 2.0f);
  // Both starting revisions count as seen. CopyFrom must therefore give the block a new revision
  // and not the one of its source, while copy construction, checked further down, carries the
  // source's.
  std::vector<std::uint64_t> seen{block.Revision(), other.Revision()};
  const float values[3] = {1, 2, 3};
  // The changes run in this order on one block, and some lean on earlier ones: the array is first
  // stored with three values, so writing two afterwards reuses an existing entry. Writing an equal
  // float still counts as a change.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"SetFloat", [&] { block.SetFloat("_A", 1.0f); }},
      {"the same float again", [&] { block.SetFloat("_A", 1.0f); }},
      {"SetColor", [&] { block.SetColor("_Color", Color::Red()); }},
      {"SetVector", [&] { block.SetVector("_V", {1, 2, 3, 4}); }},
      {"SetTexture", [&] { block.SetTexture("_MainTex", nullptr); }},
      {"SetFloatArray", [&] { block.SetFloatArray("_Lights", values, 3); }},
      {"the array in place", [&] { block.SetFloatArray("_Lights", values, 2); }},
      {"MergeFrom", [&] { block.MergeFrom(other); }},
      {"CopyFrom", [&] { block.CopyFrom(other); }},
      {"Clear", [&] { block.Clear(); }},
  };
  // Each revision is compared with all earlier ones, not just the last, so a number that came back
  // after several changes would fail too.
  for (const auto& [name, change] : changes) {
    change();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), block.Revision()), seen.end()) << name;
    seen.push_back(block.Revision());
  }
  // A copy holds the same values and says so; equality reads the values alone.
  MaterialPropertyBlock copy = other;
  EXPECT_EQ(copy.Revision(), other.Revision());
  MaterialPropertyBlock same;
  same.SetFloat("_Other", 2.0f);
  // Two blocks written separately differ in revision even when their values match, so the revision
  // answers whether this is the same write, and equality whether the values agree.
  EXPECT_NE(same.Revision(), other.Revision());
  EXPECT_TRUE(same == other);

  // A renderer's block set back, emptied and made again.
  auto sprite = MakeSprite("S");
  sprite->EditPropertyBlock().SetFloat("_A", 1.0f);
  const std::uint64_t written = sprite->EditPropertyBlock().Revision();
  sprite->SetPropertyBlock(MaterialPropertyBlock{});
  // A block made again after removal must not repeat the old number, or a writer holding it would
  // believe its values were still in place.
  EXPECT_NE(sprite->EditPropertyBlock().Revision(), written);
  MaterialPropertyBlock read;
  sprite->GetPropertyBlock(read);
  read.SetFloat("_A", 1.0f);
  sprite->SetPropertyBlock(read);
  // Setting a block keeps the revision it had in the caller's hands, so the caller can remember
  // that number and later compare it with the renderer's.
  EXPECT_EQ(sprite->EditPropertyBlock().Revision(), read.Revision());
  EXPECT_NE(read.Revision(), written);
}

// The sprite already has a texture from MakeSprite, so the draw item shows which of the two wins.
TEST_F(RenderStateTest, BlockTextureReplacesTheRenderersOwn) {
  auto sprite = MakeSprite("S");
  auto other = Texture::CreateSolid(2, 2, Color::Blue());
  MaterialPropertyBlock block;
  block.SetTexture("_MainTex", other);
  sprite->SetPropertyBlock(block);
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  DrawList list;
  camera->BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].texture, other);
}

TEST_F(RenderStateTest, MaterialsKeepNamedPropertiesAndKeywords) {
  Material material("Custom/Terrain");
  // These two exist before anything is set, while a property such as _AO appears once a value is
  // given.
  EXPECT_TRUE(material.HasProperty("_Color"));
  EXPECT_TRUE(material.HasProperty("_MainTex"));
  EXPECT_FALSE(material.HasProperty("_AO"));
  // An id is handed out at the first request for a name and stays the same afterwards. Ids and
  // names address the same entry: the texture is set below by id and read by name.
  const int ao = Shader::PropertyToId("_AO");
  EXPECT_EQ(Shader::PropertyToId("_AO"), ao);
  EXPECT_EQ(Shader::IdToName(ao), "_AO");
  auto texture = Texture::CreateSolid(1, 1, Color::White());
  material.SetTexture(ao, texture);
  material.SetFloat("_Strength", 0.25f);
  material.SetVector("_Offset", {1, 2, 3, 4});
  EXPECT_EQ(material.GetTexture("_AO"), texture);
  EXPECT_FLOAT_EQ(material.GetFloat("_Strength"), 0.25f);
  EXPECT_EQ(material.GetVector("_Offset"), (Vector4{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(material.GetTexture("_Strength"), nullptr);  // another kind reads as none

  material.EnableKeyword("GLOW");
  EXPECT_TRUE(material.IsKeywordEnabled("GLOW"));
  material.DisableKeyword("GLOW");
  EXPECT_FALSE(material.IsKeywordEnabled("GLOW"));

  EXPECT_EQ(Material::Find("Particles/Additive")->GetBlendMode(), BlendMode::Additive);
  EXPECT_EQ(Material::GetDefault()->GetBlendMode(), BlendMode::Alpha);
  // An unknown material name gives null instead of a fallback, so callers have to check the
  // result.
  EXPECT_EQ(Material::Find("Nope"), nullptr);
}

TEST_F(RenderStateTest, RendererMaterialIsAnOwnCopy) {
  auto sprite = MakeSprite("S");
  auto shared = sprite->GetSharedMaterial();
  EXPECT_EQ(shared, Material::GetDefault());
  // The first call makes the copy and installs it in the renderer, and later calls return that
  // same copy. Without it, the red set below would reach the default material that other renderers
  // share.
  auto own = sprite->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(sprite->GetMaterial(), own);
  own->SetColor("_Color", Color::Red());
  EXPECT_EQ(Material::GetDefault()->GetColor("_Color"), Color::White());
}

TEST_F(RenderStateTest, DrawOrderIsLayerThenOrderThenDepthThenCreation) {
  SortingLayer::SetLayers({"Background", "Default", "Foreground"});
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  auto front = MakeSprite("Front");
  front->SetSortingLayerName("Foreground");
  auto back = MakeSprite("Back");
  back->SetSortingLayerName("Background");
  back->SetSortingOrder(100);
  auto high = MakeSprite("High");
  high->SetSortingOrder(5);
  auto near_one = MakeSprite("Near", {0, 0, -1});
  auto far_one = MakeSprite("Far", {0, 0, 3});
  auto first = MakeSprite("First");
  auto second = MakeSprite("Second");

  // Each neighbour pair tests one rule. Back has order 100 but the lowest layer, so it still comes
  // first. Within Default and order 0, depth runs from far to near: z 3, then 0, then -1. First
  // and Second tie at z 0 and keep creation order. High follows Near because order 5 outranks
  // depth, and Front has the top layer.
  EXPECT_THAT(DrawOrder(*camera), ::testing::ElementsAre("Back", "Far", "First", "Second", "Near", "High", "Front"));

  // Unknown layers sort as Default; disabled renderers and inactive objects are not drawn.
  front->SetSortingLayerName("Nowhere");
  high->SetEnabled(false);
  near_one->GetGameObject().SetActive(false);
  // Front now ties with First and Second on layer, order and depth. It was created before them, so
  // it moves in ahead of both but stays behind Far.
  EXPECT_THAT(DrawOrder(*camera), ::testing::ElementsAre("Back", "Far", "Front", "First", "Second"));
  SortingLayer::SetLayers({"Default"});
}

TEST_F(RenderStateTest, SortingLayerIdsStayStableWhenTheOrderChanges) {
  SortingLayer::SetLayers({"Default", "Effects", "UI"});
  const int effects = SortingLayer::NameToId("Effects");
  EXPECT_EQ(SortingLayer::GetLayerValueFromId(effects), 1);
  // Default is left out here and is put back at the front. Effects therefore moves from place 1 to
  // place 2 while its id stays the same: renderers can hold ids across a reorder, and the layer
  // value gives the place to sort by.
  SortingLayer::SetLayers({"UI", "Effects"});
  EXPECT_EQ(SortingLayer::NameToId("Effects"), effects);
  EXPECT_EQ(SortingLayer::GetLayerNames(), (std::vector<std::string>{"Default", "UI", "Effects"}));
  EXPECT_EQ(SortingLayer::GetLayerValueFromId(effects), 2);
  EXPECT_EQ(SortingLayer::NameToId("Missing"), 0);
  auto sprite = MakeSprite("S");
  sprite->SetSortingLayerId(effects);
  EXPECT_EQ(sprite->GetSortingLayerName(), "Effects");
  // An id that belongs to no layer reads as Default, so a renderer with a stale id still has a
  // layer to sort in.
  sprite->SetSortingLayerId(12345);
  EXPECT_EQ(sprite->GetSortingLayerName(), "Default");
  SortingLayer::SetLayers({"Default"});
}

TEST_F(RenderStateTest, CullingMaskSkipsLayers) {
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  auto sprite = MakeSprite("OnFive");
  sprite->GetGameObject().SetLayer(5);
  MakeSprite("OnZero");
  // One bit per layer: inverting 1 << 5 leaves each bit set except the fifth, so an object in
  // layer 5 is skipped and one in layer 0 is kept.
  camera->SetCullingMask(~(1u << 5));
  EXPECT_THAT(DrawOrder(*camera), ::testing::ElementsAre("OnZero"));
}

TEST_F(RenderStateTest, SpriteQuadFollowsSizePivotFlipAndTransform) {
  auto sprite = MakeSprite("S", {2, 1, 0});
  sprite->SetTexture(Texture::CreateSolid(50, 100, Color::White()));  // 0.5 × 1 units at 100 px a unit
  EXPECT_EQ(sprite->GetLocalSize(), Vector2(0.5f, 1.0f));
  sprite->GetTransform().SetLocalScale({2, 2, 1});
  sprite->SetPivot({0, 0});
  sprite->SetFlipX(true);
  sprite->SetColor(Color(1, 0, 0, 0.5f));
  DrawList list;
  sprite->CollectDraws(list);
  // Corners run from bottom-left at index 0 to top-right at index 2. The 0.5 × 1 quad doubles to 1
  // × 2 through the scale, and with its pivot at the bottom-left it spans (2, 1) to (3, 3).
  // Flipping swaps the u coordinates and leaves the positions alone.
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].x, 2.0f);  // bottom-left at the pivot
  EXPECT_FLOAT_EQ(list.vertices[0].y, 1.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].x, 3.0f);  // top-right
  EXPECT_FLOAT_EQ(list.vertices[2].y, 3.0f);
  EXPECT_FLOAT_EQ(list.vertices[0].u, 1.0f);  // flipped
  EXPECT_FLOAT_EQ(list.vertices[0].a, 0.5f);
  // A set size replaces the one derived from the texture. It is local: the scale of 2 is not part
  // of what GetLocalSize returns.
  sprite->SetSize({3, 4});
  EXPECT_EQ(sprite->GetLocalSize(), Vector2(3, 4));
}

TEST_F(RenderStateTest, MeshDropsTrianglesWithBadIndices) {
  auto mesh = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  mesh->SetVertices({{0, 0}, {1, 0}, {1, 1}});
  mesh->SetIndices({0, 1, 2, 0, 1, 7, 2, 1});  // one good, one out of range, one incomplete
  DrawList list;
  mesh->CollectDraws(list);
  ASSERT_EQ(list.items.size(), 1u);
  // Of the eight indices, 0 1 2 stay. The triple 0 1 7 goes because the mesh has three vertices,
  // and 2 1 lacks its third corner, so three remain. Bad triangles are dropped one at a time,
  // without losing the mesh.
  EXPECT_EQ(list.items[0].index_count, 3u);
  EXPECT_TRUE(list.items[0].repeat);
  EXPECT_FLOAT_EQ(list.vertices[1].u, 0.0f);  // missing uvs read zero
}


// A mesh written lazily by its owner: every way of reading or drawing it runs the update first,
// the update's own reads see the arrays as they are, and a removed update runs no more.
TEST_F(RenderStateTest, MeshRunsItsBeforeReadUpdateAheadOfEveryReadAndDraw) {
  auto mesh = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
  mesh->SetVertices({{0, 0}, {1, 0}, {1, 1}});
  mesh->SetUvs({{0, 0}, {0, 0}, {0, 0}});
  mesh->SetIndices({0, 1, 2});
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  // One entry for each way to reach the arrays. Each returns a y or v that starts at 0 and that
  // the update moves to 5, so the result tells whether the update ran before the read.
  const struct {
    const char* name;
    std::function<float()> read;  // the first vertex's y, or the first uv's v, as the read saw it
  } reads[] = {
      {"vertices", [&] { return mesh->GetVertices()[0].y; }},
      {"uvs", [&] { return mesh->GetUvs()[0].y; }},
      {"own draws",
       [&] {
         DrawList list;
         mesh->CollectDraws(list);
         return list.vertices.at(0).y;
       }},
      {"a camera's list",
       [&] {
         DrawList list;
         camera->BuildDrawList(list);
         return list.vertices.at(0).y;
       }},
  };
  // The arrays go back to 0 before each case, otherwise the 2 left by the previous case would be
  // what the update sees.
  for (const auto& c : reads) {
    int runs = 0;
    float seenInside = -1.0f;
    mesh->SetVertices({{0, 0}, {1, 0}, {1, 1}});
    mesh->SetUvs({{0, 0}, {0, 0}, {0, 0}});
    mesh->SetBeforeRead([&] {
      ++runs;
      // This read happens while the update is running and must not start it again. A nested run
      // would recurse or raise the count above 1.
      seenInside = mesh->GetVertices()[0].y;
      const Vector3 moved[] = {{0, 5, 0}};
      const Vector2 movedUv[] = {{0, 5}};
      mesh->UpdateVertexRange(0, moved, movedUv);
    });
    EXPECT_FLOAT_EQ(c.read(), 5.0f) << c.name;
    EXPECT_EQ(runs, 1) << c.name;
    EXPECT_FLOAT_EQ(seenInside, 0.0f) << c.name << ": the update read the arrays as they were";
    // Removing the update here also matters for lifetime: it holds references to runs and
    // seenInside, which end with this pass of the loop.
    mesh->SetBeforeRead({});
    // The value 2 differs from both the old 0 and the update's 5, so reading it proves that the
    // new arrays are seen and that nothing ran over them.
    mesh->SetVertices({{0, 2}, {1, 0}, {1, 1}});
    mesh->SetUvs({{0, 2}, {0, 0}, {0, 0}});
    EXPECT_FLOAT_EQ(c.read(), 2.0f) << c.name;
    EXPECT_EQ(runs, 1) << c.name;
  }
  // An update that throws leaves the mesh able to run it again.
  int throws = 0;
  // The first run throws and the second returns. A mark that an update is running must be cleared
  // on the way out of the exception too, or the second read would skip the update and the count
  // would stay at 1.
  mesh->SetBeforeRead([&] {
    if (++throws == 1) throw std::runtime_error("not yet");
  });
  EXPECT_THROW(mesh->GetVertices(), std::runtime_error);
  EXPECT_NO_THROW(mesh->GetVertices());
  EXPECT_EQ(throws, 2);
}
TEST_F(RenderStateTest, CameraConvertsBetweenScreenAndWorld) {
  auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->GetTransform().SetPosition({10, 5, -10});
  camera->SetOrthographicSize(2);
  // 200 × 100 pixels: 4 units high, 8 wide.
  EXPECT_EQ(camera->ScreenToWorldPoint({100, 50}, 200, 100), Vector3(10, 5, 0));
  // Screen points count from the bottom-left. The orthographic size is half the height, so 100
  // pixels cover 4 units, 25 pixels a unit. The corner lies 4 units left of and 2 below the camera
  // at (10, 5), at (6, 3), and the result has z 0 whatever the camera's own z.
  EXPECT_EQ(camera->ScreenToWorldPoint({0, 0}, 200, 100), Vector3(6, 3, 0));
  EXPECT_EQ(camera->WorldToScreenPoint({14, 7, 0}, 200, 100), Vector2(200, 100));
  // A quarter turn counterclockwise makes screen right point up in the world. The point 50 pixels
  // right of the centre is 2 units away, so it lands at (10, 7). The comparisons allow a small
  // error because the rotation is computed in floating point.
  camera->GetTransform().SetRotation(90);
  const Vector3 world = camera->ScreenToWorldPoint({150, 50}, 200, 100);
  EXPECT_NEAR(world.x, 10.0f, 1e-4f);
  EXPECT_NEAR(world.y, 7.0f, 1e-4f);
  const Vector2 back = camera->WorldToScreenPoint(world, 200, 100);
  EXPECT_NEAR(back.x, 150.0f, 1e-3f);
  EXPECT_NEAR(back.y, 50.0f, 1e-3f);
}

TEST_F(RenderStateTest, MainCameraIsTheTaggedOneElseTheFirst) {
  EXPECT_EQ(Camera::GetMain(), nullptr);
  auto first = GameObject::Create("First")->AddComponent<Camera>();
  // Depth 5 sorts this camera behind the next one, which keeps 0. That it is still the main camera
  // before anything is tagged shows that the fallback doesn't pick the lowest depth.
  first->SetDepth(5);
  auto tagged_object = GameObject::Create("Tagged");
  auto tagged = tagged_object->AddComponent<Camera>();
  EXPECT_EQ(Camera::GetMain(), first.get());
  tagged_object->SetTag("MainCamera");
  EXPECT_EQ(Camera::GetMain(), tagged.get());
  const auto cameras = Camera::GetActiveCameras();
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras.front(), tagged.get());  // depth 0 before 5
}

TEST_F(RenderStateTest, ShapeTexturesAndPngFiles) {
  auto circle = Texture::CreateCircle(32, Color::Red());
  EXPECT_EQ(circle->GetImage().GetPixel(16, 16), Color32(255, 0, 0, 255));
  EXPECT_EQ(circle->GetImage().GetPixel(0, 0).a, 0);
  auto checker = Texture::CreateChecker(8, 8, 2, Color::White(), Color::Black());
  EXPECT_EQ(checker->GetImage().GetPixel(0, 0), Color32(255, 255, 255, 255));
  // Cells are 2 pixels wide and alternate along both axes: (2, 0) is one cell over and takes the
  // second colour, (2, 2) is one over and one down and is back at the first.
  EXPECT_EQ(checker->GetImage().GetPixel(2, 0), Color32(0, 0, 0, 255));
  EXPECT_EQ(checker->GetImage().GetPixel(2, 2), Color32(255, 255, 255, 255));

  SetContentRoot(QM_CONTENT_DIR);
  auto ground = Texture::Get("ground");
  EXPECT_EQ(Texture::Get("ground"), ground);  // kept
  EXPECT_EQ(ground->GetWidth(), 32);
  EXPECT_EQ(ground->GetWrapMode(), TextureWrapMode::Repeat);
  EXPECT_EQ(ground->GetSource(), "ground");
  EXPECT_EQ(Texture::Get("shape:circle")->GetWidth(), 64);
  // Names that can't be resolved throw instead of returning null: an unknown shape, a path that
  // climbs out of the content root, an absolute path and a file that isn't there.
  EXPECT_THROW(Texture::Get("shape:star"), std::runtime_error);
  EXPECT_THROW(Texture::Get("../secrets"), std::runtime_error);
  EXPECT_THROW(Texture::Get("/etc/passwd"), std::runtime_error);
  EXPECT_THROW(Texture::Get("missing"), std::runtime_error);
  SetContentRoot("content");
  // Textures are kept by name, so without this a later test could get the one loaded from this
  // content root under the same name.
  Texture::ClearCache();
}

TEST_F(RenderStateTest, PngSavesAndLoadsBack) {
  Image image(3, 2, {10, 20, 30, 255});
  // The last pixel differs from the fill in each channel, so swapped axes or channels would show.
  // Its alpha of 128 also shows that colours are stored as given, not multiplied by alpha.
  image.SetPixel(2, 1, {200, 100, 50, 128});
  const auto file = std::filesystem::temp_directory_path() / "quillmoor_render_png_test.png";
  ASSERT_TRUE(image.SavePng(file));
  const Image loaded = Image::LoadPng(file);
  // Removed before the checks, so a failed expectation leaves no file behind.
  std::filesystem::remove(file);
  EXPECT_EQ(loaded.width, 3);
  EXPECT_EQ(loaded.height, 2);
  EXPECT_EQ(loaded.GetPixel(0, 0), Color32(10, 20, 30, 255));
  EXPECT_EQ(loaded.GetPixel(2, 1), Color32(200, 100, 50, 128));
}

TEST_F(RenderStateTest, PngFilesLoadedWithoutAContextDecodeAtTheirFirstRead) {
  Image image(3, 2, {10, 20, 30, 255});
  image.SetPixel(2, 1, {200, 100, 50, 128});
  // The process id keeps runs at the same time from sharing a directory and deleting each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("quillmoor_lazy_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto good = dir / "good.png", cut = dir / "cut.png", junk = dir / "junk.png";
  ASSERT_TRUE(image.SavePng(good));
  // The signature and the header chunk only: the size reads, the pixels do not.
  std::filesystem::copy_file(good, cut);
  // A PNG has an 8-byte signature, then the header chunk: 4 bytes of length, 4 of type, 13 of data
  // and 4 of checksum, which makes 33.
  std::filesystem::resize_file(cut, 33);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(junk) << "not an image";

  auto texture = Texture::LoadFile(good);
  EXPECT_EQ(texture->GetWidth(), 3);
  EXPECT_EQ(texture->GetHeight(), 2);
  EXPECT_FALSE(texture->IsEmpty());
  EXPECT_EQ(texture->GetImage().rgba, Image::LoadPng(good).rgba);

  // A region written before any read keeps the file's other pixels.
  auto edited = Texture::LoadFile(good);
  const std::uint8_t red[4] = {255, 0, 0, 255};
  // Writing one pixel has to decode the file first. Otherwise the other pixels would have nothing
  // to come from, or a later decode would overwrite the red.
  edited->SetRegion(0, 0, 1, 1, red);
  EXPECT_EQ(edited->GetImage().GetPixel(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(edited->GetImage().GetPixel(2, 1), Color32(200, 100, 50, 128));

  // Loading succeeds because the header is intact. The damage shows at the first read of the
  // pixels, so callers must expect GetImage to throw as well as LoadFile.
  auto broken = Texture::LoadFile(cut);
  EXPECT_EQ(broken->GetWidth(), 3);
  for (int read = 0; read < 2; ++read) {  // still failing, not empty, the second time
    try {
      broken->GetImage();
      ADD_FAILURE() << "a PNG without pixels decoded";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("cut.png"), std::string::npos) << error.what();
    }
  }
  // Here not even a size can be read, so the load itself fails and no texture is returned that
  // would break later.
  EXPECT_THROW(Texture::LoadFile(junk), std::runtime_error);
  EXPECT_THROW(Texture::LoadFile(dir / "missing.png"), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST_F(RenderStateTest, TextRasterizesHeadlessAndScalesToItsLineHeight) {
  auto text = GameObject::Create("Text")->AddComponent<TextRenderer>();
  EXPECT_EQ(text->GetTextTexture(), nullptr);  // empty text
  text->SetText("Hello");
  text->SetSize(1.0f);
  auto texture = text->GetTextTexture();
  ASSERT_NE(texture, nullptr);
  // The same pointer means that the text was not rasterized again. Changing the text, size,
  // alignment or font comes after this check.
  EXPECT_EQ(text->GetTextTexture(), texture);  // kept while nothing changes
  const Vector2 one_line = text->GetWorldSize();
  EXPECT_NEAR(one_line.y, 1.0f, 0.25f);
  EXPECT_GT(one_line.x, 1.0f);
  text->SetText("Hello\nworld");
  // Two lines should be twice as high as the measured single line. Comparing with that
  // measurement, within a quarter unit, avoids relying on the exact metrics of the font.
  EXPECT_NEAR(text->GetWorldSize().y, 2.0f * one_line.y, 0.25f);
  text->SetAlignment(TextAlignment::Left);
  DrawList list;
  text->CollectDraws(list);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].x, 0.0f);  // left-aligned: the block starts at the position

  // The capture has to exist before the font is looked up, or the message naming the missing font
  // would pass it by. A missing font gives no texture and a log entry, not an exception.
  quillmoor::testing::LogCapture log;
  text->SetFont("NoSuchFont");
  EXPECT_EQ(text->GetTextTexture(), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchFont"));
}

}  // namespace
}  // namespace quillmoor::engine::testing
