// The ground: ItemManager's pictures, the tiles of the field and its backdrop.
#include "battle/feedback_looks.hpp"
#include "rules/data_base_script.hpp"
#include "tables/data_table_manager.hpp"

using namespace feedback;
using ff::Object;
using ff::Vec2;

// The tiles and the backdrop find their picture lists through this static instance. The manager
// that woke last holds the slot.
void ItemManager::awake() { Register(instance, this); }
void ItemManager::onDestroy() { Unregister(instance, this); }

namespace {
const std::string* PictureAt(const std::vector<std::string>& list, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= list.size()) return nullptr;
  // The result points into the list itself, so it holds until the list is changed.
  return &list[static_cast<std::size_t>(p)];
}
}  // namespace

// A tile's own list wins over the shared one. With neither available it returns a static empty
// list, so the reference stays valid and lookups simply find nothing.
const std::vector<std::string>& GroundTile::Tiles() const {
  static const std::vector<std::string> none;
  if (!SpriteTile.empty()) return SpriteTile;
  return ItemManager::instance ? ItemManager::instance->SpriteTile : none;
}

void GroundTile::SetMap(int picture) {
  if (!SpriteThis) return;
  // A number outside the list leaves the present picture standing.
  if (const std::string* p = PictureAt(Tiles(), picture)) SpriteThis->picture = *p;
}

void GroundTile::SetTile() {
  const FeedbackState& battle = FeedbackState::Of(engine());
  if (bool_bossmode) {
    // Boss mode takes its background from the battle state, or 0 when none is set, and skips the
    // wave lookup.
    SetMap(battle.BossBackground ? *battle.BossBackground : 0);
    return;
  }
  int picture = 0;
  const int wave = battle.Wave();
  // The wave is turned into a stage, and the stage's table row names the picture. Before the first
  // wave, without the tables or without a matching row, picture 0 stays chosen.
  if (wave > 0 && DataTableManager::instance && DataBaseScript::instance) {
    const auto& rows = DataTableManager::instance->refLevel;
    const auto row = rows.find(DataBaseScript::instance->WaveToStage(wave));
    if (row != rows.end()) picture = row->second.MAP_GR_IMG;
  }
  // SetMap ignores numbers it can't find, which would leave the previous stage's ground on show.
  // Falling back to 0 first avoids that.
  if (!PictureAt(Tiles(), picture)) picture = 0;
  SetMap(picture);
}

void GroundTile::start() {
  if (FirstRun) {
    FirstRun = false;
    SetTile();
  }
}

void GroundTile::onEnable() {
  // Until start has run, enabling does nothing, so the first choice of picture is made once, in
  // start. Later enables choose again, since the wave may have changed meanwhile.
  if (!FirstRun) SetTile();
}

std::span<const ff::OpEntry> GroundTile::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&GroundTile::SetMap>("SetMap"),
                                          ff::op<&GroundTile::SetTile>("SetTile")};
  return table;
}

void GroundTile_Manager::SetMap(int picture) {
  // Tiles and backdrop look the number up in separate lists, so one can change while the other
  // keeps its picture.
  for (GroundTile* t : Sprite_Tiles)
    if (t) t->SetMap(picture);
  if (Sprite_Back && ItemManager::instance)
    if (const std::string* p = PictureAt(ItemManager::instance->SpriteBack, picture)) Sprite_Back->picture = *p;
}

std::span<const ff::OpEntry> GroundTile_Manager::ops() const {
  static constexpr ff::OpEntry table[] = {ff::op<&GroundTile_Manager::SetMap>("SetMap")};
  return table;
}

ItemManager& feedback::BuildItems(ff::Engine& e, ff::Object& holder) {
  auto& items = e.create("ItemManager", &holder).add<ItemManager>();
  // Index n is field n; the tables count fields from 1, so 0 shows the first field too.
  items.SpriteTile.push_back("Tile_1");
  items.SpriteBack.push_back("BG_1");
  // With the entry pushed above, both lists end up with 11 entries: 0 and 1 show the first field,
  // 10 shows the tenth.
  for (int n = 1; n <= 10; ++n) {
    items.SpriteTile.push_back("Tile_" + std::to_string(n));
    items.SpriteBack.push_back("BG_" + std::to_string(n));
  }
  return items;
}

GroundTile_Manager& AddGroundTiles(ff::Engine& e, ff::Object& parent, ff::Vec2 left, float tileWidth, int count,
                                   bool withBackdrop, ff::Vec2 backdropTopLeft, float backdropWidth) {
  Object& root = e.create("OB_MAP_MANAGER", &parent);
  auto& manager = root.add<GroundTile_Manager>();
  const float tileHeight = tileWidth * 0.5f;  // the tiles are drawn 180 x 90
  for (int i = 0; i < count; ++i) {
    Object& t = e.create("GroundTile", &root);
    // The point `left` is the row's top left corner, while a tile is placed by its centre. With
    // tiles 180 wide, tile 0 lies at +90 and tile 1 at +270 across, both 45 below the corner.
    t.position = left + Vec2{tileWidth * (static_cast<float>(i) + 0.5f), -tileHeight * 0.5f};
    auto& tile = t.add<GroundTile>();
    // A hair wider than its slot, so no seam shows between neighbours.
    tile.SpriteThis = &t.add<ff::Sprite>("Tile_1", Vec2{tileWidth * 1.01f, tileHeight}, kDepthGround);
    manager.Sprite_Tiles.push_back(&tile);
  }
  if (withBackdrop) {
    Object& b = e.create("Backdrop", &root);
    // Keeps the backdrop's 720 x 560 proportions: a width of 360 gives a height of 280.
    const float h = backdropWidth * (560.0f / 720.0f);
    b.position = backdropTopLeft + Vec2{backdropWidth * 0.5f, -h * 0.5f};
    // Drawn a little larger than the field, so a camera shake shows no edge.
    manager.Sprite_Back = &b.add<ff::Sprite>("BG_1", Vec2{backdropWidth, h} * 1.04f, kDepthBackdrop);
  }
  return manager;
}
