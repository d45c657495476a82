// The nurse's carts of the built sample levels, drawn with their real art on
// the software Direct3D 9 device: in each of the six directions every item
// the cart can carry shows on the cart's body, on the side the nurse faces,
// one slot apart from the next; a full cart shows every slot filled, and an
// item taken out leaves the cart as it was drawn empty.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SampleDataFixture.h"
#include "game/characters/TCuravelCart.h"
#include "game/config/RequestTypeTable.h"
#include "game/shell/TMenuBase.h"
#include "game/support/NullGame.h"
#include "graphics/Graphics.h"
#include "scene/Clip.h"

namespace {

using namespace SampleData;
using ClipPtr = std::shared_ptr<Engine::Clip>;

// Where the nurse's feet are drawn on the device.
constexpr int kNurseX = 128;
constexpr int kNurseY = 150;

const char* const kLevels[] = {
    "properties/level/Level_00.xml", "properties/level/Level_01.xml",
    "properties/level/Level_02.xml", "properties/level/Level_03.xml",
    "properties/level/Level_04.xml",
};
const char* const kDirections[] = {"Left", "Right", "DownLeft", "DownRight", "UpLeft", "UpRight"};

// The level screen as items see it: a scene to copy their clips from.
class LevelScreen : public TMenuBase {
public:
    explicit LevelScreen(std::shared_ptr<Engine::Scene> scene) : mLevel(std::move(scene)) {}
    std::shared_ptr<Engine::Scene> GetScene() const override { return mLevel; }

private:
    std::shared_ptr<Engine::Scene> mLevel;
};

class LevelGame : public NullGame {
public:
    explicit LevelGame(std::shared_ptr<Engine::Scene> scene)
        : screen(std::make_shared<LevelScreen>(std::move(scene))) {}
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    std::shared_ptr<LevelScreen> screen;
};

class SampleCartDataTest : public SampleDataTest {
protected:
    void SetUp() override {
        SampleDataTest::SetUp();
        ParseManifests();
        ASSERT_TRUE(manager_->LoadGroup("CommonGame")) << manager_->GetLastError();
    }

    // The cart clip alone, the nurse's feet at (kNurseX, kNurseY).
    std::vector<uint32_t> Draw(const ClipPtr& nurse, const ClipPtr& cart) {
        const Engine::Vector2 feet = nurse->GetWorldMatrix().GetTranslation();
        return DrawAlone(cart, kNurseX - feet.x, kNurseY - feet.y);
    }
};

TEST_F(SampleCartDataTest, CarriedItemsShowOnTheCartInEveryDirection) {
    const std::vector<uint32_t> nothing(size_t(kDeviceWidth) * kDeviceHeight, kClear);
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        const std::shared_ptr<Engine::Scene> scene = LoadScene(level);
        const ClipPtr nurse = scene->FindClip("_root.Characters.Nurse");
        ASSERT_TRUE(nurse);
        const ClipPtr carts = nurse->FindChild("Cart");
        ASSERT_TRUE(carts);
        ASSERT_EQ(carts->GetChildCount(), 2);
        const auto game = std::make_shared<LevelGame>(scene);
        for (const ClipPtr& clip : carts->GetChildren()) {
            SCOPED_TRACE(clip->GetName());
            const auto cart = TCuravelCart::Create(game, clip);
            const size_t slots = cart->GetSlots().size();
            ASSERT_GE(slots, 3u);
            for (const auto& slot : cart->GetSlots())
                for (const char* direction : kDirections)
                    EXPECT_EQ(slot->containers.count(direction), 1u)
                        << "slot " << slot->number << " has no " << direction;

            for (int direction = 1; direction <= 6; ++direction) {
                SCOPED_TRACE(kDirections[direction - 1]);
                cart->SetDirection(direction);
                const std::vector<uint32_t> empty = Draw(nurse, clip);
                const Box body = Changed(nothing, empty);
                ASSERT_FALSE(body.Empty()) << "no cart drawn";
                // Beside the nurse (40 pixels wide), on the side she faces.
                if (direction % 2 == 1)
                    EXPECT_LE(body.right, kNurseX - 15);
                else
                    EXPECT_GE(body.left, kNurseX + 15);

                // Each kind the cart can hold, alone in the first slot: the
                // same picture in every direction, so facing left and right.
                int firstShelf = -1;
                for (const TRequestTypeInfo& kind : RequestTypeTable) {
                    if (kind.category == 0 || (direction > 2 && kind.id != 0)) continue;
                    SCOPED_TRACE(kind.name);
                    ASSERT_TRUE(cart->AddItem(kind.id));
                    int count = 0;
                    const Box item = Changed(empty, Draw(nurse, clip), &count);
                    EXPECT_TRUE(body.Holds(item)) << "the item is not on the cart";
                    EXPECT_GE(count, 100) << "too little of the item shows";
                    if (firstShelf < 0) firstShelf = item.bottom;
                    cart->RemoveItemsOfType(kind.id);
                    EXPECT_EQ(Draw(nurse, clip), empty) << "the item stays drawn";
                }

                // A full cart: every slot shows its item on a shelf of its own.
                std::vector<uint32_t> before = empty;
                int previousBottom = firstShelf + 1;
                for (size_t filled = 0; filled < slots; ++filled) {
                    ASSERT_TRUE(cart->AddItem(0));
                    const std::vector<uint32_t> after = Draw(nurse, clip);
                    const Box item = Changed(before, after);
                    EXPECT_TRUE(body.Holds(item)) << "slot " << filled + 1;
                    EXPECT_LT(item.bottom, previousBottom) << "slot " << filled + 1;
                    previousBottom = item.top;
                    before = after;
                }
                EXPECT_FALSE(cart->AddItem(0));
                EXPECT_EQ(Draw(nurse, clip), before);
                cart->RemoveItemsOfType(0);
                EXPECT_EQ(Draw(nurse, clip), empty);
            }
            cart->SetDirection(0);
            EXPECT_EQ(Draw(nurse, clip), nothing) << "the hidden cart shows";
        }
    }
}

}  // namespace
