/*
 * Builds small object trees and materials by hand and checks what the render and material helpers
 * do with them. The tree tests hang renderers on parents and children, run a helper on one object,
 * then read back sorting values or the vertices and items of a draw list. The material tests read
 * and replace textures by property name and compare the ids used by the game with those of the
 * renderer. Sorting layers and scenes are static engine state, so the fixture sets them up before
 * each of its tests and resets the scenes again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "foundation/components/material_properties.h"
#include "framework/render_extensions/material_extension.h"
#include "framework/render_extensions/scene_object_render_extension.h"

namespace quillmoor::framework {
namespace {

using engine::GameObject;
using engine::Vector3;

// Registers the render components before a test adds one. The layer names must also be set first,
// because the tests turn "Front" and "Ground" into ids and read the names back from the renderers.
class RenderExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::RegisterRenderComponents();
    engine::SortingLayer::SetLayers({"Default", "Ground", "Front"});
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  // A unit right triangle (0,0) (1,0) (0,1) with the default material.
  static std::shared_ptr<engine::MeshRenderer> AddTriangle(GameObject& object) {
    auto mesh = object.AddComponent<engine::MeshRenderer>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetUvs({{0, 0}, {1, 0}, {0, 1}});
    mesh->SetIndices({0, 1, 2});
    return mesh;
  }
};

TEST_F(RenderExtensionsTest, SortingLayerReachesEveryRendererOfTheTree) {
  auto root = GameObject::Create("Root");
  auto child = GameObject::Create("Child", &root->GetTransform());
  auto grandchild = GameObject::Create("Grandchild", &child->GetTransform());
  // An inactive object must still be reached, so the deepest mesh is placed on one. Its order of 9
  // and its layer are checked along with the others.
  grandchild->SetActive(false);
  auto rootSprite = root->AddComponent<engine::SpriteRenderer>();
  auto childMesh = AddTriangle(*child);
  auto childText = child->AddComponent<engine::TextRenderer>();
  auto deepMesh = AddTriangle(*grandchild);
  rootSprite->SetSortingOrder(3);
  childMesh->SetSortingOrder(-2);
  deepMesh->SetSortingOrder(9);
  const int front = engine::SortingLayer::NameToId("Front");

  // The order argument is left out here, so only the layer may change. The different orders 3, -2
  // and 9 would show any order written by mistake.
  SceneObjectRenderExtension::SetSortingLayerRecursively(root.get(), front);
  for (const engine::Renderer* renderer :
       std::vector<engine::Renderer*>{rootSprite.get(), childMesh.get(), childText.get(), deepMesh.get()})
    EXPECT_EQ(renderer->GetSortingLayerName(), "Front");
  // Without an order every order stays.
  EXPECT_EQ(rootSprite->GetSortingOrder(), 3);
  EXPECT_EQ(childMesh->GetSortingOrder(), -2);
  EXPECT_EQ(deepMesh->GetSortingOrder(), 9);

  // Starting at the child must leave the root alone, since the walk goes down the tree and not up.
  // With an order given, the old values -2 and 9 both become 5.
  SceneObjectRenderExtension::SetSortingLayerRecursively(child.get(), engine::SortingLayer::NameToId("Ground"), 5);
  EXPECT_EQ(rootSprite->GetSortingLayerName(), "Front");
  EXPECT_EQ(rootSprite->GetSortingOrder(), 3);
  for (const engine::Renderer* renderer :
       std::vector<engine::Renderer*>{childMesh.get(), childText.get(), deepMesh.get()}) {
    EXPECT_EQ(renderer->GetSortingLayerName(), "Ground");
    EXPECT_EQ(renderer->GetSortingOrder(), 5);
  }
}

TEST_F(RenderExtensionsTest, SortingLayerIgnoresMissingObjects) {
  // A null object is accepted and the call simply returns.
  SceneObjectRenderExtension::SetSortingLayerRecursively(nullptr, 1, 4);
  auto object = GameObject::Create("Gone");
  auto sprite = object->AddComponent<engine::SpriteRenderer>();
  // The shared pointer keeps the object's memory, so the next call gets a pointer that is not null
  // but whose object counts as destroyed. Its sprite must keep the default layer and order 0
  // instead of taking order 4.
  object->MarkDestroyed();
  SceneObjectRenderExtension::SetSortingLayerRecursively(object.get(), 1, 4);
  EXPECT_EQ(sprite->GetSortingLayerName(), "Default");
  EXPECT_EQ(sprite->GetSortingOrder(), 0);
}

TEST_F(RenderExtensionsTest, RenderPlacesEachPartRelativeToTheGivenPose) {
  auto root = GameObject::Create("Root");
  root->GetTransform().SetPosition({10, 20, 0});
  root->GetTransform().SetRotation(30);  // the object's own rotation is replaced
  auto part = GameObject::Create("Part", &root->GetTransform());
  // This is a world position, set after the root has been placed and turned, so the world offset
  // between the two is exactly (2, 0, 0) whatever the root's rotation.
  part->GetTransform().SetPosition({12, 20, 0});
  part->GetTransform().SetRotation(30);
  part->GetTransform().SetLocalScale({2, 1, 1});
  AddTriangle(*part);

  // Object at (100, 0, 5) turned 60 more degrees: the part sits 2 units right of it (the
  // offset is not turned), faces 60 + 30 = 90 degrees and keeps its world scale times (1, 3).
  const engine::DrawList& list = SceneObjectRenderExtension::Render(root.get(), {100, 0, 5}, 60, {1, 3, 1});
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.vertices.size(), 3u);
  EXPECT_EQ(list.items[0].index_count, 3u);
  // The part's scale (2, 1) times (1, 3) gives (2, 3). Corner (1, 0) becomes (2, 0), turns by 90
  // degrees to (0, 2) and lands at (102, 2). Corner (0, 1) becomes (0, 3), turns to (-3, 0) and
  // lands at (99, 0).
  const Vector3 expected[] = {{102, 0, 5}, {102, 2, 5}, {99, 0, 5}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(list.vertices[i].x, expected[i].x, 1e-4);
    EXPECT_NEAR(list.vertices[i].y, expected[i].y, 1e-4);
    EXPECT_NEAR(list.vertices[i].z, expected[i].z, 1e-4);
  }
  EXPECT_FLOAT_EQ(list.vertices[1].u, 1.0f);
  // The depth follows the z of the given position, 5, and not the object's own z of 0.
  EXPECT_FLOAT_EQ(list.items[0].depth, 5.0f);
}

TEST_F(RenderExtensionsTest, RenderMatchesTheSceneDrawAtTheObjectsOwnPose) {
  auto root = GameObject::Create("Root");
  root->GetTransform().SetPosition({3, -1, 0});
  auto a = GameObject::Create("A", &root->GetTransform());
  a->GetTransform().SetLocalPosition({1, 2, 0});
  a->GetTransform().SetLocalRotation(45);
  auto b = GameObject::Create("B", &a->GetTransform());
  b->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  auto meshA = AddTriangle(*a);
  auto meshB = AddTriangle(*b);

  // The reference list is filled parent first, then child. The index lists are compared exactly
  // below, so Render has to visit the tree in the same order.
  engine::DrawList scene;
  meshA->CollectDraws(scene);
  meshB->CollectDraws(scene);
  engine::DrawList drawn;
  // Rotation 0 and scale one reproduce the object's own pose only because the root is neither
  // turned nor scaled. The 45 degrees of A and the half scale of B must come from the parts
  // themselves.
  SceneObjectRenderExtension::Render(root.get(), root->GetTransform().GetPosition(), 0, Vector3::One(), drawn);
  ASSERT_EQ(drawn.vertices.size(), scene.vertices.size());
  ASSERT_EQ(drawn.indices, scene.indices);
  for (std::size_t i = 0; i < scene.vertices.size(); ++i) {
    EXPECT_NEAR(drawn.vertices[i].x, scene.vertices[i].x, 1e-4);
    EXPECT_NEAR(drawn.vertices[i].y, scene.vertices[i].y, 1e-4);
  }
}

TEST_F(RenderExtensionsTest, RenderSkipsSlotsWithoutMaterialOrMesh) {
  auto root = GameObject::Create("Root");
  auto empty = root->AddComponent<engine::MeshRenderer>();  // no mesh
  auto child = GameObject::Create("Child", &root->GetTransform());
  auto unset = AddTriangle(*child);
  unset->SetSharedMaterials({nullptr});  // a slot without a material
  // Neither renderer may add an item: the root's has no mesh and the child's only slot holds no
  // material. A null root gives an empty list too.
  EXPECT_TRUE(SceneObjectRenderExtension::Render(root.get(), {}, 0).items.empty());
  EXPECT_TRUE(SceneObjectRenderExtension::Render(nullptr, {}, 0).items.empty());

  // Filling the slot makes the same child drawable. The count is 1 and not 2 because the root's
  // renderer still has no mesh.
  unset->SetSharedMaterials({engine::Material::GetDefault()});
  EXPECT_EQ(SceneObjectRenderExtension::Render(root.get(), {}, 0).items.size(), 1u);
}

TEST_F(RenderExtensionsTest, LightmapPrefersLightmapThenAO) {
  auto lightmap = std::make_shared<engine::Texture>(engine::Image(2, 2), "lightmap");
  auto ao = std::make_shared<engine::Texture>(engine::Image(2, 2), "ao");
  auto replacement = std::make_shared<engine::Texture>(engine::Image(2, 2), "new");
  struct Case {
    const char* label;
    bool hasLightmap, hasAO;
  };
  for (const Case& c : {Case{"both", true, true}, Case{"lightmap", true, false}, Case{"ao", false, true},
                        Case{"neither", false, false}}) {
    SCOPED_TRACE(c.label);
    engine::Material material;
    if (c.hasLightmap) material.SetTexture("_Lightmap", lightmap);
    if (c.hasAO) material.SetTexture("_AO", ao);
    EXPECT_EQ(MaterialExtension::IsAOMaterial(&material), c.hasAO);
    // The lightmap wins when both textures exist, the AO texture is used when it is alone, and
    // with neither the result is null.
    const auto expected = c.hasLightmap ? lightmap : c.hasAO ? ao : nullptr;
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(&material), expected);

    // Setting replaces the same texture that getting would return and adds no property. A material
    // with neither texture therefore still has neither afterwards.
    MaterialExtension::SetLightmapTexture(&material, replacement);
    EXPECT_EQ(material.HasProperty("_Lightmap"), c.hasLightmap);
    EXPECT_EQ(material.HasProperty("_AO"), c.hasAO);
    if (c.hasLightmap) {
      EXPECT_EQ(material.GetTexture("_Lightmap"), replacement);
    }
    if (c.hasAO) {
      // With both properties present only the lightmap is replaced, so the AO slot keeps its old
      // texture. Without a lightmap the replacement goes to the AO slot.
      EXPECT_EQ(material.GetTexture("_AO"), c.hasLightmap ? ao : replacement);
    }
  }
  EXPECT_FALSE(MaterialExtension::IsAOMaterial(nullptr));
  EXPECT_EQ(MaterialExtension::GetLightmapTexture(nullptr), nullptr);
  MaterialExtension::SetLightmapTexture(nullptr, replacement);
}

TEST(MaterialPropertiesRendererIdsTest, IdsAreTheRenderersOnceInstalled) {
  using foundation::MaterialProperties;
  // Installs the renderer's lookup before any id is read, so that the comparisons below see the
  // renderer's ids.
  MaterialProperties::UseRendererPropertyIds();
  EXPECT_EQ(MaterialProperties::Color(), engine::Shader::PropertyToId("_Color"));
  EXPECT_EQ(MaterialProperties::MainTexture(), engine::Shader::PropertyToId("_MainTex"));
  EXPECT_EQ(MaterialProperties::TintColour(), engine::Shader::PropertyToId("_TintColor"));
  EXPECT_EQ(MaterialProperties::PropertyToId("_Lightmap"), engine::Shader::PropertyToId("_Lightmap"));

  // A colour set through the game's id is the one the renderer reads by name.
  engine::Material material;
  material.SetColor(MaterialProperties::MainColor(), engine::Color{1, 0, 0, 1});
  EXPECT_EQ(material.GetColor("_MainColor"), (engine::Color{1, 0, 0, 1}));
  // The lookup is held statically and would outlast this test, so it is cleared here. The checks
  // above do not end the test when they fail, so this line is still reached.
  MaterialProperties::SetPropertyIdLookup(nullptr);
}

}  // namespace
}  // namespace quillmoor::framework
